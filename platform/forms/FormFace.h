// SPDX-License-Identifier: MIT
// The public face of the form classes, as concepts that each public header
// checks its side's class against.
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

namespace forms {

// A control whose text is a caption: read and set as code page 936. Bytes
// that are no code page 936 character are shown as U+FFFD.
template <class T>
concept HasCaption = requires(T& control, const T& constControl, std::string_view text) {
    { constControl.Caption() } -> std::same_as<std::string>;
    control.SetCaption(text);
};

// A control whose text the user edits: read as code page 936, or
// std::nullopt where no bytes stand for its text (it holds a lone
// surrogate); set as code page 936.
template <class T>
concept HasText = requires(T& control, const T& constControl, std::string_view text) {
    { constControl.Text() } -> std::same_as<std::optional<std::string>>;
    control.SetText(text);
};

}  // namespace forms
