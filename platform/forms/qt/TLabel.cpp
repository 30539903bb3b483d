// SPDX-License-Identifier: MIT
#include "platform/forms/TLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "platform/forms/LabelText.h"

namespace {

// Splits the caption into the lines that LabelTextOf finds and joins them with one "\n" between
// them. The accessible name, the accessible text and the change event that SetCaption sends all
// come from it, so they match the lines that paintEvent draws.
QString Heard(const QString& caption) {
    QStringList lines;
    for (const std::u16string& line : forms::LabelTextOf<char16_t>(caption.toStdU16String()).lines)
        lines << QString::fromStdU16String(line);
    return lines.join(u'\n');
}

// Static text, its name and its text Heard(): read, not selected or edited.
class TLabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TLabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    // Only the Name is replaced by the drawn lines; every other kind of text still comes from
    // QAccessibleWidget.
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? HeardText() : QAccessibleWidget::text(t);
    }

    // Hands out the text interface so that assistive technology can read the label's text by
    // offset.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The text cannot be selected and has no cursor: no selection is reported, the cursor stays at
    // 0, and the setters do nothing.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // Offsets count UTF-16 units of the joined lines. For example, with "Name\nAge", text(5, 8)
    // gives "Age".
    QString text(int startOffset, int endOffset) const override {
        return HeardText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(HeardText().size()); }
    // No per-character geometry is given: an empty rectangle, and -1 for any point.
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return QString();
    }

private:
    // Worked out again from the label's current text on each call, so nothing is kept that could
    // go out of date.
    QString HeardText() const { return Heard(static_cast<QLabel*>(widget())->text()); }
};

// Answers only for the class name TLabel and leaves every other class to other factories.
QAccessibleInterface* LabelAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("TLabel") && object && object->isWidgetType())
        return new TLabelAccessible(static_cast<TLabel*>(object));
    return nullptr;
}

}  // namespace

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    // A function-local static, so the factory is installed once per process, by the first label
    // made.
    [[maybe_unused]] static const bool factoryInstalled =
        (QAccessible::installFactory(LabelAccessibleFactory), true);
    // The text is drawn as it is, never as rich text.
    setTextFormat(Qt::PlainText);
    // Opaque, in the colour of the window behind it (the Window role that the
    // form sets and the label inherits).
    setAutoFillBackground(true);
}

// Draws the lines from the top, one font height apart, and underlines the access key on its line
// in place of QLabel's own drawing.
void TLabel::paintEvent(QPaintEvent*) {
    // The painter starts in the label's font and text colour.
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const forms::LabelText<char16_t> text = forms::LabelTextOf<char16_t>(this->text().toStdU16String());
    int top = 0;
    // Lines that would start below the label's bottom edge are skipped.
    for (size_t i = 0; i < text.lines.size() && top < height(); ++i) {
        const QString line = QString::fromStdU16String(text.lines[i]);
        painter.drawText(QRect(0, top, width(), height() - top),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs, line);
        // The underline spans the advance of the key's units after those before it. For example,
        // in "Save" with keyColumn 0 and keyLength 1, it runs from 0 to the width of "S".
        if (i == text.keyLine) {
            // The access key's underline, where the font puts its own.
            const qsizetype key = qsizetype(text.keyColumn);
            const int left = metrics.horizontalAdvance(line.left(key));
            const int right = metrics.horizontalAdvance(line.left(key + qsizetype(text.keyLength)));
            // The underline sits at the baseline (top plus ascent) plus the font's underline
            // position, and is at least one pixel thick.
            painter.fillRect(QRect(left, top + metrics.ascent() + metrics.underlinePos(), right - left,
                                   std::max(1, metrics.lineWidth())),
                             painter.pen().color());
        }
        top += metrics.height();
    }
}

// A lone surrogate becomes '?' rather than failing.
std::string TLabel::Caption() const {
    return forms::ToCp936Replacing(text());
}

// Returns early when the text is unchanged, so no event is sent for it. The old heard text is read
// before setText replaces it.
void TLabel::SetCaption(std::string_view text) {
    const QString caption = forms::FromCp936(text);
    if (caption == this->text()) return;
    const QString before = Heard(this->text());
    // QLabel tells the name's change itself.
    setText(caption);
    // Reports the whole text as replaced from offset 0, old lines against new.
    QAccessibleTextUpdateEvent textChanged(this, 0, before, Heard(caption));
    QAccessible::updateAccessibility(&textChanged);
}
