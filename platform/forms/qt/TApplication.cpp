// SPDX-License-Identifier: MIT
#include "platform/forms/TApplication.h"

#include <string>

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

#include "platform/system/ProgramFile.h"

static TApplication theApplication;
TApplication* Application = &theApplication;

QString TApplication::TitleFromFileName(const std::filesystem::path& fileName) {
    const QString title = QString::fromStdString(forms::TitleName(fileName));
    return title.left(1) + title.mid(1).toLower();
}

void TApplication::Initialize() {
    if (qtApplication_) return;
    static std::string programFile = platform::ProgramFileName().string();
    static int argc = 1;
    static char* argv[] = {programFile.data(), nullptr};
    qtApplication_ = new QApplication(argc, argv);

    QCoreApplication::setApplicationName(TitleFromFileName(platform::ProgramFileName()));
    // Named by its format: a resource without a suffix would have Qt load the
    // MIME database and probe every image plug-in at start.
    QImageReader icon(QStringLiteral(":/MAINICON"), "png");
    icon.setAutoDetectImageFormat(false);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon.read())));
    // Only the main form's closing ends the application.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TApplication::Run() {
    if (!qtApplication_) return;
    if (MainForm()) MainForm()->show();
    QApplication::exec();
    DestroyForms();
    delete qtApplication_;
    qtApplication_ = nullptr;
}

void TApplication::Terminate() {
    QCoreApplication::quit();
}
