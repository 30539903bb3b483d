// SPDX-License-Identifier: MIT
// The form classes on their own: what each control shows and how it answers
// the keyboard and the mouse.
#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QRawFont>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "Ink.h"
#include "Keys.h"
#include "platform/forms/TButton.h"
#include "platform/forms/TEdit.h"
#include "platform/forms/TForm.h"
#include "platform/forms/TLabel.h"
#include "platform/forms/TMemo.h"
#include "platform/forms/qt/FormFont.h"

namespace {

// The text shown when a code is not found. Its lone carriage return splits it into two drawn
// lines, which the rows below that use it expect.
const QString kNotFound = QStringLiteral("没有这个字\r请等待更新");

// A label of `size` in a form, 13 px "MS Sans Serif" as the window uses.
struct LabelOnForm {
    // The form is 400×300 so that the label at (10,10) lies well inside it. The clipping checks
    // rely on the form area right of x=70 and below y=70 showing nothing but form background.
    explicit LabelOnForm(QSize size, const QString& text) {
        form.resize(400, 300);
        // The label is created with the form as its parent and is never deleted here, so it lives
        // as long as `form`.
        label = new TLabel(&form);
        label->setFontFamily(QStringLiteral("MS Sans Serif"));
        label->setFontPixelSize(13);
        label->setGeometry(QRect(QPoint(10, 10), size));
        label->setText(text);
    }
    // Passed to the ink helpers as the background colour, so that they can tell the label's ink
    // apart from it.
    QColor Background() const { return label->palette().color(QPalette::Window); }
    // The height of one line band, in pixels, for the label's font. If it were 16 px, "四\r角" would
    // put ink in band 0 (y 0 to 15) and band 1 (y 16 to 31).
    int LineHeight() const { return QFontMetrics(label->font()).height(); }

    // Declared before `label`, so it already exists when the constructor body makes the label its
    // child.
    TForm form;
    TLabel* label;
};

// The family of the face that draws `text`, one character, in `font`: one
// glyph that the face has; none where no face has it whole.
QString FaceDrawing(const QFont& font, const QString& text) {
    // Lays the text out as a single line, so that the shaping engine chooses the face, including a
    // fallback face where the requested family lacks the character.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // A layout that needs more than one run used more than one face. Glyph index 0 is a font's
    // missing glyph, so a lone run of glyph 0 means no face drew the character. Either case
    // returns an empty family, and the caller puts it in its failure message.
    if (runs.size() != 1 || runs.first().glyphIndexes() == QList<quint32>{0}) return QString();
    // A character that takes several glyphs is not drawn whole by one face, so it also gives an
    // empty family.
    return runs.first().glyphIndexes().size() == 1 ? runs.first().rawFont().familyName() : QString();
}

}  // namespace

// Each X_data and X pair is one data-driven test: QtTest runs X once for each row that X_data
// adds, and the rows' columns are read by name with QFETCH.
class FormsTest : public QObject {
    Q_OBJECT

private slots:
    void labelBreaksLinesAtCrLfAndCrLf_data();
    void labelBreaksLinesAtCrLfAndCrLf();
    void labelClipsAndNeverWraps();
    void labelAccessKeys_data();
    void labelAccessKeys();
    void labelTextReachesAssistiveTechnology_data();
    void labelTextReachesAssistiveTechnology();
    void chineseIsDrawnInASimplifiedChineseFace_data();
    void chineseIsDrawnInASimplifiedChineseFace();
    void editHasNoLengthLimit();
    void editKeepsTheFirstLineOfAPaste_data();
    void editKeepsTheFirstLineOfAPaste();
    void editUndoesEachPasteOnItsOwn();
    void editKeepsTheFirstLineOfAnAccessibleInsertion_data();
    void editKeepsTheFirstLineOfAnAccessibleInsertion();
    void buttonClicks_data();
    void buttonClicks();
    void enterElsewhereDoesNotClickTheButton();
    void memoIsReadOnlyButSelectableAndCopyable();
    void memoWrapsWithoutScrollBarsAndTabLeavesIt();
    void formBackgroundIsButtonFace();
};

