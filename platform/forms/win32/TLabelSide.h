// SPDX-License-Identifier: MIT
// The Win32 side of TLabel (platform/forms/TLabel.h): a STATIC window, which
// Windows' accessibility reads as static text named by its caption, and
// which paints its caption itself, in runs of its font and of the Simplified
// Chinese face. A label names the control it captions for a screen reader,
// which names an edit box after the static text just before it in the
// window order.
#pragma once

#include <string>
#include <string_view>

#include "platform/forms/win32/TWinControl.h"

class TLabel : public TWinControl {
public:
    explicit TLabel(forms::win32::ControlOwner* owner);

    using TWinControl::Caption;
    using TWinControl::SetCaption;
    void SetCaptionW(std::wstring_view text) { SetTextW(text); }

    // The control the label captions: it goes right after the label in the
    // window order.
    void SetFocusControl(TWinControl* control);
    TWinControl* FocusControl() const { return focusControl_; }

    // Keeps its fonts, and the boxes of the controls that paint over it.
    void Place(const forms::win32::Placement& placement) override;

protected:
    std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;

private:
    void Paint();

    TWinControl* focusControl_ = nullptr;
    forms::win32::Placement placement_;
};
