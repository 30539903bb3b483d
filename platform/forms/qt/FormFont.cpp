// SPDX-License-Identifier: MIT
#include "platform/forms/qt/FormFont.h"

#include "platform/forms/SimplifiedChineseFaces.h"

namespace forms {

QStringList FontFamilies(const QString& family) {
    QStringList families;
    // An empty family adds nothing, leaving only the Chinese faces.
    if (!family.isEmpty()) families << family;
    for (const std::string_view face : kSimplifiedChineseFaces) {
        const QString name = QString::fromLatin1(face.data(), qsizetype(face.size()));
        // Compared without case, as face names match, so a form face that is itself one of these
        // is listed once, in its first place.
        if (!families.contains(name, Qt::CaseInsensitive)) families << name;
    }
    return families;
}

QFont FormFont(QFont base, const QString& family, int pixelSize) {
    base.setFamilies(FontFamilies(family));
    // A size of zero or less keeps base's own size.
    if (pixelSize > 0) base.setPixelSize(pixelSize);
    return base;
}

}  // namespace forms
