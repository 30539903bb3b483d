// SPDX-License-Identifier: MIT
// The Win32 side's TLabel in its pixels: line breaks and clipping, the
// access key's underline, a character beyond the BMP drawn whole, and the
// caption that names its control for a screen reader.
#include "DescribedForm.h"
#include "platform/forms/win32/Fonts.h"
#include "support/ScreenPixels.h"

#include <oleacc.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace win32_test {
namespace {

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
    const HDC screen = GetDC(form);
    // A 32-bit DIB's pixel, read as a DWORD, is 0x00RRGGBB already.
    shot.bits = testing_support::ScreenPixels(screen, 0, 0, shot.width, shot.height);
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

// Windows' accessibility names an edit box after the static text just before
// it in the window order: the label that captions it.
TEST_F(FormsTest, AScreenReaderNamesTheEditBoxByItsCaption) {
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

// A text beyond the BMP in the result label (a code the table may hold): one character in a
// face that has it, as wide as 好, not two missing glyphs side by side, and
// not the missing glyph of a character no face has (U+10FFFD).
TEST_F(FormsTest, TheResultLabelDrawsACharacterBeyondTheBmpWhole) {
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
    const auto beyond = inkOf(kBeyondBmp);
    const std::string fallback = platform::Utf8FromWide(forms::win32::SimplifiedChineseFace());
    RecordProperty("face", fallback);
    EXPECT_NEAR(beyond.first, good.first, good.first / 4) << fallback;
    EXPECT_NE(beyond.second, missing.second) << fallback;
}

TEST_F(FormsTest, LabelsBreakLinesAtCrLfAndCrLfAndClipToTheirBox) {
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
TEST_F(FormsTest, AnAccessKeyIsUnderlinedAndItsMarkNotShown) {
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
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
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
}  // namespace
}  // namespace win32_test
