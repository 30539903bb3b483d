// SPDX-License-Identifier: MIT
// A push button: clicked by the mouse, by Space, and by Enter or Return while
// it has the focus. Never a default button, so Enter elsewhere does not click it.
#pragma once

#include <QPushButton>

class TButton : public QPushButton {
    Q_OBJECT

public:
    explicit TButton(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
