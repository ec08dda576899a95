#!/usr/bin/env python3
"""Writes the window descriptions of the effect and developer windows, whose controls come in
regular families (a slider, its readout and its label per band or tap).

Run from the repository root: tools/dialogs/gen_forms.py. The output is committed, with the
pictures the windows take (written by the main window's artwork routines, so they match it)."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fmain"))
import artwork  # noqa: E402

PANEL = "$00302B28"
LABEL = "$00A8A29C"
VALUE = "47872"
BUTTON_FONT = "$00E6E0DA"
OUT = "resources/forms"
ART = "resources/artwork/main"

# Each picture the windows take, by its file name under ART: the routine that draws it.
PICTURES = {}


def picture(name, draw):
    PICTURES.setdefault(name, draw)
    return f"'artwork/main/{name}'"


def button_pictures(w, h):
    """The three faces of a push button of that size: up, down and disabled."""
    return [(key, picture(f"btn{kind}_{w}x{h}.png", lambda s=state: artwork.button(w, h, s)))
            for key, kind, state in (("Bitmaps.Up", "up", "up"), ("Bitmaps.Down", "down", "down"),
                                     ("Bitmaps.Disabled", "off", "disabled"))]


def write_pictures():
    for name, draw in sorted(PICTURES.items()):
        with open(os.path.join(ART, name), "wb") as f:
            f.write(draw())


class Form:
    def __init__(self, name, cls, caption, width, height, on_show=True, extra=()):
        self.lines = [f"object {name}: {cls}",
                      "  BorderIcons = [biSystemMenu]",
                      "  BorderStyle = bsDialog",
                      f"  Caption = '{caption}'",
                      f"  ClientWidth = {width}",
                      f"  ClientHeight = {height}",
                      f"  Color = {PANEL}",
                      "  Position = poScreenCenter"]
        self.lines += [f"  {e}" for e in extra]
        if on_show:
            self.lines.append("  OnShow = FormShow")
        self.depth = 1

    def obj(self, name, cls, props):
        pad = "  " * self.depth
        self.lines.append(f"{pad}object {name}: {cls}")
        for k, v in props:
            self.lines.append(f"{pad}  {k} = {v}")
        self.lines.append(f"{pad}end")

    def label(self, name, x, y, w, caption, colour=LABEL, bold=False, centre=True):
        props = [("Left", x), ("Top", y), ("AutoSize", "False"), ("Width", w), ("Height", 14),
                 ("Caption", f"'{caption}'"), ("Transparent", "True"), ("ParentFont", "False"),
                 ("Font.Color", colour), ("Font.Height", -11), ("Font.Name", "'Tahoma'")]
        if centre:
            props.insert(4, ("Alignment", "taCenter"))
        if bold:
            props.append(("Font.Style", "[fsBold]"))
        self.obj(name, "TLabel", props)

    def slider(self, name, x, y, h, lo, hi, pos, tag, change, page=None, vertical=True):
        props = [("Left", x), ("Top", y), ("Width", 30 if vertical else h),
                 ("Height", h if vertical else 24), ("Min", lo), ("Max", hi)]
        if page:
            props.append(("PageSize", page))
        props += [("Position", pos),
                  ("Orientation", "trVertical" if vertical else "trHorizontal"),
                  ("Tag", tag), ("OnChange", change)]
        self.obj(name, "TAdvTrackBar", props)

    def readout(self, name, x, y, w, text=""):
        self.obj(name, "TCurvyEdit", [
            ("Left", x), ("Top", y), ("Width", w), ("Height", 20), ("Color", "clBlack"),
            ("ReadOnly", "True"), ("Alignment", "taCenter"), ("Text", f"'{text}'"),
            ("ParentFont", "False"), ("Font.Color", VALUE), ("Font.Height", -11),
            ("Font.Name", "'Tahoma'")])

    def button(self, name, x, y, caption, click, size=(70, 30), group=None, down=False,
               all_up=False, tag=None):
        w, h = size
        props = [("Left", x), ("Top", y), ("Width", w), ("Height", h)] + button_pictures(w, h)
        if group is not None:
            props.append(("GroupIndex", group))
        if all_up:
            props.append(("AllowAllUp", "True"))
        if down:
            props.append(("Down", "True"))
        if tag is not None:
            props.append(("Tag", tag))
        props += [("Caption", f"'{caption}'"), ("ParentFont", "False"),
                  ("Font.Color", BUTTON_FONT), ("Font.Height", -11), ("Font.Name", "'Tahoma'"),
                  ("OnClick", click)]
        self.obj(name, "TRzBmpButton", props)

    def group(self, name, x, y, w, h, caption=""):
        pad = "  " * self.depth
        self.lines += [f"{pad}object {name}: TRzGroupBox", f"{pad}  Left = {x}",
                       f"{pad}  Top = {y}", f"{pad}  Width = {w}", f"{pad}  Height = {h}",
                       f"{pad}  Caption = '{caption}'", f"{pad}  Color = {PANEL}",
                       f"{pad}  GroupStyle = gsCustom"]
        self.depth += 1

    def end(self):
        self.depth -= 1
        self.lines.append("  " * self.depth + "end")

    def write(self, file):
        with open(os.path.join(OUT, file), "w", encoding="utf-8") as f:
            f.write("\n".join(self.lines + ["end"]) + "\n")


def freq_text(step, low):
    v = 1000 * 2 ** ((step - 170) / 30)
    lead = " " if low else ""
    return lead + ("%4.2fKHz" % (v * 0.001) if v >= 1000 else "%4.1fHz" % v)


def crossover(form, prefix, bands, change):
    """Two bands, each a frequency slider (Tag 0) and a gain slider (Tag 1) with readouts."""
    for i, (band, title, freq, x) in enumerate(bands):
        lo, hi, page, pos = freq
        text = freq_text(pos, i == 0)
        form.group(f"rzg{prefix}{band}", x, 8, 180, 272)
        form.label(f"lb{prefix}{band}", 4, 6, 172, title, colour=BUTTON_FONT, bold=True)
        form.label(f"lb{prefix}{band}Freq", 4, 28, 84, "Freq")
        form.label(f"lb{prefix}{band}Gain", 92, 28, 84, "Gain")
        form.slider(f"is{prefix}{band}Freq", 31, 48, 180, lo, hi, pos, 0, change[i], page)
        form.slider(f"is{prefix}{band}Gain", 119, 48, 180, 0, 20, 0, 1, change[i])
        form.readout(f"cvd{prefix}{band}Freq", 8, 236, 76, text)
        form.readout(f"cvd{prefix}{band}Gain", 96, 236, 76, "0")
        form.end()


def exciter():
    f = Form("fmExciter", "TfmExciter", "Exciter", 392, 340)
    crossover(f, "Exciter", [
        ("Low", "Low Band", (55, 96, 5, 55), 8),
        ("High", "High Band", (160, 270, 10, 160), 204)],
        ["isExciterLowFreqChange", "isExciterHighFreqChange"])
    f.button("bnExpert", 20, 296, "Expert", "bnExpertClick", size=(84, 32))
    f.button("bnKaraoke", 154, 296, "Karaoke", "bnKaraokeClick", size=(84, 32))
    f.button("bnBypass", 288, 296, "Exciter Off", "bnBypassClick", size=(84, 32), group=1,
             all_up=True)
    f.write("Fexciter.form")


def bbe():
    f = Form("fmBbe", "TfmBbe", "BBE", 392, 390)
    crossover(f, "Bbe", [
        ("Low", "Low Band", (25, 73, 5, 25), 8),
        ("High", "High Band", (208, 288, 10, 208), 204)],
        ["isBbeLowFreqChange", "isBbeHighFreqChange"])
    f.label("lbBbeMode", 8, 298, 70, "Mode", centre=False)
    for i, text in enumerate(["Off", "On", "Auto"]):
        f.button(f"rzbMode{i}", 80 + i * 76, 290, text, "rzbMode0Click", group=2, tag=i,
                 down=(i == 0))
    f.obj("sbBbeAuto", "TButton", [("Left", 314), ("Top", 294), ("Width", 22), ("Height", 22),
                                   ("Caption", "'?'"), ("OnClick", "sbBbeAutoClick")])
    f.button("bnExpert", 60, 344, "Expert", "bnExpertClick", size=(84, 32))
    f.button("bnKaraoke", 248, 344, "Karaoke", "bnKaraokeClick", size=(84, 32))
    f.write("Fbbe.form")


def echo_fb_eq():
    # No OnShow: the captions are the description's own and stay in this language.
    f = Form("fmEchoFbEq", "TfmEchoFbEq", "回聲回授均衡設定", 312, 330, on_show=False)
    bands = [("低切", 19, "30.5Hz"), ("高切", 286, "14.5KHz"), ("後高切", 273, "10.8KHz")]
    slopes = ["BYPASS", "BW -6", "BL  -6", "BW-12", "BL -12", "LR -12"]
    for i, (title, pos, text) in enumerate(bands):
        n = i + 1
        x = 8 + i * 100
        f.group(f"rzgEchoEq{n}", x, 8, 96, 312)
        f.label(f"lbEchoEq{n}", 4, 6, 88, title, colour=BUTTON_FONT, bold=True)
        f.label(f"lbEchoEqFreq{n}", 4, 26, 88, "頻率")
        f.slider(f"isEchoEqFreq{n}", 33, 44, 200, 0, 300, pos, i, "isEchoEqFreq1Change", 15)
        f.readout(f"cvdEchoEqFreq{n}", 8, 250, 80, text)
        items = "(\n" + "\n".join(f"{'  ' * 4}'{s}'" for s in slopes) + ")"
        f.obj(f"rzcEchoEqType{n}", "TRzComboBox", [
            ("Left", 8), ("Top", 280), ("Width", 80), ("Height", 21),
            ("Style", "csDropDownList"), ("Color", "clBlack"), ("Font.Color", VALUE),
            ("ParentFont", "False"), ("Items.Strings", items), ("ItemIndex", 0), ("Tag", i),
            ("OnChange", "rzcEchoEqType1Change")])
        f.end()
    f.write("Fechofbeq.form")


def message_box(file, name, cls, caption, label, text, buttons, width=340):
    """A dark box with one message line and OK (and Cancel) buttons in the button artwork."""
    f = Form(name, cls, caption, width, 120)
    f.label(label, 12, 28, width - 24, text, colour=BUTTON_FONT)
    xs = [(width - 70) // 2] if len(buttons) == 1 else [width // 2 - 90, width // 2 + 20]
    for x, (button, caption, click) in zip(xs, buttons):
        f.button(button, x, 74, caption, click)
    f.write(file)


def message_boxes():
    ok = ("btnOK", "OK", "btnOKClick")
    message_box("Fpeqrst.form", "fmPeqRst", "TfmPeqRst", "Reset EQ", "lbReset",
                "Are you sure to RESET EQ ?", [ok, ("btnCancel", "Cancel", "btnExitClick")])
    message_box("Fmicabselect.form", "fmMicABSelect", "TfmMicABSelect", "Information",
                "lbMessage", "Are you Sure to Copy A+B to A and B?",
                [ok, ("bnCancel", "Cancel", "bnCancelClick")])
    message_box("Fexit.form", "fmExit", "TfmExit", "Exit", "lbExit", "Are you sure to quit ?",
                [ok, ("btnCancel", "Cancel", "btnExitClick")])
    message_box("Ffactory.form", "fmFactory", "TfmFactory", "Information", "lbMessage",
                "Are you Sure to Return Factory Default?",
                [ok, ("bnCancel", "Cancel", "bnCancelClick")])
    f = Form("fmAbout", "TfmAbout", "About", 400, 150)
    f.obj("imgIcon", "TImage", [("Left", 16), ("Top", 20), ("Width", 48), ("Height", 48),
                                ("Picture", "'artwork/main/icon_48x48.png'")])
    f.label("ProductName", 76, 26, 316, "Product Name :", colour=BUTTON_FONT, centre=False)
    f.label("Version", 76, 50, 316, "Version : V1.1", centre=False)
    f.button("btnOK", 165, 104, "OK", "btnOKClick")
    f.write("Fabout.form")


# ---- reverb DSP window ------------------------------------------------------------------------

RVB_COLUMN = 56  # one slider with its label above and its readout below


def rvb_column(form, x, top, suffix, label, lo, hi, pos, tag, change, percent):
    """One slider of the reverb window: its label, the slider, and its readout, which takes a
    typed value too (Enter or leaving it)."""
    form.label(f"lb{suffix}", x, top, RVB_COLUMN - 4, label)
    form.slider(f"is{suffix}", x + (RVB_COLUMN - 34) // 2, top + 18, 150, lo, hi, pos, tag,
                change)
    # The early reflection's readout is the bare number; the others are four wide.
    text = f"{pos}%" if suffix == "RvbEarlyReflectGain" else f"{pos:4d}" + ("%" if percent else "")
    form.obj(f"cvd{suffix}", "TCurvyEdit", [
        ("Left", x + 1), ("Top", top + 172), ("Width", RVB_COLUMN - 6), ("Height", 20),
        ("Color", "clBlack"), ("Alignment", "taCenter"), ("Text", f"'{text}'"),
        ("ParentFont", "False"), ("Font.Color", VALUE), ("Font.Height", -11),
        ("Font.Name", "'Tahoma'"), ("OnExit", "cvdRvbValueExit"),
        ("OnKeyDown", "cvdRvbValueKeyDown")])


def rvb_group(form, name, x, y, title, columns):
    """A titled group of slider columns: (suffix, label, lo, hi, pos, tag, change, percent)."""
    form.group(name, x, y, len(columns) * RVB_COLUMN + 8, 232)
    form.label(f"lb{name[3:]}", 4, 6, len(columns) * RVB_COLUMN, title, colour=BUTTON_FONT,
               bold=True)
    for i, c in enumerate(columns):
        rvb_column(form, 4 + i * RVB_COLUMN, 26, *c)
    form.end()


HALL_C = [1558, 1274, 1057, 879, 557, 387, 286]
OUT_TAPS = {"Left": ([3861, 4796, 3085, 3219, 3209, 301, 1719],
                     ["D3", "D3", "A4", "D4", "D1", "A2", "D2"]),
            "Right": ([5085, 5269, 1980, 4311, 3404, 540, 195],
                      ["D1", "D1", "A2", "D2", "D3", "A4", "D4"])}


def rvb():
    f = Form("fmRvb", "TfmRvb", "Reverb", 944, 728)
    rvb_group(f, "rzgRvbEarly", 8, 8, "Early", [
        ("RvbEarlyReflectGain", "Gain", 0, 100, 80, 0, "isRvbEarlyReflectGainChange", True)])
    diffusion = []
    for i in range(7):
        change = "isDelay0Change" if i < 4 else "isDelay4Change"
        diffusion.append((f"Delay{i}", f"ApDly{i}", 0, 2400, HALL_C[i], i, change, False))
    for i in range(7):
        change = "isGain0Change" if i < 4 else "isGain4Change"
        diffusion.append((f"Gain{i}", f"Gain{i}", 0, 100, 85, i, change, True))
    rvb_group(f, "rzgRvbDiffusion", 80, 8, "Diffusion", diffusion)
    tank = [(f"ApDelay{i}", f"ApDly{i}", 0, 4283, d, i, "isApDelay0Change", False)
            for i, d in enumerate([1083, 2903, 1464, 4283])]
    tank += [(f"ApGain{i}", f"Gain{i}", 0, 100, g, i, "isApGain0Change", True)
             for i, g in enumerate([70, 50, 70, 50])]
    tank += [(f"TankDelay{i}", f"Delay{i}", 0, 7182, d, i, "isTankDelay0Change", False)
             for i, d in enumerate([1083, 5999, 6801, 5101])]
    rvb_group(f, "rzgRvbTank", 8, 248, "Tank", tank)
    for side, x in (("Left", 8), ("Right", 416)):
        taps, heads = OUT_TAPS[side]
        rvb_group(f, f"rzgRvb{side}Out", x, 488, f"{side} Output Delay", [
            (f"{side}OutDelay{i}", f"Dly{i}-{heads[i]}", 0, 4283 if i in (2, 5) else 7182,
             taps[i], i, f"is{side}OutDelay0Change", False) for i in range(7)])

    # Routing and polarity switches, each its own group; then the hall presets of the diffusion.
    f.group("rzgRvbSwitches", 696, 248, 240, 232)
    f.label("lbRvbSwitches", 4, 6, 232, "Routing", colour=BUTTON_FONT, bold=True)
    switches = [("rzbEchoInv", "Echo polarity", "EchoPhase 0°", False),
                ("rzbRvbInv", "Reverb polarity", "RvbPhase 0°", False),
                ("rzbExciterInv", "Exciter polarity", "Exciter Inv", True),
                ("rzbEchoAfterExciter", "Echo after exciter", "Echo After", True),
                ("rzbReverbAfterExciter", "Reverb after exciter", "Rvb After", True),
                ("rzbBbeInv", "BBE polarity", "BBE Inv", True)]
    for i, (name, text, caption, down) in enumerate(switches):
        y = 28 + i * 34
        f.label(f"lb{name[3:]}", 8, y + 9, 140, text, centre=False)
        f.button(name, 148, y, caption, f"{name}Click", size=(84, 32), group=10 + i,
                 all_up=True, down=down)
    f.end()
    f.group("rzgRvbHall", 824, 488, 112, 232)
    f.label("lbRvbHall", 4, 6, 104, "Diffusion", colour=BUTTON_FONT, bold=True)
    for i, hall in enumerate("ABC"):
        f.button(f"rzbHall{hall}", 14, 40 + i * 52, f"Hall {hall}", f"rzbHall{hall}Click",
                 size=(84, 32), group=20, down=(hall == "C"))
    f.end()
    f.write("Frvb.form")


def plot_items(pad, name, items):
    """One of the plot's object lists: each item the object's properties by name."""
    lines = [f"{pad}{name} = <"]
    for props in items:
        lines.append(f"{pad}  item")
        lines += [f"{pad}    {k} = {v}" for k, v in props]
        lines.append(f"{pad}  end" + (">" if props is items[-1] else ""))
    return lines


def comp_plot(form, x, y, w, h):
    """The transfer curve: input level across, output level up, both -40..+20 dB."""
    pad = "  " * form.depth
    axis = [("Min", -40), ("Span", 60), ("DesiredStart", 10), ("DesiredIncrement", 1),
            ("TrackingEnabled", "False"), ("LabelsPrecision", 2), ("Enabled", "False"),
            ("LabelsFont.Color", LABEL), ("LabelsFont.Name", "'Tahoma'"),
            ("LabelsFont.Height", -11), ("ScaleLinesColor", LABEL)]
    lines = [f"{pad}object ipComp: TiXYPlot",
             f"{pad}  Left = {x}", f"{pad}  Top = {y}", f"{pad}  Width = {w}",
             f"{pad}  Height = {h}", f"{pad}  BackGroundColor = clBlack",
             f"{pad}  UserCanEditObjects = False", f"{pad}  TitleVisible = False"]
    lines += plot_items(pad + "  ", "ToolBarManager", [
        [("Name", "'Toolbar 1'"), ("Visible", "False"), ("Horizontal", "True"),
         ("ZOrder", 3)]])
    lines += plot_items(pad + "  ", "LegendManager", [
        [("Name", "'Legend 1'"), ("Visible", "False"), ("ZOrder", 2)]])
    lines += plot_items(pad + "  ", "XAxisManager", [
        [("Name", "'X-Axis 1'"), ("Title", "'X-Axis 1'")] + axis])
    lines += plot_items(pad + "  ", "YAxisManager", [
        [("Name", "'Y-Axis 1'"), ("Title", "'Y-Axis 1'")] + axis])
    common = [("XAxisName", "'X-Axis 1'"), ("YAxisName", "'Y-Axis 1'"),
              ("XAxisTrackingEnabled", "False"), ("YAxisTrackingEnabled", "False"),
              ("Enabled", "False")]
    lines += plot_items(pad + "  ", "ChannelManager", [
        [("Name", "'Channel 1'"), ("TitleText", "'Channel 1'"), ("Color", "clWhite"),
         ("TraceLineWidth", 2)] + common,
        [("Name", "'Channel 2'"), ("TitleText", "'Channel 2'"), ("Color", 8421631),
         ("TraceLineStyle", "iplsDot"), ("TraceLineWidth", 5), ("MarkersVisible", "True"),
         ("MarkersSize", 5), ("MarkersPenWidth", 3)] + common])
    lines += plot_items(pad + "  ", "DataViewManager", [
        [("Name", "'Data View 1'"), ("GridXAxisName", "'X-Axis 1'"),
         ("GridYAxisName", "'Y-Axis 1'"), ("GridShow", "True"), ("GridLineColor", "$00804000"),
         ("AxesControlEnabled", "False"), ("Enabled", "False")]])
    lines += plot_items(pad + "  ", "DataCursorManager", [
        [("Name", "'Cursor 1'"), ("ChannelName", "'Channel 1'"), ("Visible", "False")]])
    lines += plot_items(pad + "  ", "LabelManager", [
        [("Name", "'Title'"), ("Caption", "'Untitled'"), ("Visible", "False"),
         ("Horizontal", "True"), ("ZOrder", 2), ("MarginBottom", 0)]])
    lines.append(f"{pad}end")
    form.lines += lines


def comp():
    f = Form("fmComp", "TfmComp", "Compressor", 624, 330, extra=("OnCreate = FormCreate",))
    comp_plot(f, 8, 8, 300, 314)
    f.group("rzgComp", 316, 8, 300, 314)
    f.label("lbCompLed", 8, 10, 100, "Compress", centre=False)
    f.obj("ilrCompLed", "TiLedRectangle", [("Left", 112), ("Top", 11), ("Width", 30),
                                           ("Height", 12), ("ActiveColor", "clYellow"),
                                           ("InactiveColor", "$00008080")])
    columns = [("Threshold", -80, 40, 40, "isThresholdChange", " +20.0dB"),
               ("Attack", 0, 199, 49, "isAttackChange", " 50ms"),
               ("Release", 0, 998, 499, "isReleaseChange", "500ms"),
               ("Ratio", 0, 15, 7, "isRatioChange", "1:3.0")]
    for i, (name, lo, hi, pos, change, text) in enumerate(columns):
        # Wide enough readouts for " +20.0dB" whole: a narrower edit scrolls its sign away.
        x = 4 + i * 73
        f.label(f"lb{name}", x, 38, 72, name)
        f.slider(f"is{name}", x + 21, 58, 212, lo, hi, pos, i, change, 10)
        f.readout(f"cvd{name}", x + 1, 280, 70, text)
    f.end()
    f.write("Fcomp.form")


if __name__ == "__main__":
    message_boxes()
    exciter()
    bbe()
    echo_fb_eq()
    rvb()
    comp()


# ---- documentation windows -------------------------------------------------------------------

def rtf(paragraphs):
    """Rich text of (style, text) paragraphs: 'h' heading, 'b' bold line, 't' body, 'c' code."""
    out = [r"{\rtf1\ansi\deff0{\fonttbl{\f0 Tahoma;}{\f1 Courier New;}}"
           r"{\colortbl;\red32\green64\blue112;\red0\green0\blue0;}"]
    for style, text in paragraphs:
        body = ""
        for ch in text:
            if ch in "\\{}":
                body += "\\" + ch
            elif ch == "\t":
                body += r"\tab "
            elif ord(ch) > 127:
                code = ord(ch)
                body += "\\u%d?" % (code - 65536 if code > 32767 else code)
            else:
                body += ch
        fmt = {"h": r"\pard\sb120\sa120\f0\fs32\b\cf1 ", "b": r"\pard\sb80\f0\fs22\b\cf2 ",
               "t": r"\pard\f0\fs20\cf2 ", "c": r"\pard\li360\f1\fs20\cf2 "}[style]
        out.append(fmt + body + r"\b0\par")
    out.append("}")
    return "".join(out)


def quoted(text):
    """A description string: quoted, with ' doubled, cut into pieces of at most 64 characters."""
    parts = [text[i:i + 64] for i in range(0, len(text), 64)]
    return " +\n".join("'" + p.replace("'", "''") + "'" for p in parts)


