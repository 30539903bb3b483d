// SPDX-License-Identifier: MIT
// What the window tests set up: a code table beside the test program, where
// the window looks for it, and a fresh main window shown and active.
#pragma once

#include <memory>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

#include "ui/Unit1.h"

namespace form_fixture {

// Writes `bytes` as MB.ini beside the test program; its path, or an empty
// text when it could not be written.
inline QString WriteTableBesideProgram(const QByteArray& bytes) {
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("MB.ini"));
    QFile table(path);
    if (!table.open(QIODevice::WriteOnly | QIODevice::Truncate) || table.write(bytes) != bytes.size())
        return {};
    return path;
}

// A new main window, shown; null if it never became the active window.
inline std::unique_ptr<TForm1> ShowNewForm() {
    auto form = std::make_unique<TForm1>();
    form->show();
    if (!QTest::qWaitForWindowActive(form.get())) return nullptr;
    return form;
}

}  // namespace form_fixture
