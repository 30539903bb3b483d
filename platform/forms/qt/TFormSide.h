// SPDX-License-Identifier: MIT
// The Qt side of TForm (platform/forms/TForm.h): a top-level QWidget.
//
// - Where the window system reports no frame (a bare X server, say) the size
//   as designed is the client size.
// - It is centred on the screen when first shown, with or without a window
//   manager.
#pragma once

#include "platform/forms/TObject.h"

#include <string>
#include <string_view>

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QScrollBar;

class TForm : public QWidget, public TObject {
    Q_OBJECT
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily)
    Q_PROPERTY(int fontPixelSize READ fontPixelSize WRITE setFontPixelSize)

public:
    explicit TForm(QWidget* parent = nullptr);

    // The caption: the window title.
    std::string Caption() const;
    void SetCaption(std::string_view text);

    QString fontFamily() const { return fontFamily_; }
    void setFontFamily(const QString& family);
    int fontPixelSize() const { return fontPixelSize_; }
    void setFontPixelSize(int pixels);

    // The scroll bars shown when the form is smaller than its controls' area.
    QScrollBar* horizontalScrollBar() const { return hbar_; }
    QScrollBar* verticalScrollBar() const { return vbar_; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool IsControl(const QObject* child) const;
    QRect ControlsArea() const;
    void ApplyFont();
    void FirstShow();
    void FitToFrame();
    void CentreOnScreen();
    void UpdateScrollBars();
    void ScrollTo(QPoint offset);
    void ScrollInView(QWidget* control);

    QString fontFamily_;
    int fontPixelSize_ = 0;
    QScrollBar* hbar_ = nullptr;
    QScrollBar* vbar_ = nullptr;
    QWidget* corner_ = nullptr;
    QPoint offset_;     // how far the content is scrolled
    QSize designSize_;  // the outer size it was given before it was shown
    bool shown_ = false;
    bool frameFitted_ = false;
    bool updatingBars_ = false;
};
