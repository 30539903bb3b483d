// SPDX-License-Identifier: MIT
#include "platform/forms/win32/Fonts.h"

#include "platform/forms/SimplifiedChineseFaces.h"

namespace forms::win32 {

namespace {

constexpr int kDesignDpi = 96;
constexpr int kDesignTextHeight = 13;  // the form's text height as laid out

int CALLBACK FaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool FaceInstalled(const std::wstring& face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
    bool found = false;
    EnumFontFamiliesExW(ScopedGetDC(nullptr), &wanted, FaceFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

}  // namespace

const std::wstring& SimplifiedChineseFace() {
    static const std::wstring face = [] {
        for (const std::string_view candidate : kSimplifiedChineseFaces) {
            std::wstring name(candidate.begin(), candidate.end());
            if (FaceInstalled(name)) return name;
        }
        return std::wstring(L"SimSun");  // let the font mapper find a face for it
    }();
    return face;
}

std::vector<char> GlyphsPresent(HDC dc, HFONT font, std::wstring_view text) {
    std::vector<char> present(text.size());
    if (text.empty()) return present;
    std::vector<WORD> glyphs(text.size());
    DWORD done;
    {
        const ScopedSelectObject select(dc, font);
        done =
            GetGlyphIndicesW(dc, text.data(), int(text.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    }
    for (size_t i = 0; i < text.size(); ++i) {
        if (done == GDI_ERROR)
            present[i] = text[i] < 0x80;  // a font that cannot tell: ASCII only
        else
            present[i] = glyphs[i] != 0xFFFF && (text[i] < 0xD800 || text[i] >= 0xE000);
    }
    return present;
}

HFONT FontCache::Get(const FontSpec& spec, unsigned dpi) {
    const int height = MulDiv(spec.pixels, int(dpi), kDesignDpi);
    const auto key = std::make_pair(spec.face, height);
    const auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second;
    LOGFONTW font{};
    font.lfHeight = -height;  // the character height, without the internal leading
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;  // the rest is Windows' default: 0
    spec.face.copy(font.lfFaceName, LF_FACESIZE - 1);
    const HFONT made = CreateFontIndirectW(&font);
    if (!made) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    return fonts_.emplace(key, ScopedGdiObj<HFONT>(made)).first->second;
}

bool FontCache::DrawsChinese(const FontSpec& spec, unsigned dpi) {
    const auto found = drawsChinese_.find(spec.face);
    if (found != drawsChinese_.end()) return found->second;
    // 汉 and 字: a face with either draws Chinese.
    const std::vector<char> present = GlyphsPresent(ScopedGetDC(nullptr), Get(spec, dpi), L"\u6C49\u5B57");
    const bool draws = present[0] || present[1];
    drawsChinese_.emplace(spec.face, draws);
    return draws;
}

std::pair<int, int> FontCache::Scale(const FontSpec& spec, unsigned dpi) {
    if (dpi == unsigned(kDesignDpi)) return {1, 1};
    // The font's height scales with the resolution; the rest with the text
    // height of the scaled font, against that of the font as designed (13
    // where the face is the designer's own MS Sans Serif, but the face found
    // here may be a substitute of other proportions).
    const ScopedGetDC dc(nullptr);
    TEXTMETRICW scaled{}, designed{};
    {
        const ScopedSelectObject select(dc, Get(spec, dpi));
        GetTextMetricsW(dc, &scaled);
    }
    {
        const ScopedSelectObject select(dc, Get(spec, kDesignDpi));
        GetTextMetricsW(dc, &designed);
    }
    // A bitmap face comes in a few sizes only, and its text height would
    // jump from one to the next: the resolutions' ratio stands for it.
    const bool scalable = (scaled.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) != 0;
    if (scalable && scaled.tmHeight > 0 && designed.tmHeight > 0)
        return {int(scaled.tmHeight), int(designed.tmHeight)};
    return {MulDiv(kDesignTextHeight, int(dpi), kDesignDpi), kDesignTextHeight};
}

}  // namespace forms::win32
