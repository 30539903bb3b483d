// SPDX-License-Identifier: MIT
// The fonts of a form, and the Simplified Chinese face that draws the
// characters a font has no glyph for.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/forms/win32/ScopedGdi.h"
#include "platform/forms/win32/TWinControl.h"

namespace forms::win32 {

// The first installed face of forms::kSimplifiedChineseFaces.
const std::wstring& SimplifiedChineseFace();

// For each UTF-16 unit of `text`, whether `font` has a glyph for it (1) or
// not (0). Never for a surrogate, whose pair GetGlyphIndicesW cannot look up:
// both units of a pair are alike.
std::vector<char> GlyphsPresent(HDC dc, HFONT font, std::wstring_view text);

// The fonts one form uses, made once for each face, height and resolution,
// deleted with it.
class FontCache {
public:
    // `spec.pixels` is the character height at 96 dots per inch. Where
    // Windows makes no such font, the system's GUI font.
    HFONT Get(const FontSpec& spec, unsigned dpi);
    // Whether the face of `spec` draws Chinese characters.
    bool DrawsChinese(const FontSpec& spec, unsigned dpi);
    // What a length laid out at 96 dots per inch, in a form whose font is
    // `spec`, is multiplied and then divided by at `dpi`.
    std::pair<int, int> Scale(const FontSpec& spec, unsigned dpi);

private:
    std::map<std::pair<std::wstring, int>, ScopedGdiObj<HFONT>> fonts_;
    std::map<std::wstring, bool> drawsChinese_;
};

}  // namespace forms::win32
