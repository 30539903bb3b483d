// SPDX-License-Identifier: MIT
// The Win32 side of TApplication (platform/forms/TApplication.h). As a
// Windows program's application object does, it keeps a window of its own:
// never seen itself, it owns the forms and stands for the program on the
// taskbar, its button showing the application's title and icon. Minimizing
// the main form minimizes the application window, which hides the forms it
// owns; restoring it from the taskbar brings them back.
#pragma once

#include <filesystem>
#include <string>

#include "platform/forms/ApplicationBase.h"
#include "platform/forms/win32/TWinControl.h"

class TApplication : public forms::ApplicationBase<forms::win32::ApplicationForm> {
public:
    // Run() destroys the forms; where it did not run to its end, the process
    // is ending and Windows takes the windows back.
    TApplication() = default;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Loads the common controls (version 6, as the program's manifest asks)
    // and makes the application window.
    void Initialize();

    // Shows the main form and dispatches messages until the main form's end
    // posts WM_QUIT, or Terminate(); then destroys the forms.
    void Run();
    void Terminate();
    // Dispatches the messages waiting, as Run() does, without waiting for more.
    void ProcessMessages();

    HWND Handle() const { return handle_; }

    // The application's title (the application window's text) that
    // `fileName` gives.
    static std::wstring TitleFromFileName(const std::filesystem::path& fileName);

private:
    HWND handle_ = nullptr;
    bool terminated_ = false;
};

extern TApplication* Application;
