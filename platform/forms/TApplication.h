// SPDX-License-Identifier: MIT
// The application: one per process, `Application`. It owns the forms (the
// first one created is the main form: platform/forms/ApplicationBase.h) and
// runs the event loop until the main form closes or Terminate() is called.
//
//     Application->Initialize();
//     Application->CreateForm(&Form1);
//     Application->Run();                // shows Form1; returns once it closed
//
// Its title is the program file's name without its directory, cut at its
// first dot, every letter after the first in lower case ("QUORVANE.EXE" ->
// "Quorvane"); its icon is the program's icon MAINICON.
#pragma once

#ifdef _WIN32
#include "platform/forms/win32/TApplicationSide.h"
#else
#include "platform/forms/qt/TApplicationSide.h"
#endif
