// SPDX-License-Identifier: MIT
// One run of text shaped by Uniscribe, for a label that draws its own text.
#pragma once

#include <windows.h>

#include <usp10.h>

#include <string_view>

namespace forms::win32 {

// Text drawn by Uniscribe in the font selected into a device context, which
// takes a surrogate pair as the one character it is (a Wine workaround: GDI's
// ExtTextOutW draws a pair as two missing glyphs under Wine), and where the
// font lacks a glyph, draws it in a face that has it.
class ShapedText {
public:
    // `text` is not empty, and outlives this.
    ShapedText(HDC dc, std::wstring_view text);
    ~ShapedText();
    ShapedText(const ShapedText&) = delete;
    int Width() const;
    // The distance from the left to the leading or the trailing edge of the
    // unit at `i`.
    int Edge(size_t i, bool trailing) const;
    // At the current text alignment.
    void Draw(int x, int y) const;

private:
    SCRIPT_STRING_ANALYSIS analysis_ = nullptr;
};

}  // namespace forms::win32
