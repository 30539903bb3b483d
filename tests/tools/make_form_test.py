# SPDX-License-Identifier: MIT
"""tools/make_form.py: the facts and header it makes of the real form, how it
writes texts, and the form descriptions it refuses, each with the name of
what it does not know and its line.

Usage: make_form_test.py MAKE_FORM_PY UNIT1_UI TEXTS_UI"""

import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

MAKE_FORM, UNIT1_UI, TEXTS_UI = sys.argv[1:4]

spec = importlib.util.spec_from_file_location("make_form", MAKE_FORM)
make_form = importlib.util.module_from_spec(spec)
spec.loader.exec_module(make_form)


def run(ui_path, *options):
    """Runs the script on `ui_path`; its exit status, stderr and the files it
    wrote, {option: text or None}."""
    with tempfile.TemporaryDirectory() as folder:
        outputs = {option: os.path.join(folder, "out" + option) for option in options}
        command = [sys.executable, MAKE_FORM]
        for option, path in outputs.items():
            command += [option, path]
        done = subprocess.run(command + [ui_path], capture_output=True, text=True)
        written = {}
        for option, path in outputs.items():
            written[option] = None
            if os.path.exists(path):
                with open(path, encoding="utf-8", newline="") as output:
                    written[option] = output.read()
        return done.returncode, done.stderr, written


def run_text(ui_text, *options, name="Small.ui"):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, name)
        with open(path, "w", encoding="utf-8") as ui:
            ui.write(ui_text)
        return run(path, *options)


def facts_lines(ui_path):
    status, errors, written = run(ui_path, "--facts")
    assert status == 0, errors
    assert written["--facts"].endswith("\n")
    return written["--facts"].split("\n")[:-1]


class RealForm(unittest.TestCase):
    def test_facts(self):
        lines = facts_lines(UNIT1_UI)
        self.assertEqual(len(lines), 11)
        for line in [
            "Form1\tTForm\t0\t0\t310\t380\tMS Sans Serif\t11\t-\t-\tForm1",
            "Label3\tTLabel\t80\t152\t73\t17\tMS Sans Serif\t13\t-\t-\t四角号码：",
            "d2\tTLabel\t152\t152\t129\t41\tMS Sans Serif\t13\t-\t-\t",
            "Label4\tTLabel\t80\t203\t137\t17\tMS Sans Serif\t8\t#ff0000\t-\t码表：Unicode Unihan 16.0",
            "d1\tTEdit\t152\t77\t57\t21\t-\t0\t-\t-\t",
            "Memo1\tTMemo\t24\t224\t257\t105\t-\t0\t-\treadOnly\t口诀：\\n\\n一横(提)二竖(撇)三点捺，"
            "叉四插五方块六(门)。\\n角七八八(人)九是小，点下有横变零头。",
        ]:
            self.assertIn(line, lines)
        self.assertEqual([line.split("\t")[0] for line in lines],
                         ["Form1", "Label3", "Label1", "Label2", "d2", "Label4", "d1", "Button1", "Memo1",
                          "focusControl", "tabOrder"])
        self.assertEqual(lines[-2], "focusControl\tLabel2\td1")
        self.assertEqual(lines[-1], "tabOrder\td1\tButton1\tMemo1")

    def test_header(self):
        status, errors, written = run(UNIT1_UI, "--header")
        self.assertEqual(status, 0, errors)
        header = written["--header"]
        self.assertTrue(header.startswith("// Made by tools/make_form.py from Unit1.ui: "))
        self.assertTrue(header.isascii())
        for line in ["class TForm1 {", "    TMemo* Memo1 = nullptr;", "    void setupUi(TForm* Form1)",
                     "        Label4->SetFontColor(255, 0, 0);",
                     '        Button1->SetCaptionW(L"\\u67E5\\u8BE2");',
                     "        Form1->SetTabOrder({d1, Button1, Memo1});"]:
            self.assertIn(line + "\n", header)
        self.assertEqual([line for line in header.splitlines() if line.startswith("#include")],
                         ['#include "platform/forms/%s.h"' % c for c in ("TForm", "TLabel", "TEdit", "TButton", "TMemo")])

    def test_order_of_properties_in_the_file_does_not_matter(self):
        tree = ET.parse(UNIT1_UI)
        for widget in list(tree.iter("widget")):
            properties = widget.findall("property")
            for p in properties:
                widget.remove(p)
            for p in properties:
                widget.insert(0, p)
        self.assertEqual(tree.find(".//widget[@name='Memo1']/property").get("name"), "plainText")
        reordered = ET.tostring(tree.getroot(), encoding="unicode")
        self.assertEqual(run_text(reordered, "--header", "--facts", name="Unit1.ui")[2],
                         run(UNIT1_UI, "--header", "--facts")[2])


