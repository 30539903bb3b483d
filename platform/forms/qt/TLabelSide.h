// SPDX-License-Identifier: MIT
// The Qt side of TLabel (platform/forms/TLabel.h): a QLabel. QLabel keeps the
// text and the buddy, the control the label captions: Qt's accessibility names
// the buddy after the label's text, and Designer's buddy mode edits it.
//
// Two things are the label's own, since QLabel's rules are not the form's:
// - painting: QLabel breaks no line at a lone CR, underlines the first "&"
//   mark rather than the last, and draws every "&" of a label without a buddy;
//   the label paints its lines by platform/forms/LabelText.h instead;
// - its accessible name and text: QLabel's hear a CR or CR LF as typed; the
//   label's hear the text it draws, one "\n" between lines. Setting the
//   caption tells assistive technology.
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
