// SPDX-License-Identifier: MIT
#include "platform/forms/TButton.h"

#include <QKeyEvent>

#include "platform/forms/qt/TextsAndFonts.h"

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    // Mouse clicks, Space and the Enter below all arrive through clicked, so OnClick is raised in
    // this one place; an unset OnClick is skipped.
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick) OnClick(this);
    });
}

std::string TButton::Caption() const {
    return forms::ToCp936Replacing(text());
}

void TButton::SetCaption(std::string_view text) {
    setText(forms::FromCp936(text));
}

void TButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // KeypadModifier is masked off so that keypad Enter counts as plain Enter; with Shift, Ctrl or
    // Alt held, the key goes to QPushButton.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
        click();
    else
        QPushButton::keyPressEvent(event);
}
