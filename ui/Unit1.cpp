// SPDX-License-Identifier: MIT
#include "ui/Unit1.h"

#include <optional>
#include <string>
#include <string_view>

#include <QByteArray>
#include <QString>

#include "lookup/QueryCode.h"
#include "platform/system/CodePage.h"
#include "ui_Unit1.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* owner) : TForm(owner)
{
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

    connect(Button1, &TButton::clicked, this, [this] { Button1Click(Button1); });
}

void TForm1::Button1Click(QObject* /*Sender*/)
{
    const QString typed16 = d1->text();
    std::optional<std::string> text;
    // A lone surrogate has no code page 936 form either; toUtf8() would
    // make it '?', a key like any other.
    if (typed16.isValidUtf16()) {
        const QByteArray typed = typed16.toUtf8();
        text = platform::Utf8ToCp936(std::string_view(typed.constData(), typed.size()));
    }
    std::optional<std::string> answer;
    if (text)
        answer = lookup::QueryCode(*text);
    else
        answer = std::string(lookup::kNotFoundText);  // a character the code table cannot hold
    if (!answer)
        return;
    d2->setText(QString::fromStdString(platform::Cp936ToUtf8Replacing(*answer)));
}
