// SPDX-License-Identifier: MIT
// What the Win32 side's window tests share: a form shown at the start of
// each test and destroyed at its end, the messages dispatched as the
// application dispatches them, keys pressed as the keyboard sends them, and
// a control's text, class and box read from its window; and the facts of the
// form description, which the build writes beside each test program. The
// windows take the focus: run one such test program at a time on a display.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/TApplication.h"
#include "platform/forms/TButton.h"
#include "platform/forms/TEdit.h"
#include "platform/forms/TForm.h"
#include "platform/forms/TLabel.h"
#include "platform/forms/TMemo.h"
#include "platform/system/ProgramFile.h"
#include "platform/system/Utf.h"
#include "support/FormFacts.h"

namespace win32_test {

inline const std::wstring kNotFound = L"\u6CA1\u6709\u8FD9\u4E2A\u5B57\r\u8BF7\u7B49\u5F85\u66F4\u65B0";
inline const std::wstring kGood = L"\u597D";           // 好
inline const std::wstring kYou = L"\u4F60";            // 你
inline const std::wstring kBeyondBmp = L"\U00020CD0";  // 𠳐, a surrogate pair

// The test program's folder, ending in its separator.
inline std::wstring ProgramDirectory() {
    return platform::DirectoryPart(platform::ProgramFileName().native());
}

inline std::string FactsPath() {
    return platform::Utf8FromWide(ProgramDirectory()) + "Unit1.facts.txt";
}

inline std::wstring TextOf(HWND window) {
    wchar_t text[1024] = {};
    SendMessageW(window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text));
    return text;
}

inline std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, int(std::size(name)));
    return name;
}

// The font a control's window draws in.
inline LOGFONTW FontOf(HWND window) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
}

// A control's box in its form's client area.
inline RECT BoxOf(HWND control) {
    RECT box;
    GetWindowRect(control, &box);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&box), 2);
    return box;
}

// The messages waiting in the queue dispatched, as Run() would, and those
// they post in turn: ProcessMessages() goes on until the queue is empty.
inline void Pump() {
    Application->ProcessMessages();
}

// The key `key` pressed and released in `window`, as the keyboard would
// send it, with Shift held if asked.
inline void PressKey(HWND window, WPARAM key, bool shift = false) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    PostMessageW(window, WM_KEYDOWN, key, 1);
    Pump();  // the character the key makes comes with TranslateMessage
    PostMessageW(window, WM_KEYUP, key, LPARAM(0xC0000001));
    Pump();
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
}

// A form of the class `Shown` (with the controls d1 and Button1), made and
// shown for each test.
template <class Shown>
class FormFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Application->Initialize(); }

    void SetUp() override {
        form_ = std::make_unique<Shown>();
        form_->Show();
        Pump();
    }

    void TearDown() override { form_.reset(); }

    HWND Form() const { return form_->Handle(); }

    // `text` typed into the emptied edit box as the keyboard or an input
    // method sends it: a character for each UTF-16 unit.
    void Type(const std::wstring& text) {
        const HWND edit = form_->d1->Handle();
        SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        for (const wchar_t unit : text) SendMessageW(edit, WM_CHAR, unit, 1);
    }

    // Where the edit box's caret is.
    DWORD Caret() const {
        DWORD start = 0, end = 0;
        SendMessageW(form_->d1->Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        return end;
    }

    std::unique_ptr<Shown> form_;
};

}  // namespace win32_test