def document(file, name, cls, width, height, label_left, label_width, text):
    f = Form(name, cls, "Help", width, height, extra=(
        "AutoScroll = True", "KeyPreview = True", "OnResize = FormResize",
        "OnKeyDown = FormKeyDown", "OnMouseWheelUp = FormMouseWheelUp",
        "OnMouseWheelDown = FormMouseWheelDown", "OnClose = FormClose"))
    f.lines[2] = "  BorderStyle = bsSizeable"
    f.lines[6] = "  Color = clWhite"
    f.obj("RTFLabel", "TRTFLabel", [("Left", label_left), ("Top", 10), ("Width", label_width),
                                     ("Height", 2150 if "Rs232" in cls else 640),
                                     ("AutoSize", "False"), ("Transparent", "True"),
                                     ("RichText", quoted(rtf(text)))])
    f.write(file)


WORK_EN = [
    ("h", "Working Status"),
    ("t", "The working status decides what the unit does with its settings when it is"),
    ("t", "switched on. Choose it in the menu Working Status while a unit is connected;"),
    ("t", "the header of the main window shows the status in use."),
    ("b", "Memorize"),
    ("t", "Every change is saved in the unit as it is made. After power-up the unit"),
    ("t", "continues with the settings it had when it was switched off."),
    ("b", "Forget"),
    ("t", "Changes are not saved. After power-up the unit starts with the settings it"),
    ("t", "had before: those last stored or recalled as a preset."),
    ("b", "U01"),
    ("t", "Changes are not saved. After power-up the unit always recalls user preset U01,"),
    ("t", "so a venue can start every evening from the same settings."),
    ("b", "Notes"),
    ("t", "\u2022 Changing the status takes the unit a few seconds; the editor waits for it."),
    ("t", "\u2022 With Forget or U01, store your settings in a preset before switching off."),
    ("t", "\u2022 The factory preset F01 can always be recalled from the Recall list."),
]
WORK_CN = [
    ("h", "工作状态"),
    ("t", "工作状态决定机器开机时如何处理当前参数。连接机器后，在“工作状态”菜单中选择；"),
    ("t", "主窗口的标题栏显示当前的工作状态。"),
    ("b", "记忆"),
    ("t", "每次修改都会自动保存在机器中。开机后机器使用关机前的设置。"),
    ("b", "不记忆"),
    ("t", "修改的参数不会保存。开机后机器使用原来的设置：最后一次存储或调用的预设。"),
    ("b", "U01"),
    ("t", "修改的参数不会保存。开机后机器总是调用用户预设 U01，"),
    ("t", "场所每天都可以从相同的设置开始。"),
    ("b", "说明"),
    ("t", "\u2022 改变工作状态需要几秒钟，编辑软件会等待机器完成。"),
    ("t", "\u2022 选择“不记忆”或“U01”时，请在关机前把设置存入预设。"),
    ("t", "\u2022 出厂预设 F01 随时可以从调用列表中调用。"),
]

