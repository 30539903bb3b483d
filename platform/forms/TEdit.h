// SPDX-License-Identifier: MIT
// A one-line text entry box. It takes text of any length and scrolls it
// sideways when it is wider than the box.
//
//     std::optional<std::string> Text() const;  // code page 936; std::nullopt
//                                               // when it holds a lone
//                                               // surrogate
//     void SetText(std::string_view);           // code page 936
#pragma once

#include "TEditSide.h"
#include "platform/forms/FormFace.h"
#include "platform/forms/TObject.h"

static_assert(forms::HasText<TEdit>);
