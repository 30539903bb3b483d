// SPDX-License-Identifier: MIT
// A top-level window whose controls sit at fixed places in its client area;
// a control made with the form as its owner is one of them. Its caption is
// the window's title.
//
// - Its size as designed is its outer size, frame included, where the window
//   system reports a frame.
// - It is centred on the screen when first shown.
// - Background in the system's button face colour; its font (a face name and
//   a height in pixels) is the font of its controls unless they have their
//   own.
// - A normal sizeable frame with title bar, minimize and maximize buttons.
// - Controls stay where they are when it is resized; made smaller than the
//   area its controls cover, it shows scroll bars and its content scrolls.
// - Tab moves the focus through the controls in the form's tab order; the
//   first control in it has the focus when the form is first shown.
// - Closing the application's main form ends the application.
#pragma once

#ifdef _WIN32
#include "platform/forms/win32/TFormSide.h"
#else
#include "platform/forms/qt/TFormSide.h"
#endif
