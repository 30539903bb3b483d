// SPDX-License-Identifier: MIT
// The Qt side of TLabel (platform/forms/TLabel.h): a widget that paints its
// text itself.
#pragma once

#include "platform/forms/TObject.h"

#include <string>
#include <string_view>

#include <QByteArray>
#include <QString>
#include <QWidget>

class TLabel : public QWidget, public TObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily)
    Q_PROPERTY(int fontPixelSize READ fontPixelSize WRITE setFontPixelSize)
    Q_PROPERTY(QByteArray focusControl READ focusControl WRITE setFocusControl)

public:
    explicit TLabel(QWidget* parent = nullptr);

    std::string Caption() const;
    void SetCaption(std::string_view text);

    // The text as set. A CR, an LF or a CR LF pair starts a new line; "&"
    // underlines the character after it and "&&" shows one "&".
    QString text() const { return text_; }
    void setText(const QString& text);

    // The label's own font: a face name and a height in pixels.
    QString fontFamily() const { return fontFamily_; }
    void setFontFamily(const QString& family);
    int fontPixelSize() const { return fontPixelSize_; }
    void setFontPixelSize(int pixels);

    // The name of the control the label captions, a sibling of the label; its
    // accessible name is the label's text. The control may be made after the
    // label: it is found once it is there.
    QByteArray focusControl() const { return focusControl_; }
    void setFocusControl(const QByteArray& name);
    // The control, or null while there is none of that name.
    QWidget* FocusControl();

    // The text as a reader hears it: one "\n" between lines, access key marks
    // removed. The label's accessible name and accessible text.
    QString accessibleText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ApplyFont();

    void NameFocusControl();

    QString text_;
    QByteArray focusControl_;
    QString fontFamily_;
    int fontPixelSize_ = 0;
};