class Texts(unittest.TestCase):
    def test_wide_literals(self):
        for text, literal in [
            ("", 'L""'),
            ("Quorvane1.0 ()&<>'", "L\"Quorvane1.0 ()&<>'\""),
            ("四A", 'L"\\u56DBA"'),                  # a hex digit cannot join the name
            ("码0f", 'L"\\u78010f"'),
            ('a\\b"c', 'L"a\\\\b\\"c"'),
            ("\r\n\t", 'L"\\r\\n\\t"'),
            ("😀1", 'L"\\U0001F6001"'),              # beyond the BMP
            ("𠀀", 'L"\\U00020000"'),
            ("??=??/???", 'L"?\\?=?\\?/?\\?\\?"'),  # no trigraph
            ("\x7f\x85\xa0", 'L"\\u007F\\u0085\\u00A0"'),
        ]:
            with self.subTest(text=text):
                self.assertEqual(make_form.wide_literal(text), literal)

    def test_facts_escape_backslash_and_line_breaks(self):
        lines = {line.split("\t")[0]: line.split("\t") for line in facts_lines(TEXTS_UI)}
        self.assertEqual(lines["Quotes"][10], 'say "hi" \\\\ C:\\\\new ??= ??/')
        self.assertEqual(lines["Lines"][10], "one\\r\\ntwo\\rthree\\nfour\\ttab")
        self.assertEqual(lines["Astral"][6:11], ["Tab\\tFace\\\\", "16", "#0080ff", "-", "𠀀B😀1"])
        self.assertEqual(lines["Notes"][9:], ["-", "第一行\\n\\t缩进\\\\t不是制表符"])
        self.assertEqual(lines["tabOrder"], ["tabOrder", "Ok", "Notes", "Field"])


# A small form that the cases below change in one place.
SMALL = """<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>TSmall</class>
 <widget class="TForm" name="Small">
  <property name="geometry">
   <rect><x>0</x><y>0</y><width>200</width><height>100</height></rect>
  </property>
  <widget class="TLabel" name="Caption">
   <property name="geometry">
    <rect><x>8</x><y>8</y><width>80</width><height>17</height></rect>
   </property>
   <property name="text">
    <string>Name</string>
   </property>
  </widget>
  <widget class="TEdit" name="Field">
   <property name="geometry">
    <rect><x>96</x><y>8</y><width>80</width><height>21</height></rect>
   </property>
  </widget>
 </widget>
 <tabstops>
  <tabstop>Field</tabstop>
 </tabstops>
 <resources/>
 <connections/>
</ui>
"""
CAPTION_TEXT = '   <property name="text">\n    <string>Name</string>\n   </property>\n'
FIELD = ' name="Field">\n'
WIDGETS_END = "  </widget>\n </widget>\n"


def palette(*groups):
    def group(name, red):
        return (f"<{name}><colorrole role=\"WindowText\"><brush brushstyle=\"SolidPattern\">"
                f"<color alpha=\"255\"><red>{red}</red><green>0</green><blue>0</blue></color>"
                f"</brush></colorrole></{name}>")
    return "".join(group(name, red) for name, red in groups)


def label_palette(content):
    return CAPTION_TEXT + f'   <property name="palette">\n    <palette>{content}</palette>\n   </property>\n'


