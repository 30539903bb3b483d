// SPDX-License-Identifier: MIT
// What the Win32 side's sources share: <windows.h>, the windows' texts, the
// fonts, and the DPI functions that older Windows versions lack. The texts'
// edge between code page 936 and UTF-16 is platform/system/CodePage.h's.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <commctrl.h>
#include <usp10.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/forms/win32/TWinControl.h"

namespace forms::win32 {

std::wstring WindowText(HWND window);

// A window's device context (the screen's for no window), released with it.
// Each owner below does nothing at its end where it holds no object.
class ScopedGetDC {
public:
    explicit ScopedGetDC(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~ScopedGetDC() { ReleaseDC(window_, dc_); }
    ScopedGetDC(const ScopedGetDC&) = delete;
    operator HDC() const { return dc_; }

private:
    const HWND window_;
    const HDC dc_;
};

// An object selected into a device context; the one it replaced comes back
// at the end of the scope.
class ScopedSelectObject {
public:
    ScopedSelectObject(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    ~ScopedSelectObject() { SelectObject(dc_, old_); }
    ScopedSelectObject(const ScopedSelectObject&) = delete;

private:
    const HDC dc_;
    const HGDIOBJ old_;
};

// A GDI object (a font, a brush) that it deletes; movable, not copyable.
template <class Object>
class ScopedGdiObj {
public:
    explicit ScopedGdiObj(Object object) : object_(object) {}
    ~ScopedGdiObj() { DeleteObject(object_); }
    ScopedGdiObj(ScopedGdiObj&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ScopedGdiObj& operator=(ScopedGdiObj&&) = delete;
    operator Object() const { return object_; }

private:
    Object object_;
};

// The resolution of a window's monitor (96 where Windows cannot tell one per
// window), and system metrics at a resolution.
unsigned DpiOf(HWND window);
int MetricFor(int index, unsigned dpi);

// The first installed face that draws Simplified Chinese: Windows' own
// Chinese faces first, then those Linux systems (and Wine there) have.
const std::wstring& SimplifiedChineseFace();

// For each UTF-16 unit of `text`, whether `font` has a glyph for it (1) or
// not (0). Never for a surrogate, whose pair GetGlyphIndicesW cannot look up:
// both units of a pair are alike.
std::vector<char> GlyphsPresent(HDC dc, HFONT font, std::wstring_view text);

// Text drawn by Uniscribe in the font selected into a device context, which
// takes a surrogate pair as the one character it is (GDI's ExtTextOutW draws
// it as two missing glyphs under Wine), and where the font lacks a glyph,
// draws it in a face that has it.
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

// The fonts one form uses, made once for each face, height and resolution,
// deleted with it.
class FontCache {
public:
    // `spec.pixels` is the character height at 96 dots per inch. Where
    // Windows makes no such font, the system's GUI font.
    HFONT Get(const FontSpec& spec, unsigned dpi);
    // Whether the face of `spec` draws Chinese characters.
    bool DrawsChinese(const FontSpec& spec, unsigned dpi);

private:
    std::map<std::pair<std::wstring, int>, ScopedGdiObj<HFONT>> fonts_;
    std::map<std::wstring, bool> drawsChinese_;
};

}  // namespace forms::win32
