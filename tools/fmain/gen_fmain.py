#!/usr/bin/env python3
"""Generates the main window's description (resources/forms/Fmain.form) and its artwork
(resources/artwork/main/*.png).

The window is one tree of named components. The regular families (nine channel pages, their
band buttons, slider groups and meter scales) come from the tables below; the one-of-a-kind
parts are written out by hand in the builders. Before writing, the generator checks the result
against the window's census (components by class and by page) and its 188 handler bindings, so a
change that breaks the naming rule or the counts stops here instead of in the program.

Run from anywhere: python3 tools/fmain/gen_fmain.py
"""

import collections
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import artwork  # noqa: E402

SUFFIX = ["InA", "InB", "InC", "Out1", "Out2", "Out3", "Out4", "Out5", "Out6"]
PAGES = ["Volume", "InA", "InB", "InC", "Out1", "Out2", "Out3", "Out4", "Effect", "other"]
ART = "artwork/main/"

# Colours as the descriptions write them ($00BBGGRR).
PANEL = "$00302B28"
CURVE_BG = "$001C1816"
TEXT = "$00E6E0DA"
DIM = "$00A8A29C"
AMBER = "$0020A8FF"
GREEN = "47872"  # the curve views' and lit buttons' text colour
OLIVE = "$00008080"


class R(str):
    """A value written as it stands (identifiers, sets, numbers in $hex)."""


def fmt(v):
    if isinstance(v, R):
        return str(v)
    if isinstance(v, bool):
        return "True" if v else "False"
    if isinstance(v, int):
        return str(v)
    if isinstance(v, list):
        return "(\n" + "".join("      %s\n" % fmt(x) for x in v) + "    )"
    s = str(v)
    out, plain = [], ""
    for ch in s:
        if ord(ch) < 32:
            if plain:
                out.append("'" + plain.replace("'", "''") + "'")
                plain = ""
            out.append("#%d" % ord(ch))
        else:
            plain += ch
    if plain or not out:
        out.append("'" + plain.replace("'", "''") + "'")
    return "".join(out)


class C:
    def __init__(self, name, cls, page=None, **props):
        self.name, self.cls, self.page = name, cls, page
        self.props = list(props.items())
        self.events = []
        self.children = []
        self.parent = None
        self.collections = []  # (property, [ [(key, value), ...] per item ])

    def set(self, key, value):
        self.props = [(k, v) for k, v in self.props if k != key] + [(key, value)]
        return self

    def on(self, event, handler):
        self.events.append((event, handler))
        return self

    def add(self, *kids):
        for k in kids:
            k.parent = self
            if k.page is None:
                k.page = self.page
            self.children.append(k)
            k._settle()
        return kids[0] if len(kids) == 1 else kids

    def _settle(self):
        for k in self.children:
            if k.page is None:
                k.page = self.page
            k._settle()

    def walk(self):
        yield self
        for k in self.children:
            yield from k.walk()

    def write(self, out, depth=0):
        pad = "  " * depth
        out.append("%sobject %s: %s\n" % (pad, self.name, self.cls))
        for k, v in self.props:
            text = fmt(v)
            if isinstance(v, list):
                text = text.replace("\n      ", "\n" + pad + "    ").replace("\n    )", "\n" + pad + "  )")
            out.append("%s  %s = %s\n" % (pad, k, text))
        for prop, items in self.collections:
            out.append("%s  %s = <\n" % (pad, prop))
            for item in items:
                out.append("%s    item\n" % pad)
                for k, v in item:
                    out.append("%s      %s = %s\n" % (pad, k, fmt(v)))
                out.append("%s    end\n" % pad)
            out.append("%s  >\n" % pad)
        for e, h in self.events:
            out.append("%s  %s = %s\n" % (pad, e, h))
        for k in self.children:
            k.write(out, depth + 1)
        out.append("%send\n" % pad)


# ---------------------------------------------------------------------------------------------
# Pictures: each distinct picture is made once and written under resources/artwork/main/.

PICTURES = {}


def picture(kind, w, h):
    name = "%s_%dx%d.png" % (kind, w, h)
    if name not in PICTURES:
        PICTURES[name] = (kind, w, h)
    return ART + name


def render_picture(kind, w, h):
    if kind == "panel":
        return artwork.panel(w, h)
    if kind == "backdrop":
        return artwork.backdrop(w, h)
    if kind in ("btnup", "btndown", "btnoff"):
        return artwork.button(w, h, {"btnup": "up", "btndown": "down", "btnoff": "disabled"}[kind])
    if kind == "bar":
        return artwork.bar(w, h)
    if kind == "splash":
        return artwork.splash(w, h)
    if kind == "logo":
        return artwork.logo(w, h)
    if kind == "icon":
        return artwork.icon(w)
    raise ValueError(kind)


# ---------------------------------------------------------------------------------------------
# Builders of the basic pieces.

def font(c, color=TEXT, height=-11, name="Tahoma", bold=False):
    c.set("ParentFont", False)
    c.set("Font.Color", R(color))
    c.set("Font.Height", height)
    c.set("Font.Name", name)
    if bold:
        c.set("Font.Style", R("[fsBold]"))
    return c


def label(name, x, y, caption, w=None, color=TEXT, bold=False, height=-11, fname="Tahoma", tag=None,
          centre=False):
    c = C(name, "TLabel", Left=x, Top=y)
    if w:
        c.set("AutoSize", False)
        c.set("Width", w)
        c.set("Height", 14)
    if centre:
        c.set("Alignment", R("taCenter"))
    c.set("Caption", caption)
    c.set("Transparent", True)
    if tag is not None:
        c.set("Tag", tag)
    return font(c, color, height, fname, bold)


def group(name, x, y, w, h, tag=None, visible=True, color=PANEL):
    c = C(name, "TRzGroupBox", Left=x, Top=y, Width=w, Height=h)
    c.set("Caption", "")
    c.set("Color", R(color))
    c.set("GroupStyle", R("gsCustom"))
    if tag is not None:
        c.set("Tag", tag)
    if not visible:
        c.set("Visible", False)
    return c


def backing(name, w, h, kind="panel"):
    """A group's background picture filling the group."""
    c = C(name, "TImage", Left=0, Top=0, Width=w, Height=h)
    c.set("Picture", picture(kind, w, h))
    return c


def bmpbutton(name, x, y, w, h, caption="", tag=None, group_index=None, all_up=False, down=False,
              visible=True):
    c = C(name, "TRzBmpButton", Left=x, Top=y, Width=w, Height=h)
    c.set("Bitmaps.Up", picture("btnup", w, h))
    c.set("Bitmaps.Down", picture("btndown", w, h))
    c.set("Bitmaps.Disabled", picture("btnoff", w, h))
    if group_index is not None:
        c.set("GroupIndex", group_index)
    if all_up:
        c.set("AllowAllUp", True)
    if down:
        c.set("Down", True)
    c.set("Caption", caption)
    if tag is not None:
        c.set("Tag", tag)
    if not visible:
        c.set("Visible", False)
    font(c, TEXT, -11)
    return c


def slider(name, x, y, w, h, mx, pos=0, page=5, mn=0, tag=None, vertical=True):
    c = C(name, "TAdvTrackBar", Left=x, Top=y, Width=w, Height=h)
    if mn:
        c.set("Min", mn)
    c.set("Max", mx)
    c.set("PageSize", page)
    c.set("Position", pos)
    c.set("Orientation", R("trVertical" if vertical else "trHorizontal"))
    if tag is not None:
        c.set("Tag", tag)
    return c


def readout(name, x, y, w, text="", tag=None, readonly=True, face=None):
    c = C(name, "TCurvyEdit", Left=x, Top=y, Width=w, Height=20)
    c.set("Color", R("clBlack"))
    c.set("ReadOnly", readonly)
    if not readonly:
        c.set("NumbersOnly", True)
    c.set("Text", text)
    if tag is not None:
        c.set("Tag", tag)
    if w < 60:
        # Narrow readouts under the sliders: tighter ends and a smaller face, so a value such as
        # "90.5Hz" or "-12.0dB" shows whole instead of its last characters.
        c.set("Rounding", 3)
        return font(c, GREEN, face or (-10 if w >= 44 else -9))
    return font(c, GREEN, -11)


def key_box(name, x, y, tag):
    """The keyboard's place on a page whose band values show in labels: choosing a band gives
    it the focus, and the arrow keys there move the band."""
    return (readout(name, x, y, 26, "\u2190\u2192", tag=tag)
            .on("OnExit", "cvdEqFreqInAExit").on("OnKeyDown", "cvdEqFreqInAKeyDown"))


def power(name, x, y, w, caption, tag=None, active=False, h=20):
    c = C(name, "TVrPowerButton", Left=x, Top=y, Width=w, Height=h)
    c.set("Color", R("clBlack"))
    c.set("Palette.Low", R(OLIVE))
    c.set("Palette.High", R("clYellow"))
    c.set("Caption", caption)
    if active:
        c.set("Active", True)
    if tag is not None:
        c.set("Tag", tag)
    return font(c, GREEN, -11, "Arial")


def demo(name, x, y, caption, tag):
    c = C(name, "TVrDemoButton", Left=x, Top=y, Width=64, Height=17)
    c.set("Color", R("clBlack"))
    c.set("Caption", caption)
    c.set("Tag", tag)
    c.set("FontLeave.Color", R(GREEN))
    c.set("FontLeave.Name", "Arial")
    c.set("FontLeave.Height", -11)
    c.set("FontEnter.Color", R("clYellow"))
    c.set("FontEnter.Name", "Arial")
    c.set("FontEnter.Height", -11)
    return font(c, GREEN, -11, "Arial")


def shape_button(name, x, y, w, h):
    c = C(name, "TRzShapeButton", Left=x, Top=y, Width=w, Height=h)
    c.set("AutoSize", False)
    c.set("Enabled", False)
    c.set("Bitmap", picture("bar", w, h))
    return c


SLOPES = ["BW -6", "BL -6", "BW -12", "BL -12", "LK -12", "BW -18", "BL -18", "BW -24", "BL -24",
          "LK -24"]


