// SPDX-License-Identifier: MIT
// What every form class shares: TObject, the class of an event's sender, and
// TNotifyEvent, the type of an event that tells only who raised it.
//
// The form classes have one public face on every platform. Each header in
// this folder says what its class does, includes the class itself from the
// side the build is made for (win32/ on Windows, qt/ elsewhere), and checks
// it against the face (platform/forms/FormFace.h). Texts cross that face as
// code page 936 (GBK) byte strings, the window's own texts and the typed ones
// alike; each side converts them to and from its own Unicode form at its edge.
#pragma once

#include <functional>

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
