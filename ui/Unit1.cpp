// SPDX-License-Identifier: MIT
#include "ui/Unit1.h"

#include <optional>
#include <string>

#include "lookup/QueryCode.h"
#include "platform/forms/TButton.h"
#include "platform/forms/TEdit.h"
#include "platform/forms/TLabel.h"
#include "platform/forms/TMemo.h"
#include "ui_Unit1.h"

TForm1* Form1 = nullptr;

TForm1::TForm1() {
    Ui::TForm1 form;
    form.setupUi(this);
    Label1 = form.Label1;
    Label2 = form.Label2;
    d1 = form.d1;
    Button1 = form.Button1;
    Label3 = form.Label3;
    d2 = form.d2;
    Label4 = form.Label4;
    Memo1 = form.Memo1;

    Button1->OnClick = [this](TObject* Sender) { Button1Click(Sender); };
}

void TForm1::Button1Click(TObject* /*Sender*/) {
    // No text: d1 holds what no bytes stand for, and no row can hold.
    const std::optional<std::string> typed = d1->Text();
    if (!typed) {
        d2->SetCaption(lookup::kNotFoundText);
        return;
    }
    // No answer: nothing was typed, and d2 stays as it is.
    if (const std::optional<std::string> answer = lookup::QueryCode(*typed)) d2->SetCaption(*answer);
}
