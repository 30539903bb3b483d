// SPDX-License-Identifier: MIT
// The memo: read-only but selectable, wrapping, and Tab leaving it.
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "platform/forms/TEdit.h"
#include "platform/forms/TForm.h"
#include "platform/forms/TMemo.h"

class TMemoTest : public QObject {
    Q_OBJECT

private slots:
    void isReadOnlyButSelectableAndCopyable();
    void wrapsWithoutScrollBarsAndTabLeavesIt();
};

// The memo is made read-only, so the typing and Backspace below must leave the text unchanged. Yet
// Ctrl+A then Ctrl+C must still copy the whole text, including its empty line.
void TMemoTest::isReadOnlyButSelectableAndCopyable() {
    TForm form;
    TMemo* memo = new TMemo(&form);
    memo->setGeometry(10, 10, 200, 100);
    memo->setReadOnly(true);
    const QString text = QStringLiteral("口诀：\n\n角七八八(人)九是小");
    memo->setPlainText(text);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    memo->setFocus();

    QTest::keyClicks(memo, QStringLiteral("abc"));
    QTest::keyClick(memo, Qt::Key_Backspace);
    QCOMPARE(memo->toPlainText(), text);

    // Clearing first keeps a clipboard text left from earlier from passing the comparison.
    QApplication::clipboard()->clear();
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), text);

    // Shift+arrows select from the keyboard.
    QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(memo, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(memo->textCursor().selectedText(), QStringLiteral("口诀"));
}

void TMemoTest::wrapsWithoutScrollBarsAndTabLeavesIt() {
    TForm form;
    TMemo* memo = new TMemo(&form);
    memo->setGeometry(10, 10, 120, 40);
    TEdit* after = new TEdit(&form);
    after->setGeometry(10, 60, 60, 21);
    memo->setPlainText(QStringLiteral("一横(提)二竖(撇)三点捺，叉四插五方块六(门)。\n二\n三\n四\n五\n六"));
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    // The first paragraph is wider than the 120 px box, so its layout must break into several
    // lines. Six paragraphs overflow a 40 px box, yet neither scroll bar may show.
    QVERIFY(memo->document()->firstBlock().layout()->lineCount() > 1);
    QVERIFY(!memo->horizontalScrollBar()->isVisible());
    QVERIFY(!memo->verticalScrollBar()->isVisible());

    // The memo is focused as Tab would focus it. One Tab must then move the focus to the edit box
    // below and put no tab character into the memo.
    memo->setFocus(Qt::TabFocusReason);
    QVERIFY(memo->hasFocus());
    QTest::keyClick(memo, Qt::Key_Tab);
    QVERIFY(after->hasFocus());
    QVERIFY(!memo->toPlainText().contains(u'\t'));
    QCOMPARE(memo->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
}

QTEST_MAIN(TMemoTest)
#include "TMemoTest.moc"
