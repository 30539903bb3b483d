// SPDX-License-Identifier: MIT
#include "platform/forms/qt/FormFont.h"

namespace forms {

QStringList FontFamilies(const QString& family) {
    static const QStringList kSimplifiedChinese = {
        QStringLiteral("Noto Sans CJK SC"),
        QStringLiteral("Source Han Sans SC"),
        QStringLiteral("Source Han Sans CN"),
        QStringLiteral("WenQuanYi Micro Hei"),
        QStringLiteral("WenQuanYi Zen Hei"),
        QStringLiteral("Microsoft YaHei"),
        QStringLiteral("SimSun"),
        QStringLiteral("Noto Serif CJK SC"),
    };
    QStringList families;
    if (!family.isEmpty()) families << family;
    for (const QString& face : kSimplifiedChinese) {
        if (!families.contains(face, Qt::CaseInsensitive)) families << face;
    }
    return families;
}

QFont FormFont(QFont base, const QString& family, int pixelSize) {
    base.setFamilies(FontFamilies(family));
    if (pixelSize > 0) base.setPixelSize(pixelSize);
    return base;
}

}  // namespace forms
