// SPDX-License-Identifier: MIT
// What the Win32 side's sources share: <windows.h>, the texts' edge between
// code page 936 and the windows' UTF-16, the fonts, and the DPI functions
// that older Windows versions lack.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <commctrl.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/win32/TWinControl.h"

namespace forms::win32 {

// Bytes that are no code page 936 character become U+FFFD.
std::wstring FromCp936(std::string_view text);
// std::nullopt when `text` holds a character code page 936 lacks, or a lone
// surrogate.
std::optional<std::string> ToCp936(std::wstring_view text);
// As ToCp936, with '?' for each character code page 936 lacks.
std::string ToCp936Replacing(std::wstring_view text);

std::wstring WindowText(HWND window);

// The resolution of a window's monitor (96 where Windows cannot tell one per
// window), and system metrics at a resolution.
unsigned DpiOf(HWND window);
int MetricFor(int index, unsigned dpi);

// The first installed face that draws Simplified Chinese: Windows' own
// Chinese faces first, then those Linux systems (and Wine there) have.
const std::wstring& SimplifiedChineseFace();

// For each UTF-16 unit of `text`, whether `font` has a glyph for it (1) or
// not (0).
std::vector<char> GlyphsPresent(HDC dc, HFONT font, std::wstring_view text);

// The fonts one form uses, made once for each face, height and resolution,
// deleted with it.
class FontCache {
public:
    FontCache() = default;
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // `spec.pixels` is the character height at 96 dots per inch.
    HFONT Get(const FontSpec& spec, unsigned dpi);
    // Whether the face of `spec` draws Chinese characters.
    bool DrawsChinese(const FontSpec& spec, unsigned dpi);

private:
    std::map<std::pair<std::wstring, int>, HFONT> fonts_;
    std::map<std::wstring, bool> drawsChinese_;
};

}  // namespace forms::win32
