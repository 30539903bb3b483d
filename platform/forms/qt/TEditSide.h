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
    // Of a text pasted (Ctrl+V, Shift+Insert, the context menu, a middle
    // click) or dropped into it, it keeps what Windows' one-line edit box
    // keeps: what comes before the first line feed, without a carriage return
    // right before it. QLineEdit takes such a text whole, line breaks and
    // all; what it inserts passes its validator, which cuts it so.
    explicit TEdit(QWidget* parent = nullptr);

    std::optional<std::string> Text() const;
    void SetText(std::string_view text);
};
