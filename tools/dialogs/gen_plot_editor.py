#!/usr/bin/env python3
"""Writes the window description of the plot editor: twelve pages, each object page with its list,
its Add and Remove buttons and one widget per property, laid out in columns on its tabs.

A property is written as (name, kind[, items]) with kind: E edit, C check box, O choice (combo
box, items), R radio group (items), P colour picker, F font picker, N object-name picker, M
multi-line caption. The widget name is prefix + property (a trailing Color or Font dropped for
pickers) + the widget kind; NAMES lists the names that do not follow that rule.

Run from the repository root: tools/dialogs/gen_plot_editor.py. The output is committed."""

import re

OUT = "resources/forms/iPlotEditor.form"
BINDINGS_OUT = "src/controls/instrument/iPlotEditorBindings.inc"

LINE_STYLES = ["Solid", "Dash", "Dot", "DashDot", "DashDotDot", "Clear", "InsideFrame"]
BRUSH_STYLES = ["Solid", "Clear", "Horizontal", "Vertical", "FDiagonal", "BDiagonal", "Cross",
                "DiagCross"]
GRID_STYLES = ["Solid", "Dash", "Dot"]
FORMAT_STYLES = ["Value", "Exponent", "Prefix", "Date/Time", "Price 32nds", "Thousands"]
PRECISION_STYLES = ["Significant Digits", "Fixed Decimal Points"]
DATE_FORMATS = ["hh:nn:ss", "hh:nn:ss.zzz", "m/d hh:nn:ss", "d mmm h:nn:ss am/pm",
                "m/d/yy h:nn:ss am/pm", "m/d/yyyy h:nn:ss am/pm"]
AXIS_STYLES = ["X-Axis", "Y-Axis", "Both", "None"]
# Choice lists follow their enumeration's order: the item index is what gets stored.
FILL_DIRECTIONS = ["Top-Bottom", "Bottom-Top", "Left-Right", "Right-Left", "TopLeft-BottomRight",
                   "BottomRight-TopLeft", "BottomLeft-TopRight", "TopRight-BottomLeft",
                   "Rectangle Out", "Rectangle In", "Circle Out", "Circle In"]
REFERENCE_TYPES = ["Data View", "Channel", "X Channel, Y Data View", "X Data View, Y Channel"]
REFERENCES = ["Data View", "Channel", "Auto"]

SUFFIX = {"E": "Edit", "C": "CheckBox", "O": "ComboBox", "R": "RadioGroup", "P": "ColorPicker",
          "F": "FontPicker", "N": "ComboBox", "M": "Memo", "D": "ComboBox"}

# Widget names outside the rule, by prefix and property.
NAMES = {
    ("Legend", "MarginTop"): "LegendTopMarginEdit",
    ("Legend", "MarginBottom"): "LegendBottomMarginEdit",
    ("Legend", "MarginLeft"): "LegendLeftMarginEdit",
    ("Legend", "MarginRight"): "LegendRightMarginEdit",
    ("Legend", "BackGroundColor"): "LegendBackgroundColorPicker",
    ("Legend", "SelectedItemBackGroundColor"): "LegendSelectedItemColorPicker",
    ("Legend", "Visible"): "LegendVisibleCheckbox",
    ("Legend", "Enabled"): "LegendEnabledCheckbox",
    ("Legend", "PopupEnabled"): "LegendPopupEnabledCheckbox",
    ("Legend", "ColumnTitlesVisible"): "LegendColumnTitlesVisibleCheckbox",
    ("Legend", "Font"): "LegendFontPicker",
    ("Legend", "SelectedItemFont"): "LegendSelectedItemFontPicker",
    ("Legend", "ColumnTitlesFont"): "LegendColumnTitlesFontPicker",
    ("Table", "MarginTop"): "TableTopMarginEdit",
    ("Table", "MarginLeft"): "TableLeftMarginEdit",
    ("Table", "MarginRight"): "TableRightMarginEdit",
    ("Table", "MarginBottom"): "TableBottomMarginEdit",
    ("Table", "GridBackGroundColor"): "TableGridBackgroundColorPicker",
    ("Table", "Visible"): "TableVisibleCheckbox",
    ("Table", "Enabled"): "TableEnabledCheckbox",
    ("Table", "PopupEnabled"): "TablePopupEnabledCheckbox",
    ("DataCursor", "HintOrientationSide"): "DataCursorOrientationSideRadioGroup",
    ("DataCursor", "ChannelName"): "DataCursorChannelNameComboBox",
    ("Limit", "PopupEnabled"): "LimitPopUpEnabledCheckBox",
    ("Limit", "FillStyle"): "LimitFillStyleCombobox",
    ("Channel", "TitleText"): "ChannelTitleEdit",
    ("Channel", "XAxisTrackingEnabled"): "ChannelXAxisTrackingEnabled",
    ("Channel", "YAxisTrackingEnabled"): "ChannelYAxisTrackingEnabled",
    ("Channel", "FastDrawEnabled"): "ChannelFastDrawCheckBox",
    ("Channel", "MarkersVisible"): "ChannelMarkersVisible",
    ("Channel", "MarkersAllowIndividual"): "ChannelMarkersAllowIndividual",
    ("DataView", "BackgroundTransparent"): "DataViewBackGroundTransparentCheckBox",
    ("DataView", "GridShow"): "DataViewGridShow",
    ("DataView", "GridLineShowLeft"): "DataViewGridLineShowLeft",
    ("DataView", "GridLineShowTop"): "DataViewGridLineShowTop",
    ("DataView", "GridLineShowRight"): "DataViewGridLineShowRight",
    ("DataView", "GridLineShowBottom"): "DataViewGridLineShowBottom",
    ("DataView", "GridLineXMajorColor"): "DataViewGridLineXMajorColorColorPicker",
    ("DataView", "GridLineXMinorColor"): "DataViewGridLineXMinorColorColorPicker",
    ("DataView", "GridLineYMajorColor"): "DataViewGridLineYMajorColorColorPicker",
    ("DataView", "GridLineYMinorColor"): "DataViewGridLineYMinorColorColorPicker",
}
for side in ("Line", "Marker", "XAxisTitle", "YAxisTitle", "XValue", "YValue", "YMax", "YMin",
             "YMean"):
    NAMES[("Legend", "ShowColumn" + side)] = f"LegendShow{side}Checkbox"


