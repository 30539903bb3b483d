// SPDX-License-Identifier: MIT
#include "platform/forms/TForm.h"

#include <windows.h>

#include <algorithm>

#include "platform/forms/TApplication.h"
#include "platform/forms/win32/Fonts.h"
#include "platform/system/CodePage.h"

namespace {

constexpr wchar_t kFormClass[] = L"TForm";
constexpr int kLineStep = 8;  // a scroll bar arrow's step, in design pixels
// A control's ID (what its WM_COMMAND carries) is this plus its place among
// the controls: above the IDs Windows gives meanings (IDOK ...).
constexpr int kFirstControlId = 100;

// The scroll position nearest to `position` that shows the span of `length`
// from `start` in a view of `view` pixels, or shows its start where it does
// not fit.
int InView(int position, int start, int length, int view) {
    return std::min(std::max(position, start + length - view), start);
}

// `spec`, with the designer's MS Sans Serif of 11 pixels for what the form
// description leaves out.
forms::win32::FontSpec Designed(forms::win32::FontSpec spec) {
    if (spec.face.empty()) spec.face = L"MS Sans Serif";
    if (spec.pixels <= 0) spec.pixels = 11;
    return spec;
}

}  // namespace

TForm::TForm() : fonts_(std::make_unique<forms::win32::FormFonts>()) {
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = reinterpret_cast<WNDPROC>(&WindowProcedure);
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hIcon = LoadIconW(windowClass.hInstance, L"MAINICON");
        windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = kFormClass;
        return RegisterClassExW(&windowClass) != 0;
    }();
    // Without its window the form stays empty: its controls cannot be made either.
    if (!registered) return;
    const HWND owner = Application ? Application->Handle() : nullptr;
    // WindowProcedure keeps `this` from the first message on (WM_NCCREATE).
    CreateWindowExW(0, kFormClass, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, GetModuleHandleW(nullptr), this);
    if (handle_) SetDpi(forms::win32::DpiOf(handle_));
}

TForm::~TForm() {
    controls_.clear();
    if (handle_) {
        SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
        DestroyWindow(handle_);
    }
}

std::string TForm::Caption() const {
    return platform::WideToCp936Replacing(forms::win32::WindowText(handle_));
}

void TForm::SetCaption(std::string_view text) {
    SetCaptionW(platform::Cp936ToWideReplacing(text));
}

void TForm::SetCaptionW(std::wstring_view text) {
    SetWindowTextW(handle_, std::wstring(text).c_str());
}

void TForm::SetFontW(std::wstring_view face, int pixels) {
    font_ = {std::wstring(face), pixels};
    SetDpi(fonts_->Dpi());  // the scale follows the font's text height
}

