// SPDX-License-Identifier: MIT
#include "platform/forms/win32/Dpi.h"

#include "platform/forms/win32/ScopedGdi.h"

namespace forms::win32 {

namespace {

// Null when the module is not already loaded or does not export the name.
template <class Function>
Function System(const char* module, const char* name) {
    const HMODULE library = GetModuleHandleA(module);
    return library ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)))
                   : nullptr;
}

}  // namespace

// A zero from GetDpiForWindow, a missing function or a null window falls back to the screen's
// LOGPIXELSY, and to 96 when that is not positive.
unsigned DpiOf(HWND window) {
    using DpiForWindow = UINT(WINAPI*)(HWND);
    static const auto dpiForWindow = System<DpiForWindow>("user32.dll", "GetDpiForWindow");
    if (dpiForWindow && window) {
        const UINT dpi = dpiForWindow(window);
        if (dpi) return dpi;
    }
    const int dpi = GetDeviceCaps(ScopedGetDC(nullptr), LOGPIXELSY);
    return dpi > 0 ? unsigned(dpi) : 96;
}

// Without GetSystemMetricsForDpi, scales the metric from the screen's resolution: a metric of 17
// at 96 becomes MulDiv(17, 144, 96) = 26 at 144.
int MetricFor(int index, unsigned dpi) {
    using MetricsForDpi = int(WINAPI*)(int, UINT);
    static const auto metricsForDpi = System<MetricsForDpi>("user32.dll", "GetSystemMetricsForDpi");
    if (metricsForDpi) return metricsForDpi(index, dpi);
    return MulDiv(GetSystemMetrics(index), int(dpi), int(DpiOf(nullptr)));
}

}  // namespace forms::win32
