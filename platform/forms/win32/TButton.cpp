// SPDX-License-Identifier: MIT
#include "platform/forms/TButton.h"

#include "platform/forms/TForm.h"
#include "platform/forms/win32/Win32Support.h"
#include "platform/system/CodePage.h"

TButton::TButton(TForm* owner) : TWinControl(owner, "TButton", L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0) {}

std::string TButton::Caption() const {
    return platform::WideToCp936Replacing(TextW());
}

void TButton::SetCaption(std::string_view text) {
    SetTextW(platform::Cp936ToWideReplacing(text));
}

void TButton::Command(unsigned notification) {
    if (notification == BN_CLICKED && OnClick) OnClick(this);
}

std::intptr_t TButton::WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    // Enter clicks the button that has the focus, as Space does.
    if (message == WM_KEYDOWN && wParam == VK_RETURN && GetKeyState(VK_MENU) >= 0) {
        SendMessageW(Handle(), BM_CLICK, 0, 0);
        return 0;
    }
    return TWinControl::WindowProc(message, wParam, lParam);
}
