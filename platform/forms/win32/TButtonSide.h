// SPDX-License-Identifier: MIT
// The Win32 side of TButton (platform/forms/TButton.h): a BUTTON window of
// style BS_PUSHBUTTON, which clicks on the mouse and on Space itself; Enter
// it takes in its window procedure.
#pragma once

#include <string>
#include <string_view>

#include "platform/forms/win32/TWinControl.h"

class TButton : public TWinControl {
public:
    explicit TButton(forms::win32::ControlOwner* owner);

    using TWinControl::Caption;
    using TWinControl::SetCaption;
    void SetCaptionW(std::wstring_view text) { SetTextW(text); }

    TNotifyEvent OnClick;
    // Raises OnClick when the button was clicked.
    void Command(unsigned notification) override;

protected:
    std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;
};
