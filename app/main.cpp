// SPDX-License-Identifier: MIT
// The program: the application with its one window.
#include "platform/forms/TApplication.h"
#include "ui/Unit1.h"

int main() {
    Application->Initialize();
    Application->CreateForm(&Form1);
    Application->Run();
    return 0;
}
