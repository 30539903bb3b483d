// SPDX-License-Identifier: MIT
// The fonts of the forms and their labels.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace forms {

// `family` first, then the faces that draw Chinese characters in their
// Simplified Chinese forms (platform/forms/SimplifiedChineseFaces.h).
QStringList FontFamilies(const QString& family);

// `base` with the families above and a height of `pixelSize` pixels.
QFont FormFont(QFont base, const QString& family, int pixelSize);

}  // namespace forms
