#!/usr/bin/python3
# SPDX-License-Identifier: MIT
r"""Makes a form's C++ header, and the list of its facts, from its form
description (a Qt Designer .ui file such as ui/Unit1.ui).

Usage: make_form.py [--header OUT.h] [--facts OUT.txt] FORM.ui

The Qt side of the form classes has uic make ui_Unit1.h; the Win32 side has
this script make it, with the same shape: namespace Ui, a class named by the
form's <class> with one member pointer per control, and setupUi(TForm*),
which creates the controls and sets them up:

    Form1->SetName(L"Form1");
    Form1->SetDesignSize(310, 380);         // geometry width, height: the outer size
    Form1->SetCaptionW(L"Form1");           // windowTitle
    Form1->SetFontW(L"MS Sans Serif", 11);  // fontFamily, fontPixelSize
    Label3 = new TLabel(Form1);             // the controls in document order
    Label3->SetName(L"Label3");
    Label3->SetBounds(80, 152, 73, 17);     // geometry x, y, width, height
    Label3->SetFontW(L"MS Sans Serif", 13);
    Label3->SetFontColor(255, 0, 0);        // palette: WindowText red, green, blue
    Label3->SetCaptionW(L"...");            // text of a TLabel or TButton
    Memo1->SetReadOnly(true);               // readOnly
    d1->SetTextW(L"...");                   // text of a TEdit
    Memo1->SetTextLinesW(L"...");           // plainText of a TMemo
    Label2->SetFocusControl(d1);            // buddy: the control it captions
    Form1->SetTabOrder({d1, Button1, Memo1});

The calls come in that order whatever the order of the properties in the
file: a window system that creates each window at once has every control's
name, place and font before its text, and a label is given the control it
captions once both exist. A call is left out where the file
gives no value for it; SetTabOrder lists every control that takes the
focus, in the file's <tabstops> order (creation order where the file has
none), and is left out where no control takes the focus.

Texts are wide string literals that every compiler reads alike, whatever its
source character set: printable ASCII as itself (with \ and " escaped, and
a ? after a ? written \? so that no trigraph can form), \r, \n and \t,
and every other character as a universal character name of fixed length,
\uXXXX, or \UXXXXXXXX beyond the BMP, so that no digit after it can join it.

What the file may hold (anything else is an error that names it and its
line, with exit status 1; nothing is silently dropped):

    <ui version="4.0">  with <class>, one top <widget>, <tabstops>, and
                        <customwidgets> and <resources> (not read) and an
                        empty <connections/>
    TForm (the top)     geometry (width and height), windowTitle,
                        fontFamily and fontPixelSize
    TLabel              geometry, fontFamily and fontPixelSize, palette, text,
                        buddy (a <cstring>: the name of the edit box,
                        button or memo that the label captions)
    TEdit               geometry, text
    TButton             geometry, text
    TMemo               geometry, readOnly, plainText

Every control needs a geometry, and the form too; fontFamily and
fontPixelSize come together (a family and a height in pixels are the font).
A palette sets WindowText, the colour of the text, in the active group,
opaque and solid; the inactive and disabled groups may repeat that colour
and nothing else, since a control has one text colour. The tab stops are the
controls that take the focus (TEdit, TButton, TMemo), each once. The names
of the form's class, the form and the controls are C++ names, none of them
the name of a form class (TApplication, TObject, TForm or a control's class),
and no control is named as the form's class. The attributes notr and stdset
are ignored.

The facts (--facts) are what both sides' tests compare their built forms
with. UTF-8, one line each, ending in LF, fields separated by a tab: first
the form, then each control in creation order,

    name  class  x  y  width  height  fontFamily  fontPixelSize  colour  flags  text

- x and y of the form are 0 0, its width and height its designed outer size;
- fontFamily is "-" and fontPixelSize 0 where the object has no font of its
  own;
- colour is "#rrggbb" (lower case), or "-" where the object has no text
  colour of its own;
- flags is "readOnly" for a read-only control, otherwise "-";
- text is the form's caption, a label's or button's caption, an edit box's
  or memo's text; "" where it has none;
- in fontFamily and text, a backslash is written \\, CR \r, LF \n and tab \t;

then, for each label that captions a control, in creation order,

    focusControl  Label2  d1

and last the line

    tabOrder  d1  Button1  Memo1

with the controls that take the focus, in their tab order.
"""

