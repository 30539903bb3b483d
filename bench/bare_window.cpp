// SPDX-License-Identifier: MIT
// The least a Qt 6 Widgets program with a window does: one QWidget holding
// one QLabel. bench/startup.sh starts it against the program.
//
//     bare_window            the label says "Quorvane1.0" (Latin letters only)
//     bare_window --chinese  the label says "四角号码：", so a CJK face is loaded
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
    const bool chinese = argc > 1 && std::strcmp(argv[1], "--chinese") == 0;
    QApplication app(argc, argv);
    QWidget window;
    window.resize(310, 380);
    QLabel label(chinese ? QStringLiteral("四角号码：") : QStringLiteral("Quorvane1.0"), &window);
    label.move(56, 32);
    window.show();
    return app.exec();
}
