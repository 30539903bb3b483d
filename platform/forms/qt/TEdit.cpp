// SPDX-License-Identifier: MIT
#include "platform/forms/TEdit.h"

#include <limits>

#include <QValidator>

#include "platform/forms/qt/FormText.h"

namespace {

// What Windows' one-line edit box keeps of a text inserted into it: up to
// the first line feed, and a carriage return right before that goes too. A
// carriage return on its own stays, as it does there. The box never holds a
// line feed, so the first one is the inserted text's, which ends at the
// cursor: from the line feed to the cursor goes.
class FirstLineValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& text, int& cursor) const override {
        qsizetype cut = text.indexOf(u'\n');
        if (cut < 0) return Acceptable;
        const qsizetype end = std::max<qsizetype>(cursor, cut + 1);
        if (cut > 0 && text[cut - 1] == u'\r') --cut;
        text.remove(cut, end - cut);
        cursor = int(cut);
        return Acceptable;
    }
};

}  // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new FirstLineValidator(this));
}

std::optional<std::string> TEdit::Text() const {
    return forms::ToCp936(text());
}

void TEdit::SetText(std::string_view text) {
    setText(forms::FromCp936(text));
}