// Each row gives the label text and the line bands expected to carry ink. CR LF counts as one
// break, while LF CR and CR CR each leave an empty line, so in "四\n\r角" the character 角 lands in
// band 2.
void FormsTest::labelBreaksLinesAtCrLfAndCrLf_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("inkedLines");

    QTest::newRow("one line") << QStringLiteral("四角") << QList<int>{0};
    QTest::newRow("lone CR") << QStringLiteral("四\r角") << QList<int>{0, 1};
    QTest::newRow("lone LF") << QStringLiteral("四\n角") << QList<int>{0, 1};
    QTest::newRow("CR LF is one break") << QStringLiteral("四\r\n角") << QList<int>{0, 1};
    QTest::newRow("LF CR is two breaks") << QStringLiteral("四\n\r角") << QList<int>{0, 2};
    QTest::newRow("CR CR is two breaks") << QStringLiteral("四\r\r角") << QList<int>{0, 2};
    QTest::newRow("two CR LF pairs") << QStringLiteral("四\r\n\r\n角") << QList<int>{0, 2};
    // A break at the very start leaves band 0 empty, so only band 1 carries ink.
    QTest::newRow("break first") << QStringLiteral("\r角") << QList<int>{1};
    QTest::newRow("the not-found text") << kNotFound << QList<int>{0, 1};
}

void FormsTest::labelBreaksLinesAtCrLfAndCrLf() {
    QFETCH(QString, text);
    QFETCH(QList<int>, inkedLines);
    LabelOnForm f(QSize(150, 80), text);
    // Renders the label alone to an image and compares the bands that carry ink with the row's
    // list.
    QCOMPARE(ink::InkedLines(ink::Render(f.label), f.LineHeight(), f.Background()), inkedLines);
}

void FormsTest::labelClipsAndNeverWraps() {
    // Far more text than fits: it runs on to the box's right edge, is cut
    // there (not wrapped onto a second line, not elided), and the box keeps
    // its size.
    const QString longText = QStringLiteral("一二三四五六七八九十一二三四五六七八九十");
    // Twenty characters at 13 px cannot fit across 60 px, so the text must overflow on the right.
    LabelOnForm f(QSize(60, 60), longText);
    const QImage shown = ink::Render(f.label);
    QCOMPARE(f.label->size(), QSize(60, 60));
    QCOMPARE(ink::InkedLines(shown, f.LineHeight(), f.Background()), QList<int>{0});
    // Ink in the last 8 columns, x 52 to 59, shows that the text reaches the box's right edge
    // instead of stopping short of it.
    QVERIFY(ink::HasInk(shown, QRect(52, 0, 8, f.LineHeight()), f.Background()));

    // On the form, nothing of it shows outside the box.
    const QImage form = ink::Render(&f.form);
    const QColor formColour = f.form.palette().color(QPalette::Window);
    // The label's box, at (10,10) with size 60×60, must hold ink. The two rectangles below cover
    // everything right of x=70 and everything below y=70.
    QVERIFY(ink::HasInk(form, f.label->geometry(), formColour));
    QVERIFY(!ink::HasInk(form, QRect(70, 0, 330, 300), formColour));
    QVERIFY(!ink::HasInk(form, QRect(0, 70, 400, 230), formColour));

    // A second line lower than the box is cut off whole.
    LabelOnForm low(QSize(60, 17), QStringLiteral("一\r二"));
    // The box is 17 px tall, so any ink from a second line, even partly drawn, would fall in band
    // 1. Only band 0 may carry ink.
    QCOMPARE(ink::InkedLines(ink::Render(low.label), low.LineHeight(), low.Background()), QList<int>{0});

    // Left-aligned: the ink starts at the left edge.
    LabelOnForm left(QSize(150, 20), QStringLiteral("四"));
    // Ink in the first 4 columns shows the character starts at the left edge. No ink from x=20
    // onward shows it was not centred or right-aligned.
    QVERIFY(ink::HasInk(ink::Render(left.label), QRect(0, 0, 4, 20), left.Background()));
    QVERIFY(!ink::HasInk(ink::Render(left.label), QRect(20, 0, 130, 20), left.Background()));
}

void FormsTest::labelAccessKeys_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");    // what is drawn
    QTest::addColumn<bool>("underlined");  // and whether a character is underlined

    // Each row gives the label text, the plain text it should draw, and whether an access-key
    // underline should appear.
    QTest::newRow("ampersand marks an access key") << QStringLiteral("&Ab") << QStringLiteral("Ab") << true;
    QTest::newRow("double ampersand shows one") << QStringLiteral("A&&b") << QStringLiteral("A&b") << false;
    QTest::newRow("no ampersand") << QStringLiteral("Ab") << QStringLiteral("Ab") << false;
    QTest::newRow("a lone ampersand at the end is drawn")
        << QStringLiteral("Ab&") << QStringLiteral("Ab&") << false;
    // An ampersand right before a line break is neither drawn nor makes an underline. The label
    // still draws "Ab", and its second line is empty.
    QTest::newRow("an ampersand before a line break is not")
        << QStringLiteral("Ab&\r") << QStringLiteral("Ab") << false;
}

