// SPDX-License-Identifier: MIT
// What the application (platform/forms/TApplication.h) does alike on every
// side, which each side's TApplication builds on.
#pragma once

#include <filesystem>
#include <utility>
#include <vector>

namespace forms {

// The application's title before each side lowers its letters but the first.
inline std::filesystem::path::string_type TitleName(const std::filesystem::path& fileName) {
    const std::filesystem::path::string_type name = fileName.filename().native();
    return name.substr(0, name.find('.'));
}

// The forms, each kept as a `Kept`: a pointer that turns into a Form*. Where
// forms may own one another, it is one that turns null when its form is
// deleted, so that a form its owner deleted is not deleted again.
template <class Form, class Kept = Form*>
class ApplicationBase {
public:
    // Creates a form of class TFormClass, owned by the application, and
    // stores it in *reference. The first form created is the main form.
    template <class TFormClass>
    void CreateForm(TFormClass** reference) {
        auto* form = new TFormClass();
        *reference = form;
        forms_.push_back(form);
    }

    Form* MainForm() const { return forms_.empty() ? nullptr : static_cast<Form*>(forms_.front()); }

protected:
    // Deletes the forms, the last created first; from its start on there is
    // no main form.
    void DestroyForms() {
        const std::vector<Kept> forms = std::exchange(forms_, {});
        for (auto it = forms.rbegin(); it != forms.rend(); ++it) delete static_cast<Form*>(*it);
    }

private:
    std::vector<Kept> forms_;
};

}  // namespace forms
