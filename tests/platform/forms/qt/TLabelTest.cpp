// SPDX-License-Identifier: MIT
// The label: its lines, its clipping, its access keys, and what assistive
// technology hears of it.
#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QFontMetrics>
#include <QPainter>
#include <QTest>

#include "platform/forms/TForm.h"
#include "platform/forms/TLabel.h"
#include "support/Ink.h"

namespace {

// The text holds one lone carriage return between its halves; the line test expects it drawn as
// two lines, and the accessibility test expects it heard as a line feed.
const QString kNotFound = QStringLiteral("没有这个字\r请等待更新");

// A label of `size` in a form, 13 px "MS Sans Serif" as the window uses.
struct LabelOnForm {
    // The label sits at (10, 10) in a 400 by 300 form, so a 60 by 60 label ends at x 70 and y 70,
    // the edges that clipsAndNeverWraps checks the form around.
    explicit LabelOnForm(QSize size, const QString& text) {
        form.resize(400, 300);
        label = new TLabel(&form);
        label->setFontFamily(QStringLiteral("MS Sans Serif"));
        label->setFontPixelSize(13);
        label->setGeometry(QRect(QPoint(10, 10), size));
        label->setText(text);
    }
    // The label's own Window colour, which the ink checks take as blank.
    QColor Background() const { return label->palette().color(QPalette::Window); }
    // One line's height in the label's font, the band size the line checks count in.
    int LineHeight() const { return QFontMetrics(label->font()).height(); }

    TForm form;
    // Made with the form as its parent and never deleted here; it lives as long as the form.
    TLabel* label;
};

}  // namespace

class TLabelTest : public QObject {
    Q_OBJECT

private slots:
    void breaksLinesAtCrLfAndCrLf_data();
    void breaksLinesAtCrLfAndCrLf();
    void clipsAndNeverWraps();
    void accessKeys_data();
    void accessKeys();
    void textReachesAssistiveTechnology_data();
    void textReachesAssistiveTechnology();
};

void TLabelTest::breaksLinesAtCrLfAndCrLf_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("inkedLines");

    QTest::newRow("one line") << QStringLiteral("四角") << QList<int>{0};
    QTest::newRow("lone CR") << QStringLiteral("四\r角") << QList<int>{0, 1};
    QTest::newRow("lone LF") << QStringLiteral("四\n角") << QList<int>{0, 1};
    QTest::newRow("CR LF is one break") << QStringLiteral("四\r\n角") << QList<int>{0, 1};
    QTest::newRow("LF CR is two breaks") << QStringLiteral("四\n\r角") << QList<int>{0, 2};
    QTest::newRow("CR CR is two breaks") << QStringLiteral("四\r\r角") << QList<int>{0, 2};
    QTest::newRow("two CR LF pairs") << QStringLiteral("四\r\n\r\n角") << QList<int>{0, 2};
    QTest::newRow("break first") << QStringLiteral("\r角") << QList<int>{1};
    QTest::newRow("the not-found text") << kNotFound << QList<int>{0, 1};
}

void TLabelTest::breaksLinesAtCrLfAndCrLf() {
    QFETCH(QString, text);
    QFETCH(QList<int>, inkedLines);
    // The box is 80 px tall, enough for the third line that the two-break rows expect at a 13 px
    // font.
    LabelOnForm f(QSize(150, 80), text);
    QCOMPARE(ink::InkedLines(ink::Render(f.label), f.LineHeight(), f.Background()), inkedLines);
}

void TLabelTest::clipsAndNeverWraps() {
    // Far more text than fits: it runs on to the box's right edge, is cut
    // there (not wrapped onto a second line, not elided), and the box keeps
    // its size.
    const QString longText = QStringLiteral("一二三四五六七八九十一二三四五六七八九十");
    LabelOnForm f(QSize(60, 60), longText);
    const QImage shown = ink::Render(f.label);
    QCOMPARE(f.label->size(), QSize(60, 60));
    QCOMPARE(ink::InkedLines(shown, f.LineHeight(), f.Background()), QList<int>{0});
    // The band from x 52 to 59, the last 8 px of the 60 px box, must hold ink, so the text runs
    // right on to the box's edge.
    QVERIFY(ink::HasInk(shown, QRect(52, 0, 8, f.LineHeight()), f.Background()));

    // On the form, nothing of it shows outside the box.
    const QImage form = ink::Render(&f.form);
    // Here the blank colour is the form's, since the check looks at the form around the label.
    const QColor formColour = f.form.palette().color(QPalette::Window);
    QVERIFY(ink::HasInk(form, f.label->geometry(), formColour));
    // Since the label covers x 10 to 70 and y 10 to 70, the band right of x 70 and the band below
    // y 70 must stay blank; ink there would mean text outside the box.
    QVERIFY(!ink::HasInk(form, QRect(70, 0, 330, 300), formColour));
    QVERIFY(!ink::HasInk(form, QRect(0, 70, 400, 230), formColour));

    // A second line lower than the box is cut off whole.
    LabelOnForm low(QSize(60, 17), QStringLiteral("一\r二"));
    // At 17 px the box is less than two line heights, so the second line could only partly fit; it
    // must be absent entirely, not drawn in part.
    QCOMPARE(ink::InkedLines(ink::Render(low.label), low.LineHeight(), low.Background()), QList<int>{0});

    // Left-aligned: the ink starts at the left edge.
    LabelOnForm left(QSize(150, 20), QStringLiteral("四"));
    // A single 13 px character that is left-aligned has ink within its first 4 px and none from x
    // 20 on.
    QVERIFY(ink::HasInk(ink::Render(left.label), QRect(0, 0, 4, 20), left.Background()));
    QVERIFY(!ink::HasInk(ink::Render(left.label), QRect(20, 0, 130, 20), left.Background()));
}

