// SPDX-License-Identifier: MIT
#include "platform/forms/TEdit.h"

#include <limits>

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
    // Lifts QLineEdit's default cap of 32767 characters, so text of any length fits.
    setMaxLength(std::numeric_limits<int>::max());
}
