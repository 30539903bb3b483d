// SPDX-License-Identifier: MIT
#include "platform/forms/TButton.h"

#include <windows.h>

TButton::TButton(forms::win32::ControlOwner* owner)
    : TWinControl(owner, "TButton", L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY, 0) {}

void TButton::Command(unsigned notification) {
    // With BS_NOTIFY (for BN_SETFOCUS) a double click's second click comes as BN_DOUBLECLICKED.
    if ((notification == BN_CLICKED || notification == BN_DOUBLECLICKED) && OnClick) OnClick(this);
}

std::intptr_t TButton::WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    // Enter clicks the button that has the focus, as Space does: the dialog
    // manager clicks the focused button on Enter where it says it is the
    // default push button (the form itself has none).
    if (message == WM_GETDLGCODE)
        return (TWinControl::WindowProc(message, wParam, lParam) & ~DLGC_UNDEFPUSHBUTTON) |
               DLGC_DEFPUSHBUTTON;
    return TWinControl::WindowProc(message, wParam, lParam);
}