void TLabelTest::accessKeys_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");    // what is drawn
    QTest::addColumn<bool>("underlined");  // and whether a character is underlined

    // "&Ab" is drawn as "Ab" with a line under the A; the other rows underline nothing.
    QTest::newRow("ampersand marks an access key") << QStringLiteral("&Ab") << QStringLiteral("Ab") << true;
    QTest::newRow("double ampersand shows one") << QStringLiteral("A&&b") << QStringLiteral("A&b") << false;
    QTest::newRow("no ampersand") << QStringLiteral("Ab") << QStringLiteral("Ab") << false;
    QTest::newRow("a lone ampersand at the end is drawn")
        << QStringLiteral("Ab&") << QStringLiteral("Ab&") << false;
    QTest::newRow("an ampersand before a line break is not")
        << QStringLiteral("Ab&\r") << QStringLiteral("Ab") << false;
}

void TLabelTest::accessKeys() {
    QFETCH(QString, text);
    QFETCH(QString, plain);
    QFETCH(bool, underlined);
    LabelOnForm f(QSize(80, 20), text);
    const QImage shown = ink::Render(f.label);

    // The plain text drawn the way the label draws, without access keys.
    QImage expected(shown.size(), QImage::Format_RGB32);
    expected.fill(f.Background());
    {
        QPainter painter(&expected);
        painter.setFont(f.label->font());
        painter.setPen(f.label->palette().color(QPalette::WindowText));
        // Without Qt::TextShowMnemonic the painter draws an ampersand in plain as itself, so the
        // expected image of "A&b" shows its ampersand.
        painter.drawText(expected.rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, plain);
    }
    // The baseline is the ascent in pixels from the top. A difference in rows up to it means the
    // glyphs differ, while a difference only below it can be just the access key's underline.
    const int baseline = QFontMetrics(f.label->font()).ascent();
    bool differsAboveBaseline = false;
    bool differsBelowBaseline = false;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != expected.pixel(x, y))
                (y <= baseline ? differsAboveBaseline : differsBelowBaseline) = true;
        }
    }
    // The glyphs must match the plain text exactly, and a difference below the baseline must
    // appear exactly when an underline is expected.
    QVERIFY(!differsAboveBaseline);
    QCOMPARE(differsBelowBaseline, underlined);
}

void TLabelTest::textReachesAssistiveTechnology_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("heard");

    QTest::newRow("code") << QStringLiteral("47447") << QStringLiteral("47447");
    QTest::newRow("not found: lone CR becomes a line break")
        << kNotFound << QStringLiteral("没有这个字\n请等待更新");
    QTest::newRow("CR LF becomes one line break") << QStringLiteral("a\r\nb") << QStringLiteral("a\nb");
    QTest::newRow("access keys dropped") << QStringLiteral("&Save && go") << QStringLiteral("Save & go");
    // An empty label must still give a text interface, with no characters.
    QTest::newRow("empty") << QString() << QString();
}

void TLabelTest::textReachesAssistiveTechnology() {
    QFETCH(QString, text);
    QFETCH(QString, heard);
    LabelOnForm f(QSize(100, 40), text);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(f.label);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::StaticText);
    QCOMPARE(accessible->text(QAccessible::Name), heard);
    QAccessibleTextInterface* textInterface = accessible->textInterface();
    QVERIFY(textInterface);
    // heard.size() counts UTF-16 units; every row here is within the BMP, so it is also the number
    // of characters.
    QCOMPARE(textInterface->characterCount(), int(heard.size()));
    QCOMPARE(textInterface->text(0, textInterface->characterCount()), heard);
}

QTEST_MAIN(TLabelTest)
#include "TLabelTest.moc"
