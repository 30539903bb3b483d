// SPDX-License-Identifier: MIT
#include "platform/forms/TApplication.h"

#include <windows.h>

#include <commctrl.h>

#include "platform/system/ProgramFile.h"

namespace {

constexpr wchar_t kApplicationClass[] = L"TApplication";

TApplication theApplication;

void Dispatch(MSG* message) {
    // The dialog manager takes the keys that move the focus (Tab, Shift+Tab)
    // and those of a dialog's buttons (Enter, Escape) in a form's window.
    const HWND window = message->hwnd ? GetAncestor(message->hwnd, GA_ROOT) : nullptr;
    if (window && IsDialogMessageW(window, message)) return;
    TranslateMessage(message);
    DispatchMessageW(message);
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    forms::win32::ApplicationForm* const main = Application ? Application->MainForm() : nullptr;
    const HWND form = main ? main->Handle() : nullptr;
    switch (message) {
        case WM_ACTIVATE:
            // Activated from its taskbar button: the main form takes over.
            if (LOWORD(wParam) != WA_INACTIVE && form && IsWindowVisible(form) && IsWindowEnabled(form)) {
                SetActiveWindow(form);
                return 0;
            }
            break;
        case WM_CLOSE:
            if (form) {
                PostMessageW(form, WM_CLOSE, 0, 0);
                return 0;
            }
            break;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_RESTORE && form) {
                const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
                SetActiveWindow(form);
                return result;
            }
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

TApplication* Application = &theApplication;

std::wstring TApplication::TitleFromFileName(const std::filesystem::path& fileName) {
    std::wstring title = forms::TitleName(fileName);
    if (title.size() > 1) CharLowerBuffW(title.data() + 1, DWORD(title.size() - 1));
    return title;
}

void TApplication::Initialize() {
    if (handle_) return;
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);

    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    // Windows takes the small icon from the same resource.
    windowClass.hIcon = LoadIconW(instance, L"MAINICON");
    windowClass.lpszClassName = kApplicationClass;
    // Without its window (which Run() needs) the application shows nothing.
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return;

    const std::wstring title = TitleFromFileName(platform::ProgramFileName());
    // No size, at the middle of the screen: only its taskbar button is seen.
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2, y = GetSystemMetrics(SM_CYSCREEN) / 2;
    handle_ = CreateWindowExW(0, kApplicationClass, title.c_str(),
                              WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, x, y, 0,
                              0, nullptr, nullptr, instance, nullptr);
}

void TApplication::Run() {
    if (!handle_) return;
    if (MainForm()) {
        ShowWindow(handle_, SW_SHOWNOACTIVATE);
        MainForm()->Show();
    }
    MSG message;
    while (!terminated_ && GetMessageW(&message, nullptr, 0, 0) > 0) Dispatch(&message);
    DestroyForms();
    DestroyWindow(handle_);
    handle_ = nullptr;
}

void TApplication::ProcessMessages() {
    MSG message;
    while (!terminated_ && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) && message.message != WM_QUIT)
        Dispatch(&message);
}

void TApplication::Terminate() {
    if (!terminated_) PostQuitMessage(0);
    terminated_ = true;
}
