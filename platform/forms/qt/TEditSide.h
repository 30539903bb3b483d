// SPDX-License-Identifier: MIT
// The Qt side of TEdit (platform/forms/TEdit.h): a QLineEdit without a length
// limit. QLineEdit takes a pasted, dropped or committed text whole, line
// breaks and all: the box cuts each of these itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QLineEdit>

#include "platform/forms/TObject.h"

class TEdit : public QLineEdit, public TObject {
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent = nullptr);

    std::optional<std::string> Text() const;
    void SetText(std::string_view text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
};
