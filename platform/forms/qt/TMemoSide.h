// SPDX-License-Identifier: MIT
// The Qt side of TMemo (platform/forms/TMemo.h): a QPlainTextEdit (which
// wraps words at its width) that shows no scroll bars and passes Tab on.
// Made read-only (by QPlainTextEdit::setReadOnly), it keeps a caret and its
// text stays selectable by mouse and keyboard and copyable.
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

protected:
    void changeEvent(QEvent* event) override;
};
