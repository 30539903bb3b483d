// SPDX-License-Identifier: MIT
#include "platform/forms/win32/Win32Support.h"

#include <array>
#include <vector>

#include "platform/system/CodePage.h"

namespace forms::win32 {

namespace {

std::wstring Utf8ToWide(std::string_view text) {
    if (text.empty()) return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), size);
    return wide;
}

std::optional<std::string> WideToUtf8(std::wstring_view text) {
    if (text.empty()) return std::string();
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), int(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    if (size <= 0) return std::nullopt;  // a lone surrogate
    std::string utf8(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), int(text.size()), utf8.data(), size,
                        nullptr, nullptr);
    return utf8;
}

template <class Function>
Function System(const char* module, const char* name) {
    const HMODULE library = GetModuleHandleA(module);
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
    const HDC dc = GetDC(nullptr);
    EnumFontFamiliesExW(dc, &wanted, FaceFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, dc);
    return found;
}

}  // namespace

std::wstring FromCp936(std::string_view text) {
    return Utf8ToWide(platform::Cp936ToUtf8Replacing(text));
}

std::optional<std::string> ToCp936(std::wstring_view text) {
    const std::optional<std::string> utf8 = WideToUtf8(text);
    if (!utf8) return std::nullopt;
    return platform::Utf8ToCp936(*utf8);
}

std::string ToCp936Replacing(std::wstring_view text) {
    std::wstring whole(text);
    for (wchar_t& c : whole) {
        if (c >= 0xD800 && c <= 0xDFFF) c = L'?';  // a surrogate pair has no code page 936 form either
    }
    return platform::Utf8ToCp936Replacing(WideToUtf8(whole).value_or(std::string()));
}

std::wstring WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(size_t(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(size_t(copied > 0 ? copied : 0));
    return text;
}

unsigned DpiOf(HWND window) {
    using DpiForWindow = UINT(WINAPI*)(HWND);
    static const auto dpiForWindow = System<DpiForWindow>("user32.dll", "GetDpiForWindow");
    if (dpiForWindow && window) {
        const UINT dpi = dpiForWindow(window);
        if (dpi) return dpi;
    }
    const HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return dpi > 0 ? unsigned(dpi) : 96;
}

int MetricFor(int index, unsigned dpi) {
    using MetricsForDpi = int(WINAPI*)(int, UINT);
    static const auto metricsForDpi = System<MetricsForDpi>("user32.dll", "GetSystemMetricsForDpi");
    if (metricsForDpi) return metricsForDpi(index, dpi);
    return MulDiv(GetSystemMetrics(index), int(dpi), int(DpiOf(nullptr)));
}

const std::wstring& SimplifiedChineseFace() {
    static const std::wstring face = [] {
        static const std::array<const wchar_t*, 9> kFaces = {
            L"Microsoft YaHei UI",
            L"Microsoft YaHei",
            L"SimSun",
            L"NSimSun",
            L"Noto Sans CJK SC",
            L"Source Han Sans SC",
            L"Source Han Sans CN",
            L"WenQuanYi Micro Hei",
            L"WenQuanYi Zen Hei",
        };
        for (const wchar_t* candidate : kFaces) {
            if (FaceInstalled(candidate)) return std::wstring(candidate);
        }
        return std::wstring(L"SimSun");  // let the font mapper find a face for it
    }();
    return face;
}

std::vector<char> GlyphsPresent(HDC dc, HFONT font, std::wstring_view text) {
    std::vector<char> present(text.size());
    if (text.empty()) return present;
    std::vector<WORD> glyphs(text.size());
    const HGDIOBJ old = SelectObject(dc, font);
    const DWORD done =
        GetGlyphIndicesW(dc, text.data(), int(text.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(dc, old);
    for (size_t i = 0; i < text.size(); ++i) {
        if (done == GDI_ERROR)
            present[i] = text[i] < 0x80;  // a font that cannot tell: ASCII only
        else
            present[i] = glyphs[i] != 0xFFFF;
    }
    return present;
}

FontCache::~FontCache() {
    for (const auto& entry : fonts_) DeleteObject(entry.second);
}

HFONT FontCache::Get(const FontSpec& spec, unsigned dpi) {
    const int height = MulDiv(spec.pixels, int(dpi), 96);
    const auto key = std::make_pair(spec.face, height);
    const auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second;
    LOGFONTW font{};
    font.lfHeight = -height;  // the character height, without the internal leading
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    spec.face.copy(font.lfFaceName, LF_FACESIZE - 1);
    const HFONT made = CreateFontIndirectW(&font);
    fonts_.emplace(key, made);
    return made;
}

bool FontCache::DrawsChinese(const FontSpec& spec, unsigned dpi) {
    const auto found = drawsChinese_.find(spec.face);
    if (found != drawsChinese_.end()) return found->second;
    // 汉 and 字: a face with either draws Chinese.
    const HDC dc = GetDC(nullptr);
    const std::vector<char> present = GlyphsPresent(dc, Get(spec, dpi), L"\u6C49\u5B57");
    ReleaseDC(nullptr, dc);
    const bool draws = present[0] || present[1];
    drawsChinese_.emplace(spec.face, draws);
    return draws;
}

}  // namespace forms::win32
