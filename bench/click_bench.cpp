// SPDX-License-Identifier: MIT
// Click to answer: in the real main window (offscreen), how long from a click
// on the button Button1 until the label d2 holds the answer, against the same
// query through lookup::QueryCode alone. Both run in turn, in one loop, many
// times; the medians and their ratio are printed.
//
//     click_bench [ROUNDS]        (default 2000)
//
// The typed text is the last character of the code table beside this program
// (a hit at the end of the table), then a character the table lacks (a miss).
// "painted" adds the repaint the new text asks for, as the next pass of the
// event loop does it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>

#include "lookup/QueryCode.h"
#include "platform/forms/TApplication.h"
#include "platform/system/CodePage.h"
#include "platform/system/FileBytes.h"
#include "ui/Unit1.h"

namespace {

using Clock = std::chrono::steady_clock;

double Micros(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The key of the table's last line, as code page 936 bytes.
std::string LastKey(const std::filesystem::path& table) {
    const auto bytes = platform::ReadRegularFile(table);
    if (!bytes) return {};
    std::string_view text = bytes->View();
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
    const std::size_t lineStart = text.find_last_of('\n') + 1;
    const std::size_t equals = text.find('=', lineStart);
    return std::string(text.substr(lineStart, equals - lineStart));
}

struct Result {
    double query = 0, click = 0, painted = 0;
};

bool Run(const char* name, const std::string& keyGbk, bool found, int rounds, QLineEdit* d1,
         QPushButton* button, QWidget* d2, Result& result) {
    const auto want = lookup::QueryCode(keyGbk);
    if (!want || (*want != lookup::kNotFoundText) != found) return false;
    const QString wantText = QString::fromStdString(platform::Cp936ToUtf8Replacing(*want));
    d1->setText(QString::fromStdString(platform::Cp936ToUtf8Replacing(keyGbk)));

    std::vector<double> query, click, painted;
    query.reserve(rounds);
    click.reserve(rounds);
    painted.reserve(rounds);
    const int warmUp = std::max(10, rounds / 20);
    for (int i = 0; i < warmUp + rounds; ++i) {
        // Nothing shown, and nothing left to paint, before each click.
        d2->setProperty("text", QString());
        QCoreApplication::processEvents();

        const auto q0 = Clock::now();
        const auto answer = lookup::QueryCode(keyGbk);
        const auto q1 = Clock::now();
        if (answer != want) return false;

        const auto c0 = Clock::now();
        QTest::mouseClick(button, Qt::LeftButton);
        // The click is handled while it is delivered; wait only if it is not.
        while (d2->property("text").toString() != wantText) QCoreApplication::processEvents();
        const auto c1 = Clock::now();
        QCoreApplication::processEvents();
        const auto c2 = Clock::now();

        if (i >= warmUp) {
            query.push_back(Micros(q0, q1));
            click.push_back(Micros(c0, c1));
            painted.push_back(Micros(c0, c2));
        }
    }
    result = {Median(query), Median(click), Median(painted)};
    std::printf("%-5s QueryCode %8.1f us   click->d2 %8.1f us (%.2f x)   click->painted %8.1f us (%.2f x)\n",
                name, result.query, result.click, result.click / result.query, result.painted,
                result.painted / result.query);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(10, std::atoi(argv[1])) : 2000;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application->Initialize();
    Application->CreateForm(&Form1);
    Form1->show();
    if (!QTest::qWaitForWindowExposed(Form1)) {
        std::fprintf(stderr, "click_bench: the window was not shown\n");
        return 1;
    }
    auto* d1 = Form1->findChild<QLineEdit*>(QStringLiteral("d1"));
    auto* button = Form1->findChild<QPushButton*>(QStringLiteral("Button1"));
    auto* d2 = Form1->findChild<QWidget*>(QStringLiteral("d2"));
    if (!d1 || !button || !d2) {
        std::fprintf(stderr, "click_bench: d1, Button1 or d2 missing\n");
        return 1;
    }

    const std::string hit = LastKey(lookup::CodeTablePath());
    // 癅: in code page 936, not in the shipped table.
    const std::string miss = "\xB0\x40";
    std::printf("medians of %d rounds, the table beside the program\n", rounds);
    Result h, m;
    if (hit.empty() || !Run("hit", hit, true, rounds, d1, button, d2, h) ||
        !Run("miss", miss, false, rounds, d1, button, d2, m)) {
        std::fprintf(stderr, "click_bench: wrong answer\n");
        return 1;
    }
    return 0;
}
