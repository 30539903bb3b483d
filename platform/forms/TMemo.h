// SPDX-License-Identifier: MIT
// A multi-line text box: it wraps words and shows no scroll bars; Tab moves
// the focus on. Read-only, it still takes the focus and its text can be
// selected and copied, not changed.
//
//     std::optional<std::string> Text() const;  // code page 936, as TEdit's
//     void SetText(std::string_view);           // code page 936
#pragma once

#include "TMemoSide.h"
#include "platform/forms/FormFace.h"
#include "platform/forms/TObject.h"

static_assert(forms::HasText<TMemo>);
