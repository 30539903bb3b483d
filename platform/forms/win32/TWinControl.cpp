// SPDX-License-Identifier: MIT
#include "platform/forms/win32/TWinControl.h"

#include "platform/forms/TForm.h"
#include "platform/forms/win32/Win32Support.h"

TWinControl::TWinControl(TForm* form, const char* className, const wchar_t* windowClass, unsigned long style,
                         unsigned long exStyle)
    : form_(form), className_(className) {
    // Made hidden, at no place yet: the form places it once it is adopted.
    handle_ = CreateWindowExW(
        exStyle, windowClass, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, form->Handle(),
        reinterpret_cast<HMENU>(INT_PTR(forms::win32::kFirstControlId + form->Controls().size())),
        GetModuleHandleW(nullptr), nullptr);
    if (handle_) SetWindowSubclass(handle_, SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
    form->Adopt(this);
}

TWinControl::~TWinControl() {
    if (handle_) {
        RemoveWindowSubclass(handle_, SubclassProc, 1);
        DestroyWindow(handle_);
    }
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    bounds_ = {left, top, width, height};
    Place();
}

void TWinControl::SetFontW(std::wstring_view face, int pixels) {
    font_ = {std::wstring(face), pixels};
    Place();
}

void TWinControl::SetFontColor(int red, int green, int blue) {
    hasColour_ = true;
    colour_ = RGB(red, green, blue);
    InvalidateRect(handle_, nullptr, TRUE);
}

std::wstring TWinControl::TextW() const {
    return forms::win32::WindowText(handle_);
}

void TWinControl::SetTextW(std::wstring_view text) {
    SetWindowTextW(handle_, std::wstring(text).c_str());
}

void TWinControl::Place() {
    if (!handle_) return;
    SetWindowPos(handle_, nullptr, form_->Scale(bounds_.left) - form_->ScrollX(),
                 form_->Scale(bounds_.top) - form_->ScrollY(), form_->Scale(bounds_.width),
                 form_->Scale(bounds_.height), SWP_NOZORDER | SWP_NOACTIVATE);
    // The controls that take the focus are the system's own, which draw in
    // the font they are given; a label draws itself in the form's fonts.
    if (GetWindowLongW(handle_, GWL_STYLE) & WS_TABSTOP)
        SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(form_->SystemControlFont(*this)), TRUE);
}

std::intptr_t TWinControl::WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (message == WM_KEYDOWN && wParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0 &&
        GetKeyState(VK_MENU) >= 0) {
        form_->FocusNext(this, GetKeyState(VK_SHIFT) >= 0);
        return 0;
    }
    if (message == WM_CHAR && (wParam == L'\t' || wParam == L'\r')) return 0;
    return Default(message, wParam, lParam);
}

std::intptr_t TWinControl::Default(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    return DefSubclassProc(handle_, message, wParam, lParam);
}

std::intptr_t __stdcall TWinControl::SubclassProc(HWND window, unsigned message, std::uintptr_t wParam,
                                                  std::intptr_t lParam, std::uintptr_t /*id*/,
                                                  std::uintptr_t self) {
    auto* control = reinterpret_cast<TWinControl*>(self);
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, SubclassProc, 1);
        control->handle_ = nullptr;
        return DefSubclassProc(window, message, wParam, lParam);
    }
    return control->WindowProc(message, wParam, lParam);
}
