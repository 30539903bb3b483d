// SPDX-License-Identifier: MIT
// The Qt side of TEdit (platform/forms/TEdit.h): a QLineEdit.
#pragma once

#include "platform/forms/TObject.h"

#include <optional>
#include <string>
#include <string_view>

#include <QClipboard>
#include <QLineEdit>

class TEdit : public QLineEdit, public TObject {
    Q_OBJECT

public:
    // No length limit; the text scrolls sideways when it is wider than the box.
    // Of a text pasted (Ctrl+V, Shift+Insert, the context menu, a middle
    // click) or dropped into it, it keeps what Windows' one-line edit box
    // keeps: what comes before the first line feed, without a carriage return
    // right before it.
    explicit TEdit(QWidget* parent = nullptr);

    std::optional<std::string> Text() const;
    void SetText(std::string_view text);

protected:
    // QLineEdit takes a pasted or dropped text whole, line breaks and all,
    // and has no hook for what it inserts: these are the places it reads the
    // clipboard, the selection or the drop.
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void PasteFrom(QClipboard::Mode mode);
};
