// SPDX-License-Identifier: MIT
#include "platform/forms/TEdit.h"

#include "platform/forms/TForm.h"
#include "platform/forms/win32/Win32Support.h"

TEdit::TEdit(TForm* owner)
    : TWinControl(owner, "TEdit", L"EDIT", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE) {
    SendMessageW(Handle(), EM_LIMITTEXT, 0, 0);  // as much as the system allows
}

std::optional<std::string> TEdit::Text() const {
    return forms::win32::ToCp936(TextW());
}

void TEdit::SetText(std::string_view text) {
    SetTextW(forms::win32::FromCp936(text));
}

std::intptr_t TEdit::WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    // Enter is no key of the edit box's: it starts no query and makes no beep.
    if (message == WM_KEYDOWN && wParam == VK_RETURN) return 0;
    return TWinControl::WindowProc(message, wParam, lParam);
}
