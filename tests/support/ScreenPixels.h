// SPDX-License-Identifier: MIT
// What a device context shows in a box, copied into a 32-bit top-down DIB:
// for the Win32 tests that read a window's pixels.
#pragma once

#include <windows.h>

#include <cstddef>
#include <vector>

namespace testing_support {

// The `width` by `height` pixels of `source` from (`x`, `y`), rows from the
// top, each pixel as the DIB holds it: blue, green, red and a zero byte.
inline std::vector<DWORD> ScreenPixels(HDC source, int x, int y, int width, int height) {
    std::vector<DWORD> pixels(std::size_t(width) * std::size_t(height));
    const HDC memory = CreateCompatibleDC(source);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY);
    GdiFlush();
    if (bits) pixels.assign(static_cast<const DWORD*>(bits), static_cast<const DWORD*>(bits) + pixels.size());
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return pixels;
}

}  // namespace testing_support
