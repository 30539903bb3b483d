// SPDX-License-Identifier: MIT
// The Qt side of TEdit (platform/forms/TEdit.h): a QLineEdit.
#pragma once

#include "platform/forms/TObject.h"

#include <optional>
#include <string>
#include <string_view>

#include <QLineEdit>

class TEdit : public QLineEdit, public TObject {
    Q_OBJECT

public:
    // No length limit; the text scrolls sideways when it is wider than the box.
    explicit TEdit(QWidget* parent = nullptr);

    std::optional<std::string> Text() const;
    void SetText(std::string_view text);
};
