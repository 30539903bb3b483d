// SPDX-License-Identifier: MIT
#include "platform/forms/TEdit.h"

#include <windows.h>

#include <string>
#include <utility>

#include "platform/system/CodePage.h"

TEdit::TEdit(forms::win32::ControlOwner* owner)
    : TWinControl(owner, "TEdit", L"EDIT", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE) {
    SendMessageW(Handle(), EM_LIMITTEXT, 0, 0);  // as much as the system allows
}

std::optional<std::string> TEdit::Text() const {
    return platform::WideToCp936(TextW());
}

void TEdit::SetText(std::string_view text) {
    SetTextW(platform::Cp936ToWideReplacing(text));
}

namespace {

// Whether `at` falls between the two halves of a surrogate pair in `text`.
bool SplitsAPair(std::wstring_view text, size_t at) {
    return at > 0 && at < text.size() && IS_SURROGATE_PAIR(text[at - 1], text[at]);
}

// The start and the end of an edit box's selection, in UTF-16 units.
std::pair<size_t, size_t> Selection(HWND edit) {
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

}  // namespace

std::intptr_t TEdit::WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    // A Wine workaround: Wine's edit box moves the caret and the ends of a
    // selection over a surrogate pair, and deletes it, a unit at a time.
    // Here an end that a key left inside a pair goes on over its other half,
    // and an edit takes the pairs it touches whole.
    // The arrow keys (Up and Down are Left and Right in one line).
    const bool moves = message == WM_KEYDOWN && wParam >= VK_LEFT && wParam <= VK_DOWN;
    const bool key = message == WM_KEYDOWN && wParam == VK_DELETE;
    const bool edits =
        key || message == WM_CHAR || message == WM_CUT || message == WM_CLEAR || message == WM_PASTE;
    if (!moves && !edits) return TWinControl::WindowProc(message, wParam, lParam);
    const std::wstring text = TextW();
    const auto selected = Selection(Handle());
    auto [start, end] = selected;
    if (moves) {
        const std::intptr_t result = TWinControl::WindowProc(message, wParam, lParam);
        const auto [newStart, newEnd] = Selection(Handle());
        if ((newStart != start && SplitsAPair(text, newStart)) ||
            (newEnd != end && SplitsAPair(text, newEnd)))
            TWinControl::WindowProc(message, wParam, lParam);
        return result;
    }
    // What a key deletes without a selection: BackSpace and Shift+Delete the
    // character before the caret, Delete the one after it (with Ctrl, more).
    const bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
    const bool back = !control && ((message == WM_CHAR && wParam == VK_BACK) || (key && shift));
    const bool forward = !control && key && !shift;
    if (start != end || back || forward) {
        if (SplitsAPair(text, start)) --start;
        if (SplitsAPair(text, end)) ++end;
    }
    if (start == end && back && SplitsAPair(text, start - 1)) start -= 2;
    if (start == end && forward && SplitsAPair(text, start + 1)) end += 2;
    if (std::pair(start, end) != selected) SendMessageW(Handle(), EM_SETSEL, start, end);
    return TWinControl::WindowProc(message, wParam, lParam);
}
