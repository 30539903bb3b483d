// SPDX-License-Identifier: MIT
// The Qt side of TMemo (platform/forms/TMemo.h): a QPlainTextEdit that wraps
// words, shows no scroll bars and passes Tab on.
#pragma once

#include "platform/forms/TObject.h"

#include <optional>
#include <string>
#include <string_view>

#include <QPlainTextEdit>

class TMemo : public QPlainTextEdit, public TObject {
    Q_OBJECT

public:
    explicit TMemo(QWidget* parent = nullptr);

    std::optional<std::string> Text() const;
    void SetText(std::string_view text);

    // As QPlainTextEdit::setReadOnly, but a read-only memo keeps a caret and
    // its text stays selectable by mouse and keyboard and copyable.
    void setReadOnly(bool readOnly);
};