// The label's rendering is compared pixel by pixel with a reference drawn by QPainter from the
// plain text.
void FormsTest::labelAccessKeys() {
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
        // The reference uses the label's font and text colour, aligned top-left on a single line,
        // so it differs from the label only where an access key changes the drawing.
        painter.drawText(expected.rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, plain);
    }
    // Rows down to the ascent hold the bodies of the glyphs. Rows below it hold descenders, which
    // are the same in both images, and the access-key underline.
    const int baseline = QFontMetrics(f.label->font()).ascent();
    bool differsAboveBaseline = false;
    bool differsBelowBaseline = false;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != expected.pixel(x, y))
                (y <= baseline ? differsAboveBaseline : differsBelowBaseline) = true;
        }
    }
    // The glyph bodies must match exactly, so the ampersands were dropped and no character moved.
    QVERIFY(!differsAboveBaseline);
    // Below the baseline, only the row with "&Ab" may differ, because only it has an underline.
    QCOMPARE(differsBelowBaseline, underlined);
}

// The name heard by assistive technology drops access-key ampersands and turns each CR, LF or CR
// LF into one "\n".
void FormsTest::labelTextReachesAssistiveTechnology_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("heard");

    QTest::newRow("code") << QStringLiteral("47447") << QStringLiteral("47447");
    QTest::newRow("not found: lone CR becomes a line break")
        << kNotFound << QStringLiteral("没有这个字\n请等待更新");
    QTest::newRow("CR LF becomes one line break") << QStringLiteral("a\r\nb") << QStringLiteral("a\nb");
    QTest::newRow("access keys dropped") << QStringLiteral("&Save && go") << QStringLiteral("Save & go");
    // An empty label must give an empty name and a text interface with zero characters.
    QTest::newRow("empty") << QString() << QString();
}

void FormsTest::labelTextReachesAssistiveTechnology() {
    QFETCH(QString, text);
    QFETCH(QString, heard);
    LabelOnForm f(QSize(100, 40), text);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(f.label);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::StaticText);
    QCOMPARE(accessible->text(QAccessible::Name), heard);
    QAccessibleTextInterface* textInterface = accessible->textInterface();
    QVERIFY(textInterface);
    // The text interface must agree with the name in both length and content.
    QCOMPARE(textInterface->characterCount(), int(heard.size()));
    QCOMPARE(textInterface->text(0, textInterface->characterCount()), heard);
}

void FormsTest::chineseIsDrawnInASimplifiedChineseFace_data() {
    QTest::addColumn<int>("pixelSize");
    QTest::newRow("window font, 11 px") << 11;
    QTest::newRow("label font, 13 px") << 13;
    QTest::newRow("credit line, 8 px") << 8;
}

// One row for each pixel size used by the window's fonts.
void FormsTest::chineseIsDrawnInASimplifiedChineseFace() {
    QFETCH(int, pixelSize);
    // The families that forms::FontFamilies returns for an empty argument are taken as the allowed
    // Simplified Chinese faces; each drawn face must be one of them.
    const QStringList simplified = forms::FontFamilies(QString());
    const QStringList installed = QFontDatabase::families();
    bool anyInstalled = false;
    for (const QString& face : simplified)
        anyInstalled = anyInstalled || installed.contains(face, Qt::CaseInsensitive);
    // The test is skipped rather than failed when none of those faces is installed, because
    // fallback would then have to use some other face.
    if (!anyInstalled) QSKIP("no Simplified Chinese face is installed (Debian: fonts-noto-cjk)");

    // Through the form's font, as the edit box inherits it, and a label's own.
    TForm form;
    form.setFontFamily(QStringLiteral("MS Sans Serif"));
    form.setFontPixelSize(pixelSize);
    TEdit* edit = new TEdit(&form);
    TLabel* label = new TLabel(&form);
    label->setFontFamily(QStringLiteral("MS Sans Serif"));
    label->setFontPixelSize(pixelSize);
    // The casts give the initializer list a single element type.
    for (QWidget* control : {static_cast<QWidget*>(edit), static_cast<QWidget*>(label)}) {
        // Each control's font keeps the requested size and the family "MS Sans Serif". The checks
        // below show which face actually draws the Chinese.
        QCOMPARE(control->font().pixelSize(), pixelSize);
        QCOMPARE(control->font().families().value(0), QStringLiteral("MS Sans Serif"));
        // 字, 骨 and 直 have different shapes in Japanese or Traditional faces;
        // 㑇, 䶮, 𠳐 and 𬉼 are beyond code page 936, the last two beyond the BMP.
        for (const QString& character :
             {QStringLiteral("字"), QStringLiteral("骨"), QStringLiteral("直"), QStringLiteral("\u3447"),
              QStringLiteral("\u4DAE"), QStringLiteral("\U00020CD0"), QStringLiteral("\U0002C27C")}) {
            const QString face = FaceDrawing(control->font(), character);
            QVERIFY2(simplified.contains(face, Qt::CaseInsensitive),
                     qPrintable(character + QStringLiteral(" drawn in ") + face));
        }
    }
}

