// SPDX-License-Identifier: MIT
// A push button. It raises OnClick when clicked by the mouse, and on Space or
// Enter while it has the focus. It is never a default button: Enter pressed
// in another control does not click it.
//
//     std::string Caption() const;          // code page 936
//     void SetCaption(std::string_view);    // code page 936
//     TNotifyEvent OnClick;                 // the button is the sender
#pragma once

#include "TButtonSide.h"
#include "platform/forms/FormFace.h"
#include "platform/forms/TObject.h"

static_assert(forms::HasCaption<TButton>);
static_assert(requires(TButton & button) {
    { button.OnClick } -> std::same_as<TNotifyEvent&>;
});
