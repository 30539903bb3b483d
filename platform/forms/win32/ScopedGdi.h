// SPDX-License-Identifier: MIT
// Small owners of GDI's handles: a window's device context, an object
// selected into one, and a GDI object to delete. Each does nothing at its end
// where it holds no object.
#pragma once

#include <windows.h>

#include <utility>

namespace forms::win32 {

// A window's device context (the screen's for no window), released with it.
class ScopedGetDC {
public:
    explicit ScopedGetDC(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~ScopedGetDC() { ReleaseDC(window_, dc_); }
    ScopedGetDC(const ScopedGetDC&) = delete;
    operator HDC() const { return dc_; }

private:
    const HWND window_;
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

// A GDI object (a font, a brush) that it deletes; movable, not copyable.
template <class Object>
class ScopedGdiObj {
public:
    explicit ScopedGdiObj(Object object) : object_(object) {}
    ~ScopedGdiObj() { DeleteObject(object_); }
    ScopedGdiObj(ScopedGdiObj&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ScopedGdiObj& operator=(ScopedGdiObj&&) = delete;
    operator Object() const { return object_; }

private:
    Object object_;
};

}  // namespace forms::win32
