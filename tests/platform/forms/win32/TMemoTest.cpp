// SPDX-License-Identifier: MIT
// The Win32 side's read-only TMemo: its text is selected and copied, never
// changed.
#include "DescribedForm.h"

#include <string>

namespace win32_test {
namespace {

TEST_F(FormsTest, TheMemosTextCanBeSelectedAndCopiedButNotChanged) {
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
}  // namespace
}  // namespace win32_test
