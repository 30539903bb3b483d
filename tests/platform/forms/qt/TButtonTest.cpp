// SPDX-License-Identifier: MIT
// The button: what clicks it, and that it is no default button.
#include <QSignalSpy>
#include <QTest>

#include "platform/forms/TButton.h"
#include "platform/forms/TEdit.h"
#include "platform/forms/TForm.h"

class TButtonTest : public QObject {
    Q_OBJECT

private slots:
    void clicks_data();
    void clicks();
    void enterElsewhereDoesNotClickTheButton();
};

// Each row is a key (0 for a mouse click), its modifiers, and how often clicked must fire. Space,
// Return and keypad Enter click the focused button; Ctrl+Return and a letter do not.
void TButtonTest::clicks_data() {
    QTest::addColumn<int>("key");  // 0 for a mouse click
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("clicks");

    QTest::newRow("mouse") << 0 << int(Qt::NoModifier) << 1;
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << 1;
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0;
    QTest::newRow("a letter") << int(Qt::Key_A) << int(Qt::NoModifier) << 0;
}

void TButtonTest::clicks() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, clicks);
    TForm form;
    // Parented to the form, so it is deleted with the form at the end of the test.
    TButton* button = new TButton(&form);
    button->setGeometry(10, 10, 75, 25);
    form.show();
    // Events are sent only once the window is exposed, so focus and input reach a shown form.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    button->setFocus();
    QSignalSpy clicked(button, &TButton::clicked);
    if (key == 0)
        QTest::mouseClick(button, Qt::LeftButton);
    else
        QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The spy counts every emission the single press or click caused.
    QCOMPARE(clicked.count(), clicks);
    // Neither default nor autoDefault may be set, so Enter pressed elsewhere on a form does not
    // reach this button.
    QVERIFY(!button->isDefault());
    QVERIFY(!button->autoDefault());
}

// Return and keypad Enter in an edit must not click the other button on the form.
void TButtonTest::enterElsewhereDoesNotClickTheButton() {
    TForm form;
    TEdit* edit = new TEdit(&form);
    edit->setGeometry(10, 10, 60, 21);
    TButton* button = new TButton(&form);
    button->setGeometry(10, 40, 75, 25);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    edit->setFocus();
    QSignalSpy clicked(button, &TButton::clicked);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(clicked.count(), 0);
}

// QTEST_MAIN makes the QApplication the widgets need; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TButtonTest)
#include "TButtonTest.moc"
