// SPDX-License-Identifier: MIT
#include "platform/forms/TEdit.h"

#include <string>

#include "platform/forms/TForm.h"
#include "platform/forms/win32/Win32Support.h"
#include "platform/system/CodePage.h"

TEdit::TEdit(TForm* owner)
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

bool IsHigh(wchar_t c) {
    return c >= 0xD800 && c < 0xDC00;
}
bool IsLow(wchar_t c) {
    return c >= 0xDC00 && c < 0xE000;
}

// Whether a key that moved the caret, or deleted a unit, went over half of a
// surrogate pair: `before` is the text before it, `after` and `caret` are
// the text and the caret after it.
bool WentOverHalfAPair(const std::wstring& before, const std::wstring& after, size_t caret) {
    if (after == before)
        return caret > 0 && caret < after.size() && IsHigh(after[caret - 1]) && IsLow(after[caret]);
    // The unit deleted was the one at the caret.
    if (after.size() + 1 != before.size() || caret >= before.size()) return false;
    return (IsLow(before[caret]) && caret > 0 && IsHigh(before[caret - 1])) ||
           (IsHigh(before[caret]) && caret + 1 < before.size() && IsLow(before[caret + 1]));
}

}  // namespace

std::intptr_t TEdit::WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    // Enter is no key of the edit box's: it starts no query and makes no beep.
    if (message == WM_KEYDOWN && wParam == VK_RETURN) return 0;
    const bool step =
        (message == WM_KEYDOWN && (wParam == VK_LEFT || wParam == VK_RIGHT || wParam == VK_DELETE)) ||
        (message == WM_CHAR && wParam == VK_BACK);
    if (!step) return TWinControl::WindowProc(message, wParam, lParam);
    // Wine's edit box steps over a surrogate pair, and deletes it, a unit at
    // a time: where a key went over half a pair, it goes over the other half
    // too, so that the box holds the character whole.
    const std::wstring before = TextW();
    const std::intptr_t result = TWinControl::WindowProc(message, wParam, lParam);
    DWORD start = 0, end = 0;
    SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (start == end && WentOverHalfAPair(before, TextW(), start))
        TWinControl::WindowProc(message, wParam, lParam);
    return result;
}
