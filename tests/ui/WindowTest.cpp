// SPDX-License-Identifier: MIT
// The main window as a person meets it: its controls, their texts, fonts and
// places, the tab order, the queries, and resizing. It looks codes up in a
// small code table that the test writes beside itself, where the program
// reads its table.
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <memory>

#include "FormFixture.h"
#include "Ink.h"
#include "Keys.h"
#include "platform/forms/TButton.h"
#include "platform/forms/TEdit.h"
#include "platform/forms/TLabel.h"
#include "platform/forms/TMemo.h"
#include "support/MissingCharacter.h"
#include "ui/Unit1.h"

namespace {

const QString kNotFound = QStringLiteral("没有这个字\r请等待更新");
const QString kMissing = QString::fromUtf8(testing_support::kMissingCharacterUtf8);

// Code page 936 bytes: [haoma], 好=47447, 你=27290 27292, 错=12<FF>34 (a
// byte that starts no character), 中国=5060 (two characters, one key), and
// ?=8000 and 好?=8001, which a character without a code page 936 form would
// find if it were sent to the table as "?".
const QByteArray kTable = QByteArray(
    "[haoma]\r\n"
    "\xBA\xC3=47447\r\n"
    "\xC4\xE3=27290 27292\r\n"
    "\xB4\xED=12\xFF"
    "34\r\n"
    "\xD6\xD0\xB9\xFA=5060\r\n"
    "?=8000\r\n"
    "\xBA\xC3?=8001\r\n");

enum class Trigger { Mouse, Space, Return, Enter };

}  // namespace

Q_DECLARE_METATYPE(Trigger)

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void windowFacts();
    void controlFacts_data();
    void controlFacts();
    void creationOrder();
    void tabOrder_data();
    void tabOrder();
    void query_data();
    void query();
    void notFoundShowsTwoLines();
    void emptyInputLeavesTheResult();
    void secondQueryReplacesTheFirst();
    void enterInTheEditBoxStartsNoQuery();
    void resizing_data();
    void resizing();
    void shrunkFormScrolls();

private:
    template <class T>
    T* Control(const char* name) const {
        T* control = form_->findChild<T*>(QString::fromLatin1(name));
        if (!control) qFatal("no control %s", name);
        return control;
    }
    void Query(const QString& text, Trigger trigger = Trigger::Mouse);
    QString Shown() const { return Control<TLabel>("d2")->text(); }

    std::unique_ptr<TForm1> form_;
    QString tablePath_;
};

void WindowTest::initTestCase() {
    tablePath_ = form_fixture::WriteTableBesideProgram(kTable);
    QVERIFY(!tablePath_.isEmpty());
}

void WindowTest::cleanupTestCase() {
    QFile::remove(tablePath_);
}

void WindowTest::init() {
    form_ = form_fixture::ShowNewForm();
    QVERIFY(form_);
}

void WindowTest::cleanup() {
    form_.reset();
}

