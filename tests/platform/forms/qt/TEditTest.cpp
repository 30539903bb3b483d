// SPDX-License-Identifier: MIT
// The edit box: its length, and what it keeps of a pasted, dropped or
// inserted text, each paste an edit of its own that undo takes back.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextCharFormat>

#include "platform/forms/TEdit.h"
#include "platform/forms/TForm.h"
#include "support/Keys.h"

class TEditTest : public QObject {
    Q_OBJECT

private slots:
    void hasNoLengthLimit();
    void keepsTheFirstLineOfAPaste_data();
    void keepsTheFirstLineOfAPaste();
    void undoesEachPasteOnItsOwn_data();
    void undoesEachPasteOnItsOwn();
    void keepsTheFirstLineOfAnInputMethodsText();
    void keepsTheFirstLineOfAnAccessibleInsertion_data();
    void keepsTheFirstLineOfAnAccessibleInsertion();
};

void TEditTest::hasNoLengthLimit() {
    TEdit edit;
    edit.resize(57, 21);
    edit.show();
    const QString longText(40000, u'好');
    edit.setText(longText);
    QCOMPARE(edit.text(), longText);
    QTest::keyClick(&edit, Qt::Key_End);
    keys::Type(&edit, QStringLiteral("字"));
    QCOMPARE(edit.text().size(), 40001);
    QVERIFY(edit.text().endsWith(QStringLiteral("好字")));
}

// What Windows' one-line edit box keeps of a pasted text, as Wine's does:
// the text before the first line feed, without a carriage return right
// before it; a carriage return alone stays. The middle click's paste, which
// needs a system with a selection, is tested end to end (tests/ui/paste.py).
void TEditTest::keepsTheFirstLineOfAPaste_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");

    QTest::newRow("no line break") << QStringLiteral("好字") << QStringLiteral("好字");
    QTest::newRow("a line feed at the end") << QStringLiteral("好\n") << QStringLiteral("好");
    QTest::newRow("CR LF at the end") << QStringLiteral("好\r\n") << QStringLiteral("好");
    QTest::newRow("two lines") << QStringLiteral("好\n字") << QStringLiteral("好");
    QTest::newRow("two lines, CR LF") << QStringLiteral("好字\r\n字\r\n") << QStringLiteral("好字");
    QTest::newRow("a line feed first") << QStringLiteral("\n好") << QString();
    QTest::newRow("CR LF first") << QStringLiteral("\r\n好") << QString();
    QTest::newRow("a lone carriage return") << QStringLiteral("好\r字") << QStringLiteral("好\r字");
    QTest::newRow("a carriage return at the end") << QStringLiteral("好\r") << QStringLiteral("好\r");
    QTest::newRow("two carriage returns, a line feed")
        << QStringLiteral("好\r\r\n") << QStringLiteral("好\r");
    QTest::newRow("LF CR") << QStringLiteral("好\n\r字") << QStringLiteral("好");
}