COMMANDS = [
    ("20", "Recall preset", "0 F01, 1..16 U01..U16"),
    ("22", "Read all parameters", "none"),
    ("31", "High cut filter", "channel, step (2), slope"),
    ("32", "Low cut filter", "channel, step (2), slope"),
    ("33", "PEQ band", "ch, band, gain (2), freq (2), Q, type"),
    ("3B", "Echo", "pre-delay, delay, repeat, level, direct"),
    ("44", "Echo 2", "delay 2, repeat 2, stereo"),
    ("45", "Scene mode", "0 automatic, 1 voice, 2 dance"),
    ("46", "Microphone EQ bypass", "1 byte"),
    ("47", "Microphone link", "0 A to B, 1 B to A, 2 unlink"),
    ("48", "Echo stereo or mono", "1 byte"),
    ("4A", "Echo mode", "1 byte"),
    ("4B", "EQ bypass", "channel, 1 bypassed / 0 active"),
    ("6A", "Working status", "0 memorize, 1 forget, 2 U01"),
    ("6F", "Exciter / BBE crossover", "ch, gain, freq (2), band"),
]


def rs232(english):
    if english:
        p = [("h", "RS232 Control Codes"),
             ("t", "The unit takes commands on its RS232 port at 115200 baud, 8 data bits, no"),
             ("t", "parity, 1 stop bit. Every command is one frame; the unit answers each frame."),
             ("b", "Frame"),
             ("c", "10 02  00  AA  LL  CC  data...  10 03  XX"),
             ("t", "AA: unit address.  LL: number of data bytes + 1.  CC: command code."),
             ("t", "XX: checksum, the XOR of every byte before it."),
             ("t", "A reply has the same layout with 01 in place of the third byte."),
             ("t", "Values of two bytes are sent low byte first."),
             ("b", "Commands"),
             ("t", "Code\tCommand\tData")]
        p += [("c", f"{c}  {n:<24}{d}") for c, n, d in COMMANDS]
        p += [("b", "Scales"),
              ("t", "Frequency step: 1/30 octave, frequency = 1000 x 2^((step - 170) / 30) Hz."),
              ("t", "Gain step: 0.1 dB, gain = (step - 120) x 0.1 dB."),
              ("b", "Example"),
              ("t", "Recall preset U03 on the unit with address 01:"),
              ("c", "10 02 00 01 02 20 03 10 03 21")]
    else:
        p = [("h", "RS232 控制码"),
             ("t", "机器的 RS232 口接收命令：115200 波特，8 数据位，无校验，1 停止位。"),
             ("t", "每条命令是一个数据帧，机器对每一帧都有回应。"),
             ("b", "数据帧"),
             ("c", "10 02  00  AA  LL  CC  数据...  10 03  XX"),
             ("t", "AA：机器地址。LL：数据字节数 + 1。CC：命令码。"),
             ("t", "XX：校验和，之前所有字节的异或。"),
             ("t", "回应的格式相同，第三个字节为 01。两个字节的数值先发低字节。"),
             ("b", "命令"),
             ("t", "命令码\t命令\t数据")]
        names = {"20": "调用预设", "22": "读取全部参数", "31": "高切滤波器", "32": "低切滤波器",
                 "33": "参量均衡", "3B": "回声", "44": "回声 2", "45": "场景模式",
                 "46": "话筒均衡旁通", "47": "话筒联动", "48": "回声立体声/单声道",
                 "4A": "回声模式", "4B": "均衡旁通", "6A": "工作状态", "6F": "激励器/BBE 分频"}
        p += [("c", f"{c}\t{names[c]}\t{d}") for c, n, d in COMMANDS]
        p += [("b", "刻度"),
              ("t", "频率步进：1/30 倍频程，频率 = 1000 x 2^((步进 - 170) / 30) Hz。"),
              ("t", "增益步进：0.1 dB，增益 = (步进 - 120) x 0.1 dB。"),
              ("b", "例子"),
              ("t", "调用地址为 01 的机器的预设 U03："),
              ("c", "10 02 00 01 02 20 03 10 03 21")]
    return p


