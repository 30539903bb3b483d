// SPDX-License-Identifier: MIT
// The application: one per process, `Application`. It owns the forms and
// runs the event loop until the main form closes.
//
//     Application->Initialize();
//     Application->CreateForm(&Form1);   // the first form is the main form
//     Application->Run();                // shows it; returns once it closed
//
//     void Initialize();
//     template <class TFormClass> void CreateForm(TFormClass** reference);
//     void Run();
//     void Terminate();                  // ends Run()
//     TForm* MainForm() const;
//
// Its title is the program file's name without its directory, cut at its
// first dot, every letter after the first in lower case ("QUORVANE.EXE" ->
// "Quorvane"); its icon is the program's icon MAINICON.
#pragma once

#include "TApplicationSide.h"
#include "platform/forms/FormFace.h"
#include "platform/forms/TForm.h"
#include "platform/forms/TObject.h"

static_assert(requires(TApplication & application) {
    application.Initialize();
    application.Run();
    application.Terminate();
    { application.MainForm() } -> std::same_as<TForm*>;
});