void WindowTest::Query(const QString& text, Trigger trigger) {
    TEdit* d1 = Control<TEdit>("d1");
    TButton* button = Control<TButton>("Button1");
    QTest::mouseClick(d1, Qt::LeftButton);
    QTest::keyClick(d1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(d1, Qt::Key_Delete);
    keys::Type(d1, text);
    QCOMPARE(d1->text(), text);
    switch (trigger) {
        case Trigger::Mouse:
            QTest::mouseClick(button, Qt::LeftButton);
            break;
        case Trigger::Space:
            QTest::keyClick(d1, Qt::Key_Tab);
            QVERIFY(button->hasFocus());
            QTest::keyClick(button, Qt::Key_Space);
            break;
        case Trigger::Return:
            QTest::keyClick(d1, Qt::Key_Tab);
            QVERIFY(button->hasFocus());
            QTest::keyClick(button, Qt::Key_Return);
            break;
        case Trigger::Enter:
            QTest::keyClick(d1, Qt::Key_Tab);
            QVERIFY(button->hasFocus());
            QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
            break;
    }
}

void WindowTest::windowFacts() {
    QCOMPARE(form_->objectName(), QStringLiteral("Form1"));
    QCOMPARE(form_->windowTitle(), QStringLiteral("Form1"));
    // The design size is the outer size; where there is no frame, that is
    // the client size.
    const QMargins frame = form_->windowHandle()->frameMargins();
    QCOMPARE(form_->frameGeometry().size(), QSize(310, 380));
    QCOMPARE(form_->size(), QSize(310 - frame.left() - frame.right(), 380 - frame.top() - frame.bottom()));
    const QRect screen = form_->screen()->geometry();
    const QRect outer = form_->frameGeometry();
    QCOMPARE(outer.topLeft(), QPoint(screen.x() + (screen.width() - outer.width()) / 2,
                                     screen.y() + (screen.height() - outer.height()) / 2));
    QCOMPARE(form_->palette().color(QPalette::Window), form_->palette().color(QPalette::Button));
    QCOMPARE(form_->font().families().value(0), QStringLiteral("MS Sans Serif"));
    QCOMPARE(form_->font().pixelSize(), 11);
    QCOMPARE(form_->font().weight(), QFont::Normal);
    QVERIFY(!form_->font().italic() && !form_->font().underline() && !form_->font().strikeOut());
    const Qt::WindowFlags flags = form_->windowFlags();
    for (Qt::WindowType hint : {Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
        QVERIFY(flags.testFlag(hint));
    QCOMPARE(form_->minimumSize(), QSize(0, 0));
    QCOMPARE(form_->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QVERIFY(!form_->horizontalScrollBar()->isVisible());
    QVERIFY(!form_->verticalScrollBar()->isVisible());
    QVERIFY(Control<TEdit>("d1")->hasFocus());
    QCOMPARE(Shown(), QString());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(form_.get());
    QCOMPARE(accessible->role(), QAccessible::Window);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Form1"));
    // The edit box is named by the label that captions it, as a screen reader
    // announces it.
    QCOMPARE(QAccessible::queryAccessibleInterface(Control<TEdit>("d1"))->text(QAccessible::Name),
             QStringLiteral("输入汉字："));

    // The credit line fits its box at 8 px.
    TLabel* credit = Control<TLabel>("Label4");
    const QFontMetrics metrics(credit->font());
    QVERIFY(metrics.horizontalAdvance(credit->text()) <= credit->width());
    QVERIFY(metrics.height() <= credit->height());
}

void WindowTest::controlFacts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<QColor>("colour");  // invalid: the window-text colour

    const QColor windowText;
    QTest::newRow("Label3") << "Label3"
                            << "TLabel" << QRect(80, 152, 73, 17) << "四角号码：" << 13 << windowText;
    QTest::newRow("Label1") << "Label1"
                            << "TLabel" << QRect(56, 32, 201, 25) << "Quorvane1.0" << 19 << windowText;
    QTest::newRow("Label2") << "Label2"
                            << "TLabel" << QRect(80, 80, 73, 17) << "输入汉字：" << 13 << windowText;
    QTest::newRow("d2") << "d2"
                        << "TLabel" << QRect(152, 152, 129, 41) << "" << 13 << windowText;
    QTest::newRow("Label4") << "Label4"
                            << "TLabel" << QRect(80, 203, 137, 17) << "码表：Unicode Unihan 16.0" << 8
                            << QColor(Qt::red);
    QTest::newRow("d1") << "d1"
                        << "TEdit" << QRect(152, 77, 57, 21) << "" << 11 << windowText;
    QTest::newRow("Button1") << "Button1"
                             << "TButton" << QRect(112, 112, 75, 25) << "查询" << 11 << windowText;
    QTest::newRow("Memo1")
        << "Memo1"
        << "TMemo" << QRect(24, 224, 257, 105)
        << "口诀：\n\n一横(提)二竖(撇)三点捺，叉四插五方块六(门)。\n角七八八(人)九是小，点下有横变零头。"
        << 11 << windowText;
}

void WindowTest::controlFacts() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(int, pixelSize);
    QFETCH(QColor, colour);

    QWidget* control = form_->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->metaObject()->className(), kind.toLatin1());
    QCOMPARE(control->parentWidget(), form_.get());
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->font().pixelSize(), pixelSize);
    QCOMPARE(control->font().families().value(0), QStringLiteral("MS Sans Serif"));
    QCOMPARE(control->font().weight(), QFont::Normal);
    QVERIFY(!control->font().italic() && !control->font().underline());
    if (kind == QLatin1String("TLabel")) {
        auto* label = static_cast<TLabel*>(control);
        QCOMPARE(label->text(), text);
        const QColor expected = colour.isValid() ? colour : form_->palette().color(QPalette::WindowText);
        QCOMPARE(label->palette().color(QPalette::WindowText), expected);
        // Opaque in the window's colour.
        QVERIFY(label->autoFillBackground());
        QCOMPARE(label->palette().color(QPalette::Window), form_->palette().color(QPalette::Window));
    } else if (kind == QLatin1String("TEdit")) {
        QCOMPARE(static_cast<TEdit*>(control)->text(), text);
    } else if (kind == QLatin1String("TButton")) {
        QCOMPARE(static_cast<TButton*>(control)->text(), text);
    } else {
        auto* memo = static_cast<TMemo*>(control);
        QCOMPARE(memo->toPlainText(), text);
        QVERIFY(memo->isReadOnly());
    }
}

