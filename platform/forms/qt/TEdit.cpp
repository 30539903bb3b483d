// SPDX-License-Identifier: MIT
#include "platform/forms/TEdit.h"

#include <algorithm>
#include <limits>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QValidator>

#include "platform/forms/qt/TextsAndFonts.h"

namespace {

// What the box keeps of a text inserted into it (platform/forms/TEdit.h).
QString FirstLine(QString text) {
    qsizetype cut = text.indexOf(u'\n');
    if (cut < 0) return text;
    if (cut > 0 && text[cut - 1] == u'\r') --cut;
    text.truncate(cut);
    return text;
}

// Ends the undo step of the edits before, as QLineEdit's own paste does
// around its insertion (insert() alone joins what it inserts to what was
// typed next to it). A move of the cursor ends a step, and QLineEdit has no
// other call for it; at the start no insertion ends right before, and a
// selection's removal ends the step itself.
void EndUndoStep(QLineEdit& edit) {
    const int at = edit.cursorPosition();
    if (at == 0 || edit.hasSelectedText()) return;
    edit.setCursorPosition(at - 1);
    edit.setCursorPosition(at);
}

// Inserts the first line of what `mode` holds in place of the selection: one
// edit, which undo takes back. As QLineEdit's own paste, nothing over no
// selection is no edit.
void PasteFirstLine(QLineEdit& edit, QClipboard::Mode mode) {
    const QString line = FirstLine(QGuiApplication::clipboard()->text(mode));
    if (edit.isReadOnly() || (line.isEmpty() && !edit.hasSelectedText())) return;
    EndUndoStep(edit);
    edit.insert(line);
    EndUndoStep(edit);
}

// The same cut for a text that reaches the box whole, through setText(), as
// assistive technology's insertions do: the inserted part lies between what
// the new text shares with the one before at its start (before the first line
// feed) and at its end (after the last one); where more than one place fits,
// the latest. A validator that changes the text clears the undo history, so
// the paths that can cut before inserting (pastes, drops, input methods'
// commits) do so, and reach it without a line feed.
class InsertedLineValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& text, int& cursor) const override {
        const qsizetype firstFeed = text.indexOf(u'\n');
        if (firstFeed >= 0) {
            const QString& before = held_;
            qsizetype start = 0;
            while (start < firstFeed && start < before.size() && text[start] == before[start]) ++start;
            if (start > 0 && text[start - 1].isHighSurrogate()) --start;
            const qsizetype endLimit =
                std::min(text.size() - 1 - text.lastIndexOf(u'\n'), before.size() - start);
            qsizetype end = 0;  // units shared at the end
            while (end < endLimit && text[text.size() - 1 - end] == before[before.size() - 1 - end]) ++end;
            if (end > 0 && text[text.size() - end].isLowSurrogate()) --end;
            const QString kept = FirstLine(text.mid(start, text.size() - end - start));
            text = text.left(start) + kept + text.right(end);
            cursor = int(start + kept.size());
        }
        held_ = text;
        return Acceptable;
    }

private:
    mutable QString held_;  // the text as it last passed
};

}  // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new InsertedLineValidator(this));
}

std::optional<std::string> TEdit::Text() const {
    return forms::ToCp936(text());
}

void TEdit::SetText(std::string_view text) {
    setText(FirstLine(forms::FromCp936(text)));
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        // Ctrl+Shift+Insert pastes the selection where the system has one.
        const bool selection = event->key() == Qt::Key_Insert &&
                               event->modifiers().testFlag(Qt::ControlModifier) &&
                               QGuiApplication::clipboard()->supportsSelection();
        PasteFirstLine(*this, selection ? QClipboard::Selection : QClipboard::Clipboard);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The middle click's paste of the selection, as QLineEdit does it.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        PasteFirstLine(*this, QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // Its Paste, known by QLineEdit's own words for it, in any language.
    for (QAction* action : menu->actions()) {
        if (action->text().section(u'\t', 0, 0) != QLineEdit::tr("&Paste")) continue;
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, [this] { PasteFirstLine(*this, QClipboard::Clipboard); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TEdit::inputMethodEvent(QInputMethodEvent* event) {
    // An input method may commit a text with a line break; its preedit and
    // formats stay as they come.
    const QString line = FirstLine(event->commitString());
    if (line.size() == event->commitString().size()) return QLineEdit::inputMethodEvent(event);
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    cut.setCommitString(line, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&cut);
    event->setAccepted(cut.isAccepted());
}

void TEdit::dropEvent(QDropEvent* event) {
    const QString text = event->mimeData()->text();
    const QString line = FirstLine(text);
    if (line.size() == text.size()) return QLineEdit::dropEvent(event);
    QMimeData cut;
    cut.setText(line);
    QDropEvent drop(event->position(), event->possibleActions(), &cut, event->buttons(), event->modifiers());
    drop.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&drop);
    event->setDropAction(drop.dropAction());
    event->setAccepted(drop.isAccepted());
}
