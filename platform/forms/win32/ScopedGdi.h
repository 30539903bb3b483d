// SPDX-License-Identifier: MIT
// Small owners of GDI's handles: the screen's device context, an object
// selected into one, and a GDI object to delete.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace forms::win32 {

// The screen's device context, released with it.
class ScopedScreenDC {
public:
    ScopedScreenDC() : dc_(GetDC(nullptr)) {}
    ~ScopedScreenDC() { ReleaseDC(nullptr, dc_); }
    ScopedScreenDC(const ScopedScreenDC&) = delete;
    operator HDC() const { return dc_; }

private:
    const HDC dc_;
};

// An object selected into a device context; the one it replaced comes back
// at the end of the scope.
class ScopedSelectObject {
public:
    ScopedSelectObject(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    ~ScopedSelectObject() { SelectObject(dc_, old_); }
    ScopedSelectObject(const ScopedSelectObject&) = delete;

private:
    const HDC dc_;
    const HGDIOBJ old_;
};

// A GDI object (a font, a brush), deleted at the end of its owner.
struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
template <class Object>
using ScopedGdiObj = std::unique_ptr<std::remove_pointer_t<Object>, GdiObjectDeleter>;

}  // namespace forms::win32
