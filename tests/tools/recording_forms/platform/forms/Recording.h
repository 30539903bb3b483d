// SPDX-License-Identifier: MIT
// Stand-ins for the form classes with the setters that a header made by
// tools/make_form.py calls, and with only those each class has: TForm and
// TLabel take a font, a label a colour, a memo its read-only flag, a form,
// label or button a caption, an edit box or memo a text. They record what
// they were given and, in one log, every call in the order it came.
#pragma once

#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace recording {

// Declared early so that Call can point to an Object.
class Object;

struct Call {
    // Not owning: it points to a form or control that the form owns.
    const Object* object;
    std::string what;
};

// Every call to every form and control, in order.
inline std::vector<Call>& Log() {
    // One log for the whole program, shared by every form. Tests clear it before each setupUi so
    // that earlier runs do not mix in.
    static std::vector<Call> log;
    return log;
}

// Holds what the setters were given. Font and text setters are protected, so each class exposes
// only the ones its public methods name.
class Object {
public:
    virtual ~Object() = default;
    virtual const char* ClassName() const = 0;

    // The call is logged before the value is stored, as with every setter here.
    void SetName(std::wstring_view name) {
        Record("SetName");
        name_ = name;
    }

    const std::wstring& Name() const { return name_; }
    const std::optional<std::wstring>& FontFamily() const { return fontFamily_; }
    int FontPixelSize() const { return fontPixelSize_; }
    const std::optional<std::array<int, 3>>& FontColor() const { return fontColor_; }
    const std::optional<std::wstring>& Text() const { return text_; }

protected:
    // Logs `this` and the call's name. It uses no virtual call, so it also works from a
    // constructor.
    void Record(const char* what) const { Log().push_back({this, what}); }

    void SetFont(std::wstring_view family, int pixelSize) {
        // Logged as "SetFontW", the public name through which TForm and TLabel reach it.
        Record("SetFontW");
        fontFamily_ = std::wstring(family);
        fontPixelSize_ = pixelSize;
    }

    // The caller passes the name to log, so caption, text and lines all share text_; the last call
    // wins.
    void SetText(const char* what, std::wstring_view text) {
        Record(what);
        text_ = std::wstring(text);
    }

    std::wstring name_;
    std::optional<std::wstring> fontFamily_;
    // Stays 0 until a font is set; FontFamily's optional tells whether one was.
    int fontPixelSize_ = 0;
    std::optional<std::array<int, 3>> fontColor_;
    std::optional<std::wstring> text_;
};

}  // namespace recording

// Declared early so that TControl can take its parent form.
class TForm;

class TControl : public recording::Object {
public:
    // Defined after TForm, since it adds the control to the form's controls_.
    explicit TControl(TForm* parent);

    void SetBounds(int x, int y, int width, int height) {
        Record("SetBounds");
        bounds_ = {x, y, width, height};
    }

    TForm* Parent() const { return parent_; }
    const std::array<int, 4>& Bounds() const { return bounds_; }
    std::optional<bool> ReadOnly() const { return readOnly_; }

protected:
    TForm* parent_;
    // Holds x, y, width and height; zero until SetBounds.
    std::array<int, 4> bounds_{};
    // Empty unless set, and only TMemo sets it.
    std::optional<bool> readOnly_;
};

class TForm : public recording::Object {
public:
    const char* ClassName() const override { return "TForm"; }

    void SetDesignSize(int width, int height) {
        Record("SetDesignSize");
        designSize_ = {width, height};
    }
    void SetCaptionW(std::wstring_view caption) { SetText("SetCaptionW", caption); }
    void SetFontW(std::wstring_view family, int pixelSize) { SetFont(family, pixelSize); }
    void SetTabOrder(std::initializer_list<TControl*> controls) {
        Record("SetTabOrder");
        // Replaces any earlier tab order.
        tabOrder_.assign(controls.begin(), controls.end());
    }

    const std::array<int, 2>& DesignSize() const { return designSize_; }
    const std::vector<TControl*>& TabOrder() const { return tabOrder_; }
    // The controls in the order they were created.
    std::vector<TControl*> Controls() const {
        // The form keeps ownership; these are plain pointers for reading.
        std::vector<TControl*> controls;
        for (const auto& control : controls_) controls.push_back(control.get());
        return controls;
    }

private:
    // Lets TControl's constructor add itself to controls_.
    friend class TControl;
    std::array<int, 2> designSize_{};
    std::vector<TControl*> tabOrder_;
    // Owns every control, which is destroyed with the form.
    std::vector<std::unique_ptr<TControl>> controls_;
};

// Logs "new" first, so each control's calls start with it. The form takes ownership of `this`, so
// a control must be created with new, with a non-null parent, and never deleted elsewhere.
inline TControl::TControl(TForm* parent) : parent_(parent) {
    Record("new");
    parent->controls_.emplace_back(this);
}

class TLabel : public TControl {
public:
    using TControl::TControl;
    const char* ClassName() const override { return "TLabel"; }
    void SetFontW(std::wstring_view family, int pixelSize) { SetFont(family, pixelSize); }
    void SetFontColor(int red, int green, int blue) {
        Record("SetFontColor");
        fontColor_ = {red, green, blue};
    }
    void SetCaptionW(std::wstring_view caption) { SetText("SetCaptionW", caption); }
    // Not owned; it points to a sibling control of the same form.
    void SetFocusControl(TControl* control) {
        Record("SetFocusControl");
        focusControl_ = control;
    }
    TControl* FocusControl() const { return focusControl_; }

private:
    TControl* focusControl_ = nullptr;
};

class TEdit : public TControl {
public:
    using TControl::TControl;
    const char* ClassName() const override { return "TEdit"; }
    void SetTextW(std::wstring_view text) { SetText("SetTextW", text); }
};

class TButton : public TControl {
public:
    using TControl::TControl;
    const char* ClassName() const override { return "TButton"; }
    void SetCaptionW(std::wstring_view caption) { SetText("SetCaptionW", caption); }
};

class TMemo : public TControl {
public:
    using TControl::TControl;
    const char* ClassName() const override { return "TMemo"; }
    void SetReadOnly(bool readOnly) {
        Record("SetReadOnly");
        readOnly_ = readOnly;
    }
    // Logs its own name but stores the text in the same field as SetTextW.
    void SetTextLinesW(std::wstring_view text) { SetText("SetTextLinesW", text); }
};
