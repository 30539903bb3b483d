// SPDX-License-Identifier: MIT
// The form classes' tests' form: the main window's form description
// (ui/Unit1.ui, made into ui_Unit1.h by the build) on a plain TForm, without
// the window's handler: every control class, placed as the program has them.
#pragma once

#include "tests/platform/forms/win32/FormFixture.h"
#include "ui_Unit1.h"

namespace win32_test {

class DescribedForm : public TForm, public Ui::TForm1 {
public:
    DescribedForm() { setupUi(this); }
};

using FormsTest = FormFixture<DescribedForm>;

}  // namespace win32_test
