// SPDX-License-Identifier: MIT
// The main window as a person meets it: the window, the fonts and colours
// its controls take from it, the tab order, the queries, and resizing. The
// form as designed (its controls' places, sizes and order) is read from the
// facts that the build writes from Unit1.ui; ui_form_facts_tests checks that
// the form is built as they say. It looks codes up in a small code table
// that the test writes beside itself, where the program reads its table.
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

#include "FormFixture.h"
#include "platform/forms/TButton.h"
#include "platform/forms/TEdit.h"
#include "platform/forms/TLabel.h"
#include "platform/forms/TMemo.h"
#include "support/Beyond936.h"
#include "support/FormFacts.h"
#include "support/Ink.h"
#include "support/Keys.h"
#include "support/MissingCharacter.h"
#include "ui/Unit1.h"

namespace {

const QString kNotFound = QStringLiteral("没有这个字\r请等待更新");
const QString kMissing = QString::fromUtf8(testing_support::kMissingCharacterUtf8);

using testing_support::Beyond936;
using testing_support::kBeyond936;

// 字, whose code in the table is 𠳐 (in GB 18030): a text beyond the BMP to show.
const QString kWord = QStringLiteral("字");
const QString kBeyondBmp = QString::fromUtf16(u"\U00020CD0");

// Code page 936 bytes: [haoma], 好=47447, 你=27290 27292, 错=12<FF>34 (a
// byte that starts no character), 中国=5060 (two characters, one key), and
// ?=8000 and 好?=8001, which a character without bytes would find if it
// were sent to the table as "?"; then 字 and the rows above.
const QByteArray kTable = [] {
    QByteArray table(
        "[haoma]\r\n"
        "\xBA\xC3=47447\r\n"
        "\xC4\xE3=27290 27292\r\n"
        "\xB4\xED=12\xFF"
        "34\r\n"
        "\xD6\xD0\xB9\xFA=5060\r\n"
        "?=8000\r\n"
        "\xBA\xC3?=8001\r\n"
        "\xD7\xD6=\x95\x34\xCE\x36\r\n");
    for (const Beyond936& c : kBeyond936) table += QByteArray(c.key) + "=" + c.code + "\r\n";
    return table;
}();

enum class Trigger { Mouse, Space, Return, Enter };

// The form as designed.
const form_facts::Form& Design() {
    static const form_facts::Form design = form_facts::Read(QUORVANE_UNIT1_FACTS);
    return design;
}

QRect Box(const form_facts::Object& o) {
    return QRect(o.x, o.y, o.width, o.height);
}

QRect Box(const char* name) {
    return Box(Design().Named(name));
}

QSize DesignSize() {
    return Box(Design().objects.at(0)).size();
}

// The area from the form's top left corner that its controls cover.
QSize ControlsExtent() {
    QRect covered;
    for (size_t i = 1; i < Design().objects.size(); ++i) covered |= Box(Design().objects[i]);
    return QSize(covered.right() + 1, covered.bottom() + 1);
}

// Where `widget` is in the window's client area.
QRect InWindow(const QWidget* widget) {
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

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
    void editBoxHoldsACharacterBeyondTheBmpAsOne();
    void resultLabelDrawsACharacterBeyondTheBmpWhole();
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
    void ResizeTo(QSize size);
    QString Shown() const { return Control<TLabel>("d2")->text(); }

    std::unique_ptr<TForm1> form_;
    QString tablePath_;
};

void WindowTest::initTestCase() {
    QVERIFY2(Design().objects.size() > 1, QUORVANE_UNIT1_FACTS);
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

void WindowTest::ResizeTo(QSize size) {
    form_->resize(size);
    QTRY_COMPARE(form_->size(), size);
    // The scroll area shows or hides its bars on a queued call.
    QCoreApplication::sendPostedEvents(form_.get(), QEvent::MetaCall);
}

void WindowTest::windowFacts() {
    // The design size is the outer size; where there is no frame, that is
    // the client size.
    const QMargins frame = form_->windowHandle()->frameMargins();
    QCOMPARE(form_->frameGeometry().size(), DesignSize());
    QCOMPARE(form_->size(), DesignSize().shrunkBy(frame));
    const QRect screen = form_->screen()->geometry();
    const QRect outer = form_->frameGeometry();
    QCOMPARE(outer.topLeft(), QPoint(screen.x() + (screen.width() - outer.width()) / 2,
                                     screen.y() + (screen.height() - outer.height()) / 2));
    QCOMPARE(form_->palette().color(QPalette::Window), form_->palette().color(QPalette::Button));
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
    QVERIFY(Control<QWidget>(Design().tabOrder.at(0).c_str())->hasFocus());
    QCOMPARE(Shown(), QString());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(form_.get());
    QCOMPARE(accessible->role(), QAccessible::Window);
    QCOMPARE(accessible->text(QAccessible::Name), form_->windowTitle());
    // The edit box is named by the label that captions it, as a screen reader
    // announces it.
    QCOMPARE(QAccessible::queryAccessibleInterface(Control<TEdit>("d1"))->text(QAccessible::Name),
             Control<TLabel>("Label2")->text());

    // The credit line fits its box.
    TLabel* credit = Control<TLabel>("Label4");
    const QFontMetrics metrics(credit->font());
    QVERIFY(metrics.horizontalAdvance(credit->text()) <= credit->width());
    QVERIFY(metrics.height() <= credit->height());
}

void WindowTest::controlFacts_data() {
    QTest::addColumn<QString>("name");
    for (size_t i = 1; i < Design().objects.size(); ++i)
        QTest::newRow(Design().objects[i].name.c_str()) << QString::fromStdString(Design().objects[i].name);
}

// Each control where it was designed in the window's client area, with the
// form's font where it has none of its own, the form's text colour where it
// has none of its own, and a label opaque in the window's colour.
void WindowTest::controlFacts() {
    QFETCH(QString, name);
    const form_facts::Object designed = Design().Named(name.toStdString());
    const form_facts::Object& form = Design().objects.at(0);
    QWidget* control = Control<QWidget>(qPrintable(name));
    QCOMPARE(InWindow(control), Box(designed));
    const form_facts::Object& font = designed.fontFamily.empty() ? form : designed;
    QCOMPARE(control->font().families().value(0), QString::fromStdString(font.fontFamily));
    QCOMPARE(control->font().pixelSize(), font.fontPixelSize);
    QCOMPARE(control->font().weight(), QFont::Normal);
    QVERIFY(!control->font().italic() && !control->font().underline());
    if (auto* label = qobject_cast<TLabel*>(control)) {
        const QColor expected = designed.colour.empty() ? form_->palette().color(QPalette::WindowText)
                                                        : QColor(QString::fromStdString(designed.colour));
        QCOMPARE(label->palette().color(QPalette::WindowText), expected);
        QVERIFY(label->autoFillBackground());
        QCOMPARE(label->palette().color(QPalette::Window), form_->palette().color(QPalette::Window));
    }
}

void WindowTest::creationOrder() {
    // Later controls paint over earlier ones where their boxes touch (Label3
    // and d2 share a column).
    QStringList controls;
    for (size_t i = 1; i < Design().objects.size(); ++i)
        controls << QString::fromStdString(Design().objects[i].name);
    QStringList order;
    for (QObject* child : form_->widget()->children()) order << child->objectName();
    QCOMPARE(order, controls);

    // And the column they share shows d2's background over Label3.
    const QRect caption = Box("Label3");
    const QRect result = Box("d2");
    QVERIFY(caption.intersects(result) && caption.left() < result.left());
    Control<TLabel>("Label3")->setText(QStringLiteral("████████████"));
    const QImage shown = ink::Render(form_.get());
    const QColor face = form_->palette().color(QPalette::Window);
    QVERIFY(ink::HasInk(shown, QRect(result.left() - 10, caption.top(), 10, caption.height()), face));
    QVERIFY(!ink::HasInk(shown, QRect(result.left(), caption.top(), 1, caption.height()), face));
}

void WindowTest::tabOrder_data() {
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QStringList>("visits");
    // Round the tab order, and on to the next one again.
    QStringList order;
    for (const std::string& name : Design().tabOrder) order << QString::fromStdString(name);
    QStringList backward(order.crbegin(), order.crend());
    QTest::newRow("Tab") << true << (order.mid(1) << order.first() << order.value(1));
    QTest::newRow("Shift+Tab") << false << (backward << backward.first());
}

void WindowTest::tabOrder() {
    QFETCH(bool, forward);
    QFETCH(QStringList, visits);
    QCOMPARE(QApplication::focusWidget(), Control<QWidget>(Design().tabOrder.at(0).c_str()));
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
    for (const Beyond936& c : kBeyond936)
        QTest::newRow(c.name) << QString::fromUtf16(c.typed) << Trigger::Mouse << QString::fromLatin1(c.code);
    // No key carries a lone surrogate: ui_robustness_tests pastes them.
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

// The edit box steps over a surrogate pair, and deletes it, as one
// character.
void WindowTest::editBoxHoldsACharacterBeyondTheBmpAsOne() {
    TEdit* d1 = Control<TEdit>("d1");
    const QString good = QStringLiteral("好");
    keys::Type(d1, good + kBeyondBmp + good);
    QTest::keyClick(d1, Qt::Key_End);
    QTest::keyClick(d1, Qt::Key_Left);
    QTest::keyClick(d1, Qt::Key_Left);
    QCOMPARE(d1->cursorPosition(), 1);
    QTest::keyClick(d1, Qt::Key_Right);
    QCOMPARE(d1->cursorPosition(), 3);
    QTest::keyClick(d1, Qt::Key_Backspace);
    QCOMPARE(d1->text(), good + good);
}

// A code table text beyond the BMP in the result label: one character in a
// face that has it, as wide as 好, not two missing glyphs side by side, and
// not the missing glyph of a character no face has (U+10FFFD).
void WindowTest::resultLabelDrawsACharacterBeyondTheBmpWhole() {
    TLabel* d2 = Control<TLabel>("d2");
    const QColor face = d2->palette().color(QPalette::Window);
    const auto inkOf = [&](const QString& caption) {
        d2->setText(caption);
        const QImage shown = ink::Render(d2);
        int left = shown.width(), right = -1;
        for (int x = 0; x < shown.width(); ++x) {
            if (!ink::HasInk(shown, QRect(x, 0, 1, shown.height()), face)) continue;
            left = std::min(left, x);
            right = x;
        }
        return std::make_pair(right - left + 1, shown);
    };
    const auto good = inkOf(QStringLiteral("好"));
    const auto missing = inkOf(QString::fromUtf16(u"\U0010FFFD"));
    Query(kWord);
    QCOMPARE(Shown(), kBeyondBmp);
    const auto beyond = inkOf(kBeyondBmp);
    QVERIFY2(std::abs(beyond.first - good.first) <= good.first / 4,
             qPrintable(QStringLiteral("%1 px wide, 好 %2 px").arg(beyond.first).arg(good.first)));
    QVERIFY(beyond.second != missing.second);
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
    // Sizes about the area the controls cover, and the room a scroll bar
    // takes.
    const QSize covered = ControlsExtent();
    const int bar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("horizontalBar");
    QTest::addColumn<bool>("verticalBar");
    QTest::newRow("grown") << DesignSize() * 2 << false << false;
    QTest::newRow("just wide and high enough") << covered << false << false;
    QTest::newRow("too narrow, high enough for the bar") << covered + QSize(-1, bar) << true << false;
    QTest::newRow("too low, wide enough for the bar") << covered + QSize(bar, -1) << false << true;
    QTest::newRow("too small both ways") << covered / 2 << true << true;
    QTest::newRow("narrow enough that the bar it needs makes it too low")
        << covered + QSize(-1, bar - 1) << true << true;
    QTest::newRow("low enough that the bar it needs makes it too narrow")
        << covered + QSize(bar - 1, -1) << true << true;
}

void WindowTest::resizing() {
    QFETCH(QSize, size);
    QFETCH(bool, horizontalBar);
    QFETCH(bool, verticalBar);
    QHash<QString, QRect> before;
    for (QWidget* child : form_->widget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        before.insert(child->objectName(), InWindow(child));
    QCOMPARE(size_t(before.size()), Design().objects.size() - 1);

    ResizeTo(size);
    QCOMPARE(form_->horizontalScrollBar()->isVisible(), horizontalBar);
    QCOMPARE(form_->verticalScrollBar()->isVisible(), verticalBar);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QCOMPARE(InWindow(Control<QWidget>(qPrintable(it.key()))), it.value());
    // The bars lie along the window's edges, over the controls.
    if (verticalBar) QCOMPARE(InWindow(form_->verticalScrollBar()).right(), size.width() - 1);
    if (horizontalBar) QCOMPARE(InWindow(form_->horizontalScrollBar()).bottom(), size.height() - 1);

    // Back to the design size: no bars, nothing moved.
    ResizeTo(DesignSize());
    QVERIFY(!form_->horizontalScrollBar()->isVisible());
    QVERIFY(!form_->verticalScrollBar()->isVisible());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QCOMPARE(InWindow(Control<QWidget>(qPrintable(it.key()))), it.value());
}

void WindowTest::shrunkFormScrolls() {
    const QSize covered = ControlsExtent();
    const QSize small = covered * 2 / 3;
    ResizeTo(small);
    QScrollBar* vertical = form_->verticalScrollBar();
    QScrollBar* horizontal = form_->horizontalScrollBar();
    QVERIFY(vertical->isVisible() && horizontal->isVisible());
    const QRect view = InWindow(form_->viewport());
    QCOMPARE(view.size(), small - QSize(vertical->width(), horizontal->height()));
    // The last control in the tab order and the first.
    const char* last = Design().tabOrder.back().c_str();
    const char* first = Design().tabOrder.front().c_str();
    QWidget* lastControl = Control<QWidget>(last);
    QWidget* firstControl = Control<QWidget>(first);

    // To the bottom right: the far corner of the controls' area comes into
    // view, and the controls move with it.
    vertical->setValue(vertical->maximum());
    horizontal->setValue(horizontal->maximum());
    QCOMPARE(form_->widget()->mapTo(form_.get(), QPoint(covered.width(), covered.height())),
             view.bottomRight() + QPoint(1, 1));
    QCOMPARE(InWindow(lastControl), Box(last).translated(-horizontal->value(), -vertical->value()));

    // The wheel over the window scrolls back up.
    const int before = vertical->value();
    QWheelEvent wheel(QPointF(5, 5), form_->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form_->viewport(), &wheel);
    QVERIFY(vertical->value() < before);

    // Tab to a control out of view scrolls it into view.
    vertical->setValue(vertical->maximum());
    horizontal->setValue(horizontal->maximum());
    QVERIFY(!view.contains(InWindow(firstControl)));
    lastControl->setFocus();
    QTest::keyClick(lastControl, Qt::Key_Tab);
    QVERIFY(firstControl->hasFocus());
    QVERIFY(view.contains(InWindow(firstControl)));

    // Grown again, everything is back in place.
    ResizeTo(DesignSize());
    QCOMPARE(InWindow(lastControl), Box(last));
    QCOMPARE(InWindow(firstControl), Box(first));
}

QTEST_MAIN(WindowTest)
#include "WindowTest.moc"