void TEditTest::keepsTheFirstLineOfAPaste() {
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    TForm form;
    TEdit* edit = new TEdit(&form);
    edit->setGeometry(10, 10, 200, 21);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    edit->setFocus();
    QGuiApplication::clipboard()->setText(pasted);

    enum class Way { CtrlV, ShiftInsert, ContextMenu, Drop };
    for (const Way way : {Way::CtrlV, Way::ShiftInsert, Way::ContextMenu, Way::Drop}) {
        const char* const name = way == Way::CtrlV         ? "Ctrl+V"
                                 : way == Way::ShiftInsert ? "Shift+Insert"
                                 : way == Way::ContextMenu ? "the context menu"
                                                           : "a drop";
        // A paste replaces the selected 字; a drop goes in before it, where
        // it is dropped.
        const QString before = QStringLiteral("a字b");
        edit->setText(before);
        edit->setCursorPosition(1);
        const QPoint cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        edit->setSelection(1, 1);
        switch (way) {
            case Way::CtrlV:
                QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
                break;
            case Way::ShiftInsert:
                QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
                break;
            case Way::ContextMenu: {
                QContextMenuEvent request(QContextMenuEvent::Mouse, cursor, edit->mapToGlobal(cursor));
                QCoreApplication::sendEvent(edit, &request);
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                QVERIFY2(menu, "no context menu");
                QAction* paste = nullptr;
                for (QAction* action : menu->actions())
                    if (action->text().startsWith(QStringLiteral("&Paste"))) paste = action;
                QVERIFY2(paste, "no Paste in the context menu");
                paste->trigger();
                menu->close();
                break;
            }
            case Way::Drop: {
                QMimeData data;
                data.setText(pasted);
                QDragEnterEvent enter(cursor, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(edit, &enter);
                QDropEvent drop(cursor, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(edit, &drop);
                break;
            }
        }
        const QString expected =
            QStringLiteral("a") + kept + (way == Way::Drop ? QStringLiteral("字b") : QStringLiteral("b"));
        QString shown = edit->text();
        shown.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
        QVERIFY2(edit->text() == expected,
                 qPrintable(QStringLiteral("%1 left \"%2\"").arg(QLatin1String(name), shown)));

        // One edit, which Ctrl+Z takes back (a drop of nothing made none).
        const bool edited = edit->text() != before;
        QVERIFY2(edit->isUndoAvailable() == edited, name);
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY2(edit->text() == before,
                 qPrintable(
                     QStringLiteral("%1, then Ctrl+Z, left \"%2\"").arg(QLatin1String(name), edit->text())));
    }
}

// Typing and pasting in turn, then Ctrl+Z until nothing is left: the texts
// seen on the way are those of QLineEdit's own paste of the bare line. A
// paste of nothing is no edit, and leaves the typing around it one.
void TEditTest::undoesEachPasteOnItsOwn_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("bare");  // what QLineEdit pastes for the same
    QTest::addColumn<int>("texts");     // the texts seen, the last empty

    QTest::newRow("a line with its line feed") << QStringLiteral("c\n") << QStringLiteral("c") << 6;
    QTest::newRow("a pair beyond the basic plane")
        << QStringLiteral("\U00020CD0\n") << QStringLiteral("\U00020CD0") << 6;
    QTest::newRow("a line feed alone") << QStringLiteral("\n") << QString() << 2;
}

void TEditTest::undoesEachPasteOnItsOwn() {
    QFETCH(QString, pasted);
    QFETCH(QString, bare);
    QFETCH(int, texts);
    const auto undoneTexts = [](QLineEdit& edit, const QString& clipboard) {
        QGuiApplication::clipboard()->setText(clipboard);
        edit.show();
        edit.setFocus();
        QTest::keyClicks(&edit, QStringLiteral("ab"));
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClicks(&edit, QStringLiteral("d"));
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        QStringList seen{edit.text()};
        while (edit.isUndoAvailable()) {
            QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
            seen << edit.text();
        }
        return seen;
    };
    QLineEdit reference;
    TEdit edit;
    const QStringList expected = undoneTexts(reference, bare);
    QCOMPARE(expected.size(), texts);
    QCOMPARE(undoneTexts(edit, pasted), expected);
}

// An input method commits its text as an event, which may hold a line
// break: the box keeps the first line, as one edit that undo takes back,
// and shows the preedit that comes with it as QLineEdit shows it with the
// bare line.
void TEditTest::keepsTheFirstLineOfAnInputMethodsText() {
    struct Seen {
        QString text;
        QImage look;  // the preedit in its underlined format
        bool undoable;
        QString undone;
    };
    const auto commit = [](QLineEdit& edit, const QString& committed) {
        edit.resize(120, 21);
        edit.setText(QStringLiteral("a字b"));
        edit.setSelection(1, 1);
        QTextCharFormat underlined;
        underlined.setFontUnderline(true);
        QInputMethodEvent event(QStringLiteral("zi"), {{QInputMethodEvent::TextFormat, 0, 2, underlined},
                                                       {QInputMethodEvent::Cursor, 1, 1, QVariant()}});
        event.setCommitString(committed);
        QCoreApplication::sendEvent(&edit, &event);
        Seen seen{edit.text(), edit.grab().toImage(), false, QString()};
        QInputMethodEvent end;  // the preedit taken back
        QCoreApplication::sendEvent(&edit, &end);
        seen.undoable = edit.isUndoAvailable();
        QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
        seen.undone = edit.text();
        return seen;
    };
    QLineEdit reference;
    const Seen expected = commit(reference, QStringLiteral("好"));
    QCOMPARE(expected.text, QStringLiteral("a好b"));
    QVERIFY(expected.undoable);
    QCOMPARE(expected.undone, QStringLiteral("a字b"));
    TEdit edit;
    const Seen seen = commit(edit, QStringLiteral("好\n字"));
    QCOMPARE(seen.text, expected.text);
    QVERIFY2(seen.look == expected.look, "the preedit is not shown as QLineEdit shows it");
    QVERIFY(seen.undoable);
    QCOMPARE(seen.undone, expected.undone);
}

// Assistive technology inserts and replaces text by setting the whole text
// with the change made; of the text inserted, the box keeps the first line,
// and the text around it stays.
void TEditTest::keepsTheFirstLineOfAnAccessibleInsertion_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");  // what the insertion replaces: [start, end)
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("after");

    QTest::newRow("two lines into the middle")
        << QStringLiteral("AB") << 1 << 1 << QStringLiteral("好\n字") << QStringLiteral("A好B");
    QTest::newRow("no line feed") << QStringLiteral("AB") << 1 << 1 << QStringLiteral("好字")
                                  << QStringLiteral("A好字B");
    QTest::newRow("CR LF at the end")
        << QStringLiteral("AB") << 2 << 2 << QStringLiteral("好\r\n") << QStringLiteral("AB好");
    QTest::newRow("a line feed first")
        << QStringLiteral("AB") << 0 << 0 << QStringLiteral("\n好") << QStringLiteral("AB");
    QTest::newRow("into an empty box")
        << QString() << 0 << 0 << QStringLiteral("好\n") << QStringLiteral("好");
    QTest::newRow("replacing a character")
        << QStringLiteral("A字B") << 1 << 2 << QStringLiteral("好\n中") << QStringLiteral("A好B");
    QTest::newRow("a pair after a pair that starts alike")
        << QStringLiteral("\U00020CD0") << 0 << 0 << QStringLiteral("\U00020CD1\n")
        << QStringLiteral("\U00020CD1\U00020CD0");
}

void TEditTest::keepsTheFirstLineOfAnAccessibleInsertion() {
    QFETCH(QString, before);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, inserted);
    QFETCH(QString, after);
    TEdit edit;
    edit.setText(before);
    QAccessibleEditableTextInterface* editable =
        QAccessible::queryAccessibleInterface(&edit)->editableTextInterface();
    QVERIFY(editable);
    if (start == end)
        editable->insertText(start, inserted);
    else
        editable->replaceText(start, end, inserted);
    QCOMPARE(edit.text(), after);
}

QTEST_MAIN(TEditTest)
#include "TEditTest.moc"
