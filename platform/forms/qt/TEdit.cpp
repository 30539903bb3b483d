// SPDX-License-Identifier: MIT
#include "platform/forms/TEdit.h"

#include <limits>

#include "platform/forms/qt/FormText.h"

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(std::numeric_limits<int>::max());
}

std::optional<std::string> TEdit::Text() const
{
    return forms::ToCp936(text());
}

void TEdit::SetText(std::string_view text)
{
    setText(forms::FromCp936(text));
}
