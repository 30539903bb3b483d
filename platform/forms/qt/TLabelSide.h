// SPDX-License-Identifier: MIT
// The Qt side of TLabel (platform/forms/TLabel.h): a QLabel. QLabel keeps the
// text and the buddy, the control the label captions: Qt's accessibility names
// the buddy after the label's text, and Designer's buddy mode edits it.
//
// Two things are the label's own, since QLabel's rules are not the form's:
// - painting: QLabel breaks no line at a lone CR, underlines the first "&"
//   mark rather than the last, and draws every "&" of a label without a buddy;
//   the label paints its lines by platform/forms/LabelText.h instead;
// - its accessible interface: QLabel's hears a CR or CR LF as typed; the
//   label's hears one "\n" between lines, the text it draws.
#pragma once

#include "platform/forms/TObject.h"

#include <string>
#include <string_view>

#include <QLabel>
#include <QString>

class TLabel : public QLabel, public TObject {
    Q_OBJECT
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily)
    Q_PROPERTY(int fontPixelSize READ fontPixelSize WRITE setFontPixelSize)

public:
    explicit TLabel(QWidget* parent = nullptr);

    // Setting the caption tells assistive technology.
    std::string Caption() const;
    void SetCaption(std::string_view text);

    // The label's own font: a face name and a height in pixels.
    QString fontFamily() const { return fontFamily_; }
    void setFontFamily(const QString& family) { SetFormFont(family, fontPixelSize_); }
    int fontPixelSize() const { return fontPixelSize_; }
    void setFontPixelSize(int pixels) { SetFormFont(fontFamily_, pixels); }

    // The text as a reader hears it: one "\n" between lines, access key marks
    // removed. The label's accessible name and accessible text.
    QString accessibleText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void SetFormFont(const QString& family, int pixels);

    QString fontFamily_;
    int fontPixelSize_ = 0;
};
