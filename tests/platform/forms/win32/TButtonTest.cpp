// SPDX-License-Identifier: MIT
// The Win32 side's TButton and the keys: Enter and Space click it where it has
// the focus, Enter in the edit box clicks nothing.
#include "DescribedForm.h"

#include <string>

namespace win32_test {
namespace {

TEST_F(FormsTest, EnterAndSpaceClickTheFocusedButtonButEnterInTheEditBoxDoesNothing) {
    int clicks = 0;
    form_->Button1->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, form_->Button1);
        ++clicks;
    };
    SendMessageW(form_->d1->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(kGood.c_str()));
    PressKey(form_->d1->Handle(), VK_RETURN);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(TextOf(form_->d1->Handle()), kGood);

    SetFocus(form_->Button1->Handle());
    PressKey(form_->Button1->Handle(), VK_RETURN);
    EXPECT_EQ(clicks, 1);
    PressKey(form_->Button1->Handle(), VK_SPACE);
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace win32_test
