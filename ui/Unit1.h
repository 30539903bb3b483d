// SPDX-License-Identifier: MIT
// The main window: type a character, press 查询, read its four-corner code.
#pragma once

#include "platform/forms/TForm.h"

class TButton;
class TEdit;
class TLabel;
class TMemo;
class TObject;

class TForm1 : public TForm {
public:
    TLabel* Label1 = nullptr;    // the title
    TLabel* Label2 = nullptr;    // "输入汉字："
    TEdit* d1 = nullptr;         // the typed character
    TButton* Button1 = nullptr;  // "查询"
    TLabel* Label3 = nullptr;    // "四角号码："
    TLabel* d2 = nullptr;        // the code found, or the not-found text
    TLabel* Label4 = nullptr;    // the code table's credit line
    TMemo* Memo1 = nullptr;      // the rhyme of the four corners

    // Looks d1's text up in the code table and shows the answer in d2. An
    // empty text changes nothing; a text that no bytes stand for (one
    // holding a lone surrogate) is not found.
    void Button1Click(TObject* Sender);

    // The form and its controls, from the form description Unit1.ui.
    TForm1();
};

extern TForm1* Form1;