void FormsTest::editHasNoLengthLimit() {
    TEdit edit;
    edit.resize(57, 21);
    edit.show();
    // 40000 characters is more than QLineEdit's default maxLength of 32767, yet the text must be
    // kept whole.
    const QString longText(40000, u'好');
    edit.setText(longText);
    QCOMPARE(edit.text(), longText);
    QTest::keyClick(&edit, Qt::Key_End);
    keys::Type(&edit, QStringLiteral("字"));
    // After End and one typed character the length is 40001, with 字 last, so typing past the limit
    // is not blocked either.
    QCOMPARE(edit.text().size(), 40001);
    QVERIFY(edit.text().endsWith(QStringLiteral("好字")));
}

// What Windows' one-line edit box keeps of a pasted text, as Wine's does:
// the text before the first line feed, without a carriage return right
// before it; a carriage return alone stays. The middle click's paste, which
// needs a system with a selection, is tested end to end (tests/ui/paste.py).
void FormsTest::editKeepsTheFirstLineOfAPaste_data() {
    // Each row gives the pasted text and what the edit keeps of it.
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");

    QTest::newRow("no line break") << QStringLiteral("好字") << QStringLiteral("好字");
    QTest::newRow("a line feed at the end") << QStringLiteral("好\n") << QStringLiteral("好");
    QTest::newRow("CR LF at the end") << QStringLiteral("好\r\n") << QStringLiteral("好");
    QTest::newRow("two lines") << QStringLiteral("好\n字") << QStringLiteral("好");
    QTest::newRow("two lines, CR LF") << QStringLiteral("好字\r\n字\r\n") << QStringLiteral("好字");
    // A leading line feed keeps nothing, so a paste over the selected 字 leaves "ab".
    QTest::newRow("a line feed first") << QStringLiteral("\n好") << QString();
    QTest::newRow("CR LF first") << QStringLiteral("\r\n好") << QString();
    QTest::newRow("a lone carriage return") << QStringLiteral("好\r字") << QStringLiteral("好\r字");
    QTest::newRow("a carriage return at the end") << QStringLiteral("好\r") << QStringLiteral("好\r");
    // Only the carriage return right before the line feed is dropped, so "好\r\r\n" keeps "好\r".
    QTest::newRow("two carriage returns, a line feed")
        << QStringLiteral("好\r\r\n") << QStringLiteral("好\r");
    QTest::newRow("LF CR") << QStringLiteral("好\n\r字") << QStringLiteral("好");
}