def widget_name(prefix, prop, kind):
    if (prefix, prop) in NAMES:
        return NAMES[(prefix, prop)]
    base = prop
    if prefix in ("XAxis", "YAxis") and prop.startswith("Labels"):
        base = "Label" + prop[len("Labels"):]
    if kind == "P" and base.endswith("Color") and base != "Color":
        base = base[:-len("Color")]
    if kind == "F" and base.endswith("Font") and base != "Font":
        base = base[:-len("Font")]
    if kind in "PF" and base in ("Color", "Font"):
        base = ""
    if prefix == "XAxis" and prop == "Title":
        return "XAxisTitleTextEdit"
    if prefix == "YAxis" and prop == "Title":
        return "YAxisTitleTextEdit"
    if prefix == "Label" and prop == "Caption":
        return "LabelCaptionMemo"
    return prefix + base + SUFFIX[kind]


def format_group(kind):
    return [(kind + "UseDefaultFormat", "C"), (kind + "FormatStyle", "O", FORMAT_STYLES),
            (kind + "DateTimeFormat", "D", DATE_FORMATS),
            (kind + "PrecisionStyle", "O", PRECISION_STYLES), (kind + "Precision", "E"),
            (kind + "MinLength", "E"), (kind + "MinLengthAutoAdjust", "C")]


def axis_page(prefix, other):
    return [
        ("General", [("Name", "E"), ("Visible", "C"), ("GridLinesVisible", "C"), ("Enabled", "C"),
                     ("PopupEnabled", "C"), ("Min", "E"), ("Span", "E"), ("DesiredStart", "E"),
                     ("DesiredIncrement", "E"), ("ReverseScale", "C"),
                     ("RestoreValuesOnResume", "C"), ("MasterUIInput", "C"),
                     ("ScaleType", "R", ["Linear", "Log10"])]),
        ("Cartesian", [("Layer", "E"), ("CartesianStyle", "O", ["None", "Master", "Child"]),
                       ("CartesianChildRefValue", "E"), ("CartesianChildRefAxisName", "N")]),
        ("Scale", [("StartPercent", "E"), ("StopPercent", "E"), ("InnerMargin", "E"),
                   ("OuterMargin", "E"), ("ScaleLinesShow", "C"), ("ScaleLinesColor", "P"),
                   ("MajorLength", "E"), ("MinorLength", "E"), ("MinorCount", "E"),
                   ("StackingEndsMargin", "E"), ("ForceStacking", "C"),
                   ("AlignRefAxisName", "N")]),
        ("Title", [("Title", "E"), ("TitleMargin", "E"), ("TitleShow", "C"),
                   ("TitleRotated", "C"), ("TitleFont", "F")]),
        ("Labels", {
            "(Default)": [("LabelsVisible", "C"), ("LabelsMargin", "E"),
                          ("LabelsRotation", "O", ["0", "90", "180", "270"]),
                          ("LabelsFormatStyle", "O", FORMAT_STYLES),
                          ("DateTimeFormat", "D", DATE_FORMATS),
                          ("LabelsPrecisionStyle", "O", PRECISION_STYLES),
                          ("LabelsPrecision", "E"), ("LabelsMinLength", "E"),
                          ("LabelsMinLengthAutoAdjust", "C"), ("LabelSeparation", "E"),
                          ("LabelsFont", "F")],
            "Cursor": format_group("Cursor") + [("!CursorCopyDefaultButton", "Copy Default")],
            "Legend": format_group("Legend") + [("!LegendCopyDefaultButton", "Copy Default")],
        }),
        ("Tracking", [("TrackingEnabled", "C"),
                      ("TrackingStyle", "O", ["Scale Min & Max", "Scale Max", "Scale Min",
                                              "Scroll Smooth", "Scroll Page", "Expand Collapse",
                                              "Expand Collapse Fast", "Expand Min & Max"]),
                      ("TrackingIncrementStyle", "O", ["Minimum", "Major", "Minor"]),
                      ("TrackingAlignFirstStyle", "O", ["Min", "Max", "Auto", "None"]),
                      ("TrackingScrollCompressMax", "E"), ("TrackingSpanMinimum", "E"),
                      ("TrackingMaxMargin", "E"), ("TrackingMinMargin", "E")]),
        ("Cursor", [("CursorScaler", "E")]),
        ("Scroll", [("ScrollMinMaxEnabled", "C"), ("ScrollMin", "E"), ("ScrollMax", "E")]),
    ]


