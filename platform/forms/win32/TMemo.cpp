// SPDX-License-Identifier: MIT
#include "platform/forms/TMemo.h"

#include <windows.h>

#include "platform/system/CodePage.h"

TMemo::TMemo(forms::win32::ControlOwner* owner)
    : TWinControl(owner, "TMemo", L"EDIT", WS_TABSTOP | ES_LEFT | ES_MULTILINE | ES_AUTOVSCROLL,
                  WS_EX_CLIENTEDGE) {
    SendMessageW(Handle(), EM_LIMITTEXT, 0, 0);
}

// The edit window holds CR LF: erasing the CR of each pair leaves the LF, and the next search
// starts at that kept LF, so "a\r\nb" becomes "a\nb".
std::wstring TMemo::TextLinesW() const {
    std::wstring lines = TextW();
    for (size_t at = lines.find(L"\r\n"); at != std::wstring::npos; at = lines.find(L"\r\n", at))
        lines.erase(at, 1);
    return lines;
}

// Each CR, LF or CR LF becomes one CR LF, with the CR of a pair skipping its LF: "a\rb\n\r\nc"
// gives "a\r\nb\r\n\r\nc".
void TMemo::SetTextLinesW(std::wstring_view text) {
    std::wstring lines;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' || text[i] == L'\n') {
            if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
            lines += L"\r\n";
        } else {
            lines += text[i];
        }
    }
    SetTextW(lines);
}

std::optional<std::string> TMemo::Text() const {
    return platform::WideToCp936(TextLinesW());
}

void TMemo::SetText(std::string_view text) {
    SetTextLinesW(platform::Cp936ToWideReplacing(text));
}

void TMemo::SetReadOnly(bool readOnly) {
    SendMessageW(Handle(), EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

std::intptr_t TMemo::WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    // Ctrl+A selects the whole text, as in other text boxes.
    if (message == WM_KEYDOWN && wParam == 'A' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) {
        // Selection from 0 to -1 takes the whole text.
        SendMessageW(Handle(), EM_SETSEL, 0, -1);
        return 0;
    }
    // The key-down above already selected all, so the character it makes is swallowed and never
    // reaches the edit control as typed input.
    if (message == WM_CHAR && wParam == 1)  // the Ctrl+A character
        return 0;
    // Tab and Shift+Tab leave the memo, which takes no Tab, Enter or Escape
    // from the dialog manager.
    if (message == WM_GETDLGCODE)
        return TWinControl::WindowProc(message, wParam, lParam) & ~(DLGC_WANTTAB | DLGC_WANTALLKEYS);
    return TWinControl::WindowProc(message, wParam, lParam);
}