void WindowTest::creationOrder() {
    // Later controls paint over earlier ones where their boxes touch (Label3
    // and d2 share the column x = 152).
    const QStringList controls = {"Label3", "Label1", "Label2", "d2", "Label4", "d1", "Button1", "Memo1"};
    QStringList order;
    for (QObject* child : form_->children()) {
        if (controls.contains(child->objectName())) order << child->objectName();
    }
    QCOMPARE(order, controls);

    // And the column they share shows d2's background over Label3.
    TLabel* caption = Control<TLabel>("Label3");
    caption->setText(QStringLiteral("████████"));
    const QImage shown = ink::Render(form_.get());
    const QColor face = form_->palette().color(QPalette::Window);
    QVERIFY(ink::HasInk(shown, QRect(140, 152, 10, 17), face));
    QVERIFY(!ink::HasInk(shown, QRect(152, 152, 1, 17), face));
}

void WindowTest::tabOrder_data() {
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QStringList>("visits");
    QTest::newRow("Tab") << true << QStringList{"Button1", "Memo1", "d1", "Button1"};
    QTest::newRow("Shift+Tab") << false << QStringList{"Memo1", "Button1", "d1", "Memo1"};
}

void WindowTest::tabOrder() {
    QFETCH(bool, forward);
    QFETCH(QStringList, visits);
    QCOMPARE(QApplication::focusWidget(), Control<TEdit>("d1"));
    for (const QString& expected : visits) {
        QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab,
                        forward ? Qt::NoModifier : Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), expected);
    }
}

void WindowTest::query_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<QString>("shown");

    QTest::newRow("found, by mouse") << "好" << Trigger::Mouse << "47447";
    QTest::newRow("found, by Space on the button") << "好" << Trigger::Space << "47447";
    QTest::newRow("found, by Return on the button") << "好" << Trigger::Return << "47447";
    QTest::newRow("found, by Enter on the button") << "好" << Trigger::Enter << "47447";
    QTest::newRow("two codes") << "你" << Trigger::Mouse << "27290 27292";
    QTest::newRow("two characters, one key") << "中国" << Trigger::Mouse << "5060";
    QTest::newRow("stored byte that starts no character") << "错" << Trigger::Mouse << "12\uFFFD34";
    QTest::newRow("not in the table") << kMissing << Trigger::Mouse << kNotFound;
    QTest::newRow("blanks count") << " 好" << Trigger::Mouse << kNotFound;
    QTest::newRow("a question mark is a key like any other") << "?" << Trigger::Mouse << "8000";
    QTest::newRow("no code page 936 form") << "😀" << Trigger::Mouse << kNotFound;
    QTest::newRow("no code page 936 form, after a known character") << "好😀" << Trigger::Space << kNotFound;
}

void WindowTest::query() {
    QFETCH(QString, typed);
    QFETCH(Trigger, trigger);
    QFETCH(QString, shown);
    Query(typed, trigger);
    QCOMPARE(Shown(), shown);
    QCOMPARE(Control<TEdit>("d1")->text(), typed);
}

void WindowTest::notFoundShowsTwoLines() {
    Query(kMissing);
    TLabel* d2 = Control<TLabel>("d2");
    const int lineHeight = QFontMetrics(d2->font()).height();
    QVERIFY(2 * lineHeight <= d2->height());
    QCOMPARE(ink::InkedLines(ink::Render(d2), lineHeight, d2->palette().color(QPalette::Window)),
             (QList<int>{0, 1}));
    QCOMPARE(QAccessible::queryAccessibleInterface(d2)->text(QAccessible::Name),
             QStringLiteral("没有这个字\n请等待更新"));
}

void WindowTest::emptyInputLeavesTheResult() {
    // At the start: nothing shown, and nothing after an empty query.
    QTest::mouseClick(Control<TButton>("Button1"), Qt::LeftButton);
    QCOMPARE(Shown(), QString());

    Query(QStringLiteral("好"));
    QCOMPARE(Shown(), QStringLiteral("47447"));
    Query(QString());
    QCOMPARE(Control<TEdit>("d1")->text(), QString());
    QCOMPARE(Shown(), QStringLiteral("47447"));
}

