// SPDX-License-Identifier: MIT
// The Win32 side of TForm (platform/forms/TForm.h): a top-level window of our
// own class, owned by the application's window, with the controls as child
// windows. It lays them out for its monitor's resolution (FormFonts), anew
// when it moves to a monitor of another one. Windows' accessibility, and Tab
// and Shift+Tab (the dialog manager's IsDialogMessage), take the controls in
// the order they were made, but for a control that a label captions, which
// comes right after its label; so the tab order given names only the first
// focus.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/TObject.h"
#include "platform/forms/win32/TWinControl.h"

namespace forms::win32 {
class FormFonts;
}

class TForm : public TObject, public forms::win32::ControlOwner, public forms::win32::ApplicationForm {
public:
    TForm();
    ~TForm() override;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    std::string Caption() const;
    void SetCaption(std::string_view text);

    HWND Handle() const override { return handle_; }

    // What the form description sets; the size is the outer one.
    void SetName(std::wstring_view name) { name_ = name; }
    const std::wstring& Name() const { return name_; }
    void SetDesignSize(int width, int height) {
        designWidth_ = width;
        designHeight_ = height;
    }
    void SetCaptionW(std::wstring_view text);
    void SetFontW(std::wstring_view face, int pixels);
    const forms::win32::FontSpec& OwnFont() const { return font_; }
    void SetTabOrder(std::initializer_list<TWinControl*> controls) {
        lastFocus_ = controls.size() ? (*controls.begin())->Handle() : nullptr;
    }

    // The controls, in the order they were created. The form owns them.
    const std::vector<std::unique_ptr<TWinControl>>& Controls() const { return controls_; }

    // The first time, it places its controls (again whenever its scale
    // changes) and shows at its scaled size, centred on the primary monitor.
    void Show() override;

    void Adopt(TWinControl* control) override;

private:
    static std::intptr_t __stdcall WindowProcedure(HWND window, unsigned message, std::uintptr_t wParam,
                                                   std::intptr_t lParam);
    std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
    void SetDpi(unsigned dpi);
    void PlaceControls();
    void UpdateScrollBars();
    void ScrollTo(int x, int y);
    void OnScroll(int bar, unsigned request);

    HWND handle_ = nullptr;
    std::wstring name_;
    int designWidth_ = 0;
    int designHeight_ = 0;
    forms::win32::FontSpec font_;
    std::vector<std::unique_ptr<TWinControl>> controls_;
    std::unique_ptr<forms::win32::FormFonts> fonts_;
    // How far the controls are scrolled: a bar's own position moves as its
    // range changes, the controls only when they are scrolled.
    int scrollX_ = 0;
    int scrollY_ = 0;
    int wheelRemainder_[2] = {};  // the wheel's and the tilt's, in WHEEL_DELTA parts of a pixel
    bool shown_ = false;
    bool updatingBars_ = false;
    HWND lastFocus_ = nullptr;  // the control that had the focus last, or is to have it first
};
