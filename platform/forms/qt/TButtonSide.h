// SPDX-License-Identifier: MIT
// The Qt side of TButton (platform/forms/TButton.h): a QPushButton, which
// outside a dialog is never a default button. It takes Enter itself, which
// a QPushButton takes only as a default button.
#pragma once

#include <string>
#include <string_view>

#include <QPushButton>

#include "platform/forms/TObject.h"

class TButton : public QPushButton, public TObject {
    Q_OBJECT

public:
    explicit TButton(QWidget* parent = nullptr);

    std::string Caption() const;
    void SetCaption(std::string_view text);

    TNotifyEvent OnClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
