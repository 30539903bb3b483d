// SPDX-License-Identifier: MIT
// The Qt side of TApplication (platform/forms/TApplication.h): it makes the
// Qt application object and runs Qt's event loop.
#pragma once

#include "platform/forms/TObject.h"

#include <memory>
#include <vector>

#include <QString>

class QApplication;
class TForm;

class TApplication {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Makes the Qt application object (from no command line), names the
    // application after the program file and gives it the icon MAINICON.
    void Initialize();

    // Creates a form of class TFormClass, owned by the application, and
    // stores it in *reference. The first form created is the main form.
    template <class TFormClass>
    void CreateForm(TFormClass** reference) {
        auto* form = new TFormClass();
        *reference = form;
        AddForm(form);
    }

    // Shows the main form and runs the event loop until Terminate() (which
    // closing the main form calls); then destroys the forms and the Qt
    // application object.
    void Run();

    // Ends Run().
    void Terminate();

    TForm* MainForm() const { return mainForm_; }

    // The application's title: TitleFromFileName() of the program file.
    QString Title() const { return title_; }

    // `fileName` without its directory (cut after the last slash; on Windows
    // after the last backslash or colon), cut at its first dot, every letter
    // after the first in lower case: "QUORVANE.EXE" -> "Quorvane".
    static QString TitleFromFileName(const QString& fileName);

private:
    void AddForm(TForm* form);
    void DestroyForms();

    std::unique_ptr<QApplication> qtApplication_;
    std::vector<TForm*> forms_;
    TForm* mainForm_ = nullptr;
    QString title_;
};

// The one application object.
extern TApplication* Application;
