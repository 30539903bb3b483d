// SPDX-License-Identifier: MIT
// Keeps Wine's desktop open while the tests run, with a hidden window of its
// own. Wine starts the desktop's process (explorer) for the first program
// that opens a window, with that program's output, and ends it only once no
// program has used the desktop for a while: started by a test, it would hold
// the test's output open, and CTest would wait for it long after the test
// ended. Started first, by the script that runs the tests, this program is
// the one it starts for. Runs until it is ended.
#include <windows.h>

#include <cstdio>

int main() {
    if (!CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr))
        return 1;
    std::puts("the desktop is open");
    std::fflush(stdout);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
}
