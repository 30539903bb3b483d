// SPDX-License-Identifier: MIT
#include "platform/forms/TEdit.h"

#include <limits>

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include "platform/forms/qt/FormText.h"

namespace {

// What Windows' one-line edit box keeps of a text pasted into it: up to the
// first line feed, and a carriage return right before that goes too. A
// carriage return on its own stays, as it does there.
QString FirstLine(const QString& text) {
    const qsizetype lineFeed = text.indexOf(u'\n');
    if (lineFeed < 0) return text;
    return text.left(lineFeed > 0 && text[lineFeed - 1] == u'\r' ? lineFeed - 1 : lineFeed);
}

}  // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(std::numeric_limits<int>::max());
}

std::optional<std::string> TEdit::Text() const {
    return forms::ToCp936(text());
}

void TEdit::SetText(std::string_view text) {
    setText(forms::FromCp936(text));
}

void TEdit::PasteFrom(QClipboard::Mode mode) {
    const QString text = FirstLine(QGuiApplication::clipboard()->text(mode));
    // As QLineEdit does: nothing to paste still replaces a selection.
    if (!text.isEmpty() || hasSelectedText()) insert(text);
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
        // Ctrl+Shift+Insert, a paste key only among KDE's keys, pastes the
        // selection there.
        const bool selection =
            event->key() == Qt::Key_Insert && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
        PasteFrom(selection ? QClipboard::Selection : QClipboard::Clipboard);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // The menu's Paste is the action connected to QLineEdit's paste() (by the
    // slot's name): known so, whatever the menu's language.
    for (QAction* action : menu->actions())
        if (disconnect(action, SIGNAL(triggered()), this, SLOT(paste())))
            connect(action, &QAction::triggered, this, [this] { PasteFrom(QClipboard::Clipboard); });
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        PasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TEdit::dropEvent(QDropEvent* event) {
    const QString text = event->mimeData()->text();
    const QString kept = FirstLine(text);
    if (kept.size() == text.size()) {
        QLineEdit::dropEvent(event);
        return;
    }
    // The same drop, of the text that is kept.
    QMimeData line;
    line.setText(kept);
    QDropEvent cut(event->position(), event->possibleActions(), &line, event->buttons(), event->modifiers(),
                   event->type());
    cut.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&cut);
    event->setDropAction(cut.dropAction());
    event->setAccepted(cut.isAccepted());
}
