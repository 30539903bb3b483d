// SPDX-License-Identifier: MIT
// A one-line text entry box, its text the user's.
//
// - It takes text of any length and scrolls it sideways when it is wider
//   than the box.
// - Of a text pasted or dropped into it, it keeps what Windows' one-line
//   edit box keeps: what comes before the first line feed, without a
//   carriage return right before it (a carriage return elsewhere stays).
//   A paste is one edit, which undo takes back.
// - A character beyond the basic plane is one character: the caret steps
//   over it, and a key deletes it, whole.
// - Enter is not its key: it clicks no button.
#pragma once

#ifdef _WIN32
#include "platform/forms/win32/TEditSide.h"
#else
#include "platform/forms/qt/TEditSide.h"
#endif
