// SPDX-License-Identifier: MIT
// The Win32 side of TLabel (platform/forms/TLabel.h): a STATIC window (read by
// Windows' accessibility as static text named by its caption) that paints
// its caption itself: line by line, clipped to its box, with the access key
// underlined, and each character the label's font lacks in the Simplified
// Chinese face. A label that captions a control (its focus control) names
// it for Windows' accessibility, which names an edit box after the static
// text just before it in the window order.
#pragma once

#include <string>
#include <string_view>

#include "platform/forms/win32/TWinControl.h"

class TLabel : public TWinControl {
public:
    explicit TLabel(forms::win32::ControlOwner* owner);

    using TWinControl::Caption;
    using TWinControl::SetCaption;
    std::wstring CaptionW() const { return TextW(); }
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
