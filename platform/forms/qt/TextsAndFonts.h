// SPDX-License-Identifier: MIT
// What the Qt side's classes share: the form classes' code page 936 texts to
// and from the QStrings of the widgets, and the fonts of the forms.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QFont>
#include <QString>
#include <QStringList>

#include "platform/forms/SimplifiedChineseFaces.h"
#include "platform/system/CodePage.h"

namespace forms {

// Bytes that are no code page 936 character become U+FFFD.
inline QString FromCp936(std::string_view text) {
    return QString::fromStdString(platform::Cp936ToUtf8Replacing(text));
}

// std::nullopt when `text` holds a lone surrogate, which no bytes stand for
// (toStdString() would make it '?', a key like any other).
inline std::optional<std::string> ToCp936(const QString& text) {
    if (!text.isValidUtf16()) return std::nullopt;
    return platform::Utf8ToCp936(text.toStdString());
}

// As ToCp936, with '?' for each lone surrogate.
inline std::string ToCp936Replacing(const QString& text) {
    return platform::Utf8ToCp936Replacing(text.toStdString());
}

// `family` first, then the faces of kSimplifiedChineseFaces.
inline QStringList FontFamilies(const QString& family) {
    QStringList families;
    if (!family.isEmpty()) families << family;
    for (const std::string_view face : kSimplifiedChineseFaces) {
        const QString name = QString::fromLatin1(face.data(), qsizetype(face.size()));
        if (!families.contains(name, Qt::CaseInsensitive)) families << name;
    }
    return families;
}

// The font properties fontFamily and fontPixelSize that a form or a label
// declares: a face, tried before the Simplified Chinese faces, and a height
// in pixels, both kept in the widget's font.
template <class Widget>
class FontProperties {
public:
    QString fontFamily() const { return Self().font().family(); }
    void setFontFamily(const QString& family) {
        QFont font = Self().font();
        font.setFamilies(FontFamilies(family));
        Self().setFont(font);
    }
    int fontPixelSize() const { return Self().font().pixelSize(); }
    void setFontPixelSize(int pixels) {
        QFont font = Self().font();
        font.setPixelSize(pixels);
        Self().setFont(font);
    }

private:
    const Widget& Self() const { return static_cast<const Widget&>(*this); }
    Widget& Self() { return static_cast<Widget&>(*this); }
};

}  // namespace forms
