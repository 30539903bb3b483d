// SPDX-License-Identifier: MIT
// The main window on Windows as a person meets it: the window built as its
// form description says (against the facts the build wrote of it), the
// controls' window classes and fonts, the tab order, the keys, the queries, the
// line breaks and clipping in the labels' pixels, scaling by the screen's
// resolution and scrolling. It looks codes up in a small code table that the
// test writes beside itself, where the program reads its table. The windows
// take the focus: run one such test program at a time on a display.
#include <gtest/gtest.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/TApplication.h"
#include "platform/forms/TButton.h"
#include "platform/forms/TEdit.h"
#include "platform/forms/TLabel.h"
#include "platform/forms/TMemo.h"
#include "platform/system/Utf.h"
#include "support/Beyond936.h"
#include "support/FormFacts.h"
#include "support/MissingCharacter.h"
#include "ui/Unit1.h"

namespace {

const std::wstring kNotFound = L"\u6CA1\u6709\u8FD9\u4E2A\u5B57\r\u8BF7\u7B49\u5F85\u66F4\u65B0";
const std::wstring kGood = L"\u597D";     // 好
const std::wstring kYou = L"\u4F60";      // 你
const std::wstring kMissing = L"\u764B";  // 癋: in code page 936, not in the table

// The characters beyond code page 936 that the table holds, as the window
// types them; then those it holds none for, and a text that no bytes stand
// for.
struct Typed {
    const char* name;
    std::wstring typed;
    const char* key;  // the table's bytes, or nullptr
    const char* code;
};
const std::vector<Typed> kBeyond936 = [] {
    std::vector<Typed> rows;
    for (const auto& c : testing_support::kBeyond936)
        rows.push_back({c.name, reinterpret_cast<const wchar_t*>(c.typed), c.key, c.code});
    rows.push_back({"in code page 936, in no table", kMissing, nullptr, nullptr});
    rows.push_back({"beyond the BMP, in no table", L"\U0001F600", nullptr, nullptr});
    rows.push_back({"a lone surrogate, which no bytes stand for", L"\xD842", nullptr, nullptr});
    return rows;
}();

// 字, whose code in the table is 𠳐 (in GB 18030): a text beyond the BMP to show.
const std::wstring kWord = L"\u5B57";
const std::wstring kBeyondBmp = L"\U00020CD0";

// Code page 936: 好=47447, 你=27290 27292, and ?=8000, which a character
// without bytes would find if it were sent as "?"; then the rows above.
const std::string kTable = [] {
    std::string table = "[haoma]\r\n\xBA\xC3=47447\r\n\xC4\xE3=27290 27292\r\n?=8000\r\n";
    table += "\xD7\xD6=\x95\x34\xCE\x36\r\n";
    for (const Typed& c : kBeyond936)
        if (c.key) table += std::string(c.key) + "=" + c.code + "\r\n";
    return table;
}();

std::wstring ProgramDirectory() {
    wchar_t path[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, path, DWORD(std::size(path)));
    std::wstring name(path, length);
    return name.substr(0, name.find_last_of(L"\\/") + 1);
}

// The facts of the form description, which the build writes beside the test.
std::string FactsPath() {
    return platform::Utf8FromWide(ProgramDirectory()) + "Unit1.facts.txt";
}

const std::vector<std::string>& Facts() {
    static const std::vector<std::string> lines = form_facts::ReadLines(FactsPath());
    return lines;
}

std::wstring TablePath() {
    return ProgramDirectory() + L"MB.ini";
}

void WriteTable(const std::string& bytes) {
    std::ofstream table(std::filesystem::path(TablePath()), std::ios::binary | std::ios::trunc);
    table << bytes;
}

std::wstring TextOf(HWND window) {
    wchar_t text[1024] = {};
    SendMessageW(window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text));
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, int(std::size(name)));
    return name;
}

// A control's box in its form's client area.
RECT BoxOf(HWND control) {
    RECT box;
    GetWindowRect(control, &box);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&box), 2);
    return box;
}

// The messages waiting in the queue dispatched, as Run() would, without
// waiting for more.
void Pump() {
    for (int i = 0; i < 3; ++i) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) && message.message != WM_QUIT) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    }
}

