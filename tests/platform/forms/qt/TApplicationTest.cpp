// SPDX-License-Identifier: MIT
// The application object: a run from the first form shown to the main
// form's closing, which no other form's closing ends (its title rule is
// tests/platform/forms/ApplicationBaseTest's, which both sides share). It
// makes the Qt application object itself, as the program does, so this test
// runs without one.
#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "platform/forms/TApplication.h"
#include "platform/forms/TForm.h"

// Counts the requests to end the run: each reaches the application as a Quit
// event, QCoreApplication::quit()'s at once, Qt's own at the last window's
// closing posted.
class QuitRequests : public QObject {
public:
    int count = 0;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Quit) ++count;
        return QObject::eventFilter(watched, event);
    }
};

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
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("qt_application_tests"));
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
    QuitRequests quits;
    qApp->installEventFilter(&quits);

    bool mainShownByRun = false;
    int quitsAfterOtherClosed = -1;
    bool timedOut = false;
    QTimer::singleShot(0, [&] {
        mainShownByRun = mainForm->isVisible();
        // The other form closes as the only window shown, the closing at
        // which Qt would end the run itself.
        mainForm->hide();
        other->show();
        other->close();
        // Posted after what the closing posted, and so delivered after it.
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                quitsAfterOtherClosed = quits.count;
                mainForm->close();
            },
            Qt::QueuedConnection);
    });
    QTimer::singleShot(10000, [&] {
        timedOut = true;
        Application->Terminate();
    });
    Application->Run();

    QVERIFY(!timedOut);
    QVERIFY(mainShownByRun);
    QCOMPARE(quitsAfterOtherClosed, 0);
    // The application owned the forms and destroyed them, and its Qt object.
    QVERIFY(mainAlive.isNull());
    QVERIFY(otherAlive.isNull());
    QVERIFY(!qApp);
    QCOMPARE(Application->MainForm(), nullptr);
}

QTEST_APPLESS_MAIN(TApplicationTest)
#include "TApplicationTest.moc"