void FormsTest::editKeepsTheFirstLineOfAPaste() {
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    TForm form;
    TEdit* edit = new TEdit(&form);
    edit->setGeometry(10, 10, 200, 21);
    form.show();
    // Waiting for the form to become active lets key events and clipboard pastes reach the focused
    // edit.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    edit->setFocus();
    // The clipboard is set once, so every way pastes the same text. The drop carries its own
    // QMimeData.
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
        // Each pass starts from the same text, so the expected result depends only on the way and
        // the row.
        edit->setText(before);
        edit->setCursorPosition(1);
        // The cursor rectangle at position 1, between a and 字, is taken before selecting, so the
        // menu request and the drop both land there.
        const QPoint cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        // Selects the one character 字, which a paste then replaces.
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
                // After the request, the context menu is expected to be the active popup.
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                QVERIFY2(menu, "no context menu");
                QAction* paste = nullptr;
                for (QAction* action : menu->actions())
                    if (action->text().startsWith(QStringLiteral("&Paste"))) paste = action;
                QVERIFY2(paste, "no Paste in the context menu");
                paste->trigger();
                // Closing the menu keeps it from remaining the active popup during the next pass.
                menu->close();
                break;
            }
            case Way::Drop: {
                QMimeData data;
                data.setText(pasted);
                // A drag-enter is sent first, because a Qt widget receives the drop only after it
                // has accepted the enter event.
                QDragEnterEvent enter(cursor, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(edit, &enter);
                QDropEvent drop(cursor, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(edit, &drop);
                break;
            }
        }
        // For "好\n字", Ctrl+V gives "a好b", while a drop gives "a好字b".
        const QString expected =
            QStringLiteral("a") + kept + (way == Way::Drop ? QStringLiteral("字b") : QStringLiteral("b"));
        QString shown = edit->text();
        // A copy with CR and LF spelled out, used only in the failure message.
        shown.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
        QVERIFY2(edit->text() == expected,
                 qPrintable(QStringLiteral("%1 left \"%2\"").arg(QLatin1String(name), shown)));

        // One edit, which Ctrl+Z takes back (a drop of nothing made none).
        const bool edited = edit->text() != before;
        QVERIFY2(edit->isUndoAvailable() == edited, name);
        // When there was no edit, Ctrl+Z changes nothing, so the check below holds in both cases.
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY2(edit->text() == before,
                 qPrintable(
                     QStringLiteral("%1, then Ctrl+Z, left \"%2\"").arg(QLatin1String(name), edit->text())));
    }
}

void FormsTest::editUndoesEachPasteOnItsOwn() {
    // Typing and pasting in turn, then Ctrl+Z until nothing is left: the
    // texts seen on the way, the same for a line with its line feed as for
    // QLineEdit's own paste of the bare line.
    const auto undoneTexts = [](QLineEdit& edit, const QString& pasted) {
        QGuiApplication::clipboard()->setText(pasted);
        edit.show();
        edit.setFocus();
        // The sequence is: type "ab", paste, type "d", then paste twice.
        QTest::keyClicks(&edit, QStringLiteral("ab"));
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClicks(&edit, QStringLiteral("d"));
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        QStringList texts{edit.text()};
        // Undoes until no step is left, recording the text after each step, down to the empty box.
        while (edit.isUndoAvailable()) {
            QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
            texts << edit.text();
        }
        return texts;
    };
    QLineEdit reference;
    TEdit edit;
    const QStringList expected = undoneTexts(reference, QStringLiteral("c"));
    // Six texts means the final text plus five undo steps, so each paste is a step of its own.
    QCOMPARE(expected.size(), 6);
    // TEdit pasting "c\n" must go through exactly the same texts, so trimming the line feed adds
    // no extra undo step.
    QCOMPARE(undoneTexts(edit, QStringLiteral("c\n")), expected);
}

// Assistive technology inserts and replaces text by setting the whole text
// with the change made; of the text inserted, the box keeps the first line,
// and the text around it stays.
void FormsTest::editKeepsTheFirstLineOfAnAccessibleInsertion_data() {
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
    // U+20CD0 and U+20CD1 share the same high surrogate. An insertion found by comparing code
    // units could therefore split a pair, but the inserted pair must stay whole, in front of the
    // old one.
    QTest::newRow("a pair after a pair that starts alike")
        << QStringLiteral("\U00020CD0") << 0 << 0 << QStringLiteral("\U00020CD1\n")
        << QStringLiteral("\U00020CD1\U00020CD0");
}

void FormsTest::editKeepsTheFirstLineOfAnAccessibleInsertion() {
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
    // An empty range is an insertion; any other range replaces the characters in [start, end).
    if (start == end)
        editable->insertText(start, inserted);
    else
        editable->replaceText(start, end, inserted);
    QCOMPARE(edit.text(), after);
}

void FormsTest::buttonClicks_data() {
    QTest::addColumn<int>("key");  // 0 for a mouse click
    QTest::addColumn<int>("modifiers");
    // The number of times the clicked signal is expected to fire.
    QTest::addColumn<int>("clicks");

    QTest::newRow("mouse") << 0 << int(Qt::NoModifier) << 1;
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << 1;
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
    // Ctrl+Return and a plain letter must not click the button.
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0;
    QTest::newRow("a letter") << int(Qt::Key_A) << int(Qt::NoModifier) << 0;
}

