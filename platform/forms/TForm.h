// SPDX-License-Identifier: MIT
// A top-level window whose controls sit at fixed places in its client area.
//
// - Its size as designed is its outer size, frame included, where the window
//   system reports a frame; where there is none (a bare X server, say) it is
//   the client size.
// - It is centred on the screen when first shown, with or without a window
//   manager.
// - Background in the button face colour; its font (a face name and a height
//   in pixels) is the font of its controls unless they have their own.
// - A normal sizeable frame with title bar, minimize and maximize buttons.
// - Controls stay where they are when it is resized; made smaller than the
//   area its controls cover, it shows scroll bars and its content scrolls.
// - Closing the application's main form ends the application.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QScrollBar;

class TForm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily)
    Q_PROPERTY(int fontPixelSize READ fontPixelSize WRITE setFontPixelSize)

public:
    explicit TForm(QWidget* parent = nullptr);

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
    QPoint offset_;          // how far the content is scrolled
    QSize designSize_;       // the outer size it was given before it was shown
    bool shown_ = false;
    bool frameFitted_ = false;
    bool updatingBars_ = false;
};