// The key `key` pressed and released in `window`, as the keyboard would
// send it, with Shift held if asked.
void PressKey(HWND window, WPARAM key, bool shift = false) {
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

// The form's client area as pixels, top-down rows of 0x00RRGGBB.
struct Pixels {
    int width = 0, height = 0;
    std::vector<DWORD> bits;
    DWORD At(int x, int y) const { return bits[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFF; }
};

// The form's client area as it is on the screen now.
Pixels Shot(HWND form) {
    RECT client;
    GetClientRect(form, &client);
    Pixels shot;
    shot.width = client.right;
    shot.height = client.bottom;
    shot.bits.resize(size_t(shot.width) * size_t(shot.height));
    const HDC screen = GetDC(form);
    const HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = shot.width;
    info.bmiHeader.biHeight = -shot.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, shot.width, shot.height, screen, 0, 0, SRCCOPY);
    GdiFlush();
    const DWORD* rows = static_cast<const DWORD*>(bits);
    for (size_t i = 0; i < shot.bits.size(); ++i) {
        const DWORD bgr = rows[i];
        shot.bits[i] = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(form, screen);
    return shot;
}

// The form's client area, painted anew.
Pixels Capture(HWND form) {
    RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    return Shot(form);
}

DWORD Rgb(COLORREF colour) {
    return (DWORD(GetRValue(colour)) << 16) | (DWORD(GetGValue(colour)) << 8) | GetBValue(colour);
}

// The rows of `box` that hold a pixel other than the background.
std::vector<bool> InkRows(const Pixels& shot, const RECT& box, DWORD background) {
    std::vector<bool> rows;
    for (int y = box.top; y < box.bottom; ++y) {
        bool ink = false;
        for (int x = box.left; x < box.right && !ink; ++x) ink = shot.At(x, y) != background;
        rows.push_back(ink);
    }
    return rows;
}

// The first and the last column of `box` that hold a pixel other than the
// background, or {0, -1} where none does.
std::pair<int, int> InkColumns(const Pixels& shot, const RECT& box, DWORD background) {
    std::pair<int, int> ink = {0, -1};
    for (int x = box.left; x < box.right; ++x) {
        bool any = false;
        for (int y = box.top; y < box.bottom && !any; ++y) any = shot.At(x, y) != background;
        if (!any) continue;
        if (ink.second < ink.first) ink.first = x;
        ink.second = x;
    }
    return ink;
}

int InkBands(const std::vector<bool>& rows) {
    int bands = 0;
    for (size_t i = 0; i < rows.size(); ++i) bands += rows[i] && (i == 0 || !rows[i - 1]);
    return bands;
}

class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Application->Initialize(); }

    void SetUp() override {
        WriteTable(kTable);
        form_ = std::make_unique<TForm1>();
        form_->Show();
        Pump();
    }

    void TearDown() override {
        form_.reset();
        DeleteFileW(TablePath().c_str());
    }

    HWND Form() const { return form_->Handle(); }

    void Query(const std::wstring& typed) {
        SendMessageW(form_->d1->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
        SendMessageW(form_->Button1->Handle(), BM_CLICK, 0, 0);
        Pump();
    }

    std::wstring Shown() const { return TextOf(form_->d2->Handle()); }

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

    std::unique_ptr<TForm1> form_;
};

// Its size and caption are held to the facts in TheFormIsBuiltAsItsDescriptionSays.
TEST_F(WindowTest, TheWindowIsCentredWithASizeableFrame) {
    RECT outer;
    GetWindowRect(Form(), &outer);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_NEAR(outer.left, (screenWidth - (outer.right - outer.left)) / 2, 1);
    EXPECT_NEAR(outer.top, (screenHeight - (outer.bottom - outer.top)) / 2, 1);

    const LONG style = GetWindowLongW(Form(), GWL_STYLE);
    for (const LONG part : {WS_CAPTION, WS_SYSMENU, WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX})
        EXPECT_EQ(style & part, part);
    // The background is the system's button face colour, not a copy of it.
    EXPECT_EQ(GetClassLongPtrW(Form(), GCLP_HBRBACKGROUND), ULONG_PTR(COLOR_BTNFACE + 1));
}

TEST_F(WindowTest, TheApplicationWindowStandsForTheProgramOnTheTaskbar) {
    EXPECT_EQ(TextOf(Application->Handle()), L"window_tests");
    EXPECT_EQ(GetWindow(Form(), GW_OWNER), Application->Handle());
    EXPECT_NE(GetClassLongPtrW(Application->Handle(), GCLP_HICON), 0u);
    EXPECT_NE(LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"), nullptr);
}

// Their places and texts are held to the facts in TheFormIsBuiltAsItsDescriptionSays.
TEST_F(WindowTest, EveryControlIsAChildWindowOfItsSystemClass) {
    const std::pair<TWinControl*, const wchar_t*> expected[] = {
        {form_->Label3, L"Static"},  {form_->Label1, L"Static"}, {form_->Label2, L"Static"},
        {form_->d2, L"Static"},      {form_->Label4, L"Static"}, {form_->d1, L"Edit"},
        {form_->Button1, L"Button"}, {form_->Memo1, L"Edit"},
    };
    for (const auto& [control, windowClass] : expected) {
        SCOPED_TRACE(std::string(control->ClassName()));
        EXPECT_EQ(GetParent(control->Handle()), Form());
        EXPECT_EQ(_wcsicmp(ClassOf(control->Handle()).c_str(), windowClass), 0);
    }
    // The memo's window holds its lines ended by CR LF, as an edit box shows them.
    const std::wstring memo = TextOf(form_->Memo1->Handle());
    EXPECT_NE(memo.find(L"\r\n"), std::wstring::npos);
    for (size_t at = memo.find(L'\n'); at != std::wstring::npos; at = memo.find(L'\n', at + 1))
        EXPECT_TRUE(at > 0 && memo[at - 1] == L'\r') << at;
    // Windows lists them in the order they were made, but for the edit box,
    // right after the label that captions it.
    std::vector<HWND> listed;
    for (HWND child = GetWindow(Form(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        listed.push_back(child);
    const std::vector<HWND> order = {
        form_->Label3->Handle(), form_->Label1->Handle(), form_->Label2->Handle(),  form_->d1->Handle(),
        form_->d2->Handle(),     form_->Label4->Handle(), form_->Button1->Handle(), form_->Memo1->Handle()};
    EXPECT_EQ(listed, order);

    EXPECT_TRUE(form_->Memo1->ReadOnly());
    EXPECT_EQ(GetWindowLongW(form_->Memo1->Handle(), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
    EXPECT_EQ(GetWindowLongW(form_->d1->Handle(), GWL_STYLE) & ES_AUTOHSCROLL, ES_AUTOHSCROLL);
    EXPECT_GE(SendMessageW(form_->d1->Handle(), EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
    const LONG button = GetWindowLongW(form_->Button1->Handle(), GWL_STYLE);
    EXPECT_EQ(button & BS_TYPEMASK, BS_PUSHBUTTON);  // never the default button
}

// What the Win32 side really built, read from its windows, against the
// facts that the build wrote from the form description; the Qt side's test
// holds its widgets to the same file.
TEST_F(WindowTest, TheFormIsBuiltAsItsDescriptionSays) {
    std::vector<form_facts::Object> built;
    RECT outer;
    GetWindowRect(Form(), &outer);
    form_facts::Object form;
    form.name = platform::Utf8FromWide(form_->Name());
    form.className = "TForm";
    form.width = outer.right - outer.left;
    form.height = outer.bottom - outer.top;
    form.fontFamily = platform::Utf8FromWide(form_->OwnFont().face);
    form.fontPixelSize = form_->OwnFont().pixels;
    form.text = platform::Utf8FromWide(TextOf(Form()));
    built.push_back(form);
    for (const auto& control : form_->Controls()) {
        const RECT box = BoxOf(control->Handle());
        form_facts::Object o;
        o.name = platform::Utf8FromWide(control->Name());
        o.className = control->ClassName();
        o.x = box.left;
        o.y = box.top;
        o.width = box.right - box.left;
        o.height = box.bottom - box.top;
        if (!control->OwnFont().face.empty()) {
            LOGFONTW font{};
            GetObjectW(form_->FontFor(*control), sizeof font, &font);
            o.fontFamily = platform::Utf8FromWide(font.lfFaceName);
            o.fontPixelSize = -font.lfHeight;
        }
        if (control->HasFontColor()) {
            const COLORREF c = control->FontColor();
            o.colour = form_facts::Colour(GetRValue(c), GetGValue(c), GetBValue(c));
        }
        const auto* memo = dynamic_cast<const TMemo*>(control.get());
        o.readOnly = memo && memo->ReadOnly();
        o.text = platform::Utf8FromWide(memo ? memo->TextLinesW() : TextOf(control->Handle()));
        built.push_back(o);
    }
    // The tab order as Tab walks it, from the control that has the focus at start.
    std::vector<std::string> order;
    for (size_t i = 0; i < form_->Controls().size(); ++i) {
        const HWND focus = GetFocus();
        const auto at = std::find_if(form_->Controls().begin(), form_->Controls().end(),
                                     [&](const auto& c) { return c->Handle() == focus; });
        if (at == form_->Controls().end() ||
            (!order.empty() && order.front() == platform::Utf8FromWide((*at)->Name())))
            break;
        order.push_back(platform::Utf8FromWide((*at)->Name()));
        PressKey(focus, VK_TAB);
    }
    std::vector<std::pair<std::string, std::string>> captions;
    for (const auto& control : form_->Controls()) {
        const auto* label = dynamic_cast<const TLabel*>(control.get());
        if (label && label->FocusControl())
            captions.emplace_back(platform::Utf8FromWide(label->Name()),
                                  platform::Utf8FromWide(label->FocusControl()->Name()));
    }
    const std::vector<std::string> lines = form_facts::Lines(built, order, captions);
    EXPECT_EQ(lines, Facts()) << form_facts::SideBySide(lines, Facts());
}

// Windows' accessibility names an edit box after the static text just before
// it in the window order: the label that captions it.
TEST_F(WindowTest, AScreenReaderNamesTheEditBoxByItsCaption) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IAccessible* accessible = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(form_->d1->Handle(), DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&accessible)),
              S_OK);
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    EXPECT_EQ(accessible->get_accName(self, &name), S_OK);
    EXPECT_EQ(std::wstring(name ? name : L"").find(L"\u8F93\u5165\u6C49\u5B57"), 0u);  // 输入汉字
    SysFreeString(name);
    accessible->Release();
    CoUninitialize();
}

// The labels' own fonts and colours are held to the facts in
// TheFormIsBuiltAsItsDescriptionSays.
TEST_F(WindowTest, TheSystemControlsHaveTheFormsFontInAFaceWithChineseGlyphs) {
    // The edit box, the button and the memo have the form's font height, in a
    // face that has Chinese glyphs (the form's MS Sans Serif has none).
    for (TWinControl* control :
         {static_cast<TWinControl*>(form_->d1), static_cast<TWinControl*>(form_->Button1),
          static_cast<TWinControl*>(form_->Memo1)}) {
        const HFONT used = reinterpret_cast<HFONT>(SendMessageW(control->Handle(), WM_GETFONT, 0, 0));
        ASSERT_NE(used, nullptr);
        LOGFONTW font{};
        GetObjectW(used, sizeof font, &font);
        EXPECT_EQ(font.lfHeight, -form_->OwnFont().pixels);
        const HDC dc = GetDC(nullptr);
        const HGDIOBJ old = SelectObject(dc, used);
        WORD glyph = 0;
        GetGlyphIndicesW(dc, L"\u67E5", 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        EXPECT_NE(glyph, 0xFFFF) << font.lfFaceName;
    }
}

TEST_F(WindowTest, TabGoesFromTheEditBoxToTheButtonToTheMemoAndBack) {
    EXPECT_EQ(GetFocus(), form_->d1->Handle());
    const HWND order[] = {form_->Button1->Handle(), form_->Memo1->Handle(), form_->d1->Handle()};
    for (const HWND next : order) {
        PressKey(GetFocus(), VK_TAB);
        EXPECT_EQ(GetFocus(), next);
    }
    PressKey(GetFocus(), VK_TAB, true);
    EXPECT_EQ(GetFocus(), form_->Memo1->Handle());
    // The memo took no tab character.
    EXPECT_EQ(form_->Memo1->TextW().find(L'\t'), std::wstring::npos);
}

TEST_F(WindowTest, TheMemosTextCanBeSelectedAndCopiedButNotChanged) {
    const HWND memo = form_->Memo1->Handle();
    const std::wstring text = TextOf(memo);
    SetFocus(memo);
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    PostMessageW(memo, WM_KEYDOWN, 'A', 1);
    Pump();
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    DWORD start = 0, end = 0;
    SendMessageW(memo, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, text.size());
    SendMessageW(memo, WM_COPY, 0, 0);
    ASSERT_TRUE(OpenClipboard(Form()));
    const HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const std::wstring copied = data ? static_cast<const wchar_t*>(GlobalLock(data)) : L"";
    if (data) GlobalUnlock(data);
    CloseClipboard();
    EXPECT_EQ(copied, text);
    // Typed over, cut or pasted into, it keeps its text.
    PostMessageW(memo, WM_CHAR, L'x', 1);
    Pump();
    SendMessageW(memo, WM_CUT, 0, 0);
    SendMessageW(memo, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(memo), text);
}

TEST_F(WindowTest, QueriesShowTheCodeOrTheNotFoundText) {
    Query(kGood);
    EXPECT_EQ(Shown(), L"47447");
    // A second query replaces the first answer whole.
    Query(kYou);
    EXPECT_EQ(Shown(), L"27290 27292");
    Query(kMissing);
    EXPECT_EQ(Shown(), kNotFound);
    // A character code page 936 lacks is not sent to the table as "?".
    Query(L"\U0001F600");
    EXPECT_EQ(Shown(), kNotFound);
    Query(kGood);
    // Nothing typed: nothing changes.
    Query(L"");
    EXPECT_EQ(Shown(), L"47447");
}

TEST_F(WindowTest, CharactersBeyondCodePage936AreTypedAndLookedUpWhole) {
    for (const Typed& c : kBeyond936) {
        SCOPED_TRACE(c.name);
        Type(c.typed);
        EXPECT_EQ(TextOf(form_->d1->Handle()), c.typed);
        EXPECT_EQ(Caret(), c.typed.size());
        SendMessageW(form_->Button1->Handle(), BM_CLICK, 0, 0);
        EXPECT_EQ(Shown(), c.code ? std::wstring(c.code, c.code + std::strlen(c.code)) : kNotFound);
    }
}

// The edit box steps over a surrogate pair, and deletes it, as one character.
TEST_F(WindowTest, TheEditBoxHoldsACharacterBeyondTheBmpAsOne) {
    const HWND edit = form_->d1->Handle();
    Type(kGood + kBeyondBmp + kGood);
    SendMessageW(edit, WM_KEYDOWN, VK_END, 1);
    SendMessageW(edit, WM_KEYDOWN, VK_LEFT, 1);
    SendMessageW(edit, WM_KEYDOWN, VK_LEFT, 1);
    EXPECT_EQ(Caret(), 1u);
    SendMessageW(edit, WM_KEYDOWN, VK_RIGHT, 1);
    EXPECT_EQ(Caret(), 3u);
    SendMessageW(edit, WM_CHAR, VK_BACK, 1);
    EXPECT_EQ(TextOf(edit), kGood + kGood);
    Type(kGood + kBeyondBmp + kGood);
    SendMessageW(edit, WM_KEYDOWN, VK_HOME, 1);
    SendMessageW(edit, WM_KEYDOWN, VK_RIGHT, 1);
    SendMessageW(edit, WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_EQ(TextOf(edit), kGood + kGood);
}

// A code table text beyond the BMP in the result label: one character in a
// face that has it, as wide as 好, not two missing glyphs side by side, and
// not the missing glyph of a character no face has (U+10FFFD).
TEST_F(WindowTest, TheResultLabelDrawsACharacterBeyondTheBmpWhole) {
    const DWORD face = Rgb(GetSysColor(COLOR_BTNFACE));
    const RECT d2 = BoxOf(form_->d2->Handle());
    const auto inkOf = [&](const std::wstring& caption) {
        form_->d2->SetCaptionW(caption);
        const Pixels shot = Capture(Form());
        const auto [left, right] = InkColumns(shot, d2, face);
        std::vector<DWORD> ink;
        for (int y = d2.top; y < d2.bottom; ++y)
            for (int x = d2.left; x < d2.right; ++x) ink.push_back(shot.At(x, y));
        return std::make_pair(right - left + 1, ink);
    };
    const auto good = inkOf(kGood);
    const auto missing = inkOf(L"\U0010FFFD");
    Query(kWord);
    ASSERT_EQ(form_->d2->CaptionW(), kBeyondBmp);
    const auto beyond = inkOf(kBeyondBmp);
    LOGFONTW fallback{};
    GetObjectW(form_->FallbackFontFor(*form_->d2), sizeof fallback, &fallback);
    RecordProperty("face", platform::Utf8FromWide(fallback.lfFaceName));
    EXPECT_NEAR(beyond.first, good.first, good.first / 4) << platform::Utf8FromWide(fallback.lfFaceName);
    EXPECT_NE(beyond.second, missing.second) << platform::Utf8FromWide(fallback.lfFaceName);
}

TEST_F(WindowTest, EachQueryReadsTheTableAfresh) {
    Query(kGood);
    EXPECT_EQ(Shown(), L"47447");
    WriteTable("[haoma]\r\n\xBA\xC3=12345\r\n");
    Query(kGood);
    EXPECT_EQ(Shown(), L"12345");
    DeleteFileW(TablePath().c_str());
    Query(kGood);
    EXPECT_EQ(Shown(), kNotFound);
}

TEST_F(WindowTest, EnterAndSpaceClickTheFocusedButtonButEnterInTheEditBoxDoesNothing) {
    SendMessageW(form_->d1->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(kGood.c_str()));
    PressKey(form_->d1->Handle(), VK_RETURN);
    EXPECT_EQ(Shown(), L"");
    EXPECT_EQ(TextOf(form_->d1->Handle()), kGood);

    SetFocus(form_->Button1->Handle());
    PressKey(form_->Button1->Handle(), VK_RETURN);
    EXPECT_EQ(Shown(), L"47447");

    SendMessageW(form_->d1->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(kYou.c_str()));
    SetFocus(form_->Button1->Handle());
    PressKey(form_->Button1->Handle(), VK_SPACE);
    EXPECT_EQ(Shown(), L"27290 27292");
}

TEST_F(WindowTest, TheFaceCarriesCodePage936Texts) {
    form_->d1->SetText("\xBA\xC3");
    EXPECT_EQ(TextOf(form_->d1->Handle()), kGood);
    EXPECT_EQ(form_->d1->Text(), std::optional<std::string>("\xBA\xC3"));
    // A character code page 936 lacks has GB 18030's bytes; a lone surrogate none.
    SendMessageW(form_->d1->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"\U0001F600"));
    EXPECT_EQ(form_->d1->Text(), std::optional<std::string>("\x94\x39\xFC\x36"));
    SendMessageW(form_->d1->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"\xD83D"));
    EXPECT_EQ(form_->d1->Text(), std::nullopt);
    form_->d2->SetCaption("\xC4\xE3\r\xBA\xC3");
    EXPECT_EQ(form_->d2->CaptionW(), kYou + L"\r" + kGood);
    EXPECT_EQ(form_->Button1->Caption(), "\xB2\xE9\xD1\xAF");  // 查询
    EXPECT_EQ(form_->Caption(), "Form1");
}

TEST_F(WindowTest, LabelsBreakLinesAtCrLfAndCrLfAndClipToTheirBox) {
    const DWORD face = Rgb(GetSysColor(COLOR_BTNFACE));
    const RECT d2 = BoxOf(form_->d2->Handle());
    for (const std::wstring& text : {std::wstring(L"47447\r12345"), std::wstring(L"47447\n12345"),
                                     std::wstring(L"47447\r\n12345"), kNotFound}) {
        form_->d2->SetCaptionW(text);
        EXPECT_EQ(InkBands(InkRows(Capture(Form()), d2, face)), 2) << text.size();
    }
    form_->d2->SetCaptionW(L"47447");
    EXPECT_EQ(InkBands(InkRows(Capture(Form()), d2, face)), 1);
    // A third line does not fit the box: it is cut off, not squeezed in.
    form_->d2->SetCaptionW(L"1\r2\r3");
    const std::vector<bool> rows = InkRows(Capture(Form()), d2, face);
    EXPECT_EQ(InkBands(rows), 2);

    // A caption too long for its box is cut at the box, not wrapped.
    const RECT label2 = BoxOf(form_->Label2->Handle());
    form_->Label2->SetCaptionW(
        L"\u8F93\u5165\u6C49\u5B57\uFF1A\u8F93\u5165\u6C49\u5B57\uFF1A\u8F93\u5165\u6C49");
    const Pixels shot = Capture(Form());
    const RECT d1 = BoxOf(form_->d1->Handle());
    const RECT beyond = {d1.right, label2.top, shot.width, label2.bottom};
    EXPECT_EQ(InkBands(InkRows(shot, beyond, face)), 0);
    const RECT below = {label2.left, label2.bottom, d1.left, label2.bottom + 12};
    EXPECT_EQ(InkBands(InkRows(shot, below, face)), 0);
}

// What the label draws of its marks, in its pixels, against the plain text
// drawn by the test in the label's font where the label draws it. Which text
// each caption draws is the rule of platform/forms/LabelText.h, whose own
// table holds the cases; these are the ones that reach the label's drawing.
TEST_F(WindowTest, AnAccessKeyIsUnderlinedAndItsMarkNotShown) {
    struct Case {
        const wchar_t* caption;
        const wchar_t* plain;  // what is drawn
        int key;               // the underlined character in it, or -1
    };
    const Case cases[] = {
        {L"Ab", L"Ab", -1},    {L"&Ab", L"Ab", 0},   {L"A&b", L"Ab", 1},
        {L"A&&b", L"A&b", -1}, {L"Ab&", L"Ab&", -1}, {L"&A&b", L"Ab", 1},
    };
    TLabel* label = form_->Label1;
    const HWND window = label->Handle();
    const RECT box = BoxOf(window);
    const HFONT font = form_->FontFor(*label);
    for (const Case& c : cases) {
        label->SetCaptionW(c.caption);
        const Pixels drawn = Capture(Form());

        // The plain text over the label, as the label draws a line: from its
        // left edge, the font's ascent down to the baseline.
        const HDC dc = GetDC(window);
        RECT inside;
        GetClientRect(window, &inside);
        FillRect(dc, &inside, GetSysColorBrush(COLOR_BTNFACE));
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkMode(dc, TRANSPARENT);
        const HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICW metrics;
        GetTextMetricsW(dc, &metrics);
        const std::wstring plain = c.plain;
        ExtTextOutW(dc, 0, 0, 0, nullptr, plain.c_str(), UINT(plain.size()), nullptr);
        SIZE before{}, through{};
        if (c.key >= 0) {
            GetTextExtentPoint32W(dc, plain.c_str(), c.key, &before);
            GetTextExtentPoint32W(dc, plain.c_str(), c.key + 1, &through);
        }
        SelectObject(dc, old);
        ReleaseDC(window, dc);
        GdiFlush();
        const Pixels expected = Shot(Form());

        bool differsAbove = false;
        int underLeft = int(box.right), underRight = -1;
        for (int y = box.top; y < box.bottom; ++y) {
            for (int x = box.left; x < box.right; ++x) {
                if (drawn.At(x, y) == expected.At(x, y)) continue;
                if (y - box.top < metrics.tmAscent) {
                    differsAbove = true;
                } else {
                    underLeft = std::min(underLeft, int(x - box.left));
                    underRight = std::max(underRight, int(x - box.left));
                }
            }
        }
        EXPECT_FALSE(differsAbove) << platform::Utf8FromWide(c.caption);
        if (c.key < 0) {
            EXPECT_GT(underLeft, underRight)
                << platform::Utf8FromWide(c.caption) << ": nothing is underlined";
        } else {
            EXPECT_EQ(underLeft, before.cx) << platform::Utf8FromWide(c.caption);
            EXPECT_EQ(underRight, through.cx - 1) << platform::Utf8FromWide(c.caption);
        }
    }
}

TEST_F(WindowTest, SmallerThanItsControlsTheWindowScrolls) {
    const LONG both = WS_HSCROLL | WS_VSCROLL;
    EXPECT_EQ(GetWindowLongW(Form(), GWL_STYLE) & both, 0);
    SetWindowPos(Form(), nullptr, 0, 0, 200, 200, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    EXPECT_EQ(GetWindowLongW(Form(), GWL_STYLE) & both, both);
    SendMessageW(Form(), WM_VSCROLL, SB_BOTTOM, 0);
    SendMessageW(Form(), WM_HSCROLL, SB_BOTTOM, 0);
    Pump();
    RECT client;
    GetClientRect(Form(), &client);
    // The memo's far corner is in view, at the client area's far corner.
    const RECT memo = BoxOf(form_->Memo1->Handle());
    EXPECT_EQ(memo.right, client.right);
    EXPECT_EQ(memo.bottom, client.bottom);

    // Maximized, or back at its size, nothing has moved from its place.
    ShowWindow(Form(), SW_MAXIMIZE);
    Pump();
    EXPECT_EQ(GetWindowLongW(Form(), GWL_STYLE) & both, 0);
    const form_facts::Object designed = form_facts::Read(FactsPath()).Named("Memo1");
    EXPECT_EQ(BoxOf(form_->Memo1->Handle()).left, designed.x);
    EXPECT_EQ(BoxOf(form_->Memo1->Handle()).top, designed.y);
    ShowWindow(Form(), SW_RESTORE);
}

// Wheel turns, as a mouse (whole notches of WHEEL_DELTA) or a touchpad (small
// steps) sends them, against where one whole notch down takes the content.
TEST_F(WindowTest, SmallWheelStepsAddUpToWholeNotches) {
    struct Case {
        const char* name;
        unsigned message;
        std::vector<int> deltas;
        int notchesDown;  // how far the content moves, in notches of the wheel
        int notchesRight;
    };
    const Case cases[] = {
        {"one notch down", WM_MOUSEWHEEL, {-WHEEL_DELTA}, 1, 0},
        {"four quarter notches down", WM_MOUSEWHEEL, {-30, -30, -30, -30}, 1, 0},
        {"eight eighths down", WM_MOUSEWHEEL, {-15, -15, -15, -15, -15, -15, -15, -15}, 1, 0},
        {"two notches down in steps that do not divide one", WM_MOUSEWHEEL, {-70, -70, -70, -30}, 2, 0},
        {"a notch down, then taken back in small steps", WM_MOUSEWHEEL, {-120, 40, 40, 40}, 0, 0},
        {"tilted right, whole notch", WM_MOUSEHWHEEL, {WHEEL_DELTA}, 0, 1},
        {"tilted right in quarter notches", WM_MOUSEHWHEEL, {30, 30, 30, 30}, 0, 1},
        {"tilted right, then left again in small steps", WM_MOUSEHWHEEL, {60, 60, -40, -40, -40}, 0, 0},
    };
    SetWindowPos(Form(), nullptr, 0, 0, 200, 200, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    const HWND memo = form_->Memo1->Handle();
    const RECT start = BoxOf(memo);
    SendMessageW(Form(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    const int notch = start.top - BoxOf(memo).top;
    ASSERT_GT(notch, 0);
    for (const Case& c : cases) {
        // Each case's turns add up to whole notches: none leaves a part of
        // one to the next.
        SendMessageW(Form(), WM_VSCROLL, SB_TOP, 0);
        SendMessageW(Form(), WM_HSCROLL, SB_TOP, 0);
        const RECT before = BoxOf(memo);
        for (int delta : c.deltas) SendMessageW(Form(), c.message, MAKEWPARAM(0, WORD(short(delta))), 0);
        const RECT after = BoxOf(memo);
        EXPECT_EQ(before.top - after.top, c.notchesDown * notch) << c.name;
        EXPECT_EQ(before.left - after.left, c.notchesRight * notch) << c.name;
    }
}

TEST_F(WindowTest, ANewResolutionScalesFontsAndPlacesAndTheOldOneRestoresThem) {
    const form_facts::Object d1 = form_facts::Read(FactsPath()).Named("d1");
    RECT outer;
    GetWindowRect(Form(), &outer);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    RECT suggested = {outer.left, outer.top, outer.left + width * 3 / 2, outer.top + height * 3 / 2};
    SendMessageW(Form(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    Pump();
    EXPECT_EQ(form_->Dpi(), 144u);
    // Half as large again, give or take what the font's text height rounds
    // to (an eighth at most).
    const RECT scaled = BoxOf(form_->d1->Handle());
    EXPECT_NEAR(scaled.left, d1.x * 3 / 2, d1.x * 3 / 16);
    EXPECT_NEAR(scaled.top, d1.y * 3 / 2, d1.y * 3 / 16);
    LOGFONTW font{};
    GetObjectW(form_->FontFor(*form_->Label2), sizeof font, &font);
    EXPECT_EQ(font.lfHeight, -MulDiv(form_->Label2->OwnFont().pixels, 144, 96));
    GetWindowRect(Form(), &outer);
    EXPECT_EQ(outer.right - outer.left, suggested.right - suggested.left);

    suggested = {outer.left, outer.top, outer.left + width, outer.top + height};
    SendMessageW(Form(), WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&suggested));
    Pump();
    const RECT back = BoxOf(form_->d1->Handle());
    EXPECT_EQ(back.left, d1.x);
    EXPECT_EQ(back.top, d1.y);
    EXPECT_EQ(back.right, d1.x + d1.width);
}

TEST(Manifest, AsksForTheCommonControlsVersion6AndPerMonitorAwareness) {
    // The process's activation context sends comctl32.dll to the common
    // controls' version 6 assembly.
    ACTCTX_SECTION_KEYED_DATA found{};
    found.cbSize = sizeof found;
    ASSERT_TRUE(FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION,
                                         L"comctl32.dll", &found));
    ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION* assembly = nullptr;
    SIZE_T size = 0;
    DWORD index = found.ulAssemblyRosterIndex;
    QueryActCtxW(0, found.hActCtx, &index, AssemblyDetailedInformationInActivationContext, nullptr, 0, &size);
    std::vector<char> buffer(size);
    ASSERT_TRUE(QueryActCtxW(0, found.hActCtx, &index, AssemblyDetailedInformationInActivationContext,
                             buffer.data(), size, &size));
    assembly = reinterpret_cast<ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(buffer.data());
    const std::wstring identity(assembly->lpAssemblyEncodedAssemblyIdentity,
                                assembly->ulEncodedAssemblyIdentityLength / sizeof(wchar_t));
    EXPECT_NE(identity.find(L"Common-Controls"), std::wstring::npos) << identity.size();
    EXPECT_NE(identity.find(L"version=\"6."), std::wstring::npos);

    using ThreadContext = DPI_AWARENESS_CONTEXT(WINAPI*)();
    using Awareness = DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT);
    const HMODULE user = GetModuleHandleW(L"user32.dll");
    const auto threadContext = reinterpret_cast<ThreadContext>(
        reinterpret_cast<void*>(GetProcAddress(user, "GetThreadDpiAwarenessContext")));
    const auto awareness = reinterpret_cast<Awareness>(
        reinterpret_cast<void*>(GetProcAddress(user, "GetAwarenessFromDpiAwarenessContext")));
    ASSERT_TRUE(threadContext && awareness);
    EXPECT_EQ(awareness(threadContext()), DPI_AWARENESS_PER_MONITOR_AWARE);
}

}  // namespace
