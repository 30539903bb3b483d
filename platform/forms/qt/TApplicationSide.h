// SPDX-License-Identifier: MIT
// The Qt side of TApplication (platform/forms/TApplication.h): it makes the
// Qt application object and runs Qt's event loop.
#pragma once

#include "platform/forms/ApplicationBase.h"
#include "platform/forms/TObject.h"

#include <filesystem>
#include <memory>

#include <QPointer>
#include <QString>

class QApplication;
class TForm;

// A form may own another, which its owner deletes: the forms are kept as
// QPointers.
class TApplication : public forms::ApplicationBase<TForm, QPointer<TForm>> {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Makes the Qt application object, from no command line: the
    // application takes no options.
    void Initialize();

    // Runs Qt's event loop; then destroys the forms and the Qt application
    // object.
    void Run();
    void Terminate();

    // The application's title, and the title that `fileName` gives.
    QString Title() const { return title_; }
    static QString TitleFromFileName(const std::filesystem::path& fileName);

private:
    std::unique_ptr<QApplication> qtApplication_;
    QString title_;
};

// The one application object.
extern TApplication* Application;