void WindowTest::secondQueryReplacesTheFirst() {
    Query(QStringLiteral("好"));
    QCOMPARE(Shown(), QStringLiteral("47447"));
    Query(kMissing);
    QCOMPARE(Shown(), kNotFound);
    Query(QStringLiteral("你"));
    QCOMPARE(Shown(), QStringLiteral("27290 27292"));
    // The one line left after two shows only one line.
    TLabel* d2 = Control<TLabel>("d2");
    QCOMPARE(ink::InkedLines(ink::Render(d2), QFontMetrics(d2->font()).height(),
                             d2->palette().color(QPalette::Window)),
             QList<int>{0});
}

void WindowTest::enterInTheEditBoxStartsNoQuery() {
    TEdit* d1 = Control<TEdit>("d1");
    keys::Type(d1, QStringLiteral("好"));
    QTest::keyClick(d1, Qt::Key_Return);
    QTest::keyClick(d1, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(Shown(), QString());
    QVERIFY(d1->hasFocus());
}

void WindowTest::resizing_data() {
    // The controls cover x 24..280 and y 32..328.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("horizontalBar");
    QTest::addColumn<bool>("verticalBar");
    QTest::newRow("grown") << QSize(640, 700) << false << false;
    QTest::newRow("just wide and high enough") << QSize(281, 329) << false << false;
    QTest::newRow("too narrow") << QSize(250, 380) << true << false;
    QTest::newRow("too low") << QSize(310, 300) << false << true;
    QTest::newRow("too small both ways") << QSize(200, 200) << true << true;
    QTest::newRow("narrow enough that the bar it needs makes it too low") << QSize(270, 335) << true << true;
}

void WindowTest::resizing() {
    QFETCH(QSize, size);
    QFETCH(bool, horizontalBar);
    QFETCH(bool, verticalBar);
    QHash<QString, QRect> before;
    for (QWidget* child : form_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->objectName().isEmpty()) before.insert(child->objectName(), child->geometry());
    QCOMPARE(before.size(), 8);

    form_->resize(size);
    QTRY_COMPARE(form_->size(), size);
    QCOMPARE(form_->horizontalScrollBar()->isVisible(), horizontalBar);
    QCOMPARE(form_->verticalScrollBar()->isVisible(), verticalBar);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QCOMPARE(Control<QWidget>(qPrintable(it.key()))->geometry(), it.value());
    // The bars lie along the window's edges, over the controls.
    if (verticalBar) QCOMPARE(form_->verticalScrollBar()->geometry().right(), size.width() - 1);
    if (horizontalBar) QCOMPARE(form_->horizontalScrollBar()->geometry().bottom(), size.height() - 1);

    // Back to the design size: no bars, nothing moved.
    form_->resize(310, 380);
    QTRY_COMPARE(form_->size(), QSize(310, 380));
    QVERIFY(!form_->horizontalScrollBar()->isVisible());
    QVERIFY(!form_->verticalScrollBar()->isVisible());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QCOMPARE(Control<QWidget>(qPrintable(it.key()))->geometry(), it.value());
}

void WindowTest::shrunkFormScrolls() {
    form_->resize(200, 200);
    QTRY_COMPARE(form_->size(), QSize(200, 200));
    QScrollBar* vertical = form_->verticalScrollBar();
    QScrollBar* horizontal = form_->horizontalScrollBar();
    TMemo* memo = Control<TMemo>("Memo1");

    // To the bottom right: the memo's far corner comes into view.
    vertical->setValue(vertical->maximum());
    horizontal->setValue(horizontal->maximum());
    const QRect view(0, 0, 200 - vertical->width(), 200 - horizontal->height());
    QCOMPARE(memo->geometry(), QRect(24 - horizontal->value(), 224 - vertical->value(), 257, 105));
    QCOMPARE(memo->geometry().right(), view.right());
    QCOMPARE(memo->geometry().bottom(), view.bottom());

    // The wheel scrolls back up.
    const int before = vertical->value();
    QWheelEvent wheel(QPointF(50, 50), form_->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form_.get(), &wheel);
    QVERIFY(vertical->value() < before);

    // Tab to a control out of view scrolls it into view.
    vertical->setValue(vertical->maximum());
    Control<TMemo>("Memo1")->setFocus();
    QTest::keyClick(memo, Qt::Key_Tab);
    TEdit* d1 = Control<TEdit>("d1");
    QVERIFY(d1->hasFocus());
    QVERIFY(view.contains(d1->geometry()));

    // Grown again, everything is back in place.
    form_->resize(310, 380);
    QTRY_COMPARE(form_->size(), QSize(310, 380));
    QCOMPARE(memo->geometry(), QRect(24, 224, 257, 105));
    QCOMPARE(d1->geometry(), QRect(152, 77, 57, 21));
}

QTEST_MAIN(WindowTest)
#include "WindowTest.moc"
