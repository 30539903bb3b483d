// SPDX-License-Identifier: MIT
#include "platform/forms/TLabel.h"

#include <windows.h>

#include <usp10.h>

#include <string_view>
#include <vector>

#include "platform/forms/LabelText.h"
#include "platform/forms/win32/Fonts.h"

namespace {

// Text drawn by Uniscribe in the font selected into a device context, which
// takes a surrogate pair as the one character it is (a Wine workaround: GDI's
// ExtTextOutW draws a pair as two missing glyphs under Wine), and where the
// font lacks a glyph, draws it in a face that has it.
class ShapedText {
public:
    // `text` is not empty, and outlives this. As many glyphs as Uniscribe
    // asks room for at most.
    ShapedText(HDC dc, std::wstring_view text) {
        const int length = int(text.size());
        if (FAILED(ScriptStringAnalyse(dc, text.data(), length, length * 3 / 2 + 16, -1,
                                       SSA_GLYPHS | SSA_FALLBACK, 0, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, &analysis_)))
            analysis_ = nullptr;
    }
    ~ShapedText() {
        if (analysis_) ScriptStringFree(&analysis_);
    }
    ShapedText(const ShapedText&) = delete;

    int Width() const {
        const SIZE* size = analysis_ ? ScriptString_pSize(analysis_) : nullptr;
        return size ? size->cx : 0;
    }
    // The distance from the left to the leading or the trailing edge of the
    // unit at `i`.
    int Edge(size_t i, bool trailing) const {
        int x = 0;
        if (analysis_) ScriptStringCPtoX(analysis_, int(i), trailing, &x);
        return x;
    }
    // At the current text alignment.
    void Draw(int x, int y) const {
        if (analysis_) ScriptStringOut(analysis_, x, y, 0, nullptr, 0, 0, FALSE);
    }

private:
    SCRIPT_STRING_ANALYSIS analysis_ = nullptr;
};

}  // namespace

TLabel::TLabel(forms::win32::ControlOwner* owner)
    : TWinControl(owner, "TLabel", L"STATIC", SS_LEFTNOWORDWRAP, 0) {}

void TLabel::SetFocusControl(TWinControl* control) {
    focusControl_ = control;
    if (control && control->Handle() && Handle())
        SetWindowPos(control->Handle(), Handle(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TLabel::Place(const forms::win32::Placement& placement) {
    placement_ = placement;
    TWinControl::Place(placement);
}

std::intptr_t TLabel::WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (message) {
        case WM_PAINT:
            Paint();
            return 0;
        case WM_ERASEBKGND:
            return 1;  // Paint() fills the background itself
        case WM_SETTEXT: {
            // The system's label paints its new text at once, its own way.
            SendMessageW(Handle(), WM_SETREDRAW, FALSE, 0);
            const std::intptr_t result = TWinControl::WindowProc(message, wParam, lParam);
            SendMessageW(Handle(), WM_SETREDRAW, TRUE, 0);
            InvalidateRect(Handle(), nullptr, TRUE);
            return result;
        }
        default:
            return TWinControl::WindowProc(message, wParam, lParam);
    }
}

void TLabel::Paint() {
    const HWND window = Handle();
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    RECT box;
    GetClientRect(window, &box);

    // A later control paints over this one where they meet.
    for (const forms::win32::Box& over : placement_.later)
        ExcludeClipRect(dc, over.left, over.top, over.left + over.width, over.top + over.height);
    IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);

    FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
    const COLORREF colour = FontColor().value_or(GetSysColor(COLOR_WINDOWTEXT));
    SetTextColor(dc, colour);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_BASELINE | TA_NOUPDATECP);
    {
        // The runs below select the font each needs; the block ends with the
        // device context's own font back, before the painting ends.
        const forms::win32::ScopedSelectObject select(dc, placement_.font);
        TEXTMETRICW metrics;
        GetTextMetricsW(dc, &metrics);

        const std::wstring caption = TextW();
        const forms::LabelText<wchar_t> text = forms::LabelTextOf(std::wstring_view(caption));
        int top = 0;
        for (size_t lineIndex = 0; lineIndex < text.lines.size(); ++lineIndex) {
            const std::wstring& shown = text.lines[lineIndex];
            const size_t underline = lineIndex == text.keyLine ? text.keyColumn : std::wstring::npos;
            const std::vector<char> hasGlyph = forms::win32::GlyphsPresent(dc, placement_.font, shown);
            const int baseline = top + metrics.tmAscent;
            int x = 0;
            // Runs of characters that the label's font draws, and of those that
            // the Chinese face draws in its place; a surrogate pair is never
            // the label's font's own, so no run ends inside one.
            for (size_t start = 0; start < shown.size();) {
                const bool own = hasGlyph[start] != 0;
                size_t end = start + 1;
                while (end < shown.size() && (hasGlyph[end] != 0) == own) ++end;
                SelectObject(dc, own ? placement_.font : placement_.fallback);
                const ShapedText run(dc, std::wstring_view(shown).substr(start, end - start));
                run.Draw(x, baseline);
                if (underline >= start && underline < end) {
                    const RECT mark = {x + run.Edge(underline - start, false), baseline + 1,
                                       x + run.Edge(underline - start + text.keyLength - 1, true),
                                       baseline + 2};
                    FillRect(dc, &mark, forms::win32::ScopedGdiObj<HBRUSH>(CreateSolidBrush(colour)).get());
                }
                x += run.Width();
                start = end;
            }
            top += metrics.tmHeight;
            if (top >= box.bottom) break;
        }
    }
    EndPaint(window, &paint);
}
