// SPDX-License-Identifier: MIT
// A one-line text entry box.
#pragma once

#include <QLineEdit>

class TEdit : public QLineEdit {
    Q_OBJECT

public:
    // No length limit; the text scrolls sideways when it is wider than the box.
    explicit TEdit(QWidget* parent = nullptr);
};