KEYS = [("POWER", "Standby on / off", "电源开关"),
        ("MUTE", "All outputs mute on / off", "全部输出静音"),
        ("MIC +  /  MIC -", "Microphone total volume", "话筒总音量"),
        ("MUSIC +  /  MUSIC -", "Music volume", "音乐音量"),
        ("ECHO +  /  ECHO -", "Echo level", "回声音量"),
        ("KEY #  /  KEY b", "Music key shift up / down", "音乐升降调"),
        ("KEY 0", "Music key back to the original key", "音乐原调"),
        ("1 .. 9, 0", "Recall user presets U01 .. U10", "调用用户预设 U01 .. U10"),
        ("SCENE", "Scene mode: automatic, voice, dance", "场景模式：自动、人声、舞曲"),
        ("FBT", "Feedback suppression on / off", "反馈抑制开关")]


def ir(english):
    if english:
        p = [("h", "Infrared Remote Control"),
             ("t", "Point the remote control at the receiver window on the unit's front panel."),
             ("t", "Each key works while the operation lock is off."),
             ("b", "Key\tFunction")]
        p += [("c", f"{k:<22}{e}") for k, e, c in KEYS]
    else:
        p = [("h", "红外遥控器"),
             ("t", "遥控器对准机器前面板的接收窗口。操作锁关闭时每个按键有效。"),
             ("b", "按键\t功能")]
        p += [("c", f"{k:<22}{c}") for k, e, c in KEYS]
    return p


