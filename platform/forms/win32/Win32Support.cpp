// SPDX-License-Identifier: MIT
#include "platform/forms/win32/Win32Support.h"

#include <algorithm>
#include <array>
#include <vector>

namespace forms::win32 {

namespace {

// Looks a function up in a module the process has already loaded, without loading it. It is null
// where the module or the function is absent, and callers then fall back on older calls.
template <class Function>
Function System(const char* module, const char* name) {
    const HMODULE library = GetModuleHandleA(module);
    return library ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)))
                   : nullptr;
}

// Returning 0 stops the enumeration at the first face found.
int CALLBACK FaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

// DEFAULT_CHARSET enumerates the face in every character set. The name is cut to LF_FACESIZE - 1
// units, so the zero-filled LOGFONTW keeps its terminator; the screen DC lives until the call
// returns.
bool FaceInstalled(const std::wstring& face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
    bool found = false;
    EnumFontFamiliesExW(ScopedGetDC(nullptr), &wanted, FaceFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

}  // namespace

std::wstring WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(size_t(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(size_t(copied > 0 ? copied : 0));
    return text;
}

// The function is looked up once. GetDpiForWindow yields 0 for a bad window, and then, as for no
// window, the screen's vertical DPI is used, or 96 when even that fails.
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
    // Without the per-DPI call, the metric is scaled from the system's DPI: 17 at 96 becomes
    // MulDiv(17, 144, 96) = 26 at 144, rounded.
    return MulDiv(GetSystemMetrics(index), int(dpi), int(DpiOf(nullptr)));
}

const std::wstring& SimplifiedChineseFace() {
    // The face is worked out once, on first use, by asking the screen DC for each candidate in
    // order.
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

// With GGI_MARK_NONEXISTING_GLYPHS, missing glyphs come back as 0xFFFF. The font is selected only
// for the call, in its own scope.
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

ShapedText::ShapedText(HDC dc, std::wstring_view text) {
    // For 10 units Uniscribe gets room for 10 * 3 / 2 + 16 = 31 glyphs, and SSA_FALLBACK lets it
    // take other faces for missing glyphs. On failure analysis_ stays null, and every method gives
    // 0 or draws nothing.
    const int length = int(text.size());
    // As many glyphs as Uniscribe asks room for at most.
    if (FAILED(ScriptStringAnalyse(dc, text.data(), length, length * 3 / 2 + 16, -1,
                                   SSA_GLYPHS | SSA_FALLBACK, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   &analysis_)))
        analysis_ = nullptr;
}

ShapedText::~ShapedText() {
    if (analysis_) ScriptStringFree(&analysis_);
}

int ShapedText::Width() const {
    const SIZE* size = analysis_ ? ScriptString_pSize(analysis_) : nullptr;
    return size ? size->cx : 0;
}

int ShapedText::Edge(size_t i, bool trailing) const {
    int x = 0;
    if (analysis_) ScriptStringCPtoX(analysis_, int(i), trailing, &x);
    return x;
}

void ShapedText::Draw(int x, int y) const {
    if (analysis_) ScriptStringOut(analysis_, x, y, 0, nullptr, 0, 0, FALSE);
}

HFONT FontCache::Get(const FontSpec& spec, unsigned dpi) {
    // The key is the face and the scaled height: 12 pixels at 144 DPI give MulDiv(12, 144, 96) =
    // 18, shared with any other spec and DPI that come to 18.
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
    // The stock font is not cached, so a later call tries to make the font again.
    if (!made) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    return fonts_.emplace(key, ScopedGdiObj<HFONT>(made)).first->second;
}

bool FontCache::DrawsChinese(const FontSpec& spec, unsigned dpi) {
    // Cached by face alone: the height and DPI of the first call decide the answer for that face.
    const auto found = drawsChinese_.find(spec.face);
    if (found != drawsChinese_.end()) return found->second;
    // 汉 and 字: a face with either draws Chinese.
    const std::vector<char> present = GlyphsPresent(ScopedGetDC(nullptr), Get(spec, dpi), L"\u6C49\u5B57");
    const bool draws = present[0] || present[1];
    drawsChinese_.emplace(spec.face, draws);
    return draws;
}

}  // namespace forms::win32
