// SPDX-License-Identifier: MIT
// The Win32 side of TMemo (platform/forms/TMemo.h): a multi-line EDIT window,
// which holds its lines ended by CR LF.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/forms/win32/TWinControl.h"

class TMemo : public TWinControl {
public:
    explicit TMemo(forms::win32::ControlOwner* owner);

    std::optional<std::string> Text() const;
    void SetText(std::string_view text);
    std::wstring TextLinesW() const;             // lines ended by LF
    void SetTextLinesW(std::wstring_view text);  // lines ended by CR, LF or CR LF

    void SetReadOnly(bool readOnly);

protected:
    std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;
};
