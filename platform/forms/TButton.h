// SPDX-License-Identifier: MIT
// A push button with a caption. It raises OnClick, with the button as the
// sender, when clicked by the mouse, and on Space or Enter while it has the
// focus. It is never a default button: Enter pressed in another control does
// not click it.
#pragma once

#ifdef _WIN32
#include "platform/forms/win32/TButtonSide.h"
#else
#include "platform/forms/qt/TButtonSide.h"
#endif