def documents():
    document("Fircode.form", "fmIrCode", "TfmIrCode", 733, 666, 50, 623, ir(False))
    document("Fircodeenglish.form", "fmIrCodeEnglish", "TfmIrCodeEnglish", 733, 710, 50, 623,
             ir(True))
    document("Fworkingstatus.form", "fmWorkingStatus", "TfmWorkingStatus", 700, 677, 10, 600,
             WORK_CN)
    document("Fworkingstatusenglish.form", "fmWorkingStatusEnglish", "TfmWorkingStatusEnglish",
             700, 677, 10, 600, WORK_EN)
    document("Frs232code.form", "fmRs232Code", "TfmRs232Code", 755, 666, 50, 630, rs232(False))
    document("Frs232codeenglish.form", "fmRs232CodeEnglish", "TfmRs232CodeEnglish", 755, 666, 50,
             630, rs232(True))


# ---- discovery dialog ------------------------------------------------------------------------

def network():
    """The first window a user meets without a unit: a status line and a try counter over a
    progress bar, all in a sunk well of the dialog's picture, and Scan and Demo below a rule.
    Its captions come from the language table when it shows; these are the English ones."""
    w, h = 359, 150
    f = Form("fmNetwork", "TfmNetwork", "Connect", w, h, extra=("FormStyle = fsStayOnTop",))
    f.lines[1] = "  BorderIcons = []"
    f.obj("imBase", "TImage", [
        ("Left", 0), ("Top", 0), ("Width", w), ("Height", h),
        ("Picture", picture(f"plate_{w}x{h}.png",
                            lambda: artwork.plate(w, h, well=(8, 8, w - 8, 92), rule=96)))])
    def font(colour):
        return [("Transparent", "True"), ("ParentFont", "False"), ("Font.Color", colour),
                ("Font.Height", -11), ("Font.Name", "'Tahoma'")]

    f.obj("lblScan", "TLabel", [("Left", 16), ("Top", 16), ("Width", 320), ("Height", 16),
                                ("Caption", "'Scaning'")] + font(BUTTON_FONT))
    f.obj("lblDeviceID", "TLabel", [("Left", 300), ("Top", 44), ("Width", 48), ("Height", 16),
                                    ("Caption", "''")] + font(LABEL))
    f.obj("pbScan", "TProgressBar", [("Left", 16), ("Top", 66), ("Width", 327), ("Height", 16),
                                     ("Smooth", "True")])
    f.obj("cbCOM", "TComboBox", [("Left", 16), ("Top", 40), ("Width", 100),
                                 ("Visible", "False")])
    f.button("btnOK", 60, 104, "Scaning", "btnOKClick", size=(100, 30))
    f.button("btnExit", 200, 104, "Demo", "btnExitClick", size=(100, 30))
    for name, interval in (("tmRunUsbConnect", 100), ("tmRunNetConnect", 100),
                           ("tmRunComConnect", 100), ("tmWatchDog", 6000), ("tmConnect", 100),
                           ("tmLinkBroken", 100)):
        f.obj(name, "TTimer", [("Enabled", "False"), ("Interval", interval)])
    f.write("Fnetwork.form")


if __name__ == "__main__":
    documents()
    network()
    write_pictures()
