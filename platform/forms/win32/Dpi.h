// SPDX-License-Identifier: MIT
// Each monitor's resolution, through the functions that Windows versions
// before 10 (1607) lack: looked up at run time, with the screen's one in
// their place.
#pragma once

#include <windows.h>

namespace forms::win32 {

// The resolution of a window's monitor (the screen's where Windows cannot
// tell one per window, or for no window), and a system metric at a resolution.
unsigned DpiOf(HWND window);
int MetricFor(int index, unsigned dpi);

}  // namespace forms::win32
