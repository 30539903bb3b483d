// SPDX-License-Identifier: MIT
// The Qt side of TButton (platform/forms/TButton.h): a QPushButton, which
// clicks on the mouse and on Space and, outside a dialog, is never a default
// button. Enter, which a QPushButton takes only as a default button, it
// takes itself.
#pragma once

#include "platform/forms/TObject.h"

#include <string>
#include <string_view>

#include <QPushButton>

class TButton : public QPushButton, public TObject {
    Q_OBJECT

public:
    explicit TButton(QWidget* parent = nullptr);

    std::string Caption() const;
    void SetCaption(std::string_view text);

    // Raised by every click, after QPushButton::clicked.
    TNotifyEvent OnClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
