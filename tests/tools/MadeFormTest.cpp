// SPDX-License-Identifier: MIT
// The headers that tools/make_form.py makes, compiled against recording
// stand-ins of the form classes and run: the form that setupUi() builds must
// be the one that the script's facts file describes, with every call in the
// order the Win32 side relies on, and the texts must reach the controls as
// the form description holds them, whatever the compiler's source charset.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/system/CodePage.h"
#include "support/FormFacts.h"
#include "ui_Texts.h"
#include "ui_Unit1.h"

namespace {

// UTF-8 of a wide string: UTF-16 where wchar_t has 16 bits, UTF-32 elsewhere.
std::string Utf8(std::wstring_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = static_cast<char32_t>(text[i]);
        // a surrogate pair where wchar_t is UTF-16
        if (sizeof(wchar_t) == 2 && c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[++i]) - 0xDC00);
        platform::AppendUtf8(out, c);
    }
    return out;
}

form_facts::Object FactsOf(const recording::Object& object) {
    form_facts::Object facts;
    facts.name = Utf8(object.Name());
    facts.className = object.ClassName();
    if (object.FontFamily()) {
        facts.fontFamily = Utf8(*object.FontFamily());
        facts.fontPixelSize = object.FontPixelSize();
    }
    if (const auto& colour = object.FontColor())
        facts.colour = form_facts::Colour((*colour)[0], (*colour)[1], (*colour)[2]);
    facts.text = Utf8(object.Text().value_or(L""));
    return facts;
}

std::vector<std::string> FactsOf(const TForm& form) {
    std::vector<form_facts::Object> objects{FactsOf(static_cast<const recording::Object&>(form))};
    objects[0].width = form.DesignSize()[0];
    objects[0].height = form.DesignSize()[1];
    for (const TControl* control : form.Controls()) {
        form_facts::Object facts = FactsOf(*control);
        const std::array<int, 4>& bounds = control->Bounds();
        facts.x = bounds[0];
        facts.y = bounds[1];
        facts.width = bounds[2];
        facts.height = bounds[3];
        facts.readOnly = control->ReadOnly().value_or(false);
        objects.push_back(facts);
    }
    std::vector<std::pair<std::string, std::string>> captions;
    for (const TControl* control : form.Controls()) {
        const auto* label = dynamic_cast<const TLabel*>(control);
        if (label && label->FocusControl())
            captions.emplace_back(Utf8(label->Name()), Utf8(label->FocusControl()->Name()));
    }
    std::vector<std::string> tabOrder;
    for (const TControl* control : form.TabOrder()) {
        EXPECT_EQ(control->Parent(), &form) << Utf8(control->Name());
        tabOrder.push_back(Utf8(control->Name()));
    }
    return form_facts::Lines(objects, tabOrder, captions);
}

// Where each call may come in a form's log: the form's own calls first,
// then each control's in creation order, then the labels' focus controls in
// creation order, then the tab order.
const std::map<std::string, int> kFormCallRank = {
    {"SetName", 0}, {"SetDesignSize", 1}, {"SetCaptionW", 2}, {"SetFontW", 3}};
const std::map<std::string, int> kControlCallRank = {
    {"new", 0},         {"SetName", 1},     {"SetBounds", 2}, {"SetFontW", 3},     {"SetFontColor", 4},
    {"SetReadOnly", 5}, {"SetCaptionW", 6}, {"SetTextW", 6},  {"SetTextLinesW", 6}};

// Each call in the log, as (object's place, the call's rank), must come after
// the one before it: one block of calls per object, each in the fixed order,
// no call twice.
void ExpectCallsInOrder(const TForm& form) {
    const std::vector<TControl*> controls = form.Controls();
    std::pair<int, int> last{-1, -1};
    std::string lastCall = "(start)";
    for (const recording::Call& call : recording::Log()) {
        std::pair<int, int> place;
        if (call.object == &form) {
            place = call.what == "SetTabOrder" ? std::pair{int(controls.size()) + 2, 0}
                                               : std::pair{0, kFormCallRank.at(call.what)};
        } else {
            int index = 0;
            while (index < int(controls.size()) && controls[index] != call.object) ++index;
            ASSERT_LT(index, int(controls.size())) << call.what << " on an object not of this form";
            place = call.what == "SetFocusControl" ? std::pair{int(controls.size()) + 1, index}
                                                   : std::pair{index + 1, kControlCallRank.at(call.what)};
        }
        EXPECT_LT(last, place) << Utf8(call.object->Name()) << "->" << call.what << " after " << lastCall;
        last = place;
        lastCall = Utf8(call.object->Name()) + "->" + call.what;
    }
}

template <class Ui>
void ExpectBuiltAsItsFacts(const char* factsPath) {
    recording::Log().clear();
    TForm form;
    Ui ui;
    ui.setupUi(&form);
    ExpectCallsInOrder(form);
    const std::vector<std::string> built = FactsOf(form);
    const std::vector<std::string> expected = form_facts::ReadLines(factsPath);
    if (built != expected) ADD_FAILURE() << form_facts::SideBySide(built, expected);
    for (size_t i = 0; i < std::min(built.size(), expected.size()); ++i)
        EXPECT_EQ(built[i], expected[i]) << "line " << i + 1;
    EXPECT_EQ(built.size(), expected.size());
}

TEST(MadeForm, Unit1BuildsTheFormItsFactsDescribe) {
    ExpectBuiltAsItsFacts<Ui::TForm1>(QUORVANE_UNIT1_FACTS);
}

TEST(MadeForm, TextsBuildTheFormTheirFactsDescribe) {
    ExpectBuiltAsItsFacts<Ui::TTexts>(QUORVANE_TEXTS_FACTS);
}

TEST(MadeForm, TextsReachTheControlsAsTheFormDescriptionHoldsThem) {
    // Written here as the compiler reads its own UTF-8 escapes, apart from
    // the script: a fault in reading or writing a text that the header and
    // the facts share would still show.
    recording::Log().clear();
    TForm form;
    Ui::TTexts ui;
    ui.setupUi(&form);
    const std::vector<std::pair<const recording::Object*, std::wstring_view>> cases = {
        {&form,
         L"\u8868"
         L"A1 \u7801"
         L"0f"},
        {ui.Quotes,
         L"say \"hi\" \\ C:\\new ?"
         L"?= ?"
         L"?/"},
        {ui.Lines, L"one\r\ntwo\rthree\nfour\ttab"},
        {ui.Astral,
         L"\U00020000"
         L"B\U0001F600"
         L"1"},
        {ui.Field,
         L"\u007F\u0085\u00A0"
         L"E&<"},
        {ui.Ok, L"&\u67E5\u8BE2"},
        {ui.Notes, L"\u7B2C\u4E00\u884C\n\t\u7F29\u8FDB\\t\u4E0D\u662F\u5236\u8868\u7B26"},
    };
    for (const auto& [object, text] : cases)
        EXPECT_EQ(object->Text().value_or(L"(none)"), text) << Utf8(object->Name());
    EXPECT_EQ(ui.Astral->FontFamily().value_or(L"(none)"), L"Tab\tFace\\");
    EXPECT_EQ(form.FontFamily().value_or(L"(none)"), L"\u5B8B\u4F53");
}

}  // namespace
