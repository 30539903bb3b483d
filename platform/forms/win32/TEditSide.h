// SPDX-License-Identifier: MIT
// The Win32 side of TEdit (platform/forms/TEdit.h): a one-line EDIT window,
// which itself keeps a paste up to its first line feed. Its window procedure
// holds a surrogate pair together (a Wine workaround).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/forms/win32/TWinControl.h"

class TEdit : public TWinControl {
public:
    explicit TEdit(forms::win32::ControlOwner* owner);

    std::optional<std::string> Text() const;
    void SetText(std::string_view text);

protected:
    std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;
};
