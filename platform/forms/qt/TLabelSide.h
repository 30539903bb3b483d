// SPDX-License-Identifier: MIT
// The Qt side of TLabel (platform/forms/TLabel.h): a QLabel, which keeps the
// text and the buddy, the control the label captions (Qt's accessibility
// names the buddy after the label's text; Designer's buddy mode edits it).
// QLabel breaks no line at a lone CR, underlines the first "&" mark rather
// than the last, draws every "&" of a label without a buddy, and tells
// assistive technology the text as typed: the label paints by
// platform/forms/LabelText.h instead, and its accessible name and text are
// the lines it draws, one "\n" between them, whose change SetCaption tells.
#pragma once

#include <string>
#include <string_view>

#include <QLabel>

#include "platform/forms/TObject.h"
#include "platform/forms/qt/TextsAndFonts.h"

class TLabel : public QLabel, public TObject, public forms::FontProperties<TLabel> {
    Q_OBJECT
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily)
    Q_PROPERTY(int fontPixelSize READ fontPixelSize WRITE setFontPixelSize)

public:
    explicit TLabel(QWidget* parent = nullptr);

    std::string Caption() const;
    void SetCaption(std::string_view text);

protected:
    void paintEvent(QPaintEvent* event) override;
};
