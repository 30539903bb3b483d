// SPDX-License-Identifier: MIT
// The application object: a run from the first form shown to the main
// form's closing (its title rule is tests/platform/forms/ApplicationBaseTest's,
// which both sides share). It makes the Qt application object itself, as
// the program does, so this test runs without one.
#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "platform/forms/TApplication.h"
#include "platform/forms/TForm.h"

class TApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void runEndsWhenTheMainFormCloses();
};

void TApplicationTest::runEndsWhenTheMainFormCloses() {
    QVERIFY(!qApp);
    Application->Initialize();
    QVERIFY(qApp);
    // This program's file is qt_application_tests.
    QCOMPARE(Application->Title(), QStringLiteral("qt_application_tests"));
    QCOMPARE(QCoreApplication::applicationName(), Application->Title());
    const QPixmap icon = QApplication::windowIcon().pixmap(32, 32);
    QCOMPARE(icon.size(), QSize(32, 32));

    TForm* mainForm = nullptr;
    TForm* other = nullptr;
    Application->CreateForm(&mainForm);
    Application->CreateForm(&other);
    QVERIFY(mainForm && other);
    QCOMPARE(Application->MainForm(), mainForm);
    const QPointer<TForm> mainAlive(mainForm);
    const QPointer<TForm> otherAlive(other);

    bool mainShownByRun = false;
    bool runningAfterOtherClosed = false;
    bool timedOut = false;
    QTimer::singleShot(0, [&] {
        mainShownByRun = mainForm->isVisible();
        other->show();
        other->close();
        QTimer::singleShot(50, [&] {
            runningAfterOtherClosed = true;
            mainForm->close();
        });
    });
    QTimer::singleShot(10000, [&] {
        timedOut = true;
        Application->Terminate();
    });
    Application->Run();

    QVERIFY(!timedOut);
    QVERIFY(mainShownByRun);
    QVERIFY(runningAfterOtherClosed);
    // The application owned the forms and destroyed them, and its Qt object.
    QVERIFY(mainAlive.isNull());
    QVERIFY(otherAlive.isNull());
    QVERIFY(!qApp);
    QCOMPARE(Application->MainForm(), nullptr);
}

QTEST_APPLESS_MAIN(TApplicationTest)
#include "TApplicationTest.moc"