import argparse
import os
import re
import sys
import xml.etree.ElementTree as ET
import xml.parsers.expat
from dataclasses import dataclass, field

TOP_CLASS = "TForm"
CONTROL_CLASSES = ("TLabel", "TEdit", "TButton", "TMemo")
# Every form class of the platform. The header names them as types, so no
# control, form or form class may take one of their names.
FORM_CLASSES = ("TApplication", "TObject", TOP_CLASS) + CONTROL_CLASSES
# The controls that take the focus, and so have a place in the tab order.
FOCUS_CLASSES = ("TEdit", "TButton", "TMemo")

# The properties of each class, with the element that holds their value.
PROPERTIES = {
    "TForm": {"geometry": "rect", "windowTitle": "string", "fontFamily": "string",
              "fontPixelSize": "number"},
    "TLabel": {"geometry": "rect", "fontFamily": "string", "fontPixelSize": "number",
               "palette": "palette", "text": "string", "buddy": "cstring"},
    "TEdit": {"geometry": "rect", "text": "string"},
    "TButton": {"geometry": "rect", "text": "string"},
    "TMemo": {"geometry": "rect", "readOnly": "bool", "plainText": "string"},
}

# The setter of each class's text.
TEXT_SETTERS = {"TForm": "SetCaptionW", "TLabel": "SetCaptionW", "TButton": "SetCaptionW",
                "TEdit": "SetTextW", "TMemo": "SetTextLinesW"}

IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*\Z")
INTEGER = re.compile(r"-?[0-9]+\Z")
# Names that would not compile as members of the Ui class.
RESERVED_NAMES = frozenset("""
    alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t
    char16_t char32_t class compl concept const consteval constexpr constinit const_cast
    continue co_await co_return co_yield decltype default delete do double dynamic_cast
    else enum explicit export extern false float for friend goto if inline int long
    mutable namespace new noexcept not not_eq nullptr operator or or_eq private protected
    public register reinterpret_cast requires return short signed sizeof static
    static_assert static_cast struct switch template this thread_local throw true try
    typedef typeid typename union unsigned using virtual void volatile wchar_t while xor
    xor_eq setupUi""".split())


class FormError(Exception):
    def __init__(self, line, message):
        super().__init__(message)
        self.line = line


@dataclass
class FormObject:
    name: str
    cls: str
    line: int
    bounds: tuple = None          # x, y, width, height
    font_family: str = None
    font_pixel_size: int = None
    colour: tuple = None          # red, green, blue
    read_only: bool = None
    text: str = None
    focus_control: str = None     # the name of the control a label captions
    focus_control_line: int = None


@dataclass
class Form:
    ui_class: str
    top: FormObject
    controls: list = field(default_factory=list)
    tab_order: list = field(default_factory=list)


