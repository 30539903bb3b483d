// SPDX-License-Identifier: MIT
#include "platform/forms/win32/Fonts.h"

#include "platform/forms/SimplifiedChineseFaces.h"

namespace forms::win32 {

namespace {

constexpr int kDesignDpi = 96;
constexpr int kDesignTextHeight = 13;  // the form's text height as laid out

// A function of user32.dll that older Windows versions lack, or null.
template <class Function>
Function User32Function(const char* name) {
    const HMODULE library = GetModuleHandleA("user32.dll");
    return library ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)))
                   : nullptr;
}

int CALLBACK FaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool FaceInstalled(const std::wstring& face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
    bool found = false;
    EnumFontFamiliesExW(ScopedScreenDC(), &wanted, FaceFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

TEXTMETRICW MetricsOf(HFONT font) {
    const ScopedScreenDC dc;
    const ScopedSelectObject select(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    return metrics;
}

}  // namespace

unsigned DpiOf(HWND window) {
    static const auto dpiForWindow = User32Function<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
    const UINT dpi = dpiForWindow && window ? dpiForWindow(window) : 0;
    if (dpi) return dpi;
    const int screen = GetDeviceCaps(ScopedScreenDC(), LOGPIXELSY);
    return screen > 0 ? unsigned(screen) : 96;
}

int MetricFor(int index, unsigned dpi) {
    static const auto metricsForDpi = User32Function<int(WINAPI*)(int, UINT)>("GetSystemMetricsForDpi");
    if (metricsForDpi) return metricsForDpi(index, dpi);
    return MulDiv(GetSystemMetrics(index), int(dpi), int(DpiOf(nullptr)));
}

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
    const ScopedSelectObject select(dc, font);
    const DWORD done =
        GetGlyphIndicesW(dc, text.data(), int(text.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    for (size_t i = 0; i < text.size(); ++i) {
        if (done == GDI_ERROR)
            present[i] = text[i] < 0x80;  // a font that cannot tell: ASCII only
        else
            present[i] = glyphs[i] != 0xFFFF && (text[i] < 0xD800 || text[i] >= 0xE000);
    }
    return present;
}

void FormFonts::SetDpi(unsigned dpi, const FontSpec& form) {
    dpi_ = dpi;
    const TEXTMETRICW scaled = MetricsOf(Get(form)), designed = MetricsOf(Made(form.face, form.pixels));
    // A bitmap face comes in a few sizes only, and its text height would
    // jump from one to the next: the resolutions' ratio stands for it.
    const bool scalable = (scaled.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) != 0;
    if (scalable && scaled.tmHeight > 0 && designed.tmHeight > 0) {
        numerator_ = scaled.tmHeight;
        denominator_ = designed.tmHeight;
    } else {
        numerator_ = MulDiv(kDesignTextHeight, int(dpi), kDesignDpi);
        denominator_ = kDesignTextHeight;
    }
}

HFONT FormFonts::Get(const FontSpec& spec) {
    return Made(spec.face, MulDiv(spec.pixels, int(dpi_), kDesignDpi));
}

HFONT FormFonts::Made(const std::wstring& face, int height) {
    const auto key = std::make_pair(face, height);
    const auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second.get();
    LOGFONTW font{};
    font.lfHeight = -height;  // the character height, without the internal leading
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;  // the rest is Windows' default: 0
    face.copy(font.lfFaceName, LF_FACESIZE - 1);
    const HFONT made = CreateFontIndirectW(&font);
    if (!made) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    return fonts_.emplace(key, ScopedGdiObj<HFONT>(made)).first->second.get();
}

bool FormFonts::DrawsChinese(const FontSpec& spec) {
    // 汉 and 字: a face with either draws Chinese.
    const std::vector<char> present = GlyphsPresent(ScopedScreenDC(), Get(spec), L"\u6C49\u5B57");
    return present[0] || present[1];
}

}  // namespace forms::win32
