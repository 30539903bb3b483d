// SPDX-License-Identifier: MIT
// The main window against what no person types, and for a long time: a
// megabyte pasted into d1, lone surrogates, characters code page 936 lacks,
// control characters and line breaks; then many thousands of queries, with
// the window's open files and memory holding still. It runs from a folder of
// its own, beside a code table of its own.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTest>

#include <cstdio>
#include <memory>

#include "FormFixture.h"
#include "platform/forms/TButton.h"
#include "platform/forms/TEdit.h"
#include "platform/forms/TLabel.h"
#include "support/MissingCharacter.h"
#include "support/ProcessStats.h"
#include "ui/Unit1.h"

namespace {

const QString kNotFound = QStringLiteral("没有这个字\r请等待更新");

// Code page 936: [haoma], 好=47447, 中国=5060, and ?=8000 and 好?=8001, which a
// text with a character code page 936 lacks would find if that character
// were sent to the table as "?".
const QByteArray kTable = QByteArray(
    "[haoma]\r\n"
    "\xBA\xC3=47447\r\n"
    "\xD6\xD0\xB9\xFA=5060\r\n"
    "?=8000\r\n"
    "\xBA\xC3?=8001\r\n");

// Generous: only a hang trips it, never a slow machine or a sanitizer.
constexpr auto kHang = std::chrono::seconds(600);

}  // namespace

class RobustnessTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void pasted_data();
    void pasted();
    void pastedLines_data();
    void pastedLines();
    void longRun();

private:
    // Pastes `text` over whatever d1 holds, then clicks the button.
    void PasteAndQuery(const QString& text);

    std::unique_ptr<TForm1> form_;
    QString tablePath_;
};

void RobustnessTest::initTestCase() {
    tablePath_ = form_fixture::WriteTableBesideProgram(kTable);
    QVERIFY(!tablePath_.isEmpty());
}

void RobustnessTest::cleanupTestCase() {
    QFile::remove(tablePath_);
}

void RobustnessTest::init() {
    form_ = form_fixture::ShowNewForm();
    QVERIFY(form_);
}

void RobustnessTest::cleanup() {
    form_.reset();
}

void RobustnessTest::PasteAndQuery(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::mouseClick(form_->d1, Qt::LeftButton);
    QTest::keyClick(form_->d1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form_->d1, Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
}

void RobustnessTest::pasted_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    const QChar high(char16_t(0xD800)), low(char16_t(0xDC00));
    QTest::newRow("a known character") << QStringLiteral("好") << QStringLiteral("47447");
    QTest::newRow("a megabyte of one character") << QString(1 << 20, QChar(u'好')) << kNotFound;
    QTest::newRow("a megabyte of ASCII") << QString(1 << 20, QChar(u'x')) << kNotFound;
    QTest::newRow("a lone high surrogate") << QString(high) << kNotFound;
    QTest::newRow("a lone low surrogate") << QString(low) << kNotFound;
    QTest::newRow("a known character, then a lone surrogate") << (QStringLiteral("好") + high) << kNotFound;
    QTest::newRow("surrogates in the wrong order") << (QString(low) + high) << kNotFound;
    QTest::newRow("outside the basic plane and code page 936") << QStringLiteral("\U00020000") << kNotFound;
    QTest::newRow("in Unicode, not in code page 936") << QStringLiteral("好\u0100") << kNotFound;
    QTest::newRow("a replacement character") << QStringLiteral("\uFFFD") << kNotFound;
    QTest::newRow("control characters") << QStringLiteral("\u0001\u001B好") << kNotFound;
    QTest::newRow("a nul character") << QString(QChar(u'\0')) << kNotFound;
    QTest::newRow("layout marks") << QStringLiteral("[haoma]") << kNotFound;
    QTest::newRow("a key and its value") << QStringLiteral("好=47447") << kNotFound;
    QTest::newRow("a comment") << QStringLiteral(";好") << kNotFound;
}

void RobustnessTest::pasted() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    const testing_support::Watchdog watchdog("a pasted text", kHang);
    PasteAndQuery(text);
    QCOMPARE(form_->d1->text().size(), text.size());
    QCOMPARE(form_->d2->text(), shown);
}