void TForm::Adopt(TWinControl* control) {
    SetWindowLongPtrW(control->Handle(), GWLP_ID, LONG_PTR(kFirstControlId + controls_.size()));
    controls_.emplace_back(control);
    // Below those made before it, in the window order.
    SetWindowPos(control->Handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TForm::SetDpi(unsigned dpi) {
    fonts_->SetDpi(dpi, Designed(font_));
    PlaceControls();
}

void TForm::PlaceControls() {
    for (auto at = controls_.begin(); at != controls_.end(); ++at) {
        TWinControl& control = **at;
        const forms::win32::FontSpec spec =
            Designed(control.OwnFont().face.empty() ? font_ : control.OwnFont());
        const forms::win32::Box box = fonts_->Scale(control.DesignBounds());
        forms::win32::Placement placement{
            box, fonts_->Get(spec), fonts_->Get({forms::win32::SimplifiedChineseFace(), spec.pixels}), {}};
        placement.box.left -= scrollX_;
        placement.box.top -= scrollY_;
        // The controls that take the focus are the system's own, which draw
        // in the one font they are given: the Chinese face where the
        // control's face has no Chinese glyphs at all.
        if ((GetWindowLongW(control.Handle(), GWL_STYLE) & WS_TABSTOP) && !fonts_->DrawsChinese(spec))
            placement.font = placement.fallback;
        for (auto later = at + 1; later != controls_.end(); ++later) {
            forms::win32::Box over = fonts_->Scale((*later)->DesignBounds());
            over.left -= box.left;
            over.top -= box.top;
            placement.later.push_back(over);
        }
        control.Place(placement);
    }
    UpdateScrollBars();
    InvalidateRect(handle_, nullptr, TRUE);
}

void TForm::Show() {
    if (!shown_) {
        shown_ = true;
        PlaceControls();
        const int width = fonts_->Scale(designWidth_), height = fonts_->Scale(designHeight_);
        SetWindowPos(handle_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                     (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        // Placed where the monitor's resolution differs from the one it was
        // made at, the window has had WM_DPICHANGED by now.
    }
    ShowWindow(handle_, SW_SHOWNORMAL);
    SetForegroundWindow(handle_);
    if (lastFocus_) SetFocus(lastFocus_);
    UpdateWindow(handle_);
}

void TForm::UpdateScrollBars() {
    if (updatingBars_ || !handle_) return;
    updatingBars_ = true;
    // The area the controls cover, from the client area's corner.
    int contentWidth = 0, contentHeight = 0;
    for (const auto& control : controls_) {
        const forms::win32::Box& b = control->DesignBounds();
        contentWidth = std::max(contentWidth, fonts_->Scale(b.left + b.width));
        contentHeight = std::max(contentHeight, fonts_->Scale(b.top + b.height));
    }
    // The client area without bars, and with each that is needed: a bar
    // takes room from the other direction, which may then need its bar too.
    RECT client;
    GetClientRect(handle_, &client);
    const LONG style = GetWindowLongW(handle_, GWL_STYLE);
    const int barWidth = forms::win32::MetricFor(SM_CXVSCROLL, fonts_->Dpi());
    const int barHeight = forms::win32::MetricFor(SM_CYHSCROLL, fonts_->Dpi());
    const int fullWidth = client.right + ((style & WS_VSCROLL) ? barWidth : 0);
    const int fullHeight = client.bottom + ((style & WS_HSCROLL) ? barHeight : 0);
    bool needH = false, needV = false;
    for (int pass = 0; pass < 2; ++pass) {
        needH = contentWidth > fullWidth - (needV ? barWidth : 0);
        needV = contentHeight > fullHeight - (needH ? barHeight : 0);
    }
    // A bar whose page is shorter than its range is shown, any other hidden
    // (Windows' own rule), and its position kept in the range.
    SCROLLINFO bar{};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_RANGE | SIF_PAGE;
    bar.nMax = needH ? contentWidth - 1 : 0;
    bar.nPage = needH ? UINT(std::max(1, fullWidth - (needV ? barWidth : 0))) : 0;
    SetScrollInfo(handle_, SB_HORZ, &bar, TRUE);
    bar.nMax = needV ? contentHeight - 1 : 0;
    bar.nPage = needV ? UINT(std::max(1, fullHeight - (needH ? barHeight : 0))) : 0;
    SetScrollInfo(handle_, SB_VERT, &bar, TRUE);
    updatingBars_ = false;
    ScrollTo(scrollX_, scrollY_);  // ranges that shrank pull the content back
}

void TForm::ScrollTo(int x, int y) {
    SetScrollPos(handle_, SB_HORZ, x, TRUE);
    SetScrollPos(handle_, SB_VERT, y, TRUE);
    const int newX = GetScrollPos(handle_, SB_HORZ), newY = GetScrollPos(handle_, SB_VERT);
    if (newX == scrollX_ && newY == scrollY_) return;
    const int dx = scrollX_ - newX, dy = scrollY_ - newY;
    scrollX_ = newX;
    scrollY_ = newY;
    ScrollWindowEx(handle_, dx, dy, nullptr, nullptr, nullptr, nullptr,
                   SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}

void TForm::OnScroll(int which, unsigned request) {
    SCROLLINFO bar{};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_ALL;
    GetScrollInfo(handle_, which, &bar);
    const int line = fonts_->Scale(kLineStep), page = int(bar.nPage);
    int position = bar.nPos;
    if (request == SB_LINEUP || request == SB_LINEDOWN)
        position += request == SB_LINEUP ? -line : line;
    else if (request == SB_PAGEUP || request == SB_PAGEDOWN)
        position += request == SB_PAGEUP ? -page : page;
    else if (request == SB_THUMBTRACK || request == SB_THUMBPOSITION)
        position = bar.nTrackPos;
    else if (request == SB_TOP || request == SB_BOTTOM)
        position = request == SB_TOP ? bar.nMin : bar.nMax;
    else
        return;
    if (which == SB_HORZ)
        ScrollTo(position, scrollY_);
    else
        ScrollTo(scrollX_, position);
}

std::intptr_t __stdcall TForm::WindowProcedure(HWND window, unsigned message, std::uintptr_t wParam,
                                               std::intptr_t lParam) {
    if (message == WM_NCCREATE) {
        auto* created = static_cast<TForm*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        created->handle_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        form->handle_ = nullptr;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return form->WindowProc(message, wParam, lParam);
}

std::intptr_t TForm::WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (message) {
        case WM_COMMAND: {
            // From a control: its ID is its place among the controls.
            const size_t index = size_t(LOWORD(wParam) - kFirstControlId);
            if (!lParam || index >= controls_.size()) return 0;
            // A control that takes the focus (by Tab, or a click) is scrolled into view.
            if (HIWORD(wParam) == EN_SETFOCUS || HIWORD(wParam) == BN_SETFOCUS) {
                lastFocus_ = controls_[index]->Handle();
                RECT client;
                GetClientRect(handle_, &client);
                const forms::win32::Box box = fonts_->Scale(controls_[index]->DesignBounds());
                ScrollTo(InView(scrollX_, box.left, box.width, client.right),
                         InView(scrollY_, box.top, box.height, client.bottom));
            }
            controls_[index]->Command(HIWORD(wParam));
            return 0;
        }
        case WM_CTLCOLORSTATIC: {
            // A read-only memo keeps the colours of a text box.
            wchar_t windowClass[16] = {};
            GetClassNameW(reinterpret_cast<HWND>(lParam), windowClass, 16);
            if (lstrcmpiW(windowClass, L"EDIT") != 0) break;
            const HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            return reinterpret_cast<std::intptr_t>(GetSysColorBrush(COLOR_WINDOW));
        }
        case WM_SIZE:
            UpdateScrollBars();
            break;
        case WM_HSCROLL:
        case WM_VSCROLL:
            if (!lParam) OnScroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
            return 0;
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL: {
            // A wheel notch (WHEEL_DELTA) scrolls three arrow steps. A touchpad
            // sends parts of a notch: they scroll in proportion, and what is
            // left of a pixel is kept for the next message, as Windows asks.
            const bool tilted = message == WM_MOUSEHWHEEL;
            int& remainder = wheelRemainder_[tilted];
            remainder += GET_WHEEL_DELTA_WPARAM(wParam) * 3 * fonts_->Scale(kLineStep);
            const int pixels = remainder / WHEEL_DELTA;
            remainder -= pixels * WHEEL_DELTA;
            // Tilted right, the delta is positive and the content moves left.
            // Without a vertical bar the wheel scrolls sideways; down is right.
            if (tilted)
                ScrollTo(scrollX_ + pixels, scrollY_);
            else if (GetWindowLongW(handle_, GWL_STYLE) & WS_VSCROLL)
                ScrollTo(scrollX_, scrollY_ - pixels);
            else
                ScrollTo(scrollX_ - pixels, scrollY_);
            return 0;
        }
        case WM_DPICHANGED: {
            SetDpi(LOWORD(wParam));
            const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(handle_, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_SETFOCUS:
            // Activated, the form takes the focus (DefWindowProc) and hands it
            // on to the control that had it last.
            if (lastFocus_ && IsWindow(lastFocus_)) SetFocus(lastFocus_);
            return 0;
        case WM_SYSCOMMAND:
            // The main form minimizes with the application, as its taskbar button.
            if ((wParam & 0xFFF0) == SC_MINIMIZE && Application && Application->MainForm() == this &&
                Application->Handle()) {
                ShowWindow(Application->Handle(), SW_MINIMIZE);
                return 0;
            }
            break;
        case WM_DESTROY:
            // The main form's end ends Run()'s loop.
            if (Application && Application->MainForm() == this) PostQuitMessage(0);
            break;
    }
    return DefWindowProcW(handle_, message, wParam, lParam);
}
