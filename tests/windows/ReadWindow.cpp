// SPDX-License-Identifier: MIT
// Reads a running program's window from outside, as an accessibility tool
// does: the form whose caption is given (the topmost, where there are
// several), whether it is the active window, its owner, and each child
// window's class, place and text, one line each in UTF-8; with --shot, a
// picture of the form's client area as a 32-bit BMP file.
//   read_window CAPTION [--shot FILE.bmp]
// Lines:
//   form LEFT TOP RIGHT BOTTOM CLIENT_LEFT CLIENT_TOP   (screen pixels)
//   active                                               (when the form is the foreground window)
//   owner CLASS CAPTION
//   child CLASS LEFT TOP RIGHT BOTTOM TEXT              (client pixels)
//   focus CLASS LEFT TOP                                 (the control with the focus)
// CR, LF, tab and backslash in texts are written \r, \n, \t and \\, as in a
// form's facts (tests/support/FormFacts.h). Exits with 1
// when there is no such window.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/system/Utf.h"
#include "support/FormFacts.h"
#include "support/ScreenPixels.h"

namespace {

std::wstring TextOf(HWND window) {
    std::vector<wchar_t> text(size_t(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0)) + 1);
    SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    return text.data();
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

void Print(const std::string& line) {
    const std::string whole = line + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), whole.data(), DWORD(whole.size()), &written, nullptr);
}

bool Shoot(HWND form, const std::wstring& file) {
    RECT client;
    GetClientRect(form, &client);
    const int width = client.right, height = client.bottom;
    POINT origin = {0, 0};
    ClientToScreen(form, &origin);
    const HDC screen = GetDC(nullptr);
    const std::vector<DWORD> pixels =
        testing_support::ScreenPixels(screen, origin.x, origin.y, width, height);
    ReleaseDC(nullptr, screen);
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = -height;
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    const DWORD imageSize = DWORD(width) * DWORD(height) * 4;
    BITMAPFILEHEADER header{};
    header.bfType = 0x4D42;
    header.bfOffBits = sizeof header + sizeof info;
    header.bfSize = header.bfOffBits + imageSize;
    std::ofstream out(file.c_str(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    out.write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(imageSize));
    return bool(out);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2 && !(argc == 4 && std::wstring(argv[2]) == L"--shot")) {
        Print("usage: read_window CAPTION [--shot FILE.bmp]");
        return 2;
    }
    const HWND form = FindWindowW(L"TForm", argv[1]);
    if (!form) return 1;
    RECT outer;
    GetWindowRect(form, &outer);
    POINT client = {0, 0};
    ClientToScreen(form, &client);
    char line[128];
    std::snprintf(line, sizeof line, "form %ld %ld %ld %ld %ld %ld", outer.left, outer.top, outer.right,
                  outer.bottom, client.x, client.y);
    Print(line);
    if (GetForegroundWindow() == form) Print("active");
    if (const HWND owner = GetWindow(form, GW_OWNER))
        Print("owner " + platform::Utf8FromWide(ClassOf(owner)) + " " +
              form_facts::Escaped(platform::Utf8FromWide(TextOf(owner))));
    for (HWND child = GetWindow(form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT box;
        GetWindowRect(child, &box);
        MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&box), 2);
        std::snprintf(line, sizeof line, " %ld %ld %ld %ld ", box.left, box.top, box.right, box.bottom);
        Print("child " + platform::Utf8FromWide(ClassOf(child)) + line +
              form_facts::Escaped(platform::Utf8FromWide(TextOf(child))));
    }
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &thread) && thread.hwndFocus &&
        IsChild(form, thread.hwndFocus)) {
        RECT box;
        GetWindowRect(thread.hwndFocus, &box);
        MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&box), 2);
        std::snprintf(line, sizeof line, " %ld %ld", box.left, box.top);
        Print("focus " + platform::Utf8FromWide(ClassOf(thread.hwndFocus)) + line);
    }
    if (argc == 4 && !Shoot(form, argv[3])) return 3;
    return 0;
}
