// SPDX-License-Identifier: MIT
// The form on its own; the window's form, with its controls, sizes and
// scrolling, is tested in tests/ui/WindowTest.cpp.
#include <QApplication>
#include <QScopeGuard>
#include <QTest>

#include "platform/forms/TForm.h"
#include "platform/forms/TLabel.h"
#include "support/Ink.h"

class TFormTest : public QObject {
    Q_OBJECT

private slots:
    void backgroundIsButtonFace();
};

void TFormTest::backgroundIsButtonFace() {
    // A system whose button face differs from its window colour.
    const QPalette systemColours = QApplication::palette();
    QPalette distinct = systemColours;
    const QColor buttonFace(200, 180, 160);
    distinct.setColor(QPalette::Button, buttonFace);
    QApplication::setPalette(distinct);
    auto restore = qScopeGuard([&] { QApplication::setPalette(systemColours); });

    TForm form;
    TLabel* label = new TLabel(&form);
    label->setGeometry(10, 10, 50, 20);
    QCOMPARE(form.palette().color(QPalette::Window), buttonFace);
    const QImage shown = ink::Render(&form);
    QCOMPARE(shown.pixelColor(5, 5), buttonFace);
    QCOMPARE(shown.pixelColor(30, 20), buttonFace);  // inside the empty label
}

QTEST_MAIN(TFormTest)
#include "TFormTest.moc"
