// SPDX-License-Identifier: MIT
// The window that the Qt side builds from Unit1.ui (through uic) is the one
// that tools/make_form.py describes for the Win32 side: the facts read off
// the real widgets of a new TForm1 (names, classes, places and sizes, own
// fonts and text colours, read-only flags, texts, tab order) must be the
// lines of the facts file that the build wrote from the same Unit1.ui.
#include <QList>
#include <QPalette>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/TButton.h"
#include "platform/forms/TEdit.h"
#include "platform/forms/TForm.h"
#include "platform/forms/TLabel.h"
#include "platform/forms/TMemo.h"
#include "support/FormFacts.h"
#include "ui/Unit1.h"

namespace {

std::string Colour(const QColor& colour) {
    return form_facts::Colour(colour.red(), colour.green(), colour.blue());
}

// What the form description set on `widget` itself, as opposed to what it
// takes from its form or the application: a font (with its family first,
// and its height in pixels) and a text colour.
void OwnFontAndColour(const QWidget& widget, form_facts::Object& facts) {
    if (widget.testAttribute(Qt::WA_SetFont)) {
        facts.fontFamily = widget.font().families().value(0).toStdString();
        facts.fontPixelSize = widget.font().pixelSize();
    }
    const QPalette& palette = widget.palette();
    if (widget.testAttribute(Qt::WA_SetPalette) &&
        palette.isBrushSet(QPalette::Active, QPalette::WindowText)) {
        // One colour, whether the window is active or not.
        const QColor active = palette.color(QPalette::Active, QPalette::WindowText);
        const QColor inactive = palette.color(QPalette::Inactive, QPalette::WindowText);
        facts.colour = Colour(active);
        if (inactive != active) facts.colour += " (inactive " + Colour(inactive) + ")";
    }
}

form_facts::Object FactsOfControl(QWidget& control) {
    form_facts::Object facts;
    facts.name = control.objectName().toStdString();
    facts.className = control.metaObject()->className();
    const QRect box = control.geometry();
    facts.x = box.x();
    facts.y = box.y();
    facts.width = box.width();
    facts.height = box.height();
    OwnFontAndColour(control, facts);
    if (auto* label = qobject_cast<TLabel*>(&control)) {
        facts.text = label->text().toStdString();
    } else if (auto* button = qobject_cast<TButton*>(&control)) {
        facts.text = button->text().toStdString();
    } else if (auto* edit = qobject_cast<TEdit*>(&control)) {
        facts.text = edit->text().toStdString();
        facts.readOnly = edit->isReadOnly();
    } else if (auto* memo = qobject_cast<TMemo*>(&control)) {
        facts.text = memo->toPlainText().toStdString();
        facts.readOnly = memo->isReadOnly();
    }
    return facts;
}

// The form's controls: every widget in its content, the area that scrolls,
// in creation order.
QList<QWidget*> Controls(TForm& form) {
    QList<QWidget*> controls;
    for (QObject* child : form.widget()->children()) {
        if (child->isWidgetType()) controls << static_cast<QWidget*>(child);
    }
    return controls;
}

// Read before the form is shown: once shown, it makes its size the outer
// size, frame included.
std::vector<std::string> FactsOf(TForm& form) {
    form_facts::Object facts;
    facts.name = form.objectName().toStdString();
    facts.className = form.inherits("TForm") ? "TForm" : form.metaObject()->className();
    facts.width = form.width();
    facts.height = form.height();
    OwnFontAndColour(form, facts);
    facts.text = form.windowTitle().toStdString();
    std::vector<form_facts::Object> objects{facts};

    const QList<QWidget*> controls = Controls(form);
    for (QWidget* control : controls) objects.push_back(FactsOfControl(*control));

    std::vector<std::pair<std::string, std::string>> captions;
    for (QWidget* control : controls) {
        auto* label = qobject_cast<TLabel*>(control);
        if (label && label->buddy())
            captions.emplace_back(label->objectName().toStdString(),
                                  label->buddy()->objectName().toStdString());
    }
    // The controls that Tab reaches, from the form round to the form.
    std::vector<std::string> tabOrder;
    for (QWidget* w = form.nextInFocusChain(); w && w != &form; w = w->nextInFocusChain()) {
        if (controls.contains(w) && (w->focusPolicy() & Qt::TabFocus))
            tabOrder.push_back(w->objectName().toStdString());
    }
    return form_facts::Lines(objects, tabOrder, captions);
}

}  // namespace

class FormFactsTest : public QObject {
    Q_OBJECT

private slots:
    void builtAsDescribed();
};

void FormFactsTest::builtAsDescribed() {
    auto form = std::make_unique<TForm1>();
    QVERIFY(!form->isVisible());
    const std::vector<std::string> built = FactsOf(*form);
    const std::vector<std::string> expected = form_facts::ReadLines(QUORVANE_UNIT1_FACTS);
    if (built != expected)
        qWarning().noquote() << QString::fromStdString(form_facts::SideBySide(built, expected));
    for (size_t i = 0; i < std::min(built.size(), expected.size()); ++i)
        QCOMPARE(QString::fromStdString(built[i]), QString::fromStdString(expected[i]));
    QCOMPARE(built.size(), expected.size());
}

QTEST_MAIN(FormFactsTest)
#include "FormFactsTest.moc"
