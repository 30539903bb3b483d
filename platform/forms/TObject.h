// SPDX-License-Identifier: MIT
// What every form class shares: TObject, the class of an event's sender, and
// TNotifyEvent, the type of an event that tells only who raised it.
//
// Texts cross the form classes as code page 936 (GBK) byte strings, the
// window's own texts and the typed ones alike. A caption (Caption(),
// SetCaption()) shows bytes that are no code page 936 character as U+FFFD; a
// text the user edits (Text(), SetText()) reads as std::nullopt where no
// bytes stand for it (it holds a lone surrogate).
#pragma once

#include <functional>

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
