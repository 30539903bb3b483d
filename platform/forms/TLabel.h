// SPDX-License-Identifier: MIT
// A static text in a fixed box: the label of the forms.
//
// - Its caption is clipped to the box, never wrapped. Its line breaks and
//   its access key ("&" before it) are platform/forms/LabelText.h's.
// - It paints its background in the form's colour; a later label paints over
//   an earlier one where their boxes meet.
// - Its own font (a face and a height in pixels, and a colour), given by the
//   form description. What its face has no glyph for is drawn in a face of
//   the characters' Simplified Chinese forms.
#pragma once

#ifdef _WIN32
#include "platform/forms/win32/TLabelSide.h"
#else
#include "platform/forms/qt/TLabelSide.h"
#endif
