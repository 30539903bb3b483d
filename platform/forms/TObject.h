// SPDX-License-Identifier: MIT
// What every form class shares: TObject, the class of an event's sender, and
// TNotifyEvent, the type of an event that tells only who raised it.
//
// The form classes have one public face on every platform; each header in
// this folder describes its class's face and pulls in the class itself from
// the side the build chose (qt/ or win32/). Texts cross that face as code
// page 936 (GBK) byte strings, the window's own texts and the typed ones
// alike; each side converts them to and from its own Unicode form at its edge.
#pragma once

#include <functional>

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
