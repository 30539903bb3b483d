// SPDX-License-Identifier: MIT
// The Qt side of TMemo (platform/forms/TMemo.h): a QPlainTextEdit, which
// wraps words itself. QPlainTextEdit::setReadOnly leaves a text selectable by
// the mouse only; the memo lets the keyboard select it too.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QPlainTextEdit>

#include "platform/forms/TObject.h"

class TMemo : public QPlainTextEdit, public TObject {
    Q_OBJECT

public:
    explicit TMemo(QWidget* parent = nullptr);

    std::optional<std::string> Text() const;
    void SetText(std::string_view text);

protected:
    void changeEvent(QEvent* event) override;
};
