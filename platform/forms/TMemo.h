// SPDX-License-Identifier: MIT
// A multi-line text box: word wrap, no scroll bars, Tab moves the focus on.
#pragma once

#include <QPlainTextEdit>

class TMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TMemo(QWidget* parent = nullptr);

    // As QPlainTextEdit::setReadOnly, but a read-only memo keeps a caret and
    // its text stays selectable by mouse and keyboard and copyable.
    void setReadOnly(bool readOnly);
};