class Reader:
    """Reads a form description into a Form, checking every element."""

    def __init__(self, data):
        self.lines = {}
        builder = ET.TreeBuilder()
        parser = xml.parsers.expat.ParserCreate()
        parser.buffer_text = True

        def start(tag, attributes):
            self.lines[builder.start(tag, attributes)] = parser.CurrentLineNumber

        parser.StartElementHandler = start
        parser.EndElementHandler = builder.end
        parser.CharacterDataHandler = builder.data
        try:
            parser.Parse(data, True)
        except xml.parsers.expat.ExpatError as error:
            raise FormError(error.lineno, "not well-formed XML: "
                            + xml.parsers.expat.ErrorString(error.code)) from None
        self.root = builder.close()

    def line(self, element):
        return self.lines[element]

    def fail(self, element, message):
        raise FormError(self.line(element), message)

    # The shape of an element.

    def attributes(self, element, known, required=(), where=""):
        for name in element.attrib:
            if name not in known:
                self.fail(element, f"attribute {name} of <{element.tag}>{' ' + where if where else ''}"
                          " is not known")
        for name in required:
            if name not in element.attrib:
                self.fail(element, f"<{element.tag}> has no attribute {name}")
        return element.attrib

    def children(self, element, known, where):
        """The child elements, each one of `known`; no text between them."""
        if (element.text or "").strip():
            self.fail(element, f"text in <{element.tag}> {where}")
        for child in element:
            if child.tag not in known:
                self.fail(child, f"element <{child.tag}> in <{element.tag}> {where} is not known")
            if (child.tail or "").strip():
                self.fail(child, f"text after <{child.tag}> {where}")
        return list(element)

    def only_child(self, element, tag, where):
        found = self.children(element, (tag,), where)
        if len(found) != 1:
            self.fail(element, f"<{element.tag}> {where} holds {len(found)} <{tag}>, not one")
        return found[0]

    def text_of(self, element, where):
        for child in element:
            self.fail(child, f"element <{child.tag}> in <{element.tag}> {where} is not known")
        return element.text or ""

    def integer(self, element, where, low=None, high=None):
        self.attributes(element, (), where=where)
        text = self.text_of(element, where).strip()
        if not INTEGER.match(text):
            self.fail(element, f"<{element.tag}> {where} is {text!r}, not a whole number")
        value = int(text)
        if (low is not None and value < low) or (high is not None and value > high):
            limits = f"{low} to {high}" if high is not None else f"at least {low}"
            self.fail(element, f"<{element.tag}> {where} is {value}, not {limits}")
        return value

    def fields(self, element, names, where):
        """The integers in the child elements `names`, each there once."""
        values = {}
        for child in self.children(element, names, where):
            if child.tag in values:
                self.fail(child, f"<{child.tag}> twice in <{element.tag}> {where}")
            values[child.tag] = child
        for name in names:
            if name not in values:
                self.fail(element, f"<{element.tag}> {where} has no <{name}>")
        return values

    # The values of properties.

    def rect(self, element, where):
        self.attributes(element, (), where=where)
        values = self.fields(element, ("x", "y", "width", "height"), where)
        return (self.integer(values["x"], where), self.integer(values["y"], where),
                self.integer(values["width"], where, 0), self.integer(values["height"], where, 0))

    def string(self, element, where):
        self.attributes(element, ("notr",), where=where)
        return self.text_of(element, where)

    def cstring(self, element, where):
        return self.string(element, where).strip()

    def number(self, element, where):
        self.attributes(element, (), where=where)
        return self.integer(element, where)

    def bool(self, element, where):
        self.attributes(element, (), where=where)
        text = self.text_of(element, where).strip()
        if text not in ("true", "false"):
            self.fail(element, f"<bool> {where} is {text!r}, not true or false")
        return text == "true"

    def palette(self, element, where):
        self.attributes(element, (), where=where)
        groups = {}
        for group in self.children(element, ("active", "inactive", "disabled"), where):
            if group.tag in groups:
                self.fail(group, f"<{group.tag}> twice in the palette {where}")
            self.attributes(group, (), where=where)
            groups[group.tag] = self.colour_group(group, where)
        active = groups.get("active")
        if active is None:
            self.fail(element, f"no active WindowText colour {where}")
        for name in ("inactive", "disabled"):
            other = groups.get(name)
            if other is not None and other[0] != active[0]:
                self.fail(other[1], f"the {name} WindowText colour {where} differs from the active one:"
                          " a control has one text colour")
        return active[0]

    def colour_group(self, group, where):
        """The WindowText colour that `group` sets and its element."""
        found = None
        for role in self.children(group, ("colorrole",), where):
            name = self.attributes(role, ("role",), ("role",), where)["role"]
            if name != "WindowText":
                self.fail(role, f"colour role {name} {where} is not known: only WindowText is")
            if found is not None:
                self.fail(role, f"WindowText twice in <{group.tag}> {where}")
            brush = self.only_child(role, "brush", where)
            style = self.attributes(brush, ("brushstyle",), where=where).get("brushstyle", "SolidPattern")
            if style != "SolidPattern":
                self.fail(brush, f"brush style {style} {where} is not known: only SolidPattern is")
            colour = self.only_child(brush, "color", where)
            alpha = self.attributes(colour, ("alpha",), where=where).get("alpha", "255")
            if alpha != "255":
                self.fail(colour, f"colour alpha {alpha} {where} is not known: colours are opaque")
            values = self.fields(colour, ("red", "green", "blue"), where)
            found = (tuple(self.integer(values[c], where, 0, 255) for c in ("red", "green", "blue")),
                     role)
        if found is None:
            self.fail(group, f"<{group.tag}> {where} sets no WindowText colour")
        return found

    # The form.

    def form(self):
        root = self.root
        if root.tag != "ui":
            self.fail(root, f"<{root.tag}> is no form description: <ui> is")
        version = self.attributes(root, ("version",), ("version",))["version"]
        if version != "4.0":
            self.fail(root, f"form description version {version} is not known: 4.0 is")
        known = ("class", "widget", "tabstops", "customwidgets", "resources", "connections")
        parts = {}
        for child in self.children(root, known, "of the form"):
            if child.tag in parts:
                self.fail(child, f"<{child.tag}> twice in <ui>")
            parts[child.tag] = child
        for name in ("class", "widget"):
            if name not in parts:
                self.fail(root, f"<ui> has no <{name}>")

        self.attributes(parts["class"], ())
        ui_class = self.text_of(parts["class"], "of the form").strip()
        if not IDENTIFIER.match(ui_class) or ui_class in RESERVED_NAMES:
            self.fail(parts["class"], f"form class {ui_class!r} is no C++ class name")
        if ui_class in FORM_CLASSES:
            self.fail(parts["class"], f"form class {ui_class} has the name of a form class of the platform")
        if "connections" in parts:
            self.attributes(parts["connections"], ())
            for connection in self.children(parts["connections"], ("connection",), ""):
                self.fail(connection, "connection is not known: connect the events in code")

        top = self.widget(parts["widget"], None)
        form = Form(ui_class, top)
        names = {top.name: top}
        for element in self.children(parts["widget"], ("property", "widget"), f"in {top.name}"):
            if element.tag != "widget":
                continue
            control = self.widget(element, top)
            if control.name in names:
                self.fail(element, f"the name {control.name} is taken by another "
                          f"{names[control.name].cls} (line {names[control.name].line})")
            # C++ allows a member named as its class only while the class
            # declares no constructor: refused here rather than left to break
            # the build once one is declared.
            if control.name == ui_class:
                self.fail(element, f"the name {control.name} of a {control.cls} is the form's class name "
                          f"(line {self.line(parts['class'])})")
            names[control.name] = control
            form.controls.append(control)
        for control in form.controls:
            target = control.focus_control
            if target is None:
                continue
            if target not in names or names[target] is top:
                raise FormError(control.focus_control_line,
                                f"the buddy {target!r} of {control.name} is no control of the form")
            if names[target].cls not in FOCUS_CLASSES:
                raise FormError(control.focus_control_line, f"the buddy {target} of {control.name} is a "
                                f"{names[target].cls}, which takes no focus")
        form.tab_order = self.tab_order(parts.get("tabstops"), form)
        return form

    def widget(self, element, top):
        attributes = self.attributes(element, ("class", "name"), ("class", "name"))
        cls, name = attributes["class"], attributes["name"]
        if top is None and cls != TOP_CLASS:
            self.fail(element, f"widget class {cls} of {name} is not known for the form: {TOP_CLASS} is")
        if top is not None and cls not in CONTROL_CLASSES:
            self.fail(element, f"widget class {cls} of {name} is not known: "
                      + ", ".join(CONTROL_CLASSES) + " are")
        if not IDENTIFIER.match(name) or name in RESERVED_NAMES:
            self.fail(element, f"the name {name!r} of a {cls} is no C++ name")
        if name in FORM_CLASSES:
            self.fail(element, f"the name {name} of a {cls} is the name of a form class of the platform")
        widget = FormObject(name, cls, self.line(element))
        where = f"in {name}"
        known = ("property", "widget") if top is None else ("property",)
        seen = {}
        for child in self.children(element, known, where):
            if child.tag == "widget":
                continue
            prop = self.attributes(child, ("name", "stdset"), ("name",), where)["name"]
            if prop not in PROPERTIES[cls]:
                self.fail(child, f"property {prop} of {name} ({cls}) is not known")
            if prop in seen:
                self.fail(child, f"property {prop} of {name} twice (first at line {seen[prop]})")
            seen[prop] = self.line(child)
            kind = PROPERTIES[cls][prop]
            value_where = f"in property {prop} of {name}"
            value_element = self.only_child(child, kind, value_where)
            value = getattr(self, kind)(value_element, value_where)
            self.set(widget, prop, value, value_element)
        if widget.bounds is None:
            self.fail(element, f"{name} ({cls}) has no geometry")
        if (widget.font_family is None) != (widget.font_pixel_size is None):
            given, missing = (("fontFamily", "fontPixelSize") if widget.font_pixel_size is None
                              else ("fontPixelSize", "fontFamily"))
            self.fail(element, f"{name} has a {given} but no {missing}: a font is both")
        return widget

    def set(self, widget, prop, value, element):
        if prop == "geometry":
            widget.bounds = value
        elif prop == "fontFamily":
            if not value:
                self.fail(element, f"the fontFamily of {widget.name} is empty")
            widget.font_family = value
        elif prop == "fontPixelSize":
            if value < 1:
                self.fail(element, f"the fontPixelSize of {widget.name} is {value}, not at least 1")
            widget.font_pixel_size = value
        elif prop == "palette":
            widget.colour = value
        elif prop == "readOnly":
            widget.read_only = value
        elif prop == "buddy":
            widget.focus_control = value
            widget.focus_control_line = self.line(element)
        else:  # windowTitle, text, plainText
            widget.text = value

    def tab_order(self, element, form):
        focusable = [c.name for c in form.controls if c.cls in FOCUS_CLASSES]
        if element is None:
            return focusable
        self.attributes(element, ())
        controls = {c.name: c for c in form.controls}
        order = []
        for stop in self.children(element, ("tabstop",), "of the form"):
            self.attributes(stop, ())
            name = self.text_of(stop, "of the form").strip()
            if name not in controls:
                self.fail(stop, f"tab stop {name} is no control of the form")
            if controls[name].cls not in FOCUS_CLASSES:
                self.fail(stop, f"tab stop {name} is a {controls[name].cls}, which takes no focus")
            if name in order:
                self.fail(stop, f"tab stop {name} twice")
            order.append(name)
        left_out = [name for name in focusable if name not in order]
        if left_out:
            self.fail(element, "the tab stops leave out " + ", ".join(left_out))
        return order


