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
    // `text` is not empty, and outlives this. As many glyphs as Uniscribe
    // asks room for at most.
    ShapedText(HDC dc, std::wstring_view text) {
        const int length = int(text.size());
        if (FAILED(ScriptStringAnalyse(dc, text.data(), length, length * 3 / 2 + 16, -1,
                                       SSA_GLYPHS | SSA_FALLBACK, 0, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, &analysis_)))
            analysis_ = nullptr;
    }
    ~ShapedText() {
        if (analysis_) ScriptStringFree(&analysis_);
    }
    ShapedText(const ShapedText&) = delete;

    int Width() const {
        const SIZE* size = analysis_ ? ScriptString_pSize(analysis_) : nullptr;
        return size ? size->cx : 0;
    }
    // The distance from the left to the leading or the trailing edge of the
    // unit at `i`.
    int Edge(size_t i, bool trailing) const {
        int x = 0;
        if (analysis_) ScriptStringCPtoX(analysis_, int(i), trailing, &x);
        return x;
    }
    // At the current text alignment.
    void Draw(int x, int y) const {
        if (analysis_) ScriptStringOut(analysis_, x, y, 0, nullptr, 0, 0, FALSE);
    }

private:
    SCRIPT_STRING_ANALYSIS analysis_ = nullptr;
};

}  // namespace forms::win32