class Refused(unittest.TestCase):
    # (what, text in SMALL, its replacement, words the message names, a text
    # on the line it names)
    CASES = [
        ("unknown property", CAPTION_TEXT,
         CAPTION_TEXT + '   <property name="toolTip">\n    <string>x</string>\n   </property>\n',
         ["toolTip", "Caption"], "toolTip"),
        ("property of another class", CAPTION_TEXT,
         CAPTION_TEXT + '   <property name="readOnly">\n    <bool>true</bool>\n   </property>\n',
         ["readOnly", "Caption", "TLabel"], "readOnly"),
        ("font on an edit box", FIELD, FIELD + '   <property name="fontPixelSize" stdset="0"><number>9</number>'
         '</property>\n', ["fontPixelSize", "Field"], "fontPixelSize"),
        ("half a font", CAPTION_TEXT, CAPTION_TEXT + '   <property name="fontFamily" stdset="0"><string>Arial'
         "</string></property>\n", ["fontFamily", "fontPixelSize", "Caption"], 'name="Caption"'),
        ("unknown class", 'class="TEdit"', 'class="QComboBox"', ["QComboBox", "Field"], "QComboBox"),
        ("unknown top class", 'class="TForm"', 'class="QDialog"', ["QDialog"], "QDialog"),
        ("layout", WIDGETS_END, '  </widget>\n  <layout class="QVBoxLayout" name="box"/>\n </widget>\n',
         ["layout"], "<layout"),
        ("widget in a control", FIELD, FIELD + '   <widget class="TLabel" name="Inner"/>\n', ["widget", "Field"],
         "Inner"),
        ("unknown element", " <resources/>\n", " <resources/>\n <includes/>\n", ["includes"], "<includes/>"),
        ("unknown attribute", "<string>Name</string>", '<string comment="hint">Name</string>',
         ["comment", "string"], "hint"),
        ("connection", " <connections/>\n",
         " <connections>\n  <connection><sender>Field</sender></connection>\n </connections>\n",
         ["connection"], "<connection>"),
        ("no geometry", FIELD + '   <property name="geometry">\n'
         '    <rect><x>96</x><y>8</y><width>80</width><height>21</height></rect>\n   </property>\n',
         FIELD, ["Field", "geometry"], 'name="Field"'),
        ("twice the same property", CAPTION_TEXT,
         CAPTION_TEXT + '   <property name="text"><string>Other</string></property>\n',
         ["text", "Caption", "twice"], "Other"),
        ("a name taken", 'name="Field"', 'name="Caption"', ["Caption"], 'class="TEdit"'),
        ("a name that is no C++ name", 'name="Field"', 'name="new"', ["new"], 'name="new"'),
        # Names the header also uses for its types and its class.
        ("a control named as a form class", 'name="Caption"', 'name="TEdit"', ["TEdit", "form class"],
         'name="TEdit"'),
        ("a control named as another form class", 'name="Caption"', 'name="TForm"', ["TForm", "form class"],
         'name="TForm"'),
        ("a control named as a form class it does not use", 'name="Caption"', 'name="TApplication"',
         ["TApplication", "form class"], 'name="TApplication"'),
        ("the form named as a form class", 'name="Small"', 'name="TLabel"', ["TLabel", "form class"],
         'name="TLabel"'),
        ("a form class named as a form class", "<class>TSmall</class>", "<class>TLabel</class>",
         ["TLabel", "form class"], "<class>TLabel"),
        ("a control named as the form's class", 'name="Caption"', 'name="TSmall"', ["TSmall", "form's class"],
         'name="TSmall"'),
        ("not a number", "<width>80</width><height>21</height>", "<width>wide</width><height>21</height>",
         ["wide", "width"], "wide"),
        ("palette of another role", CAPTION_TEXT,
         label_palette(palette(("active", 255)).replace("WindowText", "Window")), ["Window", "Caption"],
         "<palette>"),
        ("palette without the active group", CAPTION_TEXT, label_palette(palette(("inactive", 255))),
         ["active", "WindowText", "Caption"], "<palette>"),
        ("inactive colour that differs", CAPTION_TEXT,
         label_palette(palette(("active", 255), ("inactive", 128))), ["inactive", "Caption"], "<palette>"),
        ("colour not opaque", CAPTION_TEXT,
         label_palette(palette(("active", 255)).replace('alpha="255"', 'alpha="128"')), ["alpha", "128"],
         "<palette>"),
        ("tab stop that is no control", "<tabstop>Field</tabstop>",
         "<tabstop>Field</tabstop>\n  <tabstop>Nowhere</tabstop>", ["Nowhere"], "Nowhere"),
        ("tab stop that takes no focus", "<tabstop>Field</tabstop>",
         "<tabstop>Caption</tabstop>\n  <tabstop>Field</tabstop>", ["Caption", "TLabel"], "<tabstop>Caption"),
        ("tab stops that leave a control out", WIDGETS_END,
         '  </widget>\n  <widget class="TButton" name="Go">\n   <property name="geometry">\n'
         "    <rect><x>8</x><y>40</y><width>75</width><height>25</height></rect>\n   </property>\n"
         "  </widget>\n </widget>\n", ["Go", "leave out"], "<tabstops>"),
        ("a focus control that is no control", CAPTION_TEXT,
         CAPTION_TEXT + '   <property name="buddy"><cstring>Nowhere</cstring></property>\n',
         ["Nowhere", "Caption"], "Nowhere"),
        ("a focus control that takes no focus", CAPTION_TEXT,
         CAPTION_TEXT + '   <property name="buddy"><cstring>Caption</cstring></property>\n',
         ["Caption", "TLabel", "focus"], "<cstring>Caption"),
        ("not well-formed", "</ui>", "</iu>", ["XML"], "</iu>"),
    ]

    def test_refused(self):
        for what, old, new, words, line_text in self.CASES:
            with self.subTest(what):
                self.assertIn(old, SMALL)
                ui_text = SMALL.replace(old, new, 1)
                status, errors, written = run_text(ui_text, "--header", "--facts")
                self.assertEqual(status, 1, errors)
                self.assertEqual(written, {"--header": None, "--facts": None})
                for word in words:
                    self.assertIn(word, errors)
                line = ui_text.count("\n", 0, ui_text.index(line_text)) + 1
                self.assertIn(f"Small.ui:{line}: error: ", errors)
                self.assertEqual(len(errors.splitlines()), 1, errors)


