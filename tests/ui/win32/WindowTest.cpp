// SPDX-License-Identifier: MIT
// The main window on Windows as a person meets it: the window built as its
// form description says (against the facts the build wrote of it), the
// queries, with characters beyond code page 936 too, the table read afresh
// by each, and the application's window on the taskbar. It looks codes up in
// a small code table that the test writes beside itself, where the program
// reads its table. The form classes' own tests are in
// tests/platform/forms/win32/.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/Beyond936.h"
#include "support/MissingCharacter.h"
#include "tests/platform/forms/win32/FormFixture.h"
#include "ui/Unit1.h"

namespace win32_test {
namespace {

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

// Code page 936: 好=47447, 你=27290 27292, and ?=8000, which a character
// without bytes would find if it were sent as "?"; then the rows above.
const std::string kTable = [] {
    std::string table = "[haoma]\r\n\xBA\xC3=47447\r\n\xC4\xE3=27290 27292\r\n?=8000\r\n";
    table += "\xD7\xD6=\x95\x34\xCE\x36\r\n";
    for (const Typed& c : kBeyond936)
        if (c.key) table += std::string(c.key) + "=" + c.code + "\r\n";
    return table;
}();

std::wstring TablePath() {
    return ProgramDirectory() + L"MB.ini";
}

void WriteTable(const std::string& bytes) {
    std::ofstream table(std::filesystem::path(TablePath()), std::ios::binary | std::ios::trunc);
    table << bytes;
}

const std::vector<std::string>& Facts() {
    static const std::vector<std::string> lines = form_facts::ReadLines(FactsPath());
    return lines;
}

// The main window, with a small code table of its own beside the test
// program, where the program reads its table.
class WindowTest : public FormFixture<TForm1> {
protected:
    void SetUp() override {
        WriteTable(kTable);
        FormFixture::SetUp();
    }

    void TearDown() override {
        FormFixture::TearDown();
        DeleteFileW(TablePath().c_str());
    }

    void Query(const std::wstring& typed) {
        SendMessageW(form_->d1->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
        SendMessageW(form_->Button1->Handle(), BM_CLICK, 0, 0);
        Pump();
    }

    std::wstring Shown() const { return TextOf(form_->d2->Handle()); }
};

TEST_F(WindowTest, TheApplicationWindowStandsForTheProgramOnTheTaskbar) {
    EXPECT_EQ(TextOf(Application->Handle()), L"ui_win32_window_tests");
    EXPECT_EQ(GetWindow(Form(), GW_OWNER), Application->Handle());
    EXPECT_NE(GetClassLongPtrW(Application->Handle(), GCLP_HICON), 0u);
    EXPECT_NE(LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"), nullptr);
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
            const LOGFONTW font = FontOf(control->Handle());
            o.fontFamily = platform::Utf8FromWide(font.lfFaceName);
            o.fontPixelSize = -font.lfHeight;
        }
        if (const auto colour = control->FontColor()) {
            const COLORREF c = *colour;
            o.colour = form_facts::Colour(GetRValue(c), GetGValue(c), GetBValue(c));
        }
        const auto* memo = dynamic_cast<const TMemo*>(control.get());
        o.readOnly = memo && (GetWindowLongW(memo->Handle(), GWL_STYLE) & ES_READONLY);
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

TEST_F(WindowTest, QueriesShowTheCodeOrTheNotFoundText) {
    Query(kGood);
    EXPECT_EQ(Shown(), L"47447");
    // A second query replaces the first answer whole.
    Query(kYou);
    EXPECT_EQ(Shown(), L"27290 27292");
    Query(kMissing);
    EXPECT_EQ(Shown(), kNotFound);
    // A code beyond the BMP comes whole.
    Query(kWord);
    EXPECT_EQ(Shown(), kBeyondBmp);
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

}  // namespace
}  // namespace win32_test
