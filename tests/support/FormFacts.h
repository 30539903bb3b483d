// SPDX-License-Identifier: MIT
// A built form's facts, written as tools/make_form.py writes them from the
// form description (the format is described at the top of the script): the
// form tests dump what they built and compare it line by line with the file
// the build made.
#pragma once

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace form_facts {

struct Object {
    std::string name;
    std::string className;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string fontFamily;  // UTF-8; empty where the object has no font of its own
    int fontPixelSize = 0;
    std::string colour;  // "#rrggbb"; empty where it has no text colour of its own
    bool readOnly = false;
    std::string text;  // UTF-8
};

// A backslash as \\, CR as \r, LF as \n, tab as \t.
inline std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
                break;
        }
    }
    return out;
}

inline std::string Colour(int red, int green, int blue) {
    char written[8];
    std::snprintf(written, sizeof written, "#%02x%02x%02x", red & 0xFF, green & 0xFF, blue & 0xFF);
    return written;
}

// The lines of the facts: the form first, then its controls in creation
// order, then each label's focus control (label, control), then the tab order.
inline std::vector<std::string> Lines(const std::vector<Object>& objects,
                                      const std::vector<std::string>& tabOrder,
                                      const std::vector<std::pair<std::string, std::string>>& focusControls) {
    std::vector<std::string> lines;
    for (const Object& o : objects) {
        std::string line;
        for (const std::string& field :
             {o.name, o.className, std::to_string(o.x), std::to_string(o.y), std::to_string(o.width),
              std::to_string(o.height), o.fontFamily.empty() ? std::string("-") : Escaped(o.fontFamily),
              std::to_string(o.fontPixelSize), o.colour.empty() ? std::string("-") : o.colour,
              std::string(o.readOnly ? "readOnly" : "-"), Escaped(o.text)}) {
            line += field;
            line += '\t';
        }
        line.pop_back();
        lines.push_back(line);
    }
    for (const auto& [label, control] : focusControls)
        lines.push_back("focusControl\t" + label + "\t" + control);
    std::string order = "tabOrder";
    for (const std::string& name : tabOrder) order += "\t" + name;
    lines.push_back(order);
    return lines;
}

// The lines of the facts file at `path`, each without its LF. A file that
// cannot be read gives one line saying so, and a last line without its LF
// is marked, so that neither can pass for a form's facts.
inline std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {"(cannot read " + path + ")"};
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < bytes.size()) {
        const std::string::size_type end = bytes.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start) + " (no LF at the end)");
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A place and size in the facts: a control's box in the form's client area,
// or the form's outer size (at 0 0).
struct Box {
    int x = 0, y = 0, width = 0, height = 0;
};

// The box of the object named `name` in the facts' `lines`; throws
// std::runtime_error where no line names it.
inline Box BoxOf(const std::vector<std::string>& lines, std::string_view name) {
    for (const std::string& line : lines) {
        std::istringstream fields(line);
        std::string first, className;
        Box box;
        if (fields >> first >> className >> box.x >> box.y >> box.width >> box.height && first == name)
            return box;
    }
    throw std::runtime_error("no " + std::string(name) + " in the form's facts");
}

// Both lists, one line each, for a failure message.
inline std::string SideBySide(const std::vector<std::string>& built,
                              const std::vector<std::string>& expected) {
    std::string out = "built:\n";
    for (const std::string& line : built) out += "  " + line + "\n";
    out += "the facts file:\n";
    for (const std::string& line : expected) out += "  " + line + "\n";
    return out;
}

}  // namespace form_facts
