// SPDX-License-Identifier: MIT
// A multi-line text box: it wraps words and shows no scroll bars; Tab moves
// the focus on. Read-only, it still takes the focus and its text can be
// selected and copied, not changed; Ctrl+A selects the whole text. Its text
// is read with its lines ended by LF.
#pragma once

#ifdef _WIN32
#include "platform/forms/win32/TMemoSide.h"
#else
#include "platform/forms/qt/TMemoSide.h"
#endif