PAGES = [
    # (sheet, caption, prefix, list and button names or None, tabs)
    ("ChannelsTabSheet", "Channels", "Channel", ("iChannelAddButton", "ChannelRemoveButton"), [
        ("General", [("Name", "E"), ("Visible", "C"), ("PopupEnabled", "C"), ("Layer", "E"),
                     ("TitleText", "E"), ("VisibleInLegend", "C"), ("UserCanMoveDataPoints", "C"),
                     ("UserCanMoveDataPointsStyle", "O", ["X and Y", "X Only", "Y Only"]),
                     ("RingBufferSize", "E"), ("Color", "P"), ("XAxisTrackingEnabled", "C"),
                     ("YAxisTrackingEnabled", "C"),
                     ("DataStyle", "O", ["Standard", "Compact", "Compact Interval",
                                         "Full Feature"]),
                     ("FastDrawEnabled", "C"), ("ClipToAxes", "C"), ("XAxisName", "N"),
                     ("YAxisName", "N")]),
        ("Trace", [("TraceVisible", "C"), ("TraceLineStyle", "O", LINE_STYLES[:5]),
                   ("TraceLineWidth", "E"),
                   ("InterpolationStyle", "O", ["Straight Line", "Cubic Spline", "Polynomial",
                                                "Rational", "Differential",
                                                "Differential Terminated"])]),
        ("Marker", [("MarkersVisible", "C"), ("MarkersAllowIndividual", "C"),
                    ("MarkersStyle", "O", ["Circle", "Square", "Diamond", "Cross", "Plus",
                                           "Triangle Up", "Triangle Down", "Triangle Left",
                                           "Triangle Right", "Vertical Line", "Horizontal Line",
                                           "Character"]),
                    ("MarkersSize", "E"), ("MarkersPenStyle", "O", LINE_STYLES),
                    ("MarkersPenColor", "P"), ("MarkersPenUseChannelColor", "C"),
                    ("MarkersPenWidth", "E"), ("MarkersBrushStyle", "O", BRUSH_STYLES),
                    ("MarkersBrushColor", "P"), ("MarkersBrushUseChannelColor", "C"),
                    ("MarkersTurnOffLimit", "E"), ("MarkersFont", "F")]),
        ("Bar", [("BarEnabled", "C"), ("BarWidth", "E"), ("BarReference", "E"),
                 ("BarPenUseChannelColor", "C"), ("BarPenStyle", "O", LINE_STYLES),
                 ("BarPenColor", "P"), ("BarPenWidth", "E"), ("BarBrushUseChannelColor", "C"),
                 ("BarBrushStyle", "O", BRUSH_STYLES), ("BarBrushColor", "P")]),
        ("High/Low", [("HighLowStyle", "O", ["Open/Close", "Candlestick"]),
                      ("HighLowEnabled", "C"), ("HighLowBarColor", "P"), ("HighLowBarWidth", "E"),
                      ("HighLowOpenShow", "C"), ("HighLowOpenColor", "P"),
                      ("HighLowOpenWidth", "E"), ("HighLowOpenHeight", "E"),
                      ("HighLowCloseShow", "C"), ("HighLowCloseColor", "P"),
                      ("HighLowCloseWidth", "E"), ("HighLowCloseHeight", "E"),
                      ("HighLowShadowColor", "P"), ("HighLowBullishColor", "P"),
                      ("HighLowBearishColor", "P")]),
        ("Fill", [("FillEnabled", "C"), ("FillReference", "E"),
                  ("FillStyle", "O", BRUSH_STYLES), ("FillColor", "P"),
                  ("FillUseChannelColor", "C")]),
        ("Digital", [("DigitalEnabled", "C"), ("DigitalReferenceHigh", "E"),
                     ("DigitalReferenceLow", "E"),
                     ("DigitalReferenceStyle", "O", ["Scale", "Percent"])]),
        ("File I/O", [("LogFileName", "E"), ("LogBufferSize", "E"),
                      ("!LogActivateButton", "Activate"), ("!LogDeactivateButton", "Deactivate"),
                      ("!LogFileNamePicker", "...", "save",
                       "Log (*.log)|*.log|All Files (*.*)|*.*", "log"),
                      ("!PropertiesOpenPicker", "Load", "open",
                       "Config (*.cfg)|*.cfg|All Files (*.*)|*.*", "cfg"),
                      ("!PropertiesSavePicker", "Save", "save",
                       "Config (*.cfg)|*.cfg|All Files (*.*)|*.*", "cfg"),
                      ("!DataOpenPicker", "Load", "open",
                       "Data (*.dat)|*.dat|All Files (*.*)|*.*", "dat"),
                      ("!DataSavePicker", "Save", "save",
                       "Data (*.dat)|*.dat|All Files (*.*)|*.*", "dat")]),
        ("Stats", [("=StatsPointCount", "Point Count"), ("=StatsPointCapacity", "Point Capacity"),
                   ("=StatsMemory", "Memory Used"), ("=StatsDataPointSize", "Data Point Size"),
                   ("=StatsMaxDataPoints", "Max Data Points"), ("=StatsXMin", "X-Min"),
                   ("=StatsXMax", "X-Max"), ("=StatsXMean", "X-Mean"), ("=StatsYMin", "Y-Min"),
                   ("=StatsYMax", "Y-Max"), ("=StatsYMean", "Y-Mean"),
                   ("!StatsRefreshButton", "Refresh")]),
    ]),
    ("DataCursorTabSheet", "Cursors", "DataCursor",
     ("iDataCursorAddButton", "DataCursorRemoveButton"), [
        ("General", [("Name", "E"), ("PopupEnabled", "C"), ("PointerPenWidth", "E"),
                     ("SnapToDataPoint", "C"),
                     ("Style", "O", ["Value XY", "Value X", "Value Y", "Delta X", "Delta Y",
                                     "Inverse Delta X"]),
                     ("Color", "P"), ("UseChannelColor", "C"), ("Pointer1Position", "E"),
                     ("Pointer2Position", "E"), ("Font", "F")]),
        ("Hint", [("HintPosition", "E"), ("HintShow", "C"), ("HintHideOnRelease", "C"),
                  ("HintOrientationSide", "R", ["Bottom-Right", "Top-Left"])]),
        ("Channel", [("ChannelAllowAll", "C"), ("ChannelShowAllInLegend", "C"),
                     ("ChannelName", "N")]),
    ]),
    ("LimitTabSheet", "Limits", "Limit", ("iLimitAddButton", "LimitRemoveButton"), [
        ("General", [("Name", "E"), ("Visible", "C"), ("UserCanMove", "C"),
                     ("PopupEnabled", "C"), ("ClipToAxes", "C"), ("Layer", "E"),
                     ("Style", "O", ["Line X", "Line Y", "Band X", "Band Y", "Poly Band X",
                                     "Poly Band Y"]),
                     ("Line1Position", "E"), ("Line2Position", "E"),
                     ("FillStyle", "O", BRUSH_STYLES),
                     ("LineStyle", "O", LINE_STYLES[:6] + ["Inside Frame"]),
                     ("LineWidth", "E"), ("Color", "P"), ("XAxisName", "N"),
                     ("YAxisName", "N")]),
    ]),
    ("LabelsTabSheet", "Labels", "Label", ("iLabelAddButton", "LabelRemoveButton"), [
        ("General", [("Name", "E"), ("Visible", "C"), ("Caption", "M"), ("MarginLeft", "E"),
                     ("MarginTop", "E"), ("MarginRight", "E"), ("MarginBottom", "E"),
                     ("Alignment", "O", ["Center", "Left", "Right"]), ("ImageListIndex", "E"),
                     ("ImageIndex", "E"), ("Font", "F")]),
    ]),
    ("XAxesTabSheet", "X-Axes", "XAxis", ("XAxesAddButton", "XAxisRemoveButton"),
     axis_page("XAxis", "YAxis")),
    ("YAxesTabSheet", "Y-Axes", "YAxis", ("YAxesAddButton", "YAxisRemoveButton"),
     axis_page("YAxis", "XAxis")),
    ("LegendTabSheet", "Legend", "Legend", None, [
        ("General", [("Visible", "C"), ("Enabled", "C"), ("PopupEnabled", "C"),
                     ("MarginTop", "E"), ("MarginBottom", "E"), ("MarginLeft", "E"),
                     ("MarginRight", "E"), ("ChannelNameMaxWidth", "E"),
                     ("ChannelNameColorStyle", "O", ["Font", "ChannelColor", "XAxisFontColor ",
                                                     "YAxisFontColor"]),
                     ("LineColumnWidth", "E"), ("LineColumnHeight", "E"), ("ColumnSpacing", "E"),
                     ("BackGroundTransparent", "C"), ("BackGroundColor", "P"),
                     ("SelectedItemBackGroundColor", "P"), ("Font", "F"),
                     ("SelectedItemFont", "F")]),
        ("Columns", [("ShowColumnLine", "C"), ("ShowColumnMarker", "C"),
                     ("ShowColumnXAxisTitle", "C"), ("ShowColumnYAxisTitle", "C"),
                     ("ShowColumnXValue", "C"), ("ShowColumnYValue", "C"),
                     ("ShowColumnYMax", "C"), ("ShowColumnYMin", "C"), ("ShowColumnYMean", "C"),
                     ("ColumnTitlesVisible", "C"), ("ColumnTitlesFont", "F")]),
        ("Wrap", [("WrapColDesiredCount", "E"), ("WrapColAutoCountEnabled", "C"),
                  ("WrapColAutoCountMax", "E"), ("WrapColSpacingMin", "E"),
                  ("WrapColSpacingAuto", "C"), ("WrapRowDesiredCount", "E"),
                  ("WrapRowAutoCountEnabled", "C"), ("WrapRowAutoCountMax", "E"),
                  ("WrapRowSpacingMin", "E"), ("WrapRowSpacingAuto", "C")]),
    ]),
    ("TablesTabSheet", "Tables", "Table", ("iTableAddButton", "TableRemoveButton"), [
        ("General", [("Name", "E"), ("Visible", "C"), ("Enabled", "C"), ("PopupEnabled", "C"),
                     ("MarginTop", "E"), ("MarginLeft", "E"), ("MarginRight", "E"),
                     ("MarginBottom", "E"), ("ColumnSpacing", "E"), ("RowSpacing", "E"),
                     ("RowsMax", "E"), ("ColumnTitlesVisible", "C"), ("DataFont", "F"),
                     ("ColumnTitlesFont", "F")]),
        ("Grid", [("GridLinesShow", "C"), ("GridLinesColor", "P"),
                  ("GridBackGroundTransparent", "C"), ("GridBackGroundColor", "P")]),
        ("Layout", [("StartPercent", "E"), ("StopPercent", "E")]),
    ]),
    ("ToolBarTabSheet", "ToolBar", "ToolBar", None, [
        ("General", [("Name", "E")] + [(p, "C") for p in [
            "Visible", "Enabled", "PopupEnabled", "FlatBorder", "FlatButtons", "SmallButtons",
            "ShowResumeButton", "ShowPauseButton", "ShowAxesModeButtons",
            "ShowZoomInOutButtons", "ShowSelectButton", "ShowZoomBoxButton", "ShowCursorButton",
            "ShowEditButton", "ShowCopyButton", "ShowSaveButton", "ShowPrintButton",
            "ShowPreviewButton"]] + [("ZoomInOutFactor", "E")]),
    ]),
    ("DataViewTabSheet", "Data View", "DataView", None, [
        ("General", [("Enabled", "C"), ("PopupEnabled", "C"), ("BackgroundTransparent", "C"),
                     ("BackgroundColor", "P"), ("GridShow", "C"), ("AxesControlEnabled", "C"),
                     ("AxesControlAllowInSelectMode", "C"),
                     ("AxesControlMouseStyle", "O", AXIS_STYLES),
                     ("AxesControlWheelStyle", "O", AXIS_STYLES), ("GridXAxisName", "N"),
                     ("GridYAxisName", "N")]),
        ("Grid Lines", {
            "(Lines)": [("Layer", "E"), ("GridLineColor", "P"), ("GridLineShowLeft", "C"),
                        ("GridLineShowTop", "C"), ("GridLineShowRight", "C"),
                        ("GridLineShowBottom", "C"), ("GridLineMajorStyle", "O", GRID_STYLES),
                        ("GridLineMinorStyle", "O", GRID_STYLES)],
            **{f"{a}-{k}s": [(f"GridLine{a}{k}Custom", "C"), (f"GridLine{a}{k}Color", "P"),
                             (f"GridLine{a}{k}Width", "E"),
                             (f"GridLine{a}{k}Style", "O", GRID_STYLES),
                             (f"GridLineShow{a}{k}s", "C")]
               for a in ("X", "Y") for k in ("Major", "Minor")},
        }),
    ]),
]


