// SPDX-License-Identifier: MIT
// What the application does alike on every side (platform/forms/
// ApplicationBase.h): its title from the program file's name, through the
// side's own TApplication, over one table that both builds run; and its
// forms, the first one the main form, destroyed the last created first.
#include "platform/forms/TApplication.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/TestName.h"

namespace {

struct Case {
    const char* name;
    const char8_t* fileName;
    const char8_t* title;
};

const Case kCases[] = {
    {"upper case with extension", u8"QUORVANE.EXE", u8"Quorvane"},
    {"lower case stays", u8"quorvane", u8"quorvane"},
    {"mixed case", u8"QuorVane", u8"Quorvane"},
    {"cut at the first dot", u8"my.prog.exe", u8"my"},
    {"with directory", u8"/usr/lib/quorvane/QUORVANE", u8"Quorvane"},
    {"dot in the directory only", u8"/opt/v1.0/quorvane", u8"quorvane"},
    {"one letter", u8"Q.EXE", u8"Q"},
    {"non ASCII letters", u8"\u00C4\u00D6\u00DC.exe", u8"\u00C4\u00F6\u00FC"},
    {"chinese", u8"\u56DB\u89D2.exe", u8"\u56DB\u89D2"},
    {"empty", u8"", u8""},
#ifdef _WIN32
    {"windows directory", u8"C:\\Program Files\\QUORVANE.EXE", u8"Quorvane"},
    {"slash and backslash", u8"C:\\v1.0/bin\\QUORVANE.EXE", u8"Quorvane"},
    {"drive only", u8"C:QUORVANE.EXE", u8"Quorvane"},
    {"drive only, chinese", u8"D:\u56DB\u89D2.exe", u8"\u56DB\u89D2"},
    {"long path prefix", u8"\\\\?\\C:\\deep\\QUORVANE.EXE", u8"Quorvane"},
#else
    {"backslash is a file name character", u8"a\\B.c", u8"a\\b"},
#endif
};

// UTF-8 as bytes, which the failure messages print.
std::string Bytes(std::u8string_view text) {
    return {text.begin(), text.end()};
}

// A title, of whichever text type the side has, as UTF-8.
template <class Title>
std::string Utf8(const Title& title) {
#ifdef _WIN32
    return Bytes(std::filesystem::path(title).u8string());
#else
    return Bytes(std::filesystem::path(title.toStdU16String()).u8string());
#endif
}

class ApplicationTitle : public ::testing::TestWithParam<Case> {};

TEST_P(ApplicationTitle, IsTheFileNameCutAtItsFirstDotWithLowerCaseAfterTheFirstLetter) {
    const Case& c = GetParam();
    EXPECT_EQ(Utf8(TApplication::TitleFromFileName(std::filesystem::path(c.fileName))), Bytes(c.title));
}

INSTANTIATE_TEST_SUITE_P(FileNames, ApplicationTitle, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return testing_support::TestName(info.param.name);
                         });

// A form that notes its end.
struct Form {
    virtual ~Form() { ended->push_back(name); }
    std::vector<int>* ended = nullptr;
    int name = 0;
};

struct Forms : forms::ApplicationBase<Form> {
    using ApplicationBase::DestroyForms;
};

TEST(ApplicationForms, TheFirstIsTheMainFormAndTheLastCreatedIsDestroyedFirst) {
    std::vector<int> ended;
    Forms forms;
    EXPECT_EQ(forms.MainForm(), nullptr);
    Form* made[3] = {};
    for (int i = 0; i < 3; ++i) {
        forms.CreateForm(&made[i]);
        made[i]->ended = &ended;
        made[i]->name = i;
    }
    EXPECT_EQ(forms.MainForm(), made[0]);
    forms.DestroyForms();
    EXPECT_EQ(ended, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(forms.MainForm(), nullptr);
}

}  // namespace
