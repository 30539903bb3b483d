// SPDX-License-Identifier: MIT
// The Win32 side's TForm as a person meets it: its frame, its controls as
// child windows of their system classes and their fonts, Tab, the texts of
// the face, scrolling, the wheel and a new resolution; and the manifest
// every program of the form classes carries.
#include "DescribedForm.h"

#include <algorithm>
#include <string>
#include <vector>

namespace win32_test {
namespace {

// Its size and caption are held to the facts in TheFormIsBuiltAsItsDescriptionSays.
TEST_F(FormsTest, TheWindowIsCentredWithASizeableFrame) {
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

// Their places and texts are held to the facts in TheFormIsBuiltAsItsDescriptionSays.
TEST_F(FormsTest, EveryControlIsAChildWindowOfItsSystemClass) {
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

    EXPECT_EQ(GetWindowLongW(form_->Memo1->Handle(), GWL_STYLE) & ES_READONLY, ES_READONLY);
    EXPECT_EQ(GetWindowLongW(form_->Memo1->Handle(), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
    EXPECT_EQ(GetWindowLongW(form_->d1->Handle(), GWL_STYLE) & ES_AUTOHSCROLL, ES_AUTOHSCROLL);
    EXPECT_GE(SendMessageW(form_->d1->Handle(), EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
    const LONG button = GetWindowLongW(form_->Button1->Handle(), GWL_STYLE);
    EXPECT_EQ(button & BS_TYPEMASK, BS_PUSHBUTTON);  // never the default button
}

// The labels' own fonts and colours are held to the facts in
// TheFormIsBuiltAsItsDescriptionSays.
TEST_F(FormsTest, TheSystemControlsHaveTheFormsFontInAFaceWithChineseGlyphs) {
    // The edit box, the button and the memo have the form's font height, in a
    // face that has Chinese glyphs (the form's MS Sans Serif has none).
    for (TWinControl* control :
         {static_cast<TWinControl*>(form_->d1), static_cast<TWinControl*>(form_->Button1),
          static_cast<TWinControl*>(form_->Memo1)}) {
        const HFONT used = reinterpret_cast<HFONT>(SendMessageW(control->Handle(), WM_GETFONT, 0, 0));
        ASSERT_NE(used, nullptr);
        const LOGFONTW font = FontOf(control->Handle());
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

TEST_F(FormsTest, TabGoesFromTheEditBoxToTheButtonToTheMemoAndBack) {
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

TEST_F(FormsTest, ActivatedAgainTheFormGivesTheFocusBackToTheControlThatHadIt) {
    SetFocus(form_->Memo1->Handle());
    const HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr,
                                       nullptr, GetModuleHandleW(nullptr), nullptr);
    SetActiveWindow(other);
    Pump();
    EXPECT_NE(GetFocus(), form_->Memo1->Handle());
    SetActiveWindow(Form());
    Pump();
    EXPECT_EQ(GetFocus(), form_->Memo1->Handle());
    DestroyWindow(other);
}

TEST_F(FormsTest, TheFaceCarriesCodePage936Texts) {
    form_->d1->SetText("\xBA\xC3");
    EXPECT_EQ(TextOf(form_->d1->Handle()), kGood);
    EXPECT_EQ(form_->d1->Text(), std::optional<std::string>("\xBA\xC3"));
    // A character code page 936 lacks has GB 18030's bytes; a lone surrogate none.
    SendMessageW(form_->d1->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"\U0001F600"));
    EXPECT_EQ(form_->d1->Text(), std::optional<std::string>("\x94\x39\xFC\x36"));
    SendMessageW(form_->d1->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"\xD83D"));
    EXPECT_EQ(form_->d1->Text(), std::nullopt);
    form_->d2->SetCaption("\xC4\xE3\r\xBA\xC3");
    EXPECT_EQ(form_->d2->TextW(), kYou + L"\r" + kGood);
    EXPECT_EQ(form_->Button1->Caption(), "\xB2\xE9\xD1\xAF");  // 查询
    EXPECT_EQ(form_->Caption(), "Form1");
}

TEST_F(FormsTest, SmallerThanItsControlsTheWindowScrolls) {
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
    // Tab to a control out of view scrolls it into view: the edit box, then
    // the button.
    SetFocus(form_->Memo1->Handle());
    for (TWinControl* next :
         {static_cast<TWinControl*>(form_->d1), static_cast<TWinControl*>(form_->Button1)}) {
        SendMessageW(Form(), WM_VSCROLL, SB_BOTTOM, 0);
        SendMessageW(Form(), WM_HSCROLL, SB_BOTTOM, 0);
        RECT box = BoxOf(next->Handle());
        EXPECT_FALSE(box.left >= 0 && box.top >= 0) << next->ClassName();
        PressKey(GetFocus(), VK_TAB);
        ASSERT_EQ(GetFocus(), next->Handle());
        box = BoxOf(next->Handle());
        EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= client.right && box.bottom <= client.bottom)
            << next->ClassName();
    }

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
TEST_F(FormsTest, SmallWheelStepsAddUpToWholeNotches) {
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

TEST_F(FormsTest, ANewResolutionScalesFontsAndPlacesAndTheOldOneRestoresThem) {
    const form_facts::Object d1 = form_facts::Read(FactsPath()).Named("d1");
    RECT outer;
    GetWindowRect(Form(), &outer);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    RECT suggested = {outer.left, outer.top, outer.left + width * 3 / 2, outer.top + height * 3 / 2};
    SendMessageW(Form(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    Pump();
    // Half as large again, give or take what the font's text height rounds
    // to (an eighth at most).
    const RECT scaled = BoxOf(form_->d1->Handle());
    EXPECT_NEAR(scaled.left, d1.x * 3 / 2, d1.x * 3 / 16);
    EXPECT_NEAR(scaled.top, d1.y * 3 / 2, d1.y * 3 / 16);
    // The fonts, a label's own and the form's in the edit box, too.
    EXPECT_EQ(FontOf(form_->Label2->Handle()).lfHeight, -MulDiv(form_->Label2->OwnFont().pixels, 144, 96));
    EXPECT_EQ(FontOf(form_->d1->Handle()).lfHeight, -MulDiv(form_->OwnFont().pixels, 144, 96));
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
}  // namespace win32_test