def slope_list(name, x, y, start, tag):
    c = C(name, "TRzComboBox", Left=x, Top=y, Width=70, Height=21)
    c.set("Style", R("csDropDownList"))
    c.set("Color", R("clBlack"))
    c.set("Items.Strings", SLOPES)
    c.set("ItemIndex", SLOPES.index(start))
    c.set("Tag", tag)
    return font(c, GREEN, -11)


def updown(name, mn, mx, pos, x=0, y=0, visible=False, tag=None):
    c = C(name, "TUpDown", Left=x, Top=y, Width=16, Height=20)
    c.set("Min", mn)
    c.set("Max", mx)
    c.set("Position", pos)
    if tag is not None:
        c.set("Tag", tag)
    if not visible:
        c.set("Visible", False)
    return c


SCALE = [("lbClip", "Clip", 33), ("lb12", "+12", 56), ("lb5", "+5", 80), ("lb0", "+0", 103),
         ("lbN5", "-5", 127), ("lbN15", "-15", 151), ("lbN25", "-25", 174), ("lbN40", "-40", 198),
         ("lbN60", "-60", 222)]


# The meter scale sits between the curve view's right edge (18 + 1030) and the meter (1070).
SCALE_LEFT = 1048


def meter(name, x, y, h):
    c = C(name, "LProgressBar", Left=x, Top=y, Width=14, Height=h)
    c.set("Color", R("clBlack"))
    c.set("Max", 10)
    c.set("ThirdNum", 7)
    return c


def curve_view(name, x, y, w, tag, xmin, xmax):
    c = C(name, "LMyFFTDraw", Left=x, Top=y, Width=w, Height=231)
    c.set("Color", R("clBlack"))
    c.set("SampleRate", R("n96000"))
    c.set("FFTNuimber", R("n4096"))
    c.set("XMin", xmin)
    c.set("XMax", xmax)
    c.set("YMin", -18)
    c.set("YMax", 18)
    c.set("XAutoScale", False)
    c.set("YAutoScale", False)
    c.set("NumHorzGrid", 11)
    c.set("NumVertGrid", 10)
    c.set("GridColor", R("5767168"))
    c.set("AxisColor", R("8912896"))
    c.set("AxisLabelFont.Color", R(GREEN))
    c.set("ShowXTitle", False)
    c.set("ShowYTitle", False)
    c.set("ShowPlotTitle", False)
    c.set("Tag", tag)
    c.on("OnMouseDown", "fftDrawInAMouseDown")
    c.on("OnMouseMove", "fftDrawInAMouseMove")
    c.on("OnMouseUp", "fftDrawInAMouseUp")
    return c


def band_table(name, x, y, w, rows, tag):
    c = C(name, "TMyPEQGain", Left=x, Top=y, Width=w, Height=rows * 24)
    c.set("Tag", tag)
    c.set("ChannelNumber", rows)
    c.set("TopBottomSpace", 0)
    c.set("UpdownVisable", False)
    c.set("TitleVisable", False)
    c.set("LabelColor", R("clBackground"))
    c.set("EditBackColor", R("clWhite"))
    c.set("BypassBackColor", R("clSilver"))
    c.on("OnChange", "peqPeqInAChange")
    c.on("OnEditMouseDown", "peqPeqInAEditMouseDown")
    c.on("OnPeqTypeMouseWheel", "peqPeqInAPeqTypeMouseWheel")
    return c


# ---------------------------------------------------------------------------------------------
# Parameter groups. A group is a TRzGroupBox with its background picture "rzs"+word and a title
# label at the top; its value controls follow the naming rule word + suffix.

GH = 266  # height of a parameter group inside a parameter panel
GT = 8    # its top


def param_group(word, x, w, title, h=GH, y=GT, image=True, tag=None, title_name=None):
    g = group("rzg" + word, x, y, w, h, tag=tag)
    if image:
        g.add(backing("rzs" + word, w, h))
    if title_name is not False:
        # Narrow groups take their title in the plain face, so it fits.
        g.add(label(title_name or ("lb" + word), 1, 2, title, w=w - 2, centre=True, bold=w >= 56))
    return g


