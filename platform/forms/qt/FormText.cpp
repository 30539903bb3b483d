// SPDX-License-Identifier: MIT
#include "platform/forms/qt/FormText.h"

#include "platform/system/CodePage.h"

namespace forms {

QString FromCp936(std::string_view text) {
    return QString::fromStdString(platform::Cp936ToUtf8Replacing(text));
}

std::optional<std::string> ToCp936(const QString& text) {
    // Checked before converting, because toStdString would replace the lone surrogate and the
    // result would read as a real key.
    if (!text.isValidUtf16()) return std::nullopt;
    return platform::Utf8ToCp936(text.toStdString());
}

std::string ToCp936Replacing(const QString& text) {
    // No validity check here, so toStdString's replacement of lone surrogates stands.
    return platform::Utf8ToCp936Replacing(text.toStdString());
}

}  // namespace forms