BINDINGS = []  # (widget, page prefix, property, kind)

CONTROL_PROPS = {"FileColumnSeparatorComboBox": "DataFileColumnSeparator",
                 "ControlLogFileNameEdit": "LogFileName",
                 "ControlLogBufferSizeEdit": "LogBufferSize",
                 "TitleTextEdit": "TitleText",
                 # The plot publishes these two under their misspelled names.
                 "AnnotationDefaultPenStyleComboBox": "AnnotationDefaultPenStlye",
                 "AnnotationDefaultBrushStyleComboBox": "AnnotationDefaultBrushStlye"}


def control_prop(name, kind):
    if name in CONTROL_PROPS:
        return CONTROL_PROPS[name]
    for suffix in ("CheckBox", "RadioGroup", "ComboBox", "Edit"):
        if name.endswith(suffix):
            return name[:-len(suffix)]
    if name.endswith("Picker"):
        base = name[:-len("Picker")]
        return base + ("Color" if kind == "P" and not base.endswith("Color") else "") + \
            ("" if kind != "F" else "")
    return name


class Writer:
    def __init__(self):
        self.lines = []
        self.depth = 0
        self.tab = 0

    def open(self, name, cls, props=()):
        pad = "  " * self.depth
        self.lines.append(f"{pad}object {name}: {cls}")
        for k, v in props:
            if isinstance(v, list):
                self.lines.append(f"{pad}  {k} = (")
                for item in v:
                    self.lines.append(f"{pad}    {q(item)}")
                self.lines[-1] += ")"
            else:
                self.lines.append(f"{pad}  {k} = {v}")
        self.depth += 1

    def close(self):
        self.depth -= 1
        self.lines.append("  " * self.depth + "end")

    def obj(self, name, cls, props=()):
        self.open(name, cls, props)
        self.close()

    def taborder(self):
        self.tab += 1
        return self.tab


