// SPDX-License-Identifier: MIT
// The Win32 side's base of the controls: a child window of a form, made at
// once in the constructor from a system window class, placed and given its
// font by the form, in pixels at 96 dots per inch that the form scales.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/forms/TObject.h"

// The handle types, as <windows.h> declares them; the form classes' headers
// do not pull in <windows.h> itself.
struct HWND__;
typedef HWND__* HWND;

class TForm;

namespace forms::win32 {

struct DesignRect {
    int left = 0, top = 0, width = 0, height = 0;
};

// A font as the form description gives it: a face and a height in pixels
// at 96 dots per inch; none where the face is empty.
struct FontSpec {
    std::wstring face;
    int pixels = 0;
};

// A control's ID (what its WM_COMMAND carries) is this plus its place among
// its form's controls: above the IDs Windows gives meanings (IDOK ...).
constexpr int kFirstControlId = 100;

}  // namespace forms::win32

class TWinControl : public TObject {
public:
    ~TWinControl() override;
    TWinControl(const TWinControl&) = delete;
    TWinControl& operator=(const TWinControl&) = delete;

    HWND Handle() const { return handle_; }
    TForm* Form() const { return form_; }
    // The class of the form classes that it is: "TLabel", "TEdit" ...
    const char* ClassName() const { return className_; }

    const std::wstring& Name() const { return name_; }
    void SetName(std::wstring_view name) { name_ = name; }

    // Its place in the form's client area, in pixels at 96 dots per inch.
    void SetBounds(int left, int top, int width, int height);
    const forms::win32::DesignRect& DesignBounds() const { return bounds_; }

    // Its own font; without one it takes the form's.
    void SetFontW(std::wstring_view face, int pixels);
    const forms::win32::FontSpec& OwnFont() const { return font_; }
    void SetFontColor(int red, int green, int blue);
    bool HasFontColor() const { return hasColour_; }
    std::uint32_t FontColor() const { return colour_; }  // a COLORREF

    // The window text, Unicode.
    std::wstring TextW() const;
    void SetTextW(std::wstring_view text);

    // Called by the form when its scale or its font changed: puts the window
    // at its scaled place and gives it its font.
    void Place();

    // Called by the form with each notification (WM_COMMAND) the window
    // sends it; the default does nothing.
    virtual void Command(unsigned /*notification*/) {}

protected:
    TWinControl(TForm* form, const char* className, const wchar_t* windowClass, unsigned long style,
                unsigned long exStyle);

    // Messages to the window pass here first (it is subclassed); the default
    // passes them on to the system's window class, but for Tab and Shift+Tab,
    // which move the focus on through the form, and the character they and
    // Enter would make, dropped so that no control beeps at it.
    virtual std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
    std::intptr_t Default(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

private:
    static std::intptr_t __stdcall SubclassProc(HWND window, unsigned message, std::uintptr_t wParam,
                                                std::intptr_t lParam, std::uintptr_t id, std::uintptr_t self);

    TForm* form_;
    const char* className_;
    HWND handle_ = nullptr;
    std::wstring name_;
    forms::win32::DesignRect bounds_;
    forms::win32::FontSpec font_;
    bool hasColour_ = false;
    std::uint32_t colour_ = 0;
};
