// SPDX-License-Identifier: MIT
// The Qt side of TApplication (platform/forms/TApplication.h): it makes the
// Qt application object, from no command line, and runs Qt's event loop. A
// form may own another, which its owner deletes: the forms are kept as
// QPointers.
#pragma once

#include <filesystem>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/forms/ApplicationBase.h"

class QApplication;

class TApplication : public forms::ApplicationBase<QWidget, QPointer<QWidget>> {
public:
    void Initialize();
    // Destroys the forms and the Qt application object once the loop ends.
    void Run();
    void Terminate();

    // The title that `fileName` gives: the Qt application's name.
    static QString TitleFromFileName(const std::filesystem::path& fileName);

private:
    // Deleted by Run() alone. Where Run() did not reach its end, the process
    // is ending after Qt's own global objects are gone, and nothing of Qt
    // can be destroyed safely any more.
    QApplication* qtApplication_ = nullptr;
};

extern TApplication* Application;
