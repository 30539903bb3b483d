// SPDX-License-Identifier: MIT
// The main window: type a character, press 查询, read its four-corner code.
#pragma once

#include "platform/forms/TForm.h"

class QObject;
class TButton;
class TEdit;
class TLabel;
class TMemo;

class TForm1 : public TForm {
    Q_OBJECT

public:
    TLabel* Label1 = nullptr;   // the title
    TLabel* Label2 = nullptr;   // "输入汉字："
    TEdit* d1 = nullptr;        // the typed character
    TButton* Button1 = nullptr; // "查询"
    TLabel* Label3 = nullptr;   // "四角号码："
    TLabel* d2 = nullptr;       // the code found, or the not-found text
    TLabel* Label4 = nullptr;   // the code table's credit line
    TMemo* Memo1 = nullptr;     // the rhyme of the four corners

    // Looks d1's text up in the code table and shows the answer in d2. An
    // empty text changes nothing.
    void Button1Click(QObject* Sender);

    explicit TForm1(QWidget* owner = nullptr);
};

extern TForm1* Form1;
