// SPDX-License-Identifier: MIT
// The Qt side's edge: the form classes' code page 936 texts to and from the
// QStrings of the widgets.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QString>

namespace forms {

// Bytes that are no code page 936 character become U+FFFD.
QString FromCp936(std::string_view text);

// std::nullopt when `text` holds a lone surrogate, which no bytes stand for
// (toUtf8() would make it '?', a key like any other).
std::optional<std::string> ToCp936(const QString& text);

// As ToCp936, with '?' for each lone surrogate.
std::string ToCp936Replacing(const QString& text);

}  // namespace forms
