// SPDX-License-Identifier: MIT
#include "platform/forms/qt/FormText.h"

#include <QByteArray>

#include "platform/system/CodePage.h"

namespace forms {

QString FromCp936(std::string_view text) {
    return QString::fromStdString(platform::Cp936ToUtf8Replacing(text));
}

std::optional<std::string> ToCp936(const QString& text) {
    if (!text.isValidUtf16()) return std::nullopt;
    const QByteArray utf8 = text.toUtf8();
    return platform::Utf8ToCp936(std::string_view(utf8.constData(), size_t(utf8.size())));
}

std::string ToCp936Replacing(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return platform::Utf8ToCp936Replacing(std::string_view(utf8.constData(), size_t(utf8.size())));
}

}  // namespace forms
