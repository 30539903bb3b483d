// SPDX-License-Identifier: MIT
// The application object: its title rule, and a run from the first form
// shown to the main form's closing. It makes the Qt application object
// itself, as the program does, so this test runs without one.
#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "platform/forms/TApplication.h"
#include "platform/forms/TForm.h"

class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void titleFromFileName_data();
    void titleFromFileName();
    void runEndsWhenTheMainFormCloses();
};

// Rows mapping a file name to a title: the directory and everything from the first dot are
// dropped, the first character is kept as it is, and the rest is made lower case.
void ApplicationTest::titleFromFileName_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("title");

    QTest::newRow("upper case with extension") << "QUORVANE.EXE"
                                               << "Quorvane";
    QTest::newRow("lower case stays") << "quorvane"
                                      << "quorvane";
    QTest::newRow("mixed case") << "QuorVane"
                                << "Quorvane";
    QTest::newRow("cut at the first dot") << "my.prog.exe"
                                          << "my";
    QTest::newRow("with directory") << "/usr/lib/quorvane/QUORVANE"
                                    << "Quorvane";
    // A dot in a directory name does not cut the title.
    QTest::newRow("dot in the directory only") << "/opt/v1.0/quorvane"
                                               << "quorvane";
    QTest::newRow("one letter") << "Q.EXE"
                                << "Q";
    QTest::newRow("non-ASCII letters") << "ÄÖÜ.exe"
                                       << "Äöü";
    QTest::newRow("empty") << ""
                           << "";
#ifdef _WIN32
    QTest::newRow("Windows directory") << "C:\\Program Files\\QUORVANE.EXE"
                                       << "Quorvane";
    QTest::newRow("drive only") << "C:QUORVANE.EXE"
                                << "Quorvane";
#else
    // Outside Windows, a backslash does not separate directories, so it stays and "B" is lowered.
    QTest::newRow("backslash is a file name character") << "a\\B.c"
                                                        << "a\\b";
#endif
}

void ApplicationTest::titleFromFileName() {
    QFETCH(QString, fileName);
    QFETCH(QString, title);
    QCOMPARE(TApplication::TitleFromFileName(fileName), title);
}

void ApplicationTest::runEndsWhenTheMainFormCloses() {
    // QTEST_APPLESS_MAIN makes no Qt application object; Initialize must create it.
    QVERIFY(!qApp);
    Application->Initialize();
    QVERIFY(qApp);
    // This program's file is ui_application_tests.
    QCOMPARE(Application->Title(), QStringLiteral("ui_application_tests"));
    QCOMPARE(QCoreApplication::applicationName(), Application->Title());
    // A 32 by 32 pixmap shows that a window icon is set; with no icon, the pixmap would be empty.
    const QPixmap icon = QApplication::windowIcon().pixmap(32, 32);
    QCOMPARE(icon.size(), QSize(32, 32));

    TForm* mainForm = nullptr;
    TForm* other = nullptr;
    // The first form created becomes the main form.
    Application->CreateForm(&mainForm);
    Application->CreateForm(&other);
    QVERIFY(mainForm && other);
    QCOMPARE(Application->MainForm(), mainForm);
    // These become null when the forms are deleted, which is checked after Run returns.
    const QPointer<TForm> mainAlive(mainForm);
    const QPointer<TForm> otherAlive(other);

    bool mainShownByRun = false;
    bool runningAfterOtherClosed = false;
    bool timedOut = false;
    // This fires once Run's event loop is going. It records whether Run showed the main form, then
    // closes the other form, which must not end the run.
    QTimer::singleShot(0, [&] {
        mainShownByRun = mainForm->isVisible();
        other->show();
        other->close();
        // If this still fires 50 ms later, closing the other form left the run going; closing the
        // main form should then end it.
        QTimer::singleShot(50, [&] {
            runningAfterOtherClosed = true;
            mainForm->close();
        });
    });
    // Ends the run after 10 seconds if closing the main form did not, so the test fails instead of
    // hanging.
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
    // Run also destroyed the Qt application object it made.
    QVERIFY(!qApp);
    QCOMPARE(Application->MainForm(), nullptr);
}

QTEST_APPLESS_MAIN(ApplicationTest)
#include "ApplicationTest.moc"