def read_form(path):
    with open(path, "rb") as source:
        return Reader(source.read()).form()


def wide_literal(text):
    """`text` as a wide string literal that reads the same in every source
    character set."""
    out = ['L"']
    previous = ""
    for ch in text:
        code = ord(ch)
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "?" and previous == "?":
            out.append("\\?")
        elif 0x20 <= code <= 0x7E:
            out.append(ch)
        elif ch in "\r\n\t":
            out.append({"\r": "\\r", "\n": "\\n", "\t": "\\t"}[ch])
        elif code <= 0xFFFF:
            out.append(f"\\u{code:04X}")
        else:
            out.append(f"\\U{code:08X}")
        previous = ch
    out.append('"')
    return "".join(out)


def header(form, ui_name):
    top = form.top
    classes = [TOP_CLASS] + list(dict.fromkeys(c.cls for c in form.controls))
    out = [f"// Made by tools/make_form.py from {ui_name}: edit the form description, not this file.",
           "#pragma once", ""]
    out += [f'#include "platform/forms/{cls}.h"' for cls in classes]
    out += ["", "namespace Ui {", "", f"class {form.ui_class} {{", "public:"]
    out += [f"    {c.cls}* {c.name} = nullptr;" for c in form.controls]
    if form.controls:
        out.append("")
    out += [f"    void setupUi({TOP_CLASS}* {top.name})", "    {"]

    def call(obj, setter, *arguments):
        out.append(f"        {obj.name}->{setter}({', '.join(arguments)});")

    call(top, "SetName", wide_literal(top.name))
    call(top, "SetDesignSize", str(top.bounds[2]), str(top.bounds[3]))
    if top.text is not None:
        call(top, TEXT_SETTERS[top.cls], wide_literal(top.text))
    if top.font_family is not None:
        call(top, "SetFontW", wide_literal(top.font_family), str(top.font_pixel_size))
    for control in form.controls:
        out.append("")
        out.append(f"        {control.name} = new {control.cls}({top.name});")
        call(control, "SetName", wide_literal(control.name))
        call(control, "SetBounds", *map(str, control.bounds))
        if control.font_family is not None:
            call(control, "SetFontW", wide_literal(control.font_family), str(control.font_pixel_size))
        if control.colour is not None:
            call(control, "SetFontColor", *map(str, control.colour))
        if control.read_only is not None:
            call(control, "SetReadOnly", "true" if control.read_only else "false")
        if control.text is not None:
            call(control, TEXT_SETTERS[control.cls], wide_literal(control.text))
    captions = [c for c in form.controls if c.focus_control is not None]
    if captions:
        out.append("")
    for control in captions:
        call(control, "SetFocusControl", control.focus_control)
    if form.tab_order:
        out.append("")
        call(top, "SetTabOrder", "{" + ", ".join(form.tab_order) + "}")
    out += ["    }", "};", "", "}  // namespace Ui", ""]
    return "\n".join(out)


