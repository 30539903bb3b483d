// SPDX-License-Identifier: MIT
// The Qt side of TMemo (platform/forms/TMemo.h): a QPlainTextEdit, which
// wraps words itself, with its scroll bars turned off and Tab changing the
// focus. QPlainTextEdit::setReadOnly leaves a text selectable by the mouse
// only; the memo lets the keyboard select it too.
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
