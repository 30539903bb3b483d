// SPDX-License-Identifier: MIT
// The Qt side of TForm (platform/forms/TForm.h): a top-level QScrollArea
// whose widget() holds the controls. A control made with the form as its
// parent is moved there as it is added; the scroll area brings the scroll
// bars, the wheel, and Tab scrolling the control it reaches into view.
//
// What no stock widget does, and so is written here:
// - the outer design size: QWidget::resize() sets the client size, and the
//   frame is known only once the window manager has mapped the window (on a
//   bare X server, which reports no frame, the client size counts);
// - the centring at first show: Qt leaves the place to the window manager;
// - a window named by its caption for assistive technology, where a
//   QScrollArea is a client area.
#pragma once

#include <string>
#include <string_view>

#include <QScrollArea>
#include <QSize>

#include "platform/forms/TObject.h"
#include "platform/forms/qt/TextsAndFonts.h"

class TForm : public QScrollArea, public TObject, public forms::FontProperties<TForm> {
    Q_OBJECT
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily)
    Q_PROPERTY(int fontPixelSize READ fontPixelSize WRITE setFontPixelSize)

public:
    TForm();

    std::string Caption() const;
    void SetCaption(std::string_view text);

protected:
    bool event(QEvent* event) override;
    void childEvent(QChildEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FitToFrame();

    QSize designSize_;  // the outer size it was given; valid once it is shown
    bool frameFitted_ = false;
};
