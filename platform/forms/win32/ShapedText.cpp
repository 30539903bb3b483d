// SPDX-License-Identifier: MIT
#include "platform/forms/win32/ShapedText.h"

namespace forms::win32 {

// When the analysis fails, analysis_ stays null, and then Width and Edge give 0 and Draw draws
// nothing.
ShapedText::ShapedText(HDC dc, std::wstring_view text) {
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

// The width of the whole shaped run, or 0 when Uniscribe reports no size.
int ShapedText::Width() const {
    const SIZE* size = analysis_ ? ScriptString_pSize(analysis_) : nullptr;
    return size ? size->cx : 0;
}

// `i` counts UTF-16 units of the text given to the constructor; x stays 0 when there is no
// analysis.
int ShapedText::Edge(size_t i, bool trailing) const {
    int x = 0;
    if (analysis_) ScriptStringCPtoX(analysis_, int(i), trailing, &x);
    return x;
}

// Draws with no clipping rectangle, no selection and no extra options.
void ShapedText::Draw(int x, int y) const {
    if (analysis_) ScriptStringOut(analysis_, x, y, 0, nullptr, 0, 0, FALSE);
}

}  // namespace forms::win32
