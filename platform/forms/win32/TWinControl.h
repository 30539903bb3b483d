// SPDX-License-Identifier: MIT
// The Win32 side's base of the controls: a child window of a form, made at
// once in the constructor from a system window class. The form places it and
// gives it its font: the control knows its design only, in pixels at 96 dots
// per inch, and calls nothing on the form for its layout.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/TObject.h"

// The handle types, as <windows.h> declares them; the form classes' headers
// do not pull in <windows.h> itself.
struct HWND__;
typedef HWND__* HWND;
struct HFONT__;
typedef HFONT__* HFONT;

class TWinControl;

namespace forms::win32 {

// A box in pixels: as designed, or in the form's client area.
struct Box {
    int left = 0, top = 0, width = 0, height = 0;
};

// A face and a height in pixels at 96 dots per inch; none without a face.
struct FontSpec {
    std::wstring face;
    int pixels = 0;
};

// Where the form puts a control, and what it draws in: its box in the form's
// client area (scaled, and scrolled), its font at the form's scale, and, for
// a control that draws its own text, the Simplified Chinese face at that
// height for the characters the font lacks, and the boxes of the controls
// made after it, which paint over it (relative to its own box).
struct Placement {
    Box box;
    HFONT font = nullptr;
    HFONT fallback = nullptr;
    std::vector<Box> later;
};

// The form a control is made on: the window it is a child of, which takes
// and owns it as its newest control.
class ControlOwner {
public:
    virtual HWND Handle() const = 0;
    virtual void Adopt(TWinControl* control) = 0;

protected:
    ~ControlOwner() = default;
};

// A form as the application knows it: the window it shows, and how it
// shows. The application owns its forms, and deletes them through this.
class ApplicationForm {
public:
    virtual ~ApplicationForm() = default;
    virtual HWND Handle() const = 0;
    virtual void Show() = 0;
};

std::wstring WindowText(HWND window);

}  // namespace forms::win32

class TWinControl : public TObject {
public:
    ~TWinControl() override;
    TWinControl(const TWinControl&) = delete;
    TWinControl& operator=(const TWinControl&) = delete;

    HWND Handle() const { return handle_; }
    const char* ClassName() const { return className_; }

    const std::wstring& Name() const { return name_; }
    void SetName(std::wstring_view name) { name_ = name; }

    // Its place in the form's client area, in pixels at 96 dots per inch,
    // taken up when the form places its controls.
    void SetBounds(int left, int top, int width, int height) { bounds_ = {left, top, width, height}; }
    const forms::win32::Box& DesignBounds() const { return bounds_; }

    // Its own font; without one it takes the form's.
    void SetFontW(std::wstring_view face, int pixels) { font_ = {std::wstring(face), pixels}; }
    const forms::win32::FontSpec& OwnFont() const { return font_; }
    void SetFontColor(int red, int green, int blue);
    const std::optional<std::uint32_t>& FontColor() const { return colour_; }  // a COLORREF

    std::wstring TextW() const;
    void SetTextW(std::wstring_view text);

    // Called by the form when its scale or its font changed: puts the window
    // in its box and gives it its font.
    virtual void Place(const forms::win32::Placement& placement);

    // Called by the form with each notification (WM_COMMAND) the window
    // sends it; the default does nothing.
    virtual void Command(unsigned /*notification*/) {}

protected:
    TWinControl(forms::win32::ControlOwner* owner, const char* className, const wchar_t* windowClass,
                unsigned long style, unsigned long exStyle);

    // The window text as a caption, for the controls that have one.
    std::string Caption() const;
    void SetCaption(std::string_view text);

    // Messages to the window pass here first (it is subclassed); this one
    // passes them on to the system's window class.
    virtual std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

private:
    static std::intptr_t __stdcall SubclassProc(HWND window, unsigned message, std::uintptr_t wParam,
                                                std::intptr_t lParam, std::uintptr_t id, std::uintptr_t self);

    const char* className_;
    HWND handle_ = nullptr;
    std::wstring name_;
    forms::win32::Box bounds_;
    forms::win32::FontSpec font_;
    std::optional<std::uint32_t> colour_;
};
