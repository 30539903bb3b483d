// SPDX-License-Identifier: MIT
#include "platform/forms/TMemo.h"

#include <QEvent>

#include "platform/forms/qt/TextsAndFonts.h"

// No scroll bars, and Tab moves the focus instead of typing a tab.
TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
}

// Runs after the base class has handled the change; only a switch to read-only adds keyboard
// selection.
void TMemo::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    // setReadOnly() tells its change afterwards.
    if (event->type() == QEvent::ReadOnlyChange && isReadOnly())
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

// std::nullopt when the text holds a lone surrogate.
std::optional<std::string> TMemo::Text() const {
    return forms::ToCp936(toPlainText());
}

// Bytes that are not code page 936 characters become U+FFFD.
void TMemo::SetText(std::string_view text) {
    setPlainText(forms::FromCp936(text));
}