void FormsTest::buttonClicks() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, clicks);
    TForm form;
    TButton* button = new TButton(&form);
    button->setGeometry(10, 10, 75, 25);
    form.show();
    // The form is only waited on until exposed, since the keys are sent straight to the focused
    // button.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    button->setFocus();
    QSignalSpy clicked(button, &TButton::clicked);
    if (key == 0)
        QTest::mouseClick(button, Qt::LeftButton);
    else
        QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(clicked.count(), clicks);
    // The button is neither default nor auto-default, so Return pressed in another control does
    // not press it; the next test checks exactly that.
    QVERIFY(!button->isDefault());
    QVERIFY(!button->autoDefault());
}

void FormsTest::enterElsewhereDoesNotClickTheButton() {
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
    // Neither Return nor keypad Enter in the edit may reach the button.
    QCOMPARE(clicked.count(), 0);
}

void FormsTest::memoIsReadOnlyButSelectableAndCopyable() {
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
    // Typing and Backspace leave the read-only text unchanged.
    QCOMPARE(memo->toPlainText(), text);

    // The clipboard is cleared first, so a copy left from an earlier test cannot pass the check.
    QApplication::clipboard()->clear();
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
    // Select-all and copy must give the whole text, including its empty line.
    QCOMPARE(QApplication::clipboard()->text(), text);

    // Shift+arrows select from the keyboard.
    QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(memo, Qt::Key_Right, Qt::ShiftModifier);
    // Ctrl+Home goes to the start, and two Shift+Right presses select the first two characters.
    QCOMPARE(memo->textCursor().selectedText(), QStringLiteral("口诀"));
}

void FormsTest::memoWrapsWithoutScrollBarsAndTabLeavesIt() {
    TForm form;
    TMemo* memo = new TMemo(&form);
    memo->setGeometry(10, 10, 120, 40);
    TEdit* after = new TEdit(&form);
    after->setGeometry(10, 60, 60, 21);
    // The long first paragraph must wrap in the 120 px width, and the five short lines overflow
    // the 40 px height, yet no scroll bar may appear.
    memo->setPlainText(QStringLiteral("一横(提)二竖(撇)三点捺，叉四插五方块六(门)。\n二\n三\n四\n五\n六"));
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    // More than one line in the first block shows that the paragraph wrapped.
    QVERIFY(memo->document()->firstBlock().layout()->lineCount() > 1);
    QVERIFY(!memo->horizontalScrollBar()->isVisible());
    QVERIFY(!memo->verticalScrollBar()->isVisible());

    memo->setFocus(Qt::TabFocusReason);
    QVERIFY(memo->hasFocus());
    // Tab must move focus to the next control instead of inserting a tab into the memo.
    QTest::keyClick(memo, Qt::Key_Tab);
    QVERIFY(after->hasFocus());
    QVERIFY(!memo->toPlainText().contains(u'\t'));
    // The memo must still be reachable with Tab.
    QCOMPARE(memo->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
}

void FormsTest::formBackgroundIsButtonFace() {
    // A system whose button face differs from its window colour.
    const QPalette systemColours = QApplication::palette();
    QPalette distinct = systemColours;
    // A colour chosen to differ from the system's window colour, so the check shows which role the
    // form uses.
    const QColor buttonFace(200, 180, 160);
    distinct.setColor(QPalette::Button, buttonFace);
    QApplication::setPalette(distinct);
    // The guard restores the system colours on every exit, including the early return of a failed
    // QCOMPARE.
    auto restore = qScopeGuard([&] { QApplication::setPalette(systemColours); });

    TForm form;
    TLabel* label = new TLabel(&form);
    label->setGeometry(10, 10, 50, 20);
    QCOMPARE(form.palette().color(QPalette::Window), buttonFace);
    const QImage shown = ink::Render(&form);
    // The point (5,5) lies outside the label. The point (30,20) lies inside the label's box, which
    // spans x 10 to 60 and y 10 to 30, so the empty label paints no background of its own.
    QCOMPARE(shown.pixelColor(5, 5), buttonFace);
    QCOMPARE(shown.pixelColor(30, 20), buttonFace);  // inside the empty label
}

// Creates the application and runs every private slot. The moc file is included because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(FormsTest)
#include "FormsTest.moc"
