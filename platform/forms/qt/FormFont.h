// SPDX-License-Identifier: MIT
// The fonts of the forms and their labels.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace forms {

// `family` first, then faces that draw Chinese characters in their Simplified
// Chinese forms. A form font names a Windows face such as "MS Sans Serif" that
// has no Chinese glyphs (and is missing altogether on most other systems);
// left to the system, a character would be drawn by whatever CJK face comes
// first, often a Japanese or Traditional one whose glyph shapes differ, and
// the four corners are read off those shapes.
QStringList FontFamilies(const QString& family);

// `base` with the families above and a height of `pixelSize` pixels.
QFont FormFont(QFont base, const QString& family, int pixelSize);

}  // namespace forms
