// SPDX-License-Identifier: MIT
#include "platform/forms/win32/Win32Support.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/system/CodePage.h"

namespace forms::win32 {

namespace {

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
    EnumFontFamiliesExW(ScopedGetDC(nullptr), &wanted, FaceFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

constexpr UINT kCodePage936 = 936;

// Code page 936 as the controls' UTF-16, or std::nullopt where `text` holds
// bytes that make no character.
std::optional<std::wstring> Cp936ToWide(std::string_view text) {
    if (text.empty()) return std::wstring();
    const int size =
        MultiByteToWideChar(kCodePage936, MB_ERR_INVALID_CHARS, text.data(), int(text.size()), nullptr, 0);
    if (size <= 0) return std::nullopt;
    std::wstring wide(size_t(size), L'\0');
    MultiByteToWideChar(kCodePage936, MB_ERR_INVALID_CHARS, text.data(), int(text.size()), wide.data(), size);
    return wide;
}

// UTF-16 as code page 936, with no look-alikes: each unit without a form of
// its own (a lone surrogate too) is '?', and *replaced (if given) tells
// whether one was.
std::string WideToCp936(std::wstring_view text, BOOL* replaced) {
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(kCodePage936, WC_NO_BEST_FIT_CHARS, text.data(), int(text.size()),
                                         nullptr, 0, "?", replaced);
    std::string bytes(size_t(std::max(size, 0)), '\0');
    WideCharToMultiByte(kCodePage936, WC_NO_BEST_FIT_CHARS, text.data(), int(text.size()), bytes.data(), size,
                        "?", replaced);
    return bytes;
}

}  // namespace

std::wstring FromCp936(std::string_view text) {
    if (auto whole = Cp936ToWide(text)) return *std::move(whole);
    std::wstring wide;
    while (!text.empty()) {
        const size_t length = platform::Cp936CharLength(text, 0);
        const auto one = Cp936ToWide(text.substr(0, length));
        // A lead and a trail byte that make no character: the trail byte may
        // start one of its own.
        wide += one ? *one : std::wstring(1, L'\uFFFD');
        text.remove_prefix(one ? length : 1);
    }
    return wide;
}

std::optional<std::string> ToCp936(std::wstring_view text) {
    BOOL replaced = FALSE;
    std::string bytes = WideToCp936(text, &replaced);
    return replaced ? std::nullopt : std::optional(std::move(bytes));
}

std::string ToCp936Replacing(std::wstring_view text) {
    return WideToCp936(text, nullptr);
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
    const int dpi = GetDeviceCaps(ScopedGetDC(nullptr), LOGPIXELSY);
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
            present[i] = glyphs[i] != 0xFFFF;
    }
    return present;
}

HFONT FontCache::Get(const FontSpec& spec, unsigned dpi) {
    const int height = MulDiv(spec.pixels, int(dpi), 96);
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

}  // namespace forms::win32
