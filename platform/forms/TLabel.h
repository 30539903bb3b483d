// SPDX-License-Identifier: MIT
// A static text in a fixed box: the label of the forms.
//
// - Its caption is clipped to the box, never wrapped; a CR, an LF or a CR LF
//   pair starts a new line.
// - "&" underlines the character after it as an access key; "&&" shows "&";
//   platform/forms/LabelText.h has the whole rule, which both sides draw by.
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
