// SPDX-License-Identifier: MIT
#include "platform/forms/TLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QStringList>

#include <algorithm>

#include "platform/forms/LabelText.h"
#include "platform/forms/qt/FormFont.h"
#include "platform/forms/qt/FormText.h"

namespace {

// What assistive technology sees of a label: static text whose name is the
// label's text, offered through the text interface too.
class TLabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TLabelAccessible(TLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return Label()->accessibleText();
        return QAccessibleWidget::text(t);
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // QAccessibleTextInterface: the text can be read, not selected or edited.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override {
        return Label()->accessibleText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(Label()->accessibleText().size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return QString();
    }

private:
    TLabel* Label() const { return static_cast<TLabel*>(widget()); }
};

QAccessibleInterface* LabelAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("TLabel") && object && object->isWidgetType())
        return new TLabelAccessible(static_cast<TLabel*>(object));
    return nullptr;
}

// What the label draws of `text`: its lines and its access key.
forms::LabelText<char16_t> LabelTextOf(const QString& text) {
    return forms::LabelTextOf(std::u16string_view(QStringView(text).utf16(), size_t(text.size())));
}

}  // namespace

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    static const bool factoryInstalled = (QAccessible::installFactory(LabelAccessibleFactory), true);
    (void)factoryInstalled;
    // The text is drawn as it is, never as rich text.
    setTextFormat(Qt::PlainText);
    // Opaque, in the colour of the window behind it (the Window role that the
    // form sets and the label inherits).
    setAutoFillBackground(true);
}

void TLabel::SetFormFont(const QString& family, int pixels) {
    fontFamily_ = family;
    fontPixelSize_ = pixels;
    setFont(forms::FormFont(font(), family, pixels));
}

QString TLabel::accessibleText() const {
    QStringList lines;
    for (const std::u16string& line : LabelTextOf(text()).lines) lines << QString::fromStdU16String(line);
    return lines.join(u'\n');
}

void TLabel::paintEvent(QPaintEvent*) {
    // Each line at the left, one font height below the one before; no word
    // wrap; whatever falls outside the box is cut off.
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    const int lineHeight = metrics.height();
    const forms::LabelText<char16_t> text = LabelTextOf(this->text());
    int top = 0;
    for (size_t i = 0; i < text.lines.size(); ++i) {
        if (top >= height()) break;
        const QString line = QString::fromStdU16String(text.lines[i]);
        painter.drawText(QRect(0, top, width(), height() - top),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs, line);
        if (i == text.keyLine) {
            // The access key's underline, where the font puts its own.
            const qsizetype key = qsizetype(text.keyColumn);
            const int left = metrics.horizontalAdvance(line.left(key));
            const int right = metrics.horizontalAdvance(line.left(key + qsizetype(text.keyLength)));
            painter.fillRect(QRect(left, top + metrics.ascent() + metrics.underlinePos(), right - left,
                                   std::max(1, metrics.lineWidth())),
                             painter.pen().color());
        }
        top += lineHeight;
    }
}

std::string TLabel::Caption() const {
    return forms::ToCp936Replacing(text());
}

void TLabel::SetCaption(std::string_view text) {
    const QString caption = forms::FromCp936(text);
    if (caption == this->text()) return;
    const QString before = accessibleText();
    // QLabel tells the name's change itself.
    setText(caption);
    QAccessibleTextUpdateEvent textChanged(this, 0, before, accessibleText());
    QAccessible::updateAccessibility(&textChanged);
}
