// SPDX-License-Identifier: MIT
// A form's fonts at its monitor's resolution and the scale of its layout,
// and the Simplified Chinese face that draws the characters a font has no
// glyph for.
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

// The resolution of a window's monitor: the screen's for no window, or where
// Windows cannot tell one per window (before Windows 10 1607).
unsigned DpiOf(HWND window);

// A system metric at a resolution.
int MetricFor(int index, unsigned dpi);

// The first installed face of forms::kSimplifiedChineseFaces.
const std::wstring& SimplifiedChineseFace();

// For each UTF-16 unit of `text`, whether `font` has a glyph for it (1) or
// not (0). Never for a surrogate, whose pair GetGlyphIndicesW cannot look up:
// both units of a pair are alike.
std::vector<char> GlyphsPresent(HDC dc, HFONT font, std::wstring_view text);

// The fonts one form uses at the resolution it is laid out for, made once for
// each face and height, deleted with it; and the scale of its layout.
class FormFonts {
public:
    // Lays out for `dpi` a form whose font is `form`. The font's height
    // scales with the resolution; every place and size with the text height
    // of the scaled font, against that of the font as designed (13 where the
    // face is the designer's own MS Sans Serif, but the face found here may
    // be a substitute of other proportions).
    void SetDpi(unsigned dpi, const FontSpec& form);
    // A length, or a box, laid out at 96 dots per inch, at the resolution.
    int Scale(int designPixels) const { return MulDiv(designPixels, numerator_, denominator_); }
    Box Scale(const Box& design) const {
        return {Scale(design.left), Scale(design.top), Scale(design.width), Scale(design.height)};
    }
    unsigned Dpi() const { return dpi_; }

    // `spec.pixels` is the character height at 96 dots per inch. Where
    // Windows makes no such font, the system's GUI font.
    HFONT Get(const FontSpec& spec);
    // Whether the face of `spec` draws Chinese characters.
    bool DrawsChinese(const FontSpec& spec);

private:
    // The font of `face` whose characters are `height` pixels high.
    HFONT Made(const std::wstring& face, int height);

    std::map<std::pair<std::wstring, int>, ScopedGdiObj<HFONT>> fonts_;
    unsigned dpi_ = 96;
    int numerator_ = 1;
    int denominator_ = 1;
};

}  // namespace forms::win32