def q(s):
    return "'" + s.replace("'", "''") + "'"


CHANGE = {"E": "OnUpdate", "C": "OnClick", "O": "OnChange", "R": "OnClick", "P": "OnChange",
          "F": "OnChange", "N": "OnChange", "M": "OnUpdate", "D": "OnUpdate"}

# Whole-number fields get an up-down beside them: (Min, Max, Increment).
UP_DOWNS = {
    "Layer": (0, 1000, 1), "LineWidth": (0, 100, 1), "TraceLineWidth": (0, 100, 1),
    "MarkersPenWidth": (0, 100, 1), "BarPenWidth": (0, 100, 1), "PointerPenWidth": (0, 100, 1),
    "MarkersSize": (0, 100, 1), "LabelsPrecision": (0, 15, 1), "CursorPrecision": (0, 15, 1),
    "LegendPrecision": (0, 15, 1), "MajorLength": (0, 100, 1), "MinorLength": (0, 100, 1),
    "MinorCount": (0, 100, 1), "InnerMargin": (0, 100, 1), "OuterMargin": (0, 100, 1),
    "RowsMax": (0, 1000, 1), "WrapColDesiredCount": (0, 100, 1),
    "WrapColAutoCountMax": (0, 100, 1), "WrapRowDesiredCount": (0, 100, 1),
    "WrapRowAutoCountMax": (0, 100, 1), "LineColumnWidth": (0, 100, 1),
    "LineColumnHeight": (0, 100, 1), "ImageIndex": (-1, 1000, 1), "ImageListIndex": (-1, 1000, 1),
}
# Axis values that are often dates, times or spans of time get the value converter: (page
# prefixes, the converter's first page).
CONVERTERS = {
    "Min": ("Axis", "ivcptDateTime"), "Span": ("Axis", "ivcptInterval"),
    "DesiredStart": ("Axis", "ivcptDateTime"), "DesiredIncrement": ("Axis", "ivcptInterval"),
    "TrackingSpanMinimum": ("Axis", "ivcptInterval"), "ScrollMin": ("Axis", "ivcptDateTime"),
    "ScrollMax": ("Axis", "ivcptDateTime"), "CartesianChildRefValue": ("Axis", "ivcptDateTime"),
    "Line1Position": ("Limit", "ivcptDateTime"), "Line2Position": ("Limit", "ivcptDateTime"),
}
UP_DOWN_W, CONVERTER_W = 15, 21

# Shorter captions where the property's name does not fit beside its field.
CAPTIONS = {
    "UserCanMoveDataPoints": "Movable Points", "UserCanMoveDataPointsStyle": "Move Style",
    "RingBufferSize": "Ring Buffer", "CartesianChildRefAxisName": "Child Ref Axis",
    "TrackingScrollCompressMax": "Compress Max", "ChannelNameMaxWidth": "Name Max Width",
    "ChannelNameColorStyle": "Name Color", "LineColumnWidth": "Line Width",
    "LineColumnHeight": "Line Height", "SelectedItemBackGroundColor": "Selected Color",
    "CursorDateTimeFormat": "Date Format", "LegendDateTimeFormat": "Date Format",
}


def number_edit(w, prefix, prop, wname, left, top, width, handler):
    """An edit, with its up-down or value converter picker (if any) inside the same width."""
    up_down = UP_DOWNS.get(prop)
    converter = CONVERTERS.get(prop)
    if converter and not prefix.endswith(converter[0]):
        converter = None
    edit_w = width - (UP_DOWN_W if up_down else CONVERTER_W if converter else 0)
    w.obj(wname, "TiComponentEditorEdit",
          [("Left", left), ("Top", top), ("Width", edit_w), ("OnUpdate", handler)])
    base = wname[:-len("Edit")] if wname.endswith("Edit") else wname
    if up_down:
        w.obj(base + "UpDown", "TiUpDown",
              [("Left", left + edit_w), ("Top", top), ("Width", UP_DOWN_W), ("Height", 21),
               ("Associate", wname), ("Min", up_down[0]), ("Max", up_down[1]),
               ("Increment", up_down[2])])
    if converter:
        w.obj(base + "ValueConverterPicker", "TiComponentEditorValueConverterPicker",
              [("Left", left + edit_w), ("Top", top), ("Width", CONVERTER_W), ("Height", 21),
               ("Associate", wname), ("DefaultPage", converter[1])])


AREA_W, ROW_H, ROWS = 510, 23, 9
FORM_W = 576


# Advance widths of the window font's glyphs (8 pt sans, in 1/2048 em), to size the captions.
ADVANCES = dict(zip(" abcdefghijklmnopqrstuvwxyz", [
    651, 1255, 1300, 1126, 1300, 1260, 721, 1300, 1298, 569, 569, 1186, 569, 1995, 1298, 1253,
    1300, 1300, 842, 1067, 803, 1298, 1212, 1675, 1212, 1212, 1075]))
ADVANCES.update(zip("ABCDEFGHIJKLMNOPQRSTUVWXYZ", [
    1401, 1405, 1430, 1577, 1294, 1178, 1587, 1540, 604, 604, 1343, 1141, 1767, 1532, 1612, 1235,
    1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403, 1251, 1403]))