// A text with line breaks keeps, as in Windows' one-line edit box, what comes
// before its first line feed (less a carriage return right before it); a lone
// carriage return stays, and is part of the key.
void RobustnessTest::pastedLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("shown");

    QString lines;
    for (int i = 0; i < (1 << 19); ++i) lines += QStringLiteral("好\n");
    QTest::newRow("a line copied with its line feed")
        << QStringLiteral("好\n") << QStringLiteral("好") << QStringLiteral("47447");
    QTest::newRow("a line with CR LF")
        << QStringLiteral("好\r\n") << QStringLiteral("好") << QStringLiteral("47447");
    QTest::newRow("two lines") << QStringLiteral("中国\r\n好") << QStringLiteral("中国")
                               << QStringLiteral("5060");
    QTest::newRow("half a million lines") << lines << QStringLiteral("好") << QStringLiteral("47447");
    // nothing to look up: the result label stays empty
    QTest::newRow("a line feed first") << QStringLiteral("\n好") << QString() << QString();
    QTest::newRow("a lone carriage return") << QStringLiteral("好\r") << QStringLiteral("好\r") << kNotFound;
    QTest::newRow("a carriage return, then CR LF")
        << QStringLiteral("好\r\r\n") << QStringLiteral("好\r") << kNotFound;
}

void RobustnessTest::pastedLines() {
    QFETCH(QString, text);
    QFETCH(QString, kept);
    QFETCH(QString, shown);
    const testing_support::Watchdog watchdog("a pasted text with line breaks", kHang);
    PasteAndQuery(text);
    QCOMPARE(form_->d1->text(), kept);
    QCOMPARE(form_->d2->text(), shown);
}

// Found, not found and empty queries in turn, by clicks on the button. After a
// warm-up (Qt's caches, the first reads of the table), the open files and the
// resident memory must not grow. QUORVANE_LONG_RUN_QUERIES sets the count
// (valgrind runs a smaller one).
void RobustnessTest::longRun() {
    const int queries = qEnvironmentVariableIsSet("QUORVANE_LONG_RUN_QUERIES")
                            ? qEnvironmentVariableIntValue("QUORVANE_LONG_RUN_QUERIES")
                            : 10000;
    const int warmUp = std::min(300, queries / 10);
    const QString typed[] = {QStringLiteral("好"), QString::fromUtf8(testing_support::kMissingCharacterUtf8),
                             QString()};
    const QString shown[] = {QStringLiteral("47447"), kNotFound, kNotFound};  // empty: unchanged
    const testing_support::Watchdog watchdog("the long run", kHang);
    long fdsAtStart = 0, rssAtStart = 0;
    for (int i = 0; i < queries; ++i) {
        if (i == warmUp) {
            fdsAtStart = testing_support::OpenDescriptors();
            rssAtStart = testing_support::StatusKb("VmRSS");
        }
        form_->d1->setText(typed[i % 3]);
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        if (form_->d2->text() != shown[i % 3])
            QFAIL(qPrintable(QStringLiteral("query %1 showed %2").arg(i).arg(form_->d2->text())));
    }
    const long fdsAtEnd = testing_support::OpenDescriptors();
    const long rssAtEnd = testing_support::StatusKb("VmRSS");
    std::printf(
        "long run: %d queries; after %d: %ld descriptors open, %ld kB resident; at the end: %ld "
        "descriptors, %ld kB\n",
        queries, warmUp, fdsAtStart, rssAtStart, fdsAtEnd, rssAtEnd);
    QCOMPARE(fdsAtEnd, fdsAtStart);
    // A leak of a few hundred bytes a query would show as megabytes; the
    // allowance is for the allocator's own growth.
    if (!testing_support::ResidentSizeIsMeaningful()) return;
    QVERIFY2(rssAtEnd - rssAtStart < 8 * 1024,
             qPrintable(QStringLiteral("resident memory grew %1 kB").arg(rssAtEnd - rssAtStart)));
}

QTEST_MAIN(RobustnessTest)
#include "RobustnessTest.moc"
