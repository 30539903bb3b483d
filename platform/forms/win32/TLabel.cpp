// SPDX-License-Identifier: MIT
#include "platform/forms/TLabel.h"

#include <windows.h>

#include <usp10.h>

#include <string_view>
#include <vector>

#include "platform/forms/LabelText.h"
#include "platform/forms/win32/Fonts.h"

namespace {

// Draws `run` from `x` on `baseline` in the font selected into `dc`, the
// units from `underline` on (`keyLength` of them, none where `underline` is
// past the run) underlined in `colour`; gives the run's width. Uniscribe
// draws it: it takes a surrogate pair as the one character it is (a Wine
// workaround: GDI's ExtTextOutW draws a pair as two missing glyphs under
// Wine), and draws a glyph the font lacks in a face that has it.
int DrawRun(HDC dc, std::wstring_view run, int x, int baseline, size_t underline, size_t keyLength,
            COLORREF colour) {
    SCRIPT_STRING_ANALYSIS analysis = nullptr;
    const int length = int(run.size());
    // As many glyphs as Uniscribe asks room for at most.
    if (FAILED(ScriptStringAnalyse(dc, run.data(), length, length * 3 / 2 + 16, -1, SSA_GLYPHS | SSA_FALLBACK,
                                   0, nullptr, nullptr, nullptr, nullptr, nullptr, &analysis)))
        return 0;
    ScriptStringOut(analysis, x, baseline, 0, nullptr, 0, 0, FALSE);
    if (underline < run.size()) {
        int left = 0, right = 0;
        ScriptStringCPtoX(analysis, int(underline), FALSE, &left);
        ScriptStringCPtoX(analysis, int(underline + keyLength - 1), TRUE, &right);
        const RECT mark = {x + left, baseline + 1, x + right, baseline + 2};
        FillRect(dc, &mark, forms::win32::ScopedGdiObj<HBRUSH>(CreateSolidBrush(colour)).get());
    }
    const SIZE* size = ScriptString_pSize(analysis);
    const int width = size ? size->cx : 0;
    ScriptStringFree(&analysis);
    return width;
}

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
                const size_t key = underline >= start ? underline - start : std::wstring::npos;
                x += DrawRun(dc, std::wstring_view(shown).substr(start, end - start), x, baseline, key,
                             text.keyLength, colour);
                start = end;
            }
            top += metrics.tmHeight;
            if (top >= box.bottom) break;
        }
    }
    EndPaint(window, &paint);
}
