// SPDX-License-Identifier: MIT
#include "platform/forms/TForm.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QPalette>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <QWindow>

#include "platform/forms/TApplication.h"
#include "platform/forms/qt/FormFont.h"
#include "platform/forms/qt/FormText.h"

namespace {

// To assistive technology a form is a window (a frame) named by its caption.
QAccessibleInterface* FormAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("TForm") && object && object->isWidgetType() &&
        static_cast<QWidget*>(object)->isWindow())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

}  // namespace

TForm::TForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
    static const bool factoryInstalled = (QAccessible::installFactory(FormAccessibleFactory), true);
    (void)factoryInstalled;
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);
    setAutoFillBackground(true);

    hbar_ = new QScrollBar(Qt::Horizontal, this);
    vbar_ = new QScrollBar(Qt::Vertical, this);
    corner_ = new QWidget(this);
    corner_->setAutoFillBackground(true);
    for (QWidget* part : {static_cast<QWidget*>(hbar_), static_cast<QWidget*>(vbar_), corner_}) {
        part->setFocusPolicy(Qt::NoFocus);
        part->hide();
    }
    connect(hbar_, &QScrollBar::valueChanged, this, [this](int x) { ScrollTo({x, offset_.y()}); });
    connect(vbar_, &QScrollBar::valueChanged, this, [this](int y) { ScrollTo({offset_.x(), y}); });
}

void TForm::setFontFamily(const QString& family) {
    fontFamily_ = family;
    ApplyFont();
}

void TForm::setFontPixelSize(int pixels) {
    fontPixelSize_ = pixels;
    ApplyFont();
}

void TForm::ApplyFont() {
    setFont(forms::FormFont(font(), fontFamily_, fontPixelSize_));
}

bool TForm::IsControl(const QObject* child) const {
    if (!child->isWidgetType() || child == hbar_ || child == vbar_ || child == corner_) return false;
    return !static_cast<const QWidget*>(child)->isWindow();
}

QRect TForm::ControlsArea() const {
    // In content coordinates: where the controls are when nothing is scrolled.
    QRect area;
    for (const QObject* child : children()) {
        if (IsControl(child) && !static_cast<const QWidget*>(child)->isHidden())
            area |= static_cast<const QWidget*>(child)->geometry().translated(offset_);
    }
    return QRect(QPoint(0, 0), area.bottomRight()).normalized();
}

bool TForm::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
            if (!shown_ && isWindow()) FirstShow();
            break;
        case QEvent::Move:
        case QEvent::WindowActivate:
        case QEvent::UpdateRequest:
            // The window manager tells the frame's size only once the window is
            // mapped: then the design size is made the outer size, once.
            if (shown_ && !frameFitted_) FitToFrame();
            break;
        case QEvent::LayoutRequest:
        case QEvent::ChildAdded:
        case QEvent::ChildRemoved:
            UpdateScrollBars();
            break;
        default:
            break;
    }
    return QWidget::event(event);
}

void TForm::FirstShow() {
    shown_ = true;
    designSize_ = size();
    CentreOnScreen();
    FitToFrame();
    UpdateScrollBars();
    if (!focusWidget()) {
        // The first control in the tab order starts with the focus.
        for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
            if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->isHidden() &&
                w->window() == this) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
}

void TForm::FitToFrame() {
    const QWindow* window = windowHandle();
    if (!window) return;
    const QMargins frame = window->frameMargins();
    if (frame.isNull()) return;
    frameFitted_ = true;
    resize(designSize_.width() - frame.left() - frame.right(),
           designSize_.height() - frame.top() - frame.bottom());
    CentreOnScreen();
}

void TForm::CentreOnScreen() {
    const QScreen* display = screen();
    if (!display) return;
    const QRect area = display->geometry();
    const QSize outer = frameGeometry().size();
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void TForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    UpdateScrollBars();
}

void TForm::UpdateScrollBars() {
    if (updatingBars_ || !hbar_ || !vbar_ || !corner_) return;
    updatingBars_ = true;
    const QRect content = ControlsArea();
    const int barHeight = hbar_->sizeHint().height();
    const int barWidth = vbar_->sizeHint().width();
    QSize view = size();
    bool needH = content.width() > view.width();
    bool needV = content.height() > view.height();
    if (needH) view.rheight() -= barHeight;
    if (needV) view.rwidth() -= barWidth;
    // A bar taking room can make the other one needed.
    if (!needH && content.width() > view.width()) {
        needH = true;
        view.rheight() -= barHeight;
    }
    if (!needV && content.height() > view.height()) {
        needV = true;
        view.rwidth() -= barWidth;
    }

    hbar_->setRange(0, needH ? content.width() - view.width() : 0);
    hbar_->setPageStep(qMax(1, view.width()));
    hbar_->setSingleStep(8);
    vbar_->setRange(0, needV ? content.height() - view.height() : 0);
    vbar_->setPageStep(qMax(1, view.height()));
    vbar_->setSingleStep(8);
    hbar_->setGeometry(0, height() - barHeight, view.width(), barHeight);
    vbar_->setGeometry(width() - barWidth, 0, barWidth, view.height());
    corner_->setGeometry(view.width(), view.height(), barWidth, barHeight);
    hbar_->setVisible(needH);
    vbar_->setVisible(needV);
    corner_->setVisible(needH && needV);
    // Above the controls, which were created after them.
    hbar_->raise();
    vbar_->raise();
    corner_->raise();
    updatingBars_ = false;
    // Ranges that shrank have pulled the bars back; follow them.
    ScrollTo({hbar_->value(), vbar_->value()});
}

void TForm::ScrollTo(QPoint offset) {
    if (offset == offset_) return;
    const QPoint shift = offset_ - offset;
    offset_ = offset;
    for (QObject* child : children()) {
        if (IsControl(child)) {
            QWidget* control = static_cast<QWidget*>(child);
            control->move(control->pos() + shift);
        }
    }
}

void TForm::ScrollInView(QWidget* control) {
    if (!control || (!hbar_->isVisible() && !vbar_->isVisible())) return;
    while (control->parentWidget() && control->parentWidget() != this) control = control->parentWidget();
    if (!control->parentWidget()) return;
    const QRect box = control->geometry();
    const int viewWidth = width() - (vbar_->isVisible() ? vbar_->width() : 0);
    const int viewHeight = height() - (hbar_->isVisible() ? hbar_->height() : 0);
    if (box.left() < 0)
        hbar_->setValue(hbar_->value() + box.left());
    else if (box.right() >= viewWidth)
        hbar_->setValue(hbar_->value() + qMin(box.left(), box.right() + 1 - viewWidth));
    if (box.top() < 0)
        vbar_->setValue(vbar_->value() + box.top());
    else if (box.bottom() >= viewHeight)
        vbar_->setValue(vbar_->value() + qMin(box.top(), box.bottom() + 1 - viewHeight));
}

bool TForm::focusNextPrevChild(bool next) {
    const bool moved = QWidget::focusNextPrevChild(next);
    if (moved) ScrollInView(focusWidget());
    return moved;
}

void TForm::wheelEvent(QWheelEvent* event) {
    QScrollBar* bar = vbar_->isVisible() ? vbar_ : (hbar_->isVisible() ? hbar_ : nullptr);
    if (bar)
        QCoreApplication::sendEvent(bar, event);
    else
        QWidget::wheelEvent(event);
}

void TForm::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted() && Application && Application->MainForm() == this) Application->Terminate();
}

std::string TForm::Caption() const {
    return forms::ToCp936Replacing(windowTitle());
}

void TForm::SetCaption(std::string_view text) {
    setWindowTitle(forms::FromCp936(text));
}