def fader_group(word, x, title, mx, pos=0, page=5, mn=0, tag=None, text="", w=56, h=GH, y=GT,
                change=None, image=True, readout_name=None, extra_events=()):
    """A vertical slider with its readout under it."""
    g = param_group(word, x, w, title, h=h, y=y, image=image)
    s = g.add(slider("is" + word, (w - 30) // 2, 20, 30, h - 52, mx, pos, page, mn, tag))
    if change:
        s.on("OnChange", change)
    for e, hnd in extra_events:
        s.on(e, hnd)
    g.add(readout(readout_name or ("cvd" + word), 1, h - 28, w - 2, text))
    return g


def wrapped_title(g):
    """A narrow group's title that may take two lines ("Echo Mode")."""
    title = next(k for k in g.children if k.cls == "TLabel")
    title.set("WordWrap", True)
    title.set("Height", 28)
    return g


def two_line_title(g):
    """A narrow fader whose title may take two lines ("Reverb Level"): the slider starts below
    them."""
    wrapped_title(g)
    s = next(k for k in g.children if k.cls == "TAdvTrackBar")
    d = dict(s.props)
    s.set("Top", d["Top"] + 14)
    s.set("Height", d["Height"] - 14)
    return g


def limiter_group(word, x, title, counter, add, sub, add_click, sub_click, exit_h, key_h, tag,
                  btn_prefix, w=60):
    """A limiter: its edit, hidden counter and +/- buttons."""
    g = param_group(word, x, w, title)
    e = g.add(readout("cvd" + word, w // 10, 110, w - 2 * (w // 10), "100", tag=tag, readonly=False))
    e.on("OnExit", exit_h).on("OnKeyDown", key_h)
    g.add(updown(counter, 0, 100, 100, tag=tag))
    a = g.add(bmpbutton(add, (w - 40) // 2, 60, 40, 36, "+", tag=tag))
    s = g.add(bmpbutton(sub, (w - 40) // 2, 150, 40, 36, "-", tag=tag))
    if add_click:
        a.on("OnClick", add_click)
    if sub_click:
        s.on("OnClick", sub_click)
    a.on("OnMouseDown", "rzbMicLimitAddMouseDown").on("OnMouseUp", "rzbMicLimitAddMouseUp")
    s.on("OnMouseDown", "rzbMicLimitSubMouseDown").on("OnMouseUp", "rzbMicLimitSubMouseUp")
    return g


def row(panel, groups, x0=6, gap=4):
    x = x0
    for g in groups:
        g.set("Left", x)
        panel.add(g)
        x += dict(g.props)["Width"] + gap
    return x


# ---------------------------------------------------------------------------------------------
# Curve panels.

def channel_curve_page(sfx, tag, title):
    p = group("rzgFft" + sfx, 0, 0, 1112, 260, visible=False, color=CURVE_BG)
    p.page = page_of(sfx)
    p.add(backing("rzsFft" + sfx, 1112, 260, "backdrop"))
    xmin, xmax = (936, 2658) if sfx == "Out3" else (966, 3840)
    p.add(curve_view("fftDraw" + sfx, 18, 22, 1030, tag, xmin, xmax))
    p.add(label("lbFftChannel" + sfx, 24, 4, title, color=AMBER, bold=True, height=-13))
    p.add(label("lbFftParam" + sfx, 136, 5, "Frequency  ( <- / -> )      Q(+/-)     Gain (  ^ / v  )",
                color=DIM, tag=tag))
    p.add(demo("vrbEqBypass" + sfx, 772, 2, "Bypass EQ", tag).on("OnClick", "vrbEqBypassOut1Click"))
    p.add(demo("vrbEqReset" + sfx, 847, 2, "Reset EQ", tag).on("OnClick", "vrbEqResetInAClick"))
    p.add(power("vrbEqShowAll" + sfx, 923, 1, 90, "Show All", tag, h=19)
          .on("OnClick", "vrbEqShowAllInAClick"))
    p.add(meter("pbLevelBackup" + sfx, 1070, 30, 210))
    for word, cap, top in SCALE:
        p.add(label(word + sfx, SCALE_LEFT, top, cap, w=22, color=DIM, height=-9))
    return p


def page_of(sfx):
    return {"Out5": "Effect", "Out6": "Effect"}.get(sfx, sfx)


# ---------------------------------------------------------------------------------------------
# Band tables with their band buttons.

BANDS = {"InA": 20, "InB": 20, "InC": 10, "Out1": 9, "Out2": 6, "Out3": 5, "Out4": 6, "Out5": 5,
         "Out6": 5}


def band_buttons(holder, sfx, tag, x0=2, y0=0):
    for b in range(BANDS[sfx]):
        holder.add(bmpbutton("rzbEq%d%s" % (b + 1, sfx), x0, y0 + b * 24, 26, 22, str(b + 1), tag=b,
                             group_index=tag + 1).on("OnClick", "rzbEq1InAClick"))


def eq_group(sfx, tag, x, w, title, holder_kind):
    """rzgEq<sfx>: the band table in a scroll box (20 and 10 bands) or a panel."""
    g = param_group("Eq" + sfx, x, w, title, title_name="lbEq" + sfx)
    rows = BANDS[sfx]
    if holder_kind == "scroll":
        sw = w - 10
        h = C("scbPeq" + sfx, "TScrollBox", Left=4, Top=20, Width=sw, Height=240)
        h.set("Color", R("clBlack"))
        h.set("VertScrollBar.Range", rows * 24)
        h.set("Tag", tag)
        h.on("OnMouseWheelDown", "scbPeqInAMouseWheelDown")
        h.on("OnMouseWheelUp", "scbPeqInAMouseWheelUp")
        h.on("OnMouseActivate", "scbPeqInAMouseActivate")
        g.add(h)
        band_buttons(h, sfx, tag)
        h.add(band_table("peqPeq" + sfx, 30, 0, sw - 50, rows, tag))
    elif holder_kind == "panel":
        h = C("rzpPeq" + sfx, "TRzPanel", Left=4, Top=20, Width=w - 8, Height=rows * 24 + 4)
        h.set("BorderOuter", R("fsNone"))
        h.set("Color", R("clBlack"))
        g.add(h)
        band_buttons(h, sfx, tag, y0=2)
        h.add(band_table("peqPeq" + sfx, 30, 2, w - 40, rows, tag))
    else:
        band_buttons(g, sfx, tag, x0=6, y0=22)
        g.add(band_table("peqPeq" + sfx, 34, 22, w - 40, rows, tag))
    return g


# The caption row over the band sliders: "Frequency", "Q" and "Gain" in the page's language.
CAPTION_ROW = 16
BAND_CAPTIONS = (("Freq", "Frequency"), ("Bw", "Q"), ("Gain", "Gain"))


def band_slider_groups(sfx, tag, x, freq_max=300, freq_page=15, gain_pos=120, gain_page=3,
                       readouts=("Freq", "Bw", "Gain"), horizontal=False, w=46,
                       h=GH - 24 - CAPTION_ROW):
    """rzgEqFreq/Bw/Gain<sfx>: the three band sliders of a channel, under their caption row."""
    out = []
    sliders = [("Freq", "Freq", freq_max, 0, freq_page, "isEqFreqInAChange"),
            ("Bw", "Q", 100, 0, 5, "isEqBwInAChange"),
            ("Gain", "Gain", 240, gain_pos, gain_page, "isEqGainInAChange")]
    for i, (word, title, mx, pos, page, change) in enumerate(sliders):
        name = "Eq" + word + sfx
        g = group("rzg" + name, x + i * (w + 2), 20 + CAPTION_ROW, w, h)
        s = g.add(slider("is" + name, (w - 30) // 2, 4, 30, h - 34, mx, pos, page, tag=tag,
                         vertical=not horizontal))
        s.on("OnChange", change)
        if word in readouts:
            # The small face: eight characters such as "20.16KHz" show whole.
            r = g.add(readout("cvd" + name, 1, h - 26, w - 2, "", tag=tag, face=-9))
            if word == "Freq":
                r.on("OnExit", "cvdEqFreqInAExit").on("OnKeyDown", "cvdEqFreqInAKeyDown")
        else:
            g.add(label("lb" + name, 2, h - 24, "", w=w - 4, color=GREEN, centre=True))
        out.append(g)
    return out


# A band slider's column: its readout shows the widest band value, "20.16KHz", whole.
BAND_SLIDER_WIDTH = 48


def eq_param_group(sfx, tag, x, title, framed=True, **kw):
    """The band sliders; on the input pages each sits in a group of its own. Their captions
    share one row across the group, each centred over its slider, so a long word such as
    "Frequency" may take the room the short "Q" beside it leaves."""
    g = param_group("EqParam" + sfx, x, 3 * (BAND_SLIDER_WIDTH + 2) + 6, title)
    edges = (2, 55, 104, 154)
    for i, (word, text) in enumerate(BAND_CAPTIONS):
        g.add(label("lbEq%s%s" % (word, sfx), edges[i], 20, text, w=edges[i + 1] - edges[i],
                    color=DIM, height=-9, centre=True))
    for sub in band_slider_groups(sfx, tag, 4, w=BAND_SLIDER_WIDTH, **kw):
        if framed:
            g.add(sub)
        else:
            for k in list(sub.children):
                k.set("Left", dict(sub.props)["Left"] + dict(k.props)["Left"])
                k.set("Top", dict(sub.props)["Top"] + dict(k.props)["Top"])
                g.add(k)
    return g


# ---------------------------------------------------------------------------------------------
# Pages.

def mic_page(sfx, tag, backup):
    fft = channel_curve_page(sfx, tag, "MIC A" if sfx == "InA" else "MIC B")
    p = group("rzgParam" + sfx, 20, 268, 1070, 282, visible=False)
    p.page = sfx
    groups = [eq_group(sfx, tag, 0, 516, "PEQ", "scroll"),
              eq_param_group(sfx, tag, 0, "Param")]
    lc = param_group("LowCut" + sfx, 0, 78, "HPF", title_name="lbLowCutFreq" + sfx)
    lc.add(slider("isLowCutFreq" + sfx, 24, 20, 30, 150, 300, 0, 15, tag=tag)
           .on("OnChange", "isLowCutFreqInAChange"))
    lc.add(readout("cvdLowCutFreq" + sfx, 4, 174, 70, "", tag=tag))
    lc.add(label("lbLowCutSlop" + sfx, 4, 198, "Slope", w=70, centre=True))
    lc.add(slope_list("rzcLowCutSlop" + sfx, 4, 214, "BW -6", tag)
           .on("OnChange", "rzcLowCutSlopInAChange").on("OnMouseWheel", "rzcLowCutSlopInAMouseWheel"))
    lc.add(bmpbutton("rzbLowCutBypass" + sfx, 4, 240, 70, 20, "Bypass", tag=tag, group_index=20 + tag,
                     all_up=True).on("OnClick", "rzbLowCutBypassInAClick"))
    groups.append(lc)
    fbt = param_group("Fbt" + sfx, 0, 64, "FBQ")
    for lvl in range(7):
        fbt.add(bmpbutton("rzbFbtLevel%d%s" % (lvl, sfx), 4, 22 + lvl * 34, 56, 30,
                          "Close" if lvl == 0 else "Level %d" % lvl, tag=lvl, group_index=tag + 1,
                          down=lvl == 0).on("OnClick", "rzbFbtLevel0InAClick"))
    groups.append(fbt)
    # The exciter and the gate share a column.
    col = []
    ex = param_group("Exciter" + sfx, 0, 64, "Exciter", h=130)
    ex.add(bmpbutton("rzsExciterSetup" + sfx, 4, 50, 56, 30, "Setup", tag=tag)
           .on("OnClick", "rzsExciterSetupInAClick"))
    gate = param_group("Gate" + sfx, 0, 64, "Gate", h=130, y=GT + 136)
    gate.add(bmpbutton("rzbGate" + sfx, 4, 50, 56, 30, "OFF", tag=tag, group_index=30 + tag,
                       all_up=True).on("OnClick", "rzbGateInAClick"))
    col = [ex, gate]
    gain = fader_group("Gain" + sfx, 0, "Level", 100, 0, 6, tag=tag, change="isGainInAChange", h=GH, w=52)
    gain.children[2].set("Height", GH - 84)
    gain.add(bmpbutton("rzbInv" + sfx, 2, GH - 54, 48, 20, "Normal", tag=tag, group_index=40 + tag,
                       all_up=True).on("OnClick", "rzbInvInAClick"))
    # The readout moves up to make room for the polarity button.
    n = "Backup1" if sfx == "InA" else "Backup2"
    vol = fader_group("MicVol" + n, 0, "Effect", 100, 0, 6, tag=0, w=52,
                      change="isMicVol%sChange" % n)
    lim = limiter_group("MicLimit" + n, 0, "Limit", "udMicLimit" + n, "rzbMicLimitAdd" + n,
                        "rzbMicLimitSub" + n, "rzbMicLimitAdd%sClick" % n,
                        "rzbMicLimitSub%sClick" % n, "cvdMicLimit%sExit" % n,
                        "cvdMicLimit%sKeyDown" % n, 0, "rzb")
    x = row(p, groups, 4, 3)
    ex.set("Left", x)
    gate.set("Left", x)
    p.add(ex, gate)
    row(p, [gain, vol, lim], x + 67, 3)
    p.add(shape_button("rzsEqHead" + sfx, 8, 4, 120, 4))
    return fft, p


def music_page():
    sfx, tag = "InC", 2
    fft = channel_curve_page(sfx, tag, "MUSIC")
    p = group("rzgParamInC", 20, 268, 1070, 282, visible=False)
    p.page = sfx
    eq = eq_group(sfx, tag, 0, 426, "PEQ", "scroll")
    par = eq_param_group(sfx, tag, 0, "Param")
    lc = param_group("LowCutInC", 0, 78, "HPF")
    lc.add(slider("isLowCutFreqInC", 24, 20, 30, 150, 300, 0, 15, tag=tag)
           .on("OnChange", "isLowCutFreqInAChange"))
    lc.add(readout("cvdLowCutFreqInC", 4, 174, 70, "", tag=tag))
    lc.add(label("lbLowCutSlopInC", 4, 198, "Slope", w=70, centre=True))
    lc.add(slope_list("rzcLowCutSlopInC", 4, 214, "BW -12", tag)
           .on("OnChange", "rzcLowCutSlopInAChange").on("OnMouseWheel", "rzcLowCutSlopInAMouseWheel"))
    lc.add(bmpbutton("rzbLowCutBypassInC", 4, 240, 70, 20, "Bypass", tag=tag, group_index=22,
                     all_up=True).on("OnClick", "rzbLowCutBypassInAClick"))
    # Source choice, pre-gains, gate, BBE and key shift in two stacked rows.
    inp = param_group("Input", 0, 112, "Input", h=130, title_name="lbInSelect")
    for i, cap in enumerate(["Auto", "VOD", "BGM", "SPDIF", "COAX"]):
        inp.add(bmpbutton("rzbIn%d" % i, 3 + (i % 2) * 55, 20 + (i // 2) * 34, 52, 30, cap, tag=i,
                          group_index=1, down=i == 0).on("OnClick", "rzbIn0Click"))
    inp.add(label("lbInSelectDigital", 64, 92, "Digital", w=46, color=DIM))
    inp.add(backing("rzsInputDigital", 2, 60))
    dvd = fader_group("DvdGain", 0, "VOD", 100, 100, 5, tag=0, change="isDvdGainChange", h=GH, w=50)
    bgm = fader_group("BgmGain", 0, "BGM", 100, 100, 5, tag=1, change="isDvdGainChange", h=GH, w=50)
    gate = param_group("GateInC", 0, 112, "Gate", h=62, y=GT + 136)
    gate.add(bmpbutton("rzbGateInC", 26, 22, 60, 30, "OFF", tag=tag, group_index=32, all_up=True)
             .on("OnClick", "rzbGateInAClick"))
    bbe = param_group("BBE", 0, 112, "BBE", h=62, y=GT + 204)
    bbe.add(bmpbutton("rzsBBESetup", 26, 22, 60, 30, "Setup", tag=tag).on("OnClick", "rzsBBESetupClick"))
    key = param_group("KeyShiftInC", 0, 56, "Key")
    key.add(bmpbutton("rzsKeyShiftAddInC", 8, 60, 40, 36, "+", tag=1)
            .on("OnClick", "rzsKeyShiftSubInCClick"))
    key.add(readout("cvdKeyShiftInC", 2, 110, 52, "Normal", tag=tag))
    key.add(bmpbutton("rzsKeyShiftSubInC", 8, 150, 40, 36, "-", tag=0)
            .on("OnClick", "rzsKeyShiftSubInCClick"))
    key.add(updown("udKeyShiftInC", 0, 10, 5, tag=tag))
    gain = fader_group("GainInC", 0, "Level", 100, 0, 6, tag=tag, change="isGainInCChange", w=50)
    lim = limiter_group("LimitInC", 0, "Limit", "udLimitInC", "rzsLimitAddInC", "rzsLimitSubInC",
                        "rzsLimitAddInCClick", "rzsLimitSubInCClick", "cvdLimitInCExit",
                        "cvdLimitInCKeyDown", tag, "rzs")
    x = row(p, [eq, par, lc], 4, 3)
    inp.set("Left", x)
    gate.set("Left", x)
    bbe.set("Left", x)
    p.add(inp, gate, bbe)
    row(p, [dvd, bgm, key, gain, lim], x + 115, 3)
    return fft, p


BAL = [("MicBal", "Mic", "isMicBalOut1Change", 100), ("MusicBal", "Music", "isMusicBalOut1Change", 100),
       ("EchoBal", "Echo", "isEchoBalOut1Change", 50), ("RvbBal", "Reverb", "isRvbBalOut1Change", 50)]


# The output pages' band tables: their type lists just hold "HighShelf" and the four-character
# Chinese type names.
OUT_TABLE_WIDTH = 355


def delay_with_distance(g):
    """A delay group shows the distance above the time: its slider ends above both readouts, so
    the thumb at 0 stays clear of them."""
    s = next(k for k in g.children if k.cls == "TAdvTrackBar")
    s.set("Height", GH - 52 - 24)


DISTANCE_TOP = GH - 52  # the distance readout, just above the time readout


def out_page(n):
    sfx = "Out%d" % n
    tag = n + 2
    titles = {1: "MAIN L/R", 2: "CENTER", 3: "SUBWOOFER", 4: "AUX"}
    fft = channel_curve_page(sfx, tag, titles[n])
    p = group("rzgParam" + sfx, 20, 268, 1070, 282, visible=False)
    p.page = sfx
    groups = []
    if n == 3:
        eq = param_group("EqOut3", 0, OUT_TABLE_WIDTH + 38, "PEQ", title_name="lbEqOut3", image=False)
        eq.add(band_table("peqPeqOut3", 34, 22, OUT_TABLE_WIDTH, 5, tag))
        band_buttons(eq, sfx, tag, x0=6, y0=22)
        par = group("rzgEqParamOut3", 4, 146, 372, 116)
        eq.add(par)
        rzp = C("rzpEqParamOut3", "TRzPanel", Left=2, Top=2, Width=368, Height=112)
        rzp.set("BorderOuter", R("fsNone"))
        rzp.set("Color", R(PANEL))
        par.add(rzp)
        sliders = [("Freq", "Freq", 118, 0, 6, "isEqFreqInAChange"), ("Bw", "Q", 100, 0, 5, "isEqBwInAChange"),
                ("Gain", "Gain", 240, 120, 3, "isEqGainInAChange")]
        for i, (word, title, mx, pos, pg, change) in enumerate(sliders):
            g = group("rzgEq%sOut3" % word, 2, 2 + i * 36, 364, 34)
            rzp.add(g)
            g.add(label("lbEq%sNameOut3" % word, 4, 10, title, w=42))
            g.add(slider("isEq%sOut3" % word, 46, 4, 190, 26, mx, pos, pg, tag=tag, vertical=False)
                  .on("OnChange", change))
            if word == "Freq":
                g.add(key_box("cvdEqFreqOut3", 240, 7, tag))
            g.add(label("lbEq%sOut3" % word, 272, 10, "", w=86, color=GREEN))
        groups.append(eq)
        for word, title, slope in (("LowCut", "HPF", "rzcLowCutSlopOut3"), ("HighCut", "LPF", "rzcHighCutSlopOut3")):
            g = param_group(word + "Out3", 0, 84, title)
            change = "isLowCutFreqInAChange" if word == "LowCut" else "isHighCutFreqOut3Change"
            g.add(slider("is%sFreqOut3" % word, 27, 20, 30, 150, 140, 0, 7, tag=tag).on("OnChange", change))
            g.add(readout("cvd%sFreqOut3" % word, 4, 174, 76, "", tag=tag))
            g.add(label("lb%sSlopOut3" % word, 4, 198, "Slope", w=76, centre=True))
            lst = g.add(slope_list(slope, 7, 214, "LK -24", tag))
            if word == "LowCut":
                lst.on("OnChange", "rzcLowCutSlopInAChange").on("OnMouseWheel", "rzcLowCutSlopOut3MouseWheel")
                g.add(bmpbutton("rzbLowCutBypassOut3", 7, 240, 70, 20, "Bypass", tag=tag,
                                group_index=25, all_up=True).on("OnClick", "rzbLowCutBypassInAClick"))
            else:
                lst.on("OnChange", "rzcHighCutSlopOut3Change").on("OnMouseWheel",
                                                                  "rzcHighCutSlopOut3MouseWheel")
            groups.append(g)
    else:
        kind = "panel"
        # Wide enough for a frequency of five figures and its unit in the band table.
        eq = eq_group(sfx, tag, 0, OUT_TABLE_WIDTH + 40, "PEQ", kind)
        groups += [eq, eq_param_group(sfx, tag, 0, "Param", framed=False)]
    # Delays.
    if n in (1, 4):
        for side, dtag in (("L", 0 if n == 1 else 2), ("R", 1 if n == 1 else 3)):
            word = "%sDelay%s" % (side, sfx)
            g = fader_group(word, 0, "%s Delay" % side, 4800, 0, 240, tag=dtag, change="isLDelayOut1Change",
                            w=74, extra_events=(("OnKeyDown", "isLDelayOut1KeyDown"),
                                                ("OnKeyUp", "isLDelayOut1KeyUp"),
                                                ("OnMouseDown", "isLDelayOut1MouseDown"),
                                                ("OnMouseUp", "isLDelayOut1MouseUp")))
            g.set("Height", GH)
            delay_with_distance(g)
            meter_edit = readout("cvd%sMeter%s" % (side, sfx), 3, DISTANCE_TOP, 68, "", tag=dtag if n == 4 else None)
            g.add(meter_edit)
            groups.append(g)
    else:
        word = "Delay" + sfx
        g = fader_group(word, 0, "Delay", 4800, 0, 240, tag=4 if n == 2 else 5, change="isDelayOut2Change",
                        w=74, extra_events=(("OnKeyDown", "isDelayOut2KeyDown"), ("OnKeyUp", "isDelayOut2KeyUp"),
                                            ("OnMouseDown", "isDelayOut2MouseDown"),
                                            ("OnMouseUp", "isDelayOut2MouseUp")))
        delay_with_distance(g)
        g.add(readout("cvdMeter" + sfx, 3, DISTANCE_TOP, 68, ""))
        groups.append(g)
    if n == 3:
        # Wide enough for " -10.0dB" whole.
        agc = param_group("AgcOut3", 0, 76, "AGC")
        agc.add(C("edOut3Agc", "TEdit", Left=4, Top=110, Width=54, Height=21, MaxLength=5,
                  Text="  +0.0dB", Tag=tag))
        agc.add(C("udOut3Agc", "TUpDown", Left=58, Top=110, Width=16, Height=21, Min=-120, Max=0,
                  Position=0, Tag=tag).on("OnChangingEx", "udOut3AgcChangingEx"))
        agc.children[-2].on("OnExit", "edOut3AgcExit").on("OnKeyDown", "edOut3AgcKeyDown")
        rze = C("rzeAgcOut3", "TRzSpinEdit", Left=4, Top=150, Width=62, Height=21, Min=-120, Max=100,
                Increment=R("-0.5"), Visible=False)
        agc.add(rze)
        groups.append(agc)
    # 42 wide, so the row with the band sliders still ends inside the panel.
    for word, title, change, pos in BAL:
        groups.append(fader_group(word + sfx, 0, title, 100, pos, 10, tag=tag, change=change, w=42))
    comp = param_group("Comp" + sfx, 0, 64, "Comp")
    comp.add(slider("isCompThreshold" + sfx, 17, 20, 30, 150, 40, 0, 6, mn=-80, tag=tag)
             .on("OnChange", "isCompThresholdOut1Change"))
    comp.add(readout("cvdCompThreshold" + sfx, 3, 174, 58, "", tag=tag))
    led = C("ilrCompLed" + sfx, "TiLedRectangle", Left=17, Top=200, Width=30, Height=12)
    led.set("ActiveColor", R("clYellow"))
    led.set("InactiveColor", R(OLIVE))
    comp.add(led)
    comp.add(bmpbutton("rzbComp" + sfx, 4, 226, 56, 30, "Setup", tag=tag).on("OnClick", "rzbCompOut1Click"))
    groups.append(comp)
    gain = param_group("Gain" + sfx, 0, 64, "Level")
    mutes = [("rzbGainMute" + sfx, tag)]
    if n == 1:
        mutes.append(("rzbGainMuteOut1R", 10))
    if n == 4:
        mutes.append(("rzbGainMuteOut4R", 12))
    for i, (name, mtag) in enumerate(mutes):
        gain.add(bmpbutton(name, 4, 30 + i * 40, 56, 30, "Mute R" if name.endswith("R") else "Mute",
                           tag=mtag, group_index=50 + mtag, all_up=True).on("OnClick", "rzbGainMuteOut1Click"))
    ph = group("rzgPhase" + sfx, 4, 150, 56, 100)
    ph.add(bmpbutton("rzbPhase" + sfx, 2, 40, 52, 30, "Normal", tag=tag, group_index=60 + tag,
                     all_up=True).on("OnClick", "rzbPhaseOut1Click"))
    gain.add(ph)
    groups.append(gain)
    row(p, groups, 4, 3)
    if n == 3:
        p.add(C("rzpCutOut3", "TRzPanel", Left=0, Top=276, Width=1070, Height=4, Color=R(PANEL),
                BorderOuter=R("fsNone")))
        p.add(shape_button("rzsEqHeadOut3", 8, 4, 120, 4))
        p.add(shape_button("rzsCutHeadOut3", 310, 4, 160, 4))
        p.add(shape_button("rzsMixHeadOut3", 600, 4, 200, 4))
    return fft, p


ECHO = [("EchoGain", "Echo", 100, 0, 5, 2, "isEchoGainChange", ()),
        ("EchoRepeat", "Repeat", 100, 0, 5, 0, "isEchoGainChange", ()),
        ("EchoDelay", "Delay", 400, 0, 20, 0, "isEchoDelayChange",
         (("OnKeyDown", "isEchoDelayKeyDown"), ("OnKeyUp", "isEchoDelayKeyUp"),
          ("OnMouseDown", "isEchoDelayMouseDown"), ("OnMouseUp", "isEchoDelayMouseUp"))),
        ("EchoRepeat2", "Rep R", 100, 0, 5, 3, "isEchoGainChange", ()),
        ("EchoDelay2", "Dly R", 400, 0, 20, 1, "isEchoDelayChange",
         (("OnKeyDown", "isEchoDelayKeyDown"), ("OnKeyUp", "isEchoDelayKeyUp"),
          ("OnMouseDown", "isEchoDelayMouseDown"), ("OnMouseUp", "isEchoDelayMouseUp"))),
        ("EchoPreDelay", "Pre Dly", 250, 0, 20, 1, "isEchoPreDelayChange",
         (("OnKeyDown", "isEchoPreDelayKeyDown"), ("OnKeyUp", "isEchoPreDelayKeyUp"),
          ("OnMouseDown", "isEchoPreDelayMouseDown"), ("OnMouseUp", "isEchoPreDelayMouseUp"))),
        ("EchoDouble", "Direct", 100, 0, 5, 1, "isEchoGainChange", ())]
REVERB = [("RvbGain", "Reverb", 100, 0, 5, 5, "isRvbPreDelayChange", ()),
          ("RvbTime", "Time", 199, 0, 10, 1, "isRvbPreDelayChange", ()),
          ("RvbPreDelay", "Pre Dly", 250, 0, 24, 0, "isRvbPreDelayChange",
           (("OnKeyDown", "isRvbPreDelayKeyDown"), ("OnKeyUp", "isRvbPreDelayKeyUp"),
            ("OnMouseDown", "isRvbPreDelayMouseDown"), ("OnMouseUp", "isRvbPreDelayMouseUp"))),
          ("RvbExciter", "Exciter", 70, 32, 24, 0, "isRvbStereoChange",
           (("OnKeyDown", "isRvbExciterKeyDown"), ("OnKeyUp", "isRvbExciterKeyUp"),
            ("OnMouseDown", "isRvbExciterMouseDown"), ("OnMouseUp", "isRvbExciterMouseUp"))),
          ("RvbReflect", "Reflect", 30, 15, 7, 1, "isRvbStereoChange", ()),
          ("RvbStereo", "Stereo", 50, 12, 5, 2, "isRvbStereoChange", ())]


# The effect page's band table: five columns of 57 pixels, as narrow as shows "HighShelf".
EFFECT_TABLE_WIDTH = 5 * 57 + 68
# Faders whose one-word title needs more than the others' 38 pixels.
# and those whose readout shows a delay such as " 400 ms".
EFFECT_FADER_WIDTHS = {"RvbReflect": 42, "EchoDelay": 41, "EchoDelay2": 41, "EchoPreDelay": 41,
                       "RvbPreDelay": 41}


def effect_page():
    fft = group("rzgFftOut5", 0, 0, 1112, 260, visible=False, color=CURVE_BG)
    fft.page = "Effect"
    fft.add(backing("rzsFftOut5", 556, 260, "backdrop"))
    fft.add(backing("rzsFftOut6", 556, 260, "backdrop").set("Left", 556))
    for sfx, tag, x, title in (("Out5", 7, 8, "ECHO"), ("Out6", 8, 552, "REVERB")):
        fft.add(curve_view("fftDraw" + sfx, x, 22, 540, tag, 966, 3840))
        lx = 60 if sfx == "Out5" else 598
        fft.add(label("lbFftChannel" + sfx, lx, 5, title, color=AMBER, bold=True, height=-11))
        fft.add(label("lbFftParam" + sfx, lx + 52, 5, "Freq (<-/->)  Q(+/-)  Gain (^/v)", color=DIM, tag=tag))
    fft.add(demo("vrbEqResetOut5", 368, 2, "Reset EQ", 7).on("OnClick", "vrbEqResetInAClick"))
    fft.add(power("vrbEqShowAllOut5", 432, 1, 90, "Show All", 7, h=19).on("OnClick", "vrbEqShowAllInAClick"))
    fft.add(demo("vrbEqResetOut6", 906, 2, "Reset EQ", 8).on("OnClick", "vrbEqResetInAClick"))
    fft.add(power("vrbEqShowAllOut6", 970, 1, 90, "Show All", 8, h=19).on("OnClick", "vrbEqShowAllInAClick"))

    # The band tables are as wide as shows their type names, five-figure frequencies and bypass
    # texts whole; the faders and the mode buttons beside them are as narrow as their titles allow.
    p = group("rzgParamOut5", 20, 268, 1070, 282, visible=False)
    p.page = "Effect"
    eq_width = EFFECT_TABLE_WIDTH + 38
    row_width = eq_width - 8
    wider = row_width - 292
    for sfx, tag, title in (("Out6", 8, "Reverb EQ"), ("Out5", 7, "Echo EQ")):
        g = param_group("Eq" + sfx, 4, eq_width, title, title_name="lbEq" + sfx)
        h = C("rzpPeq" + sfx, "TRzPanel", Left=4, Top=20, Width=row_width, Height=5 * 24 + 4)
        h.set("BorderOuter", R("fsNone"))
        h.set("Color", R("clBlack"))
        g.add(h)
        band_buttons(h, sfx, tag, y0=2)
        h.add(band_table("peqPeq" + sfx, 30, 2, EFFECT_TABLE_WIDTH, 5, tag))
        for i, (word, cap, mx, pos, pg, change) in enumerate(
                (("Freq", "Freq", 300, 0, 15, "isEqFreqInAChange"), ("Bw", "Q", 100, 0, 5, "isEqBwInAChange"),
                 ("Gain", "Gain", 240, 48, 2, "isEqGainInAChange"))):
            sg = g.add(group("rzgEq%s%s" % (word, sfx), 4, 148 + i * 38, row_width, 36))
            sg.add(backing("rzsEq%s%s" % (word, sfx), row_width, 36))
            sg.add(label("lbEq%sName%s" % (word, sfx), 4, 11, cap, w=42))
            sg.add(slider("isEq%s%s" % (word, sfx), 46, 5, 122 + wider, 26, mx, pos, pg, tag=tag,
                          vertical=False).on("OnChange", change))
            if word == "Freq":
                sg.add(key_box("cvdEqFreq" + sfx, 170 + wider, 8, tag))
            sg.add(label("lbEq%s%s" % (word, sfx), 200 + wider, 11, "", w=86, color=GREEN))
        # Both tables show; the echo EQ's, made last, lies in front at start and the reverb
        # EQ's waits behind it until its selection button brings it forward.
        p.add(g)
    x = 4 + eq_width + 1
    # Echo style buttons in one group, then the echo faders and the reverb faders.
    style = param_group("EchoStyle", x, 56, "Mode")
    style.add(bmpbutton("rzbEchoType1", 3, 38, 50, 26, "Type 1", tag=0, group_index=1)
              .on("OnClick", "rzbEchoType1Click").on("OnEnter", "isEchoGainEnter"))
    style.add(bmpbutton("rzbEchoType2", 3, 68, 50, 26, "Type 2", tag=1, group_index=1)
              .on("OnClick", "rzbEchoType1Click").on("OnEnter", "isEchoGainEnter"))
    style.add(bmpbutton("rzbEchoMono", 3, 114, 50, 26, "Mono", tag=0, group_index=2)
              .on("OnClick", "rzbEchoStereoClick").on("OnEnter", "isEchoGainEnter"))
    style.add(bmpbutton("rzbEchoStereo", 3, 144, 50, 26, "Stereo", tag=1, group_index=2)
              .on("OnClick", "rzbEchoStereoClick").on("OnEnter", "isEchoGainEnter"))
    style.add(bmpbutton("rzbEqSelEcho", 3, 200, 50, 26, "Echo EQ", tag=0, group_index=3, all_up=True,
                        down=True).on("OnClick", "rzbEqSelEchoClick"))
    style.add(bmpbutton("rzbEqSelRvb", 3, 230, 50, 26, "Rvb EQ", tag=1, group_index=3, all_up=True)
              .on("OnClick", "rzbEqSelEchoClick"))
    p.add(wrapped_title(style))
    x += 58
    for word, title, mx, pos, pg, tag, change, extra in ECHO:
        w = EFFECT_FADER_WIDTHS.get(word, 38)
        g = fader_group(word, x, title, mx, pos, pg, tag=tag, change=change, w=w,
                        extra_events=extra + (("OnEnter", "isEchoGainEnter"),))
        p.add(two_line_title(g))
        x += w + 2
    for word, title, mx, pos, pg, tag, change, extra in REVERB:
        w = EFFECT_FADER_WIDTHS.get(word, 38)
        g = fader_group(word, x, title, mx, pos, pg, tag=tag, change=change, w=w,
                        extra_events=extra + (("OnEnter", "isRvbGainEnter"),))
        p.add(two_line_title(g))
        x += w + 2
    gain = fader_group("GainOut5", x, "Effect", 100, 70, 5, tag=2, change="isRvbPreDelayChange", w=38)
    p.add(two_line_title(gain))
    x += 40
    lim = limiter_group("LimitOut5", x, "Limit", "udLimitOut5", "rzsLimitAddOut5", "rzsLimitSubOut5",
                        "rzsLimitAddInCClick", "rzsLimitSubInCClick", "cvdLimitInCExit",
                        "cvdLimitInCKeyDown", 7, "rzs", w=40)
    p.add(wrapped_title(lim))
    return fft, p


# The three volume graphs start 354 and 355 apart: each is as wide as keeps it off the next.
GAIN_VIEW_WIDTH = 354


def volume_page():
    fft = group("rzgFftGain", 0, 0, 1112, 260, visible=False, color=CURVE_BG)
    fft.page = "Volume"
    fft.add(backing("rzsFftGain", 1112, 260, "backdrop"))
    for name, x in (("fftGainInC", 24), ("fftGainInA", 377), ("fftGainOut5", 732)):
        fft.add(curve_view(name, x, 22, GAIN_VIEW_WIDTH, 0, 1020, 3840))
    fft.add(label("lbFftGainInC", 203, 4, "MUSIC", color=AMBER, bold=True, height=-13))
    fft.add(label("lbFftGainInA", 557, 4, "MIC", color=AMBER, bold=True, height=-13))
    # The effect graph's title is centred between its two curve buttons, each wide enough for
    # "Reverb Curve".
    fft.add(label("lbFftGainOut5", 872, 4, "EFFECT", w=80, color=AMBER, bold=True, height=-13,
                  centre=True).set("Height", 16))
    # Two slim rules under the graphs' header line, clear of the titles they would cover.
    mic = group("rzgFftGainMic", 377, 255, GAIN_VIEW_WIDTH, 3, color="$00303030")
    fft.add(mic)
    fft.add(power("vrbFftGainMicA", 500, 1, 56, "MIC A", 0, True, h=19).on("OnClick", "vrbFftGainMicAClick"))
    fft.add(power("vrbFftGainMicB", 600, 1, 56, "MIC B", 1, h=19).on("OnClick", "vrbFftGainMicAClick"))
    eff = group("rzgFftGainEffect", 732, 255, GAIN_VIEW_WIDTH, 3, color="$00303030")
    fft.add(eff)
    fft.add(power("vrbFftGainEcho", 786, 1, 82, "Echo", 0, True, h=19).on("OnClick", "vrbFftGainEchoClick"))
    fft.add(power("vrbFftGainReverb", 956, 1, 82, "Reverb", 1, h=19).on("OnClick", "vrbFftGainEchoClick"))

    p = group("rzgParamGain", 22, 268, 1070, 282, visible=False)
    p.page = "Volume"
    src = param_group("BackupInput", 0, 64, "Input", title_name="lbBackupInSelect")
    for i, cap in enumerate(["Auto", "VOD", "BGM", "SPDIF", "COAX"]):
        src.add(bmpbutton("rzbBackupIn%d" % i, 4, 22 + i * 36 + (14 if i >= 3 else 0), 56, 30, cap, tag=i,
                          group_index=1, down=i == 0).on("OnClick", "rzbBackupIn0Click"))
    src.add(label("lbBackupInSelectDigital", 4, 128, "Digital", w=56, color=DIM, centre=True))
    groups = [src,
              fader_group("GainBackupInC", 0, "Music", 100, 0, 6, tag=2, change="isGainBackupInCChange", w=52),
              limiter_group("LimitBackupInC", 0, "Limit", "udLimitBackupInC", "rzsLimitAddBackupInC",
                            "rzsLimitSubBackupInC", "rzsLimitAddBackupInCClick", "rzsLimitSubBackupInCClick",
                            "cvdLimitBackupInCExit", "cvdLimitBackupInCKeyDown", 2, "rzs"),
              fader_group("MicVol", 0, "Mic", 100, 0, 6, tag=0, change="isMicVolChange", w=52),
              limiter_group("MicLimit", 0, "Limit", "udMicLimit", "rzbMicLimitAdd", "rzbMicLimitSub",
                            "rzbMicLimitAddClick", "rzbMicLimitSubClick", "cvdMicLimitExit",
                            "cvdMicLimitKeyDown", 0, "rzb"),
              fader_group("GainBackupOut5", 0, "Effect", 100, 70, 5, tag=2, change="isGainBackupOut5Change",
                          w=52),
              limiter_group("LimitBackupOut5", 0, "Limit", "udLimitBackupOut5", "rzsLimitAddBackupOut5",
                            "rzsLimitSubBackupOut5", "rzsLimitAddBackupInCClick", "rzsLimitSubBackupInCClick",
                            "cvdLimitBackupInCExit", "cvdLimitBackupInCKeyDown", 7, "rzs")]
    titles = {1: "Main", 2: "Center", 3: "Sub", 4: "Aux"}
    for n in range(1, 5):
        sfx = "Out%d" % n
        tag = n + 2
        g = param_group("GainBackup" + sfx, 0, 150, titles[n])
        lvl = group("rzgLevelBackup" + sfx, 2, 18, 40, 200)
        g.add(lvl)
        lvl.add(meter("pbLevel" + sfx, 22, 10, 175))
        for word, cap, top in SCALE:
            lvl.add(label("%sLevel%s" % (word, sfx), 1, 8 + (top - 33) * 175 // 210, cap, w=20, color=DIM,
                          height=-9))
        bal = group("rzgBalBackup" + sfx, 44, 18, 104, 200)
        bal.add(backing("rzsBalBackup" + sfx, 104, 200))
        g.add(bal)
        for i, (word, title, change, pos) in enumerate(BAL):
            name = word + "Backup" + sfx
            bal.add(label("lb" + name, 1 + i * 26, 2, title[:3], w=25, color=DIM, height=-9, centre=True))
            bal.add(slider("is" + name, 1 + i * 26, 16, 24, 156, 100, pos, 10, tag=tag)
                    .on("OnChange", change.replace("BalOut1", "BalBackupOut1")))
            bal.add(readout("cvd" + name, 1 + i * 26, 176, 25, "", tag=tag))
        mute = group("rzgMuteBackup" + sfx, 2, 220, 146, 44)
        g.add(mute)
        mutes = [("rzbGainMuteBackup" + sfx, tag)]
        if n == 1:
            mutes.append(("rzbGainMuteBackupOut1R", 10))
        if n == 4:
            mutes.append(("rzbGainMuteBackupOut4R", 12))
        for i, (name, mtag) in enumerate(mutes):
            mute.add(bmpbutton(name, 4 + i * 70, 8, 66, 28, "Mute R" if name.endswith("R") else "Mute",
                               tag=mtag, group_index=50 + mtag, all_up=True)
                     .on("OnClick", "rzbGainMuteBackupOut1Click"))
        groups.append(g)
    row(p, groups, 2, 2)
    return fft, p


# ---------------------------------------------------------------------------------------------
# The window.

MENU = [
    ("File", None, [("Open", "OpenClick"), ("Save", "SaveClick"), ("N1", "-"), ("Upload", "UploadClick"),
                    ("Download", "DownloadClick"), ("N2", "-", False),
                    ("FactoryDefault", "FactoryDefaultClick", False), ("N3", "-"), ("Exit", "ExitClick")]),
    ("Link", None, [("Connect", "ConnectClick"), ("N6", "-", False), ("ConnectHelp", "ConnectHelpClick", False),
                    ("N7", "-", False)]),
    ("NetworkSetup", "NetworkSetupClick", []),
    ("Action", None, [("LockSetup", "LockSetupClick")]),
    ("WorkingStatus", None, [("Memorize", "MemorizeClick", True, 0, True), ("Forget", "MemorizeClick", True, 1),
                             ("U01", "MemorizeClick", True, 2), ("N5", "-"),
                             ("WorkingStatusHelp", "WorkingStatusHelpClick")]),
    ("Template", None, [("Effect%d" % (i + 1), "Effect1Click", True, i) for i in range(6)]),
    ("LanguageSel", None, [("ChineseSimplified", "ChineseSimplifiedClick", True, 0, True),
                           ("ChineseTraditional", "ChineseSimplifiedClick", False, 1),
                           ("English", "ChineseSimplifiedClick", True, 2)]),
    ("Help", None, [("InfraredCode", "InfraredCodeClick"), ("N9", "-"), ("Rs232Code", "Rs232CodeClick"),
                    ("N4", "-", False), ("Block", "BlockClick", False),
                    ("MemoShow", "MemoShowClick", False, None, False, "Memo Show"),
                    ("HidData", "HidDataClick", False, None, False, "HidData"),
                    ("Rvb", "RvbClick", False, None, False, "Rvb"),
                    ("Allpass1", "Allpass1Click", False, None, False, "Allpass"),
                    ("Tone", "ToneClick", False, None, False, "Tone"),
                    ("EchoEbEq1", "EchoEbEq1Click", False, None, False, "Echo Fb Eq")]),
    ("About", "AboutClick", []),
]

MENU_CAPTIONS = {"File": "File", "Open": "Open", "Save": "Save", "Upload": "Upload", "Download": "Download",
                 "FactoryDefault": "Factory Default", "Exit": "Exit", "Link": "Connect",
                 "Connect": "Connect", "ConnectHelp": "Connect Help", "NetworkSetup": "Network Setup",
                 "Action": "Lock", "LockSetup": "Lock Setup", "WorkingStatus": "Working Status",
                 "Memorize": "Memorize", "Forget": "Forget", "U01": "U01",
                 "WorkingStatusHelp": "Working Status Help", "Template": "Template",
                 "LanguageSel": "Language", "ChineseSimplified": "Chinese", "ChineseTraditional":
                 "Troditional Chinese", "English": "English", "Help": "Help",
                 "InfraredCode": "Infrared Code", "Rs232Code": "RS232 Code", "Block": "Block",
                 "About": "About"}
for i in range(6):
    MENU_CAPTIONS["Effect%d" % (i + 1)] = "Effect %d" % (i + 1)


def menu_item(entry):
    name, handler = entry[0], entry[1]
    visible = entry[2] if len(entry) > 2 else True
    tag = entry[3] if len(entry) > 3 else None
    checked = entry[4] if len(entry) > 4 else False
    caption = entry[5] if len(entry) > 5 else ("-" if handler == "-" else MENU_CAPTIONS.get(name, name))
    m = C(name, "TMenuItem", page="other")
    m.set("Caption", caption)
    if tag is not None:
        m.set("Tag", tag)
    if checked:
        m.set("Checked", True)
    if not visible:
        m.set("Visible", False)
    if handler and handler != "-":
        m.on("OnClick", handler)
    return m


# The buttons floating over the pages' header line.
FLOATING_HEIGHT = 17


def build():
    form = C("fmMain", "TfmMain", page="other")
    for k, v in (("Left", 0), ("Top", 0), ("Caption", "RV350 Zovozor Uzuvara Redaza V1.1"),
                 ("Hint", "DUV Eridoru Rudozar Oradod"), ("ClientWidth", 1109), ("ClientHeight", 666),
                 ("Position", R("poScreenCenter")), ("Color", R("clBtnFace")),
                 ("Font.Height", -11), ("Font.Name", "Tahoma"), ("Menu", R("MainMenu"))):
        form.set(k, v)
    for e in ("OnCreate", "OnShow", "OnResize", "OnClose"):
        form.on(e, "Form" + e[2:])

    head = C("sHeadBase", "TShape", Left=0, Top=0, Width=1110, Height=40)
    head.set("Brush.Color", R("5982526"))
    head.set("Pen.Style", R("psClear"))
    form.add(head)
    for name, x, y in (("moSimplified", 77, 35), ("moEnglish", 77, 130), ("moTraditional", 216, 35)):
        form.add(C(name, "TMemo", Left=x, Top=y, Width=714, Height=89, Visible=False))

    main = C("rzgMain", "TRzGroupBox", Left=0, Top=40, Width=1115, Height=629)
    main.set("Caption", "")
    main.set("Color", R("$00161412"))
    main.set("GroupStyle", R("gsCustom"))
    form.add(main)
    main.add(backing("imLeftUpBase", 1082, 256, "backdrop"), )
    main.children[-1].set("Top", 0)
    lower = backing("imLeftDownBase", 1082, 373, "backdrop")
    lower.set("Top", 256)
    main.add(lower)
    ru = backing("imRightUpBase", 38, 256, "backdrop")
    ru.set("Left", 1077)
    main.add(ru)
    rd = backing("imRightDownBase", 38, 373, "backdrop")
    rd.set("Left", 1077)
    rd.set("Top", 256)
    main.add(rd)
    for im in main.children:
        im.name = im.name  # the four backgrounds are named by the naming rule's "im" prefix
    main.add(preset_bar())
    # Microphone selectors and output scene buttons float over the pages' header line.
    # They end above the curve plots' top edge, so they never cover a plot.
    for name, x, w, cap, tag, act in (("vrbMicA", 462, 50, "MIC A", 0, False),
                                      ("vrbMicAB", 567, 68, "MIC A+B", 2, True),
                                      ("vrbMicB", 514, 50, "MIC B", 1, False)):
        main.add(power(name, x, 15, w, cap, tag, act, h=FLOATING_HEIGHT).on("OnClick", "vrbMicAClick")
                 .set("Visible", False))
    pages = {}
    pages["InA"] = mic_page("InA", 0, "Backup1")
    pages["InB"] = mic_page("InB", 1, "Backup2")
    pages["InC"] = music_page()
    for n in range(1, 5):
        pages["Out%d" % n] = out_page(n)
    pages["Effect"] = effect_page()
    pages["Volume"] = volume_page()
    for k in ("Out2", "Out3", "InA", "InB", "InC"):
        main.add(pages[k][1])
    for name, x, cap, tag, act in (("vrbHiModeAuto", 412, "Auto", 0, False), ("vrbHiModeDance", 592, "Dance", 2, False),
                                   ("vrbHiModeManual", 472, "Manual", None, False),
                                   ("vrbHiModeVoice", 532, "Voice", 1, True)):
        b = power(name, x, 15, 56, cap, tag, act, h=FLOATING_HEIGHT).set("Visible", False)
        b.on("OnClick", "vrbHiModeManualClick" if tag is None else "vrbHiModeAutoClick")
        main.add(b)
    main.add(power("vrbMicEqBypass", 656, 15, 100, "Mic EQ Bypass", None, h=FLOATING_HEIGHT).set("Visible", False)
             .on("OnClick", "vrbMicEqBypassClick"))
    for k in ("Effect", "Out4", "Out1", "Volume"):
        main.add(pages[k][1])
    for k in ("Volume", "InA", "InB", "InC", "Out1", "Out2", "Out3", "Out4", "Effect"):
        main.add(pages[k][0])
    form.add(top_bar())
    nonvisual(form)
    return form


def preset_bar():
    bar = group("rzgPreset", 10, 558, 1100, 64)
    bar.page = "other"
    num = group("rzgPstNum", 8, 8, 110, 48)
    num.add(shape_button("rzsPstNum", 2, 2, 106, 44))
    num.add(label("lPstNum", 8, 4, "Preset", color=DIM))
    num.add(label("lbPstNum", 8, 20, "F01", color=AMBER, bold=True, height=-19))
    name = group("rzgPstName", 124, 8, 170, 48)
    name.add(shape_button("rzsPstName", 2, 2, 166, 44))
    name.add(label("lPstName", 8, 4, "Name", color=DIM))
    name.add(label("lbPstName", 8, 20, "KTV1", color=AMBER, bold=True, height=-19))
    bar.add(num, name)
    bar.add(bmpbutton("bStore", 302, 14, 70, 36, "Store").on("OnClick", "bStoreClick"))
    bar.add(bmpbutton("bRecall", 378, 14, 70, 36, "Recall").on("OnClick", "bRecallClick"))
    mute = group("rzgAllMute", 456, 8, 120, 48)
    mute.add(shape_button("rzsAllMute", 2, 2, 116, 44))
    # The caption sits over the button, so a long "Mic&Music" never runs into it.
    mute.add(label("lbAllMute", 4, 3, "Mic&&Music", w=112, color=DIM, centre=True))
    mute.add(bmpbutton("rzbAllMute", 25, 18, 70, 26, "All Mute", group_index=70, all_up=True)
             .on("OnClick", "rzbAllMuteClick"))
    bar.add(mute)
    x = 584
    for word, cap, tag, pos, change in (("GainExtraInC", "Music", 2, 0, "isGainExtraInCChange"),
                                        ("MicVolExtra", "Mic", 7, 0, "isMicVolExtraChange"),
                                        ("GainExtraOut5", "Effect", 7, 50, "isGainExtraOut5Change")):
        g = group("rzg" + word, x, 2, 168, 60)
        g.add(label("lb" + word, 4, 2, cap, color=DIM))
        g.add(slider("is" + word, 0, 18, 240 if False else 130, 24, 100, pos, 6, tag=tag, vertical=False)
              .on("OnChange", change))
        num_name = {"GainExtraInC": "lbGainExtraNumInC", "MicVolExtra": "lbMicVolExtraNum",
                    "GainExtraOut5": "lbGainExtraNumOut5"}[word]
        g.add(label(num_name, 134, 22, str(pos), w=30, color=GREEN))
        bar.add(g)
        x += 170
    return bar


def top_bar():
    tb = group("rzgFunction", -2, -2, 1112, 42, color="$00201C1A")
    tb.page = "other"
    for name, x, cap, tag in (("rzbMenuGain", -10, "Volume", 8), ("rzbMenuInC", 76, "Music", 2),
                              ("rzbMenuInA", 158, "Mic", 0), ("rzbMenuOut5", 242, "Effect", 7),
                              ("rzbMenuOut1", 327, "Main", 3), ("rzbMenuOut2", 411, "Center", 4),
                              ("rzbMenuOut3", 494, "Subwoofer", 5), ("rzbMenuOut4", 578, "Aux", 6)):
        # 82 wide: the buttons' places are 82 to 85 apart, and none may lie over its neighbour.
        b = bmpbutton(name, x + 12, 6, 82, 32, cap, tag=tag, group_index=1, down=name == "rzbMenuGain")
        b.on("OnClick", "rzbMenuInAClick")
        tb.add(b)
    tb.add(shape_button("rzsMenuEnd", 670, 6, 440, 32))
    wl = label("lbWorkingStatus", 711, 14, "Working Status : Memorize", color="clWhite", bold=True,
               fname="Times New Roman", height=-13)
    tb.add(wl)
    tb.add(bmpbutton("rzbMenuLink", 1042, 10, 60, 24, "UnLink", group_index=71, all_up=True)
           .on("OnClick", "rzbMenuLinkClick"))
    return tb


TIMERS = [("tmCheckLink", 1000, True), ("tmStartConnect", 2000, False), ("tmInLevelDet", 300, False),
          ("tmUpload", 300, False), ("tmDisconnect", 300, False), ("tmLinkBroken", 300, False),
          ("tmProcessShow", 100, False), ("tmPts", 100, False), ("tmComScan", 1, False),
          ("tmLinkOutData", 1, False), ("tmPolling", 1, False), ("tmEqCurve", 1, False),
          ("tmHpLpCurve", 1, False), ("tmMouseEqCurve", 1, False), ("tmLimitUp", 200, False),
          ("tmLimitDown", 200, False), ("tmLimitUpBackup", 200, False), ("tmLimitDownBackup", 200, False),
          # Switched on and off with the level-meter poll by the link; its tick has no effect.
          ("tmCheckSn", 3000, False)]


def nonvisual(form):
    for name, flt, save in (("sdSavePreset", "*.prs|*.prs", True), ("odOpenPreset", "*.prs|*.prs", False),
                            ("sdSaveUnit", "*.unt|*.unt", True), ("odOpenUnit", "*.unt|*.unt", False)):
        d = C(name, "TSaveDialog" if save else "TOpenDialog", page="other")
        d.set("Filter", flt)
        d.set("Options", R("[ofOverwritePrompt, ofEnableSizing]" if save else "[]"))
        form.add(d)
    for name, ms, on in TIMERS:
        t = C(name, "TTimer", page="other")
        if not on:
            t.set("Enabled", False)
        t.set("Interval", ms)
        t.on("OnTimer", name + "Timer")
        form.add(t)
    mm = C("MainMenu", "TMainMenu", page="other")
    form.add(mm)
    for top, handler, kids in MENU:
        m = menu_item((top, handler))
        mm.add(m)
        for k in kids:
            m.add(menu_item(k))
    for name, prog, x, y, vx, vy, auto, breaks in (
            # The version sits under the end of the name: beside it, the name runs into it
            # with the fonts here.
            ("asScreen", "RV350 Zovozor Uzuvara Redaza", 60, 170, 470, 208, True, "<BR><BR>"),
            ("asScreenTz470", "DUV Eridoru Rudozar Oradod", 80, 160, 465, 198, False, "<BR>")):
        s = C(name, "TAdvSmoothSplashScreen", page="other")
        s.set("AutoShow", auto)
        s.set("Width", 622)
        s.set("Height", 352)
        for part, text, px, py, height, bold in (("ProgramName", prog, x, y, -29, True),
                                                 ("ProgramVersion", "Ver 1.1", vx, vy, -19, False)):
            head = "BasicProgramInfo.%s." % part
            s.set(head + "Text", text)
            s.set(head + "Location", R("ilCustom"))
            s.set(head + "PosX", px)
            s.set(head + "PosY", py)
            s.set(head + "ColorStart", R("clWhite"))
            s.set(head + "ColorEnd", R("clWhite"))
            s.set(head + "Font.Color", R("clWhite"))
            s.set(head + "Font.Height", height)
            s.set(head + "Font.Name", "Tahoma")
            if bold:
                s.set(head + "Font.Style", R("[fsBold]"))
        # The picture is the whole background: the fill paints no colour of its own, and the
        # window takes the picture's size plus the border (622 x 352).
        for part in ("Color", "ColorTo", "ColorMirror", "ColorMirrorTo", "BorderColor"):
            s.set("Fill." + part, R("clNone"))
        s.set("Fill.Picture", picture("splash", 620, 350))
        s.set("Fill.PicturePosition", R("ppBottomCenter"))
        s.set("Fill.Opacity", 249)
        s.set("Fill.OpacityTo", 249)
        s.set("DisplayStyle", R("dsNormal"))
        # Described but not shown: nothing drives a bar while the main window is made.
        s.set("ProgressBar.Left", 160)
        s.set("ProgressBar.Top", 220)
        s.set("ProgressBar.Width", 300)
        s.set("ProgressBar.Height", 12)
        s.set("ProgressBar.Step", 10)
        s.set("ProgressBar.Maximum", 100)
        s.set("ProgressBar.ValueFormat", "%.0f%%")
        for part in ("Color", "ColorTo"):
            s.set("ProgressBar.BackGroundFill." + part, R("clNone"))
        s.set("ProgressBar.BackGroundFill.BorderColor", R("clGray"))
        s.set("ProgressBar.ProgressFill.Color", R("clWhite"))
        s.set("ProgressBar.ProgressFill.ColorTo", R("$00FFCC99"))
        for part in ("Font", "ProgressFont"):
            s.set("ProgressBar.%s.Name" % part, "Tahoma")
            s.set("ProgressBar.%s.Height" % part, -11)
        s.set("ListItemsSettings.HTMLFont.Name", "Tahoma")
        s.set("ListItemsSettings.HTMLFont.Height", -11)
        s.set("ListItemsSettings.Rect.Left", 180)
        s.set("ListItemsSettings.Rect.Top", 210)
        s.set("ListItemsSettings.Rect.Width", 500)
        s.set("ListItemsSettings.Rect.Height", 250)
        s.collections.append(("ListItems", [[("HTMLText", breaks +
                              '<FONT size="20" color="clWhite">Loading Program....</FONT><BR>')]]))
        item = [("PosX", 200), ("PosY", 60), ("Picture", picture("logo", 200, 71))]
        if name == "asScreenTz470":
            item.append(("ImageIndex", 0))
        s.collections.append(("Items", [item]))
        s.set("TimeOut", 100)
        s.set("CloseOnTimeout", True)
        form.add(s)
    hid = C("HidCtl", "TJvHidDeviceController", page="other")
    for e in ("Enumerate", "DeviceChange", "DeviceData", "DeviceDataError", "DeviceUnplug"):
        hid.on("On" + e, "HidCtl" + e)
    form.add(hid)
    sock = C("ClientSocket", "TClientSocket", page="other")
    sock.set("Active", False)
    sock.set("ClientType", R("ctNonBlocking"))
    sock.set("Port", 0)
    for e in ("Connecting", "Connect", "Read", "Error"):
        sock.on("On" + e, "ClientSocket" + e)
    form.add(sock)
    udp = C("IdUDPClient", "TIdUDPClient", page="other")
    udp.set("Port", 30303)
    udp.set("ReceiveTimeout", 100)
    form.add(udp)


# ---------------------------------------------------------------------------------------------
# Census: what the window must hold, by class and page. The decorative pieces the counts still
# lack (the hidden placeholders first, then extra captions and backgrounds) are added by fill().

CENSUS = {
    "TLabel": [74, 25, 24, 27, 24, 23, 30, 24, 34, 12],
    "TRzGroupBox": [27, 14, 14, 16, 13, 12, 18, 13, 26, 24],
    "TRzBmpButton": [17, 33, 33, 22, 13, 9, 9, 10, 18, 12],
    "TImage": [28, 13, 13, 16, 13, 12, 11, 13, 26, 4],
    "TCurvyEdit": [22, 7, 7, 9, 12, 10, 10, 12, 17, 0],
    "TAdvTrackBar": [19, 6, 6, 7, 10, 9, 11, 10, 20, 3],
    "TVrPowerButton": [4, 1, 1, 1, 1, 1, 1, 1, 2, 8],
    "TVrDemoButton": [0, 2, 2, 2, 2, 2, 2, 2, 2, 0],
    "LMyFFTDraw": [3, 1, 1, 1, 1, 1, 1, 1, 2, 0],
    "LProgressBar": [4, 1, 1, 1, 1, 1, 1, 1, 0, 0],
    "TMyPEQGain": [0, 1, 1, 1, 1, 1, 1, 1, 2, 0],
    "others": [3, 4, 4, 4, 2, 2, 11, 2, 3, 85],
}
TOTAL = 1195
HANDLERS = 188


def census(form):
    counts = collections.defaultdict(lambda: [0] * len(PAGES))
    for c in form.walk():
        if c is form:
            continue
        cls = c.cls if c.cls in CENSUS else "others"
        counts[cls][PAGES.index(c.page)] += 1
    return counts


PLACEHOLDERS = {"TLabel": ["Label1", "Label2", "Label3", "Label4", "LabelA", "LabelB", "LabelC", "lbStatus"],
                "TImage": ["Image1", "Image2"]}


def page_panels(form):
    out = {}
    for c in form.walk():
        if c.name.startswith("rzgParam"):
            out[c.page] = c
    return out


def fill(form):
    """Adds the decorative pieces the census still asks for: unit captions under the readouts,
    frames and backgrounds, and the hidden placeholders of the program's history."""
    panels = page_panels(form)
    counts = census(form)
    excess = []
    for cls in ("TLabel", "TRzGroupBox", "TImage"):
        for pi, page in enumerate(PAGES):
            need = CENSUS[cls][pi] - counts[cls][pi]
            if need < 0:
                excess.append("page %s has %d %s too many" % (page, -need, cls))
                continue
            holder = panels.get(page)
            k = 0
            while need > 0:
                k += 1
                if page == "other":
                    holder = next(c for c in form.walk() if c.name == "rzgFunction")
                if PLACEHOLDERS.get(cls):
                    name = PLACEHOLDERS[cls].pop(0)
                    c = C(name, cls, Left=2, Top=2, Visible=False)
                    if cls == "TLabel":
                        c.set("Caption", name)
                    holder.add(c)
                elif cls == "TLabel":
                    holder.add(label("lbTrim%s%d" % (page, k), 8 + k * 40, 268, "", color=DIM, height=-9)
                               .set("Visible", False))
                elif cls == "TImage":
                    img = backing("rzsTrim%s%d" % (page, k), 1062, 4)
                    img.set("Left", 4)
                    img.set("Top", 2)
                    holder.add(img)
                else:
                    holder.add(group("rzgTrim%s%d" % (page, k), 4 + k * 8, 276, 6, 4, visible=False))
                need -= 1
    if excess:
        for c in sorted(counts):
            print(c, counts[c], file=sys.stderr)
        raise SystemExit("\n".join(excess))


def check(form):
    counts = census(form)
    bad = []
    for cls, want in CENSUS.items():
        if counts[cls] != want:
            bad.append("%s: %s, want %s" % (cls, counts[cls], want))
    total = sum(1 for c in form.walk()) - 1
    if total != TOTAL:
        bad.append("total %d, want %d" % (total, TOTAL))
    names = [c.name for c in form.walk()]
    dup = [n for n, k in collections.Counter(n.lower() for n in names).items() if k > 1]
    if dup:
        bad.append("duplicate names: %s" % dup)
    handlers = {h for c in form.walk() for _, h in c.events}
    if len(handlers) != HANDLERS:
        bad.append("%d handlers, want %d" % (len(handlers), HANDLERS))
    if bad:
        for c in sorted(counts):
            print(c, counts[c], file=sys.stderr)
        raise SystemExit("census does not hold:\n  " + "\n  ".join(bad))


def main():
    form = build()
    fill(form)
    check(form)
    out = ["// Generated by tools/fmain/gen_fmain.py; edit the generator, not this file.\n"]
    form.write(out)
    path = os.path.join(ROOT, "resources", "forms", "Fmain.form")
    with open(path, "w", encoding="utf-8") as f:
        f.write("".join(out))
    art = os.path.join(ROOT, "resources", "artwork", "main")
    os.makedirs(art, exist_ok=True)
    PICTURES["icon_48x48.png"] = ("icon", 48, 48)
    # Pictures the other windows' descriptions take from this folder stay, whatever this window
    # still uses.
    wanted = set(PICTURES)
    forms = os.path.join(ROOT, "resources", "forms")
    for form_name in os.listdir(forms):
        if form_name.endswith(".form") and form_name != "Fmain.form":
            with open(os.path.join(forms, form_name), encoding="utf-8") as f:
                wanted.update(re.findall(r"artwork/main/([\w.-]+\.png)", f.read()))
    for old in os.listdir(art):
        if old.endswith(".png") and old not in wanted:
            os.remove(os.path.join(art, old))
    for name, (kind, w, h) in sorted(PICTURES.items()):
        with open(os.path.join(art, name), "wb") as f:
            f.write(render_picture(kind, w, h))
    print("wrote %s (%d components) and %d pictures" % (path, TOTAL, len(PICTURES)))


if __name__ == "__main__":
    main()