def text_width(text):
    return -(-sum(ADVANCES.get(ch, 1303) for ch in text) * 11 // 2048)


def caption_of(name):
    return CAPTIONS.get(name, re.sub(r"(?<=[a-z0-9])(?=[A-Z])", " ", name))


def widgets(w, prefix, props, handler, rows=ROWS, area=AREA_W):
    # A radio group or a multi-line text takes two rows and never starts on a column's last
    # row. A tab inside an inner page control has room for one row less.
    slots, slot = [], 0
    for p in props:
        height = 2 if p[1] in ("R", "M") else 1
        if slot % rows + height > rows:
            slot += rows - slot % rows
        slots.append(slot)
        slot += height
    cols = max(1, -(-slot // rows))
    col_w = area // cols
    # Each column's captions take what its longest needs; the fields get the rest.
    label_w = {}
    for i, p in enumerate(props):
        if p[0][0] == "!" or (p[0][0] != "=" and p[1] in "CR"):
            continue
        text = p[1] if p[0][0] == "=" else caption_of(p[0])
        col = slots[i] // rows
        label_w[col] = max(label_w.get(col, 0), text_width(text) + 8)
    for i, p in enumerate(props):
        x = 6 + (slots[i] // rows) * col_w
        y = 6 + (slots[i] % rows) * ROW_H
        name, kind = p[0], p[1]
        if name.startswith("!"):  # a button or a file picker
            wname = prefix + name[1:]
            if len(p) > 2:
                cls = ("TiComponentEditorOpenPicker" if p[2] == "open"
                       else "TiComponentEditorSavePicker")
                props_ = [("Left", x), ("Top", y), ("Width", 75), ("Height", 21),
                          ("Caption", q(kind)), ("Filter", q(p[3])), ("DefaultExt", q(p[4]))]
                if p[2] == "save":
                    props_.append(("FilterIndex", 0))
                w.obj(wname, cls, props_ + [("OnChange", wname + "Change")])
            else:
                w.obj(wname, "TiComponentEditorButton",
                      [("Left", x), ("Top", y), ("Width", min(col_w - 10, 100)), ("Height", 21),
                       ("Caption", q(kind)), ("OnClick", wname + "Click")])
            continue
        if name.startswith("="):  # a read-only display
            lw = min(label_w[slots[i] // rows], col_w - 60)
            w.obj(prefix + name[1:] + "Label", "TLabel",
                  [("Left", x), ("Top", y + 3), ("Caption", q(kind))])
            w.obj(prefix + name[1:] + "Display", "TiComponentEditorEdit",
                  [("Left", x + lw), ("Top", y), ("Width", col_w - lw - 8), ("ReadOnly", "True")])
            continue
        wname = widget_name(prefix, name, kind)
        BINDINGS.append((wname, prefix, name, kind))
        caption = caption_of(name)
        if kind == "C":
            w.obj(wname, "TiComponentEditorCheckBox",
                  [("Left", x), ("Top", y + 2), ("Width", col_w - 8), ("Height", 17),
                   ("Caption", q(caption)), ("OnClick", handler)])
            continue
        lw = min(label_w.get(slots[i] // rows, 0), col_w - 60) if cols > 1 else 150
        if kind != "R":  # a radio group carries its caption itself
            w.obj(wname + "Label", "TLabel",
                  [("Left", x), ("Top", y + 3), ("Caption", q(caption))])
        ww = col_w - lw - 8 if cols > 1 else 200
        common = [("Left", x + lw), ("Top", y), ("Width", ww)]
        if kind == "E":
            number_edit(w, prefix, name, wname, x + lw, y, ww, handler)
        elif kind == "M":
            w.obj(wname, "TiComponentEditorMemo",
                  common + [("Height", 2 * ROW_H - 4), ("OnUpdate", handler)])
        elif kind == "O":
            w.obj(wname, "TiComponentEditorComboBox",
                  common + [("Style", "csDropDownList"), ("Items.Strings", p[2]),
                            ("OnChange", handler)])
        elif kind == "N":
            w.obj(wname, "TiComponentEditorComboBox",
                  common + [("Style", "csDropDownList"), ("OnChange", handler)])
        elif kind == "D":
            w.obj(wname, "TiComponentEditorComboBox",
                  common + [("Items.Strings", p[2]), ("OnChange", handler)])
        elif kind == "R":
            w.obj(wname, "TiComponentEditorRadioGroup",
                  [("Left", x), ("Top", y), ("Width", col_w - 8), ("Height", 2 * ROW_H - 4),
                   ("Caption", q(caption)), ("Columns", len(p[2])), ("Items.Strings", p[2]),
                   ("OnClick", handler)])
        elif kind == "P":
            w.obj(wname, "TiComponentEditorColorPicker",
                  [("Left", x + lw), ("Top", y), ("OnChange", handler)])
        elif kind == "F":
            w.obj(wname, "TiComponentEditorFontPicker",
                  [("Left", x + lw), ("Top", y - 1), ("Height", 23), ("OnChange", handler)])


def object_page(w, sheet, caption, prefix, buttons, tabs):
    w.open(sheet, "TTabSheet", [("Caption", q(caption))])
    handler = prefix + "Change"
    list_h = 200 if buttons else 236
    if buttons:
        w.obj(prefix + "ListBox", "TiComponentEditorListBox",
              [("Left", 4), ("Top", 4), ("Width", 118), ("Height", list_h),
               ("OnClick", prefix + "ListBoxClick")])
        add, remove = buttons
        w.obj(add, "TiComponentEditorButton",
              [("Left", 4), ("Top", list_h + 10), ("Width", 56), ("Height", 23),
               ("Caption", q("Add")), ("OnClick", add + "Click")])
        w.obj(remove, "TiComponentEditorButton",
              [("Left", 66), ("Top", list_h + 10), ("Width", 56), ("Height", 23),
               ("Caption", q("Remove")), ("OnClick", remove + "Click")])
        left, width = 128, FORM_W - 136
    else:
        left, width = 4, FORM_W - 12
    w.open(prefix + "PageControl", "TiComponentEditorPageControl",
           [("Left", left), ("Top", 4), ("Width", width), ("Height", 240)])
    if not buttons:
        # The page's single object list sits on a tab of its own, hidden unless there are more.
        w.open(prefix + "ListTabSheet", "TTabSheet", [("Caption", q("List")),
                                                       ("TabVisible", "False")])
        w.obj(prefix + "ListBox", "TiComponentEditorListBox",
              [("Left", 4), ("Top", 4), ("Width", 150), ("Height", 180),
               ("OnClick", prefix + "ListBoxClick")])
        if prefix in ("Legend", "DataView"):
            widgets(w, prefix, [("Name", "E")], handler)
        w.close()
    for tab, props in tabs:
        tab_name = prefix + "".join(ch for ch in tab if ch.isalnum()) + "TabSheet"
        w.open(tab_name, "TTabSheet", [("Caption", q(tab))])
        if isinstance(props, dict):
            w.open(prefix + ("Labels" if tab == "Labels" else "GridLinesCustom") +
                   "PageControl", "TiComponentEditorPageControl",
                   [("Left", 2), ("Top", 2), ("Width", width - 12), ("Height", 208)])
            for sub, subprops in props.items():
                sub_name = prefix + tab.replace(" ", "") + "".join(
                    ch for ch in sub if ch.isalnum()) + "TabSheet"
                w.open(sub_name, "TTabSheet", [("Caption", q(sub))])
                widgets(w, prefix, subprops, handler, ROWS - 2, width - 32)
                w.close()
            w.close()
        else:
            widgets(w, prefix, props, handler, ROWS, width - 16)
        w.close()
    w.close()
    w.close()


CONTROL_TABS = [
    ("General", [("AutoFrameRateCheckBox", "C", "Auto Frame Rate"),
                 ("UpdateFrameRateEdit", "E", "Update Frame Rate"),
                 ("ClipAnnotationsToAxesCheckBox", "C", "Clip Annotations To Axes"),
                 ("BorderStyleRadioGroup", "R", "Border Style", ["None", "Raised", "Lowered"]),
                 ("CopyToClipBoardFormatComboBox", "O", "Clipboard Format",
                  ["Metafile", "Bitmap", "JPEG"]),
                 ("FileColumnSeparatorComboBox", "O", "Column Separator", ["Tab", "Comma"])]),
    ("Title", [("TitleVisibleCheckBox", "C", "Visible"), ("TitleTextEdit", "E", "Text"),
               ("TitleMarginEdit", "E", "Margin"), ("TitleFontPicker", "F", "Font")]),
    ("Background", [("BackGroundColorPicker", "P", "Color"),
                    ("BackGroundGradientEnabledCheckBox", "C", "Gradient Enabled"),
                    ("BackGroundGradientDirectionComboBox", "O", "Gradient Direction",
                     FILL_DIRECTIONS),
                    ("BackGroundGradientStartColorPicker", "P", "Start Color"),
                    ("BackGroundGradientStopColorPicker", "P", "Stop Color"),
                    ("OuterMarginLeftEdit", "E", "Outer Margin Left"),
                    ("OuterMarginTopEdit", "E", "Outer Margin Top"),
                    ("OuterMarginRightEdit", "E", "Outer Margin Right"),
                    ("OuterMarginBottomEdit", "E", "Outer Margin Bottom")]),
    ("Print", [("PrintShowDialogCheckBox", "C", "Show Dialog"),
               ("PrintOrientationRadioGroup", "R", "Orientation", ["Portrait", "Landscape"]),
               ("PrintMarginLeftEdit", "E", "Margin Left"),
               ("PrintMarginTopEdit", "E", "Margin Top"),
               ("PrintMarginRightEdit", "E", "Margin Right"),
               ("PrintMarginBottomEdit", "E", "Margin Bottom"),
               ("PrintDocumentNameEdit", "E", "Document Name")]),
    ("Hints", [("HintsShowCheckBox", "C", "Show"), ("HintsPauseEdit", "E", "Pause"),
               ("HintsHidePauseEdit", "E", "Hide Pause"), ("HintsFontPicker", "F", "Font")]),
    ("File I/O", [("!ControlPropertiesOpenPicker", "Load", "open",
                   "Config (*.cfg)|*.cfg|All Files (*.*)|*.*", "cfg"),
                  ("!ControlPropertiesSavePicker", "Save", "save",
                   "Config (*.cfg)|*.cfg|All Files (*.*)|*.*", "cfg"),
                  ("!ControlDataOpenPicker", "Load", "open",
                   "Data (*.dat)|*.dat|Log (*.log)|*.log|All Files (*.*)|*.*", "dat"),
                  ("!ControlDataSavePicker", "Save", "save",
                   "Data (*.dat)|*.dat|All Files (*.*)|*.*", "dat"),
                  ("!ControlAnnotationOpenPicker", "Load", "open",
                   "Annotations (*.ano)|*.ano|All Files (*.*)|*.*", "ano"),
                  ("!ControlAnnotationSavePicker", "Save", "save",
                   "Annotations (*.ano)|*.ano|All Files (*.*)|*.*", "ano"),
                  ("ControlLogFileNameEdit", "E", "Log File"),
                  ("ControlLogBufferSizeEdit", "E", "Log Buffer Size"),
                  ("!ControlLogFileNamePicker", "...", "save",
                   "Log (*.log)|*.log|All Files (*.*)|*.*", "log"),
                  ("!ControlLogActivateButton", "Activate"),
                  ("!ControlLogDeactivateButton", "Deactivate")]),
    ("Annotation Defaults", [
        ("AnnotationDefaultPenColorPicker", "P", "Pen Color"),
        ("AnnotationDefaultPenStyleComboBox", "O", "Pen Style", LINE_STYLES),
        ("AnnotationDefaultPenWidthEdit", "E", "Pen Width"),
        ("AnnotationDefaultBrushColorPicker", "P", "Brush Color"),
        ("AnnotationDefaultBrushStyleComboBox", "O", "Brush Style", BRUSH_STYLES),
        ("AnnotationDefaultReferenceComboBox", "O", "Reference", REFERENCE_TYPES),
        ("AnnotationDefaultReferencePositionXComboBox", "O", "Position X", REFERENCES),
        ("AnnotationDefaultReferencePositionYComboBox", "O", "Position Y", REFERENCES),
        ("AnnotationDefaultReferenceSizeXComboBox", "O", "Size X", REFERENCES),
        ("AnnotationDefaultReferenceSizeYComboBox", "O", "Size Y", REFERENCES),
        ("AnnotationDefaultFontPicker", "F", "Font")]),
]


def control_page(w):
    w.open("GeneralTabSheet", "TTabSheet", [("Caption", q("Control"))])
    w.open("ControlPageControl", "TiComponentEditorPageControl",
           [("Left", 4), ("Top", 4), ("Width", FORM_W - 12), ("Height", 240)])
    for tab, props in CONTROL_TABS:
        w.open("Control" + "".join(ch for ch in tab if ch.isalnum()) + "TabSheet", "TTabSheet",
               [("Caption", q(tab))])
        handler = "TitleChange" if tab == "Title" else "GeneralChanged"
        rows = []
        for p in props:
            if p[0].startswith("!"):
                rows.append(p)
            else:
                # Controls named in full: the name minus its kind's suffix is the rule's base.
                rows.append(("#" + p[0],) + p[1:])
        slots, slot = [], 0
        for p in rows:
            height = 2 if p[1] == "R" else 1
            if slot % ROWS + height > ROWS:
                slot += ROWS - slot % ROWS
            slots.append(slot)
            slot += height
        for i, p in enumerate(rows):
            x = 6 + (slots[i] // ROWS) * (FORM_W - 24) // 2
            y = 6 + (slots[i] % ROWS) * ROW_H
            if p[0].startswith("!"):
                name, caption = p[0][1:], p[1]
                if len(p) > 2:
                    cls = ("TiComponentEditorOpenPicker" if p[2] == "open"
                           else "TiComponentEditorSavePicker")
                    extra = [("FilterIndex", 0)] if p[2] == "save" else []
                    what = name.replace("Control", "").replace("Open", "").replace(
                        "Save", "").replace("Picker", "")
                    w.obj(name + "Label", "TLabel",
                          [("Left", x), ("Top", y + 3), ("Caption", q(what))])
                    w.obj(name, cls, [("Left", x + 120), ("Top", y), ("Width", 75),
                                      ("Height", 21), ("Caption", q(caption)), ("Filter", q(p[3])),
                                      ("DefaultExt", q(p[4]))] + extra +
                          [("OnChange", name + "Change")])
                else:
                    w.obj(name, "TiComponentEditorButton",
                          [("Left", x), ("Top", y), ("Width", 90), ("Height", 21),
                           ("Caption", q(caption)), ("OnClick", name + "Click")])
                continue
            name, kind, caption = p[0][1:], p[1], p[2]
            BINDINGS.append((name, "Control" if handler == "GeneralChanged" else "Title",
                             control_prop(name, kind), kind))
            if kind == "C":
                w.obj(name, "TiComponentEditorCheckBox",
                      [("Left", x), ("Top", y + 2), ("Width", 250), ("Height", 17),
                       ("Caption", q(caption)), ("OnClick", handler)])
                continue
            if kind != "R":
                w.obj(name + "Label", "TLabel",
                      [("Left", x), ("Top", y + 3), ("Caption", q(caption))])
            common = [("Left", x + 120), ("Top", y), ("Width", 140)]
            if kind == "E":
                w.obj(name, "TiComponentEditorEdit", common + [("OnUpdate", handler)])
            elif kind == "O":
                w.obj(name, "TiComponentEditorComboBox",
                      common + [("Style", "csDropDownList"), ("Items.Strings", p[3]),
                                ("OnChange", handler)])
            elif kind == "R":
                w.obj(name, "TiComponentEditorRadioGroup",
                      [("Left", x), ("Top", y), ("Width", 280), ("Height", 2 * ROW_H - 4),
                       ("Caption", q(caption)), ("Columns", len(p[3])),
                       ("Items.Strings", p[3]), ("OnClick", handler)])
            elif kind == "P":
                w.obj(name, "TiComponentEditorColorPicker",
                      [("Left", x + 120), ("Top", y), ("OnChange", handler)])
            elif kind == "F":
                w.obj(name, "TiComponentEditorFontPicker",
                      [("Left", x + 120), ("Top", y - 1), ("Height", 23),
                       ("OnChange", handler)])
        w.close()
    w.close()
    w.close()


def main():
    w = Writer()
    w.open("iPlotEditorForm", "TiPlotEditorForm",
           [("BorderIcons", "[biSystemMenu]"), ("BorderStyle", "bsDialog"),
            ("Caption", q("Plot")), ("ClientWidth", FORM_W), ("ClientHeight", 272),
            ("Position", "poScreenCenter")])
    w.open("PageControl", "TiComponentEditorPageControl", [("Align", "alClient")])
    control_page(w)
    w.open("LayoutTabSheet", "TTabSheet", [("Caption", q("Layout"))])
    w.obj("iPlotLayoutViewer", "TiPlotLayoutViewer",
          [("Align", "alClient"), ("OnChange", "iPlotLayoutViewerChange")])
    w.close()
    order = ["ChannelsTabSheet", "DataCursorTabSheet", "LimitTabSheet", "LabelsTabSheet",
             "XAxesTabSheet", "YAxesTabSheet", "LegendTabSheet", "TablesTabSheet",
             "ToolBarTabSheet", "DataViewTabSheet"]
    pages = {p[0]: p for p in PAGES}
    for sheet in order:
        object_page(w, *pages[sheet])
    w.close()
    w.obj("StatusLabel", "TLabel", [("Left", 4), ("Top", 256), ("Caption", q("")),
                                    ("Visible", "False")])
    w.close()
    # The window hooks its widgets' events itself, from the binding table.
    lines = [ln for ln in w.lines if not ln.strip().startswith("On")]
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")
    with open(BINDINGS_OUT, "w") as f:
        f.write("// Written by tools/dialogs/gen_plot_editor.py: each editor widget, its page and\n"
                "// the property it shows. E edit, C check box, O choice, R radio group, P colour,\n"
                "// F font, N object name, D date-time format, M caption.\n")
        for b in BINDINGS:
            f.write(f'{{"{b[0]}", "{b[1]}", "{b[2]}", \'{b[3]}\'}},\n')


if __name__ == "__main__":
    main()
