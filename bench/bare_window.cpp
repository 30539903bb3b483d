// SPDX-License-Identifier: MIT
// The least a Qt 6 Widgets program with a window does: one QWidget holding
// one QLabel, at the size and place that the form description gives the main
// window and its Label1 (read from its facts file, which the build writes).
// bench/startup.sh starts it against the program.
//
//     bare_window            the label says "Quorvane1.0" (Latin letters only)
//     bare_window --chinese  the label says "四角号码：", so a CJK face is loaded
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

#include "tests/support/FormFacts.h"

int main(int argc, char** argv) {
    const bool chinese = argc > 1 && std::strcmp(argv[1], "--chinese") == 0;
    const form_facts::Form facts = form_facts::Read(QUORVANE_UNIT1_FACTS);
    const form_facts::Object form = facts.Named("Form1");
    const form_facts::Object label1 = facts.Named("Label1");
    QApplication app(argc, argv);
    QWidget window;
    window.resize(form.width, form.height);
    QLabel label(chinese ? QStringLiteral("四角号码：") : QStringLiteral("Quorvane1.0"), &window);
    label.move(label1.x, label1.y);
    window.show();
    return app.exec();
}
