// SPDX-License-Identifier: MIT
#include "platform/forms/win32/TWinControl.h"

#include <windows.h>

#include <commctrl.h>

#include "platform/system/CodePage.h"

// GetWindowTextW needs room for the terminating zero, hence length + 1. The string is then cut to
// the units copied, which drops that zero and leaves the string empty when nothing was copied.
std::wstring forms::win32::WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(size_t(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(size_t(copied > 0 ? copied : 0));
    return text;
}

TWinControl::TWinControl(forms::win32::ControlOwner* owner, const char* className, const wchar_t* windowClass,
                         unsigned long style, unsigned long exStyle)
    : className_(className) {
    // Made at no place yet: the form places it, and gives it its ID.
    handle_ = CreateWindowExW(exStyle, windowClass, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                              owner->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    // Subclass ID 1 carries this object to SubclassProc as its reference data. The owner adopts
    // the control even when no window was made.
    if (handle_) SetWindowSubclass(handle_, SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
    owner->Adopt(this);
}

TWinControl::~TWinControl() {
    if (handle_) {
        // The subclass is removed first, so the messages DestroyWindow sends go to the system
        // class and not through WindowProc of an object being destroyed.
        RemoveWindowSubclass(handle_, SubclassProc, 1);
        DestroyWindow(handle_);
    }
}

void TWinControl::SetFontColor(int red, int green, int blue) {
    colour_ = RGB(red, green, blue);
    // The whole window is erased and repainted so the new colour shows.
    InvalidateRect(handle_, nullptr, TRUE);
}

std::wstring TWinControl::TextW() const {
    return forms::win32::WindowText(handle_);
}

void TWinControl::SetTextW(std::wstring_view text) {
    // The text is copied into a std::wstring because SetWindowTextW needs a zero-terminated
    // string.
    SetWindowTextW(handle_, std::wstring(text).c_str());
}

std::string TWinControl::Caption() const {
    return platform::WideToCp936Replacing(TextW());
}

void TWinControl::SetCaption(std::string_view text) {
    SetTextW(platform::Cp936ToWideReplacing(text));
}

void TWinControl::Place(const forms::win32::Placement& placement) {
    const forms::win32::Box& box = placement.box;
    // SWP_NOZORDER keeps the window order, which pairs a label with the control after it for a
    // screen reader.
    SetWindowPos(handle_, nullptr, box.left, box.top, box.width, box.height, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(placement.font), TRUE);
}

std::intptr_t TWinControl::WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    return DefSubclassProc(handle_, message, wParam, lParam);
}

std::intptr_t __stdcall TWinControl::SubclassProc(HWND window, unsigned message, std::uintptr_t wParam,
                                                  std::intptr_t lParam, std::uintptr_t /*id*/,
                                                  std::uintptr_t self) {
    auto* control = reinterpret_cast<TWinControl*>(self);
    // WM_NCDESTROY is the window's last message, so the subclass goes here and handle_ is cleared.
    // The destructor then calls neither RemoveWindowSubclass nor DestroyWindow on a dead handle.
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, SubclassProc, 1);
        control->handle_ = nullptr;
        return DefSubclassProc(window, message, wParam, lParam);
    }
    return control->WindowProc(message, wParam, lParam);
}
