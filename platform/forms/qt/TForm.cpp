// SPDX-License-Identifier: MIT
#include "platform/forms/TForm.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QChildEvent>
#include <QCloseEvent>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include "platform/forms/TApplication.h"

namespace {

QAccessibleInterface* FormAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("TForm") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

}  // namespace

TForm::TForm() {
    [[maybe_unused]] static const bool factoryInstalled =
        (QAccessible::installFactory(FormAccessibleFactory), true);
    // No frame inside the window's, and no focus of its own: Tab goes from
    // control to control.
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);
    // The content fills the window, and is never smaller than the area its
    // controls cover (set when the form is shown): smaller, the form scrolls.
    setWidgetResizable(true);
    setWidget(new QWidget);
}

void TForm::childEvent(QChildEvent* event) {
    QScrollArea::childEvent(event);
    // The scroll area's own parts were added in its constructor, before this
    // handler took over; a widget added since, but a window, is a control.
    if (event->added() && event->child()->isWidgetType() && widget()) {
        auto* control = static_cast<QWidget*>(event->child());
        if (!control->isWindow()) control->setParent(widget());
    }
}

bool TForm::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::Show: {
            const QRect controls = widget()->childrenRect();
            widget()->setMinimumSize(controls.right() + 1, controls.bottom() + 1);
            if (!designSize_.isValid()) {
                designSize_ = size();
                FitToFrame();
            }
            break;
        }
        case QEvent::Move:
        case QEvent::WindowActivate:
        case QEvent::UpdateRequest:
            // The window manager tells the frame once it has mapped the window.
            if (designSize_.isValid() && !frameFitted_ && !windowHandle()->frameMargins().isNull())
                FitToFrame();
            break;
        default:
            break;
    }
    return QScrollArea::event(event);
}

void TForm::FitToFrame() {
    const QMargins frame = windowHandle()->frameMargins();
    frameFitted_ = !frame.isNull();
    resize(designSize_.shrunkBy(frame));
    if (screen())
        move(QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, frameGeometry().size(),
                                 screen()->geometry())
                 .topLeft());
}

void TForm::closeEvent(QCloseEvent* event) {
    QScrollArea::closeEvent(event);
    if (event->isAccepted() && Application->MainForm() == this) Application->Terminate();
}

std::string TForm::Caption() const {
    return forms::ToCp936Replacing(windowTitle());
}

void TForm::SetCaption(std::string_view text) {
    setWindowTitle(forms::FromCp936(text));
}