TABSTOPS = " <tabstops>\n  <tabstop>Field</tabstop>\n </tabstops>\n"
GO = ('  <widget class="TButton" name="Go">\n   <property name="geometry">\n'
      "    <rect><x>8</x><y>40</y><width>75</width><height>25</height></rect>\n   </property>\n  </widget>\n")


class Accepted(unittest.TestCase):
    def test_small_forms(self):
        # (what, the changes to SMALL, lines of the facts it must give)
        for what, changes, expected in [
            ("a label that captions the edit box",
             [(CAPTION_TEXT, CAPTION_TEXT
               + '   <property name="buddy"><cstring> Field </cstring></property>\n')],
             ["focusControl\tCaption\tField", "tabOrder\tField"]),
            ("no tab stops: the controls that take the focus in creation order",
             [(TABSTOPS, ""), (WIDGETS_END, "  </widget>\n" + GO + " </widget>\n")],
             ["Go\tTButton\t8\t40\t75\t25\t-\t0\t-\t-\t", "tabOrder\tField\tGo"]),
            ("no control that takes the focus",
             [(TABSTOPS, ""), ('  <widget class="TEdit" name="Field">\n', '  <widget class="TLabel" name="Field">\n')],
             ["Field\tTLabel\t96\t8\t80\t21\t-\t0\t-\t-\t", "tabOrder"]),
            ("a colour repeated in every group",
             [(CAPTION_TEXT, label_palette(palette(("active", 255), ("inactive", 255), ("disabled", 255))))],
             ["Caption\tTLabel\t8\t8\t80\t17\t-\t0\t#ff0000\t-\tName"]),
            ("an empty text", [("<string>Name</string>", "<string/>")],
             ["Caption\tTLabel\t8\t8\t80\t17\t-\t0\t-\t-\t"]),
        ]:
            with self.subTest(what):
                ui_text = SMALL
                for old, new in changes:
                    self.assertIn(old, ui_text)
                    ui_text = ui_text.replace(old, new, 1)
                status, errors, written = run_text(ui_text, "--facts", "--header")
                self.assertEqual(status, 0, errors)
                lines = written["--facts"].split("\n")
                for line in expected:
                    self.assertIn(line, lines)
                self.assertEqual(lines[-2] == "tabOrder", "SetTabOrder" not in written["--header"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
