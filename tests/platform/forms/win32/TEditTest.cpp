// SPDX-License-Identifier: MIT
// The Win32 side's TEdit with a character beyond the BMP (a surrogate pair):
// the caret, a selection and the edits take it whole.
#include "DescribedForm.h"

#include <string>
#include <vector>

namespace win32_test {
namespace {

// The edit box steps over a surrogate pair, selects it and deletes it as one
// character: keys pressed in the box, from a text where 𠳐 (a pair) stands
// between a and b, or between two of them.
TEST_F(FormsTest, TheEditBoxHoldsACharacterBeyondTheBmpAsOne) {
    struct Key {
        WPARAM key;  // a virtual key, or 'X' for typing x
        bool shift = false;
    };
    struct Case {
        const char* name;
        std::wstring text;
        std::vector<Key> keys;
        std::wstring left;  // the text after the keys
        DWORD caret;
    };
    const std::wstring a = L"a", b = L"b", p = kBeyondBmp;
    const Case cases[] = {
        {"Left and Right step over the pair",
         a + p + b,
         {{VK_END}, {VK_LEFT}, {VK_LEFT}, {VK_RIGHT}},
         a + p + b,
         3},
        {"Up, in one line Left, steps over the pair, then typing",
         a + p + b,
         {{VK_END}, {VK_UP}, {VK_UP}, {'X'}},
         a + L"x" + p + b,
         2},
        {"BackSpace after the pair", a + p + b, {{VK_HOME}, {VK_RIGHT}, {VK_RIGHT}, {VK_BACK}}, a + b, 1},
        {"Delete before the pair", a + p + b, {{VK_HOME}, {VK_RIGHT}, {VK_DELETE}}, a + b, 1},
        {"Shift+Left over the pair, then Delete",
         a + p + b,
         {{VK_END}, {VK_LEFT}, {VK_LEFT, true}, {VK_DELETE}},
         a + b,
         1},
        {"Shift+Left over the pair, then typing",
         a + p + b,
         {{VK_END}, {VK_LEFT}, {VK_LEFT, true}, {'X'}},
         a + L"x" + b,
         2},
        {"Shift+Right over the pair, then BackSpace",
         a + p + b,
         {{VK_HOME}, {VK_RIGHT}, {VK_RIGHT, true}, {VK_BACK}},
         a + b,
         1},
        {"Shift+Right over the pair, then typing",
         a + p + b,
         {{VK_HOME}, {VK_RIGHT}, {VK_RIGHT, true}, {'X'}},
         a + L"x" + b,
         2},
        {"Shift+Right over two pairs, and back over one, then Delete",
         p + p + b,
         {{VK_HOME}, {VK_RIGHT, true}, {VK_RIGHT, true}, {VK_LEFT, true}, {VK_DELETE}},
         p + b,
         0},
        {"Shift+Home from after the pair, then Delete",
         a + p + b,
         {{VK_END}, {VK_LEFT}, {VK_HOME, true}, {VK_DELETE}},
         b,
         0},
        {"Shift+End from before the pair, then BackSpace",
         a + p + b,
         {{VK_HOME}, {VK_RIGHT}, {VK_END, true}, {VK_BACK}},
         a,
         1},
        {"Shift+Delete cuts the pair before the caret",
         a + p + b,
         {{VK_END}, {VK_LEFT}, {VK_DELETE, true}},
         a + b,
         1},
    };
    const HWND edit = form_->d1->Handle();
    SetFocus(edit);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Type(c.text);
        for (const Key& key : c.keys) PressKey(edit, key.key, key.shift);
        EXPECT_EQ(TextOf(edit), c.left);
        EXPECT_EQ(Caret(), c.caret);
    }
    // A selection that ends inside the pair, as a program may set it, takes
    // the pair whole.
    Type(a + p + b);
    SendMessageW(edit, EM_SETSEL, 2, 3);
    PressKey(edit, VK_DELETE);
    EXPECT_EQ(TextOf(edit), a + b);
}
}  // namespace
}  // namespace win32_test