def facts_text(text):
    return (text.replace("\\", "\\\\").replace("\r", "\\r").replace("\n", "\\n")
            .replace("\t", "\\t"))


def facts(form):
    lines = []
    for obj in [form.top] + form.controls:
        x, y, width, height = (0, 0) + form.top.bounds[2:] if obj is form.top else obj.bounds
        colour = "#%02x%02x%02x" % obj.colour if obj.colour is not None else "-"
        fields = [obj.name, obj.cls, x, y, width, height,
                  facts_text(obj.font_family) if obj.font_family is not None else "-",
                  obj.font_pixel_size or 0, colour, "readOnly" if obj.read_only else "-",
                  facts_text(obj.text or "")]
        lines.append("\t".join(map(str, fields)))
    for obj in form.controls:
        if obj.focus_control is not None:
            lines.append("\t".join(["focusControl", obj.name, obj.focus_control]))
    lines.append("\t".join(["tabOrder"] + form.tab_order))
    return "".join(line + "\n" for line in lines)


def write(path, text):
    """Writes `text` to `path` whole or not at all."""
    temporary = path + ".part"
    try:
        with open(temporary, "w", encoding="utf-8", newline="\n") as out:
            out.write(text)
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise


def main(argv):
    parser = argparse.ArgumentParser(description="Makes a form's header and facts from its .ui file.")
    parser.add_argument("--header", metavar="OUT.h", help="write the form's C++ header")
    parser.add_argument("--facts", metavar="OUT.txt", help="write the form's facts")
    parser.add_argument("ui", metavar="FORM.ui", help="the form description")
    arguments = parser.parse_args(argv)
    if not arguments.header and not arguments.facts:
        parser.error("nothing to write: give --header, --facts or both")
    try:
        form = read_form(arguments.ui)
    except FormError as error:
        print(f"{arguments.ui}:{error.line}: error: {error}", file=sys.stderr)
        return 1
    except OSError as error:
        print(f"{arguments.ui}: error: {error.strerror}", file=sys.stderr)
        return 1
    if arguments.header:
        write(arguments.header, header(form, os.path.basename(arguments.ui)))
    if arguments.facts:
        write(arguments.facts, facts(form))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
