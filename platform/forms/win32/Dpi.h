// SPDX-License-Identifier: MIT
// Each monitor's resolution, through the functions that Windows versions
// before 10 (1607) lack: looked up at run time, with the screen's one in
// their place.
#pragma once

#include <windows.h>

#include "platform/forms/win32/ScopedGdi.h"

namespace forms::win32 {

template <class Function>
Function User32Function(const char* name) {
    const HMODULE library = GetModuleHandleA("user32.dll");
    return library ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)))
                   : nullptr;
}

// The resolution of a window's monitor (the screen's where Windows cannot
// tell one per window, or for no window).
inline unsigned DpiOf(HWND window) {
    static const auto dpiForWindow = User32Function<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
    const UINT dpi = dpiForWindow && window ? dpiForWindow(window) : 0;
    if (dpi) return dpi;
    const int screen = GetDeviceCaps(ScopedGetDC(nullptr), LOGPIXELSY);
    return screen > 0 ? unsigned(screen) : 96;
}

// A system metric at a resolution.
inline int MetricFor(int index, unsigned dpi) {
    static const auto metricsForDpi = User32Function<int(WINAPI*)(int, UINT)>("GetSystemMetricsForDpi");
    if (metricsForDpi) return metricsForDpi(index, dpi);
    return MulDiv(GetSystemMetrics(index), int(dpi), int(DpiOf(nullptr)));
}

}  // namespace forms::win32
