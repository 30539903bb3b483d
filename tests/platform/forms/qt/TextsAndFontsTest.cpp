// SPDX-License-Identifier: MIT
// The fonts of the forms: Chinese characters in a Simplified Chinese face,
// through the form's font and a label's own.
#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

#include "platform/forms/TEdit.h"
#include "platform/forms/TForm.h"
#include "platform/forms/TLabel.h"
#include "platform/forms/qt/TextsAndFonts.h"

namespace {

// The family of the face that draws `text`, one character, in `font`: one
// glyph that the face has; none where no face has it whole.
QString FaceDrawing(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs.first().glyphIndexes() == QList<quint32>{0}) return QString();
    return runs.first().glyphIndexes().size() == 1 ? runs.first().rawFont().familyName() : QString();
}

}  // namespace

class TextsAndFontsTest : public QObject {
    Q_OBJECT

private slots:
    void chineseIsDrawnInASimplifiedChineseFace_data();
    void chineseIsDrawnInASimplifiedChineseFace();
};

void TextsAndFontsTest::chineseIsDrawnInASimplifiedChineseFace_data() {
    QTest::addColumn<int>("pixelSize");
    QTest::newRow("window font, 11 px") << 11;
    QTest::newRow("label font, 13 px") << 13;
    QTest::newRow("credit line, 8 px") << 8;
}

void TextsAndFontsTest::chineseIsDrawnInASimplifiedChineseFace() {
    QFETCH(int, pixelSize);
    const QStringList simplified = forms::FontFamilies(QString());
    const QStringList installed = QFontDatabase::families();
    bool anyInstalled = false;
    for (const QString& face : simplified)
        anyInstalled = anyInstalled || installed.contains(face, Qt::CaseInsensitive);
    if (!anyInstalled) QSKIP("no Simplified Chinese face is installed (Debian: fonts-noto-cjk)");

    // Through the form's font, as the edit box inherits it, and a label's own
    // (on no form, which could lend it a size), its two properties set in the
    // other order.
    TForm form;
    form.setFontFamily(QStringLiteral("MS Sans Serif"));
    form.setFontPixelSize(pixelSize);
    TEdit* edit = new TEdit(&form);
    TLabel label;
    label.setFontPixelSize(pixelSize);
    label.setFontFamily(QStringLiteral("MS Sans Serif"));
    for (QWidget* control : {static_cast<QWidget*>(edit), static_cast<QWidget*>(&label)}) {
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

QTEST_MAIN(TextsAndFontsTest)
#include "TextsAndFontsTest.moc"
