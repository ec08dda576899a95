// The plot objects' published properties: every setting the editor, the settings files and the
// window descriptions reach is in its class's table, in stream order, survives a save and load,
// and changes what the plot draws or writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PlotFileFixture.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataCursor.h"
#include "controls/instrument/iPlotDataView.h"
#include "controls/instrument/iPlotLabel.h"
#include "controls/instrument/iPlotLegend.h"
#include "controls/instrument/iPlotLimit.h"
#include "controls/instrument/iXYPlotChannel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Imaging.h"

namespace {

using Names = std::vector<std::string>;

// Shared leading names; Join puts them in front of each class's own list, so their order in the
// stream is checked too.
const Names kObject = {"Name", "Visible", "Enabled", "Layer", "PopupEnabled", "CanFocus"};
const Names kLayout = {"Horizontal", "ZOrder", "StartPercent", "StopPercent"};

const Names kAxis = {"Min",
                     "Span",
                     "DesiredStart",
                     "DesiredIncrement",
                     "ReverseScale",
                     "InnerMargin",
                     "OuterMargin",
                     "Title",
                     "TitleMargin",
                     "TitleFont",
                     "TitleShow",
                     "TitleRotated",
                     "MajorLength",
                     "MinorLength",
                     "MinorCount",
                     "LabelsVisible",
                     "LabelsMargin",
                     "LabelsFont",
                     "LabelSeparation",
                     "LabelsRotation",
                     "LabelsPrecision",
                     "LabelsPrecisionStyle",
                     "LabelsFormatStyle",
                     "DateTimeFormat",
                     "LabelsMinLength",
                     "LabelsMinLengthAutoAdjust",
                     "ScaleLineShow",
                     "ScaleLinesShow",
                     "ScaleLinesColor",
                     "StackingEndsMargin",
                     "ScaleType",
                     "TrackingEnabled",
                     "TrackingStyle",
                     "TrackingIncrementStyle",
                     "TrackingAlignFirstStyle",
                     "TrackingScrollCompressMax",
                     "TrackingSpanMinimum",
                     "TrackingMaxMargin",
                     "TrackingMinMargin",
                     "CursorUseDefaultFormat",
                     "CursorFormatStyle",
                     "CursorDateTimeFormat",
                     "CursorPrecisionStyle",
                     "CursorPrecision",
                     "CursorMinLength",
                     "CursorMinLengthAutoAdjust",
                     "LegendUseDefaultFormat",
                     "LegendFormatStyle",
                     "LegendDateTimeFormat",
                     "LegendPrecisionStyle",
                     "LegendPrecision",
                     "LegendMinLength",
                     "LegendMinLengthAutoAdjust",
                     "CursorScaler",
                     "ScrollMinMaxEnabled",
                     "ScrollMax",
                     "ScrollMin",
                     "RestoreValuesOnResume",
                     "MasterUIInput",
                     "CartesianStyle",
                     "CartesianChildRefAxisName",
                     "CartesianChildRefValue",
                     "AlignRefAxisName",
                     "GridLinesVisible",
                     "ForceStacking"};

// 17 fixed names, then the 16 per-grid names, four grids each with Custom, Color, Width and Style
// in that order (GridLineXMajorCustom … GridLineYMinorStyle), then the four axes-control names.
Names DataViewNames() {
    Names n = {"Title",
               "BackgroundTransparent",
               "BackgroundColor",
               "GridXAxisName",
               "GridYAxisName",
               "GridShow",
               "GridLineColor",
               "GridLineShowLeft",
               "GridLineShowRight",
               "GridLineShowTop",
               "GridLineShowBottom",
               "GridLineShowXMajors",
               "GridLineShowXMinors",
               "GridLineShowYMajors",
               "GridLineShowYMinors",
               "GridLineMajorStyle",
               "GridLineMinorStyle"};
    for (const char* grid : {"XMajor", "XMinor", "YMajor", "YMinor"})
        for (const char* part : {"Custom", "Color", "Width", "Style"})
            n.push_back(std::string("GridLine") + grid + part);
    for (const char* a : {"AxesControlEnabled", "AxesControlMouseStyle", "AxesControlWheelStyle",
                          "AxesControlAllowInSelectMode"})
        n.push_back(a);
    return n;
}

const Names kDataCursor = {"ChannelName",
                           "ChannelAllowAll",
                           "ChannelShowAllInLegend",
                           "Style",
                           "Font",
                           "Color",
                           "UseChannelColor",
                           "HintShow",
                           "HintHideOnRelease",
                           "HintOrientationSide",
                           "HintPosition",
                           "Pointer1Position",
                           "Pointer2Position",
                           "PointerPenWidth",
                           "MenuUserCanChangeOptions",
                           "SnapToDataPoint",
                           "UseCachedInterpolatedData",
                           "MenuItemVisibleValueXY",
                           "MenuItemVisibleValueX",
                           "MenuItemVisibleValueY",
                           "MenuItemVisibleDeltaX",
                           "MenuItemVisibleDeltaY",
                           "MenuItemVisibleInverseDeltaX",
                           "MenuItemCaptionValueXY",
                           "MenuItemCaptionValueX",
                           "MenuItemCaptionValueY",
                           "MenuItemCaptionDeltaX",
                           "MenuItemCaptionDeltaY",
                           "MenuItemCaptionInverseDeltaX"};

const Names kLimit = {"Color",
                      "LineStyle",
                      "LineWidth",
                      "FillStyle",
                      "XAxisName",
                      "YAxisName",
                      "Style",
                      "Line1Position",
                      "Line2Position",
                      "UserCanMove",
                      "SelectModeOnlyInteraction",
                      "ClipToAxes"};

const Names kLabel = {"MarginLeft", "MarginTop", "MarginRight", "MarginBottom",
                      "Caption",    "Alignment", "Font"};

// The plot's own settings that act on its first label, the title.
const Names kPlotTitle = {"TitleVisible", "TitleText", "TitleFont", "TitleMargin"};

// Concatenates the lists in the order given, keeping duplicates.
Names Join(std::initializer_list<Names> parts) {
    Names all;
    for (const Names& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The names the table lacks, and the first name found out of the listed order.
std::string CheckTable(const TClassInfo& info, const Names& expected) {
    // An empty result means every expected name is in the table in the listed order. The table may
    // hold other names in between.
    std::string fault;
    size_t last = 0;
    bool ordered = true;
    for (const std::string& name : expected) {
        auto it = std::find_if(info.Props.begin(), info.Props.end(),
                               [&](const TPropInfo& p) { return p.Name == name; });
        // A missing name does not update last, so the order check continues from the previous name
        // that was found.
        if (it == info.Props.end()) {
            fault += " missing " + name;
            continue;
        }
        const size_t at = static_cast<size_t>(it - info.Props.begin());
        // Only the first break in order is reported. For example, with table A, C, B and expected
        // A, B, C, B is found at 2, then C at 1 < 2 adds " out of order C".
        if (at < last && ordered) {
            fault += " out of order " + name;
            ordered = false;
        }
        last = at;
    }
    return fault;
}

// The plot itself is checked only for its title settings, which it forwards to its first label.
TEST(PlotPublished, EveryListedPropertyIsInItsClassTableInStreamOrder) {
    struct Case {
        const char* cls;
        const TClassInfo& info;
        Names names;
    } const kCases[] = {
        {"TiPlotXAxis", TiPlotXAxis::StaticClassInfo(), Join({kObject, kLayout, kAxis})},
        {"TiPlotYAxis", TiPlotYAxis::StaticClassInfo(), Join({kObject, kLayout, kAxis})},
        {"TiPlotDataView", TiPlotDataView::StaticClassInfo(),
         Join({kObject, kLayout, DataViewNames()})},
        {"TiPlotDataCursor", TiPlotDataCursor::StaticClassInfo(), Join({kObject, kDataCursor})},
        {"TiPlotLimit", TiPlotLimit::StaticClassInfo(), Join({kObject, kLimit})},
        {"TiPlotLabel", TiPlotLabel::StaticClassInfo(), Join({kObject, kLayout, kLabel})},
        {"TiXYPlot", TiXYPlot::StaticClassInfo(), kPlotTitle},
    };
    for (const Case& c : kCases) EXPECT_EQ(CheckTable(c.info, c.names), "") << c.cls;
}

// Every listed axis setting is checked on both the X and the Y axis. A setting with a stored
// default must hold that default, and each must start at its initial value.
TEST(PlotPublished, NewSettingsStartAtTheirDefaultsAndSavesLeaveThoseOut) {
    struct Case {
        const char* name;
        bool hasDefault;
        int64_t storedDefault;
        double initial;
    } const kAxisCases[] = {
        {"LabelsRotation", false, 0, ira000},
        {"LabelsPrecisionStyle", true, ipsSignificantDigits, ipsSignificantDigits},
        {"CursorPrecisionStyle", true, ipsSignificantDigits, ipsSignificantDigits},
        {"CursorMinLength", false, 0, 5},
        {"CursorMinLengthAutoAdjust", true, 0, 0},
        {"LegendPrecisionStyle", true, ipsSignificantDigits, ipsSignificantDigits},
        {"LegendMinLength", false, 0, 5},
        {"LegendMinLengthAutoAdjust", true, 0, 0},
        {"ForceStacking", false, 0, 0},
    };
    TiXYPlot plot;
    // Float settings are read as floats and all others as ordinals, both widened to double so one
    // field can hold either expectation.
    auto value = [](const TPropInfo& p, void* o) {
        return p.Kind == TPropKind::Float ? p.GetFloat(o) : double(p.GetOrd(o));
    };
    for (TiPlotAxis* a : {static_cast<TiPlotAxis*>(plot.GetXAxis(0)), plot.GetYAxis(0)}) {
        const TClassInfo& info = a->ClassInfo();
        for (const Case& c : kAxisCases) {
            const TPropInfo* p = info.Find(c.name);
            ASSERT_NE(p, nullptr) << c.name;
            EXPECT_EQ(p->HasDefault, c.hasDefault) << c.name;
            if (c.hasDefault) {
                EXPECT_EQ(p->Default, c.storedDefault) << c.name;
            }
            EXPECT_EQ(value(*p, info.Cast(a)), c.initial) << c.name;
        }
    }
    TiPlotDataView* view = plot.GetDataView(0);
    const TClassInfo& info = view->ClassInfo();
    for (const char* grid : {"XMajor", "XMinor", "YMajor", "YMinor"}) {
        const std::string g = std::string("GridLine") + grid;
        const struct {
            std::string name;
            int64_t def;
        } kGrid[] = {{g + "Custom", 0}, {g + "Color", 32768}, {g + "Width", 0}, {g + "Style", 0}};
        for (const auto& c : kGrid) {
            const TPropInfo* p = info.Find(c.name);
            ASSERT_NE(p, nullptr) << c.name;
            EXPECT_TRUE(p->HasDefault) << c.name;
            EXPECT_EQ(p->Default, c.def) << c.name;
            EXPECT_EQ(p->GetOrd(info.Cast(view)), c.def) << c.name;
        }
    }
}

// Sets a published property by name, as the editor and the settings files do.
void SetOrd(TPersistent* o, const std::string& name, int64_t v) {
    // ASSERT_NE in a void helper returns from the helper only. A missing name is reported, and the
    // caller goes on.
    const TClassInfo& info = o->ClassInfo();
    const TPropInfo* p = info.Find(name);
    ASSERT_NE(p, nullptr) << name;
    p->SetOrd(info.Cast(o), v);
}
void SetFloat(TPersistent* o, const std::string& name, double v) {
    const TClassInfo& info = o->ClassInfo();
    const TPropInfo* p = info.Find(name);
    ASSERT_NE(p, nullptr) << name;
    p->SetFloat(info.Cast(o), v);
}
// Returns "missing" for an unknown name. Floats go through std::to_string with six decimals, so a
// round trip is compared as text.
std::string ValueText(TPersistent* o, const std::string& name) {
    const TClassInfo& info = o->ClassInfo();
    const TPropInfo* p = info.Find(name);
    if (!p) return "missing";
    if (p->Kind == TPropKind::Float) return std::to_string(p->GetFloat(info.Cast(o)));
    return std::to_string(p->GetOrd(info.Cast(o)));
}

TEST(PlotPublished, NewSettingsSurviveASettingsFile) {
    PlotTempDir dir;
    TiXYPlot plot;
    plot.SetTitleText("Knee");
    const struct {
        const char* name;
        int64_t ord;
        double real;
    } kAxis[] = {
        {"LabelsRotation", ira270, 0},
        {"LabelsPrecisionStyle", ipsFixedDecimalPoints, 0},
        {"CursorPrecisionStyle", ipsFixedDecimalPoints, 0},
        {"CursorMinLength", 0, 7.5},
        {"CursorMinLengthAutoAdjust", 1, 0},
        {"LegendPrecisionStyle", ipsFixedDecimalPoints, 0},
        {"LegendMinLength", 0, 9.25},
        {"LegendMinLengthAutoAdjust", 1, 0},
        {"ForceStacking", 1, 0},
    };
    std::vector<TPersistent*> axes = {plot.GetXAxis(0), plot.GetYAxis(0)};
    for (TPersistent* a : axes)
        for (const auto& c : kAxis) {
            // A nonzero real value chooses the float setter. The lengths 7.5 and 9.25 are set as
            // floats, the rest as ordinals.
            if (c.real != 0)
                SetFloat(a, c.name, c.real);
            else
                SetOrd(a, c.name, c.ord);
        }
    Names grid;
    for (const char* g : {"XMajor", "XMinor", "YMajor", "YMinor"})
        for (const char* part : {"Custom", "Color", "Width", "Style"})
            grid.push_back(std::string("GridLine") + g + part);
    TiPlotDataView* view = plot.GetDataView(0);
    for (size_t i = 0; i < grid.size(); ++i) {
        // i % 4 selects the value for the part in that position. Custom gets 1, Color gets
        // 0x102030 + i, Width gets i % 4 + 1 and Style gets i % 3. For example, i = 1
        // (XMajorColor) gets 0x102031, i = 2 (XMajorWidth) gets 3, and i = 7 (XMinorStyle) gets 1.
        const int64_t values[] = {1, int64_t(0x102030 + i), int64_t(i % 4 + 1), int64_t(i % 3)};
        SetOrd(view, grid[i], values[i % 4]);
    }
    plot.SetTitleMargin(1.75);
    plot.TitleFont()->SetSize(17);
    plot.TitleFont()->SetColor(0x0000FF);

    plot.SavePropertiesToFile(dir / "p.cfg");
    TiXYPlot back;
    back.LoadPropertiesFromFile(dir / "p.cfg");
    std::vector<TPersistent*> backAxes = {back.GetXAxis(0), back.GetYAxis(0)};
    for (size_t i = 0; i < axes.size(); ++i)
        for (const auto& c : kAxis)
            EXPECT_EQ(ValueText(backAxes[i], c.name), ValueText(axes[i], c.name)) << c.name;
    for (const std::string& name : grid)
        EXPECT_EQ(ValueText(back.GetDataView(0), name), ValueText(view, name)) << name;
    EXPECT_EQ(back.TitleMargin(), 1.75);
    EXPECT_EQ(back.TitleFont()->Size(), 17);
    EXPECT_EQ(back.TitleFont()->Color(), 0x0000FF);
    // The loaded title margin also reaches the first label's bottom margin.
    EXPECT_EQ(back.GetLabel(0)->MarginBottom(), 1.75);
    back.SavePropertiesToFile(dir / "again.cfg");
    // Saving the loaded plot again gives the same text, so loading neither lost nor added any
    // setting.
    EXPECT_EQ(ReadText(dir / "again.cfg"), ReadText(dir / "p.cfg"));
}

// ---- what the settings change ----

// A plot of 400 x 300: X 0..100, Y 0..10, no title, tracking off.
struct ShownPlot {
    // Tracking is off on both axes, so the ranges set here stay fixed while the tests paint.
    ShownPlot() {
        plot.SetBounds(0, 0, 400, 300);
        plot.SetTitleVisible(false);
        for (TiPlotAxis* a : {X(), Y()}) a->SetTrackingEnabled(false);
        X()->SetMinSpan(0, 100);
        Y()->SetMinSpan(0, 10);
    }
    TiPlotAxis* X() { return plot.GetXAxis(0); }
    TiPlotAxis* Y() { return plot.GetYAxis(0); }
    TiPlotDataView* View() { return plot.GetDataView(0); }
    TiXYPlot plot;
};

// Pixels pass through ColorToRGB before being compared with RGB constants such as the red and blue
// in the grid-line test.
TColor Pixel(TBitmap& b, int x, int y) { return ColorToRGB(b.Canvas()->Pixels(x, y)); }

// The bounding box of the light pixels in r (white text, smoothed at its edges).
TRect WhiteBox(TBitmap& b, const TRect& r) {
    // The box starts inverted (Left at r.Right, Top at r.Bottom), so the first light pixel sets
    // it. If no pixel qualifies, Left stays ≥ Right, which the caller's ASSERT_LT reports. A pixel
    // counts when all three channels exceed 96, and Right and Bottom are exclusive.
    TRect box{r.Right, r.Bottom, r.Left, r.Top};
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (const TColor c = Pixel(b, x, y);
                (c & 0xFF) > 96 && ((c >> 8) & 0xFF) > 96 && ((c >> 16) & 0xFF) > 96) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
    return box;
}

TEST(PlotPublished, LabelsRotationTurnsTheTickLabels) {
    const struct {
        TiRotationAngle angle;
        bool taller;
    } kCases[] = {{ira000, false}, {ira090, true}, {ira180, false}, {ira270, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.angle);
        ShownPlot p;
        p.X()->SetLabelsPrecision(4);
        SetOrd(p.X(), "LabelsRotation", c.angle);
        EXPECT_EQ(p.X()->LabelsRotation(), c.angle);
        auto bmp = p.plot.PaintToBitmap();
        // The label of the second major tick ("20.0"), below the tick marks, between the
        // neighbouring ticks.
        const TRect a = p.X()->DrawRect();
        const double inc = p.X()->MajorIncrement();
        const int at = p.X()->PositionToPixels(inc);
        const int half = (p.X()->PositionToPixels(2 * inc) - at) / 2;
        // The search area spans half a tick spacing on either side of the label's tick. It begins
        // below the tick marks and ends at the axis rectangle's bottom, so only that label's text
        // is measured.
        const TRect box =
            WhiteBox(*bmp, Rect(at - half + 1, a.Top + 5 + 7 + 1, at + half, a.Bottom));
        ASSERT_LT(box.Left, box.Right);
        const int w = box.Right - box.Left, h = box.Bottom - box.Top;
        // Labels turned by 90 or 270 degrees stand taller than wide; those at 0 or 180 do not.
        EXPECT_EQ(h > w, c.taller) << w << " x " << h;
    }
}

TEST(PlotPublished, PrecisionStylesShapeLabelCursorAndLegendTexts) {
    ShownPlot p;
    TiPlotAxis* y = p.Y();  // span 10: three significant digits give one decimal
    EXPECT_EQ(y->GetLabelText(1.5), "1.5");
    EXPECT_EQ(y->GetCursorText(1.5), "1.5");
    EXPECT_EQ(y->GetLegendText(1.5), "1.5");
    y->SetLabelsPrecisionStyle(ipsFixedDecimalPoints);
    // Fixed decimal places with the label precision gives three decimals here.
    EXPECT_EQ(y->GetLabelText(1.5), "1.500");
    // The cursor and the legend follow the labels until they use their own format.
    EXPECT_EQ(y->GetCursorText(1.5), "1.500");
    y->SetCursorUseDefaultFormat(false);
    y->SetLegendUseDefaultFormat(false);
    EXPECT_EQ(y->GetCursorText(1.5), "1.5");
    EXPECT_EQ(y->GetLegendText(1.5), "1.5");
    const struct {
        TiPrecisionStyle style;
        int precision;
        const char* text;
    } kCases[] = {{ipsFixedDecimalPoints, 3, "1.500"},
                  {ipsFixedDecimalPoints, 0, "2"},
                  {ipsSignificantDigits, 4, "1.50"},
                  {ipsSignificantDigits, 1, "2"}};
    // The cursor and legend formats are each set in turn. The fixed and significant styles, at low
    // and high precision, round 1.5 to 1.500, 2, 1.50 and 2. GetCursorValueText must agree with
    // GetCursorText.
    for (const auto& c : kCases) {
        y->SetCursorPrecisionStyle(c.style);
        y->SetCursorPrecision(c.precision);
        EXPECT_EQ(y->GetCursorText(1.5), c.text) << c.style << " " << c.precision;
        EXPECT_EQ(y->GetCursorValueText(1.5), c.text) << c.style << " " << c.precision;
        y->SetLegendPrecisionStyle(c.style);
        y->SetLegendPrecision(c.precision);
        EXPECT_EQ(y->GetLegendText(1.5), c.text) << c.style << " " << c.precision;
    }
}

TEST(PlotPublished, CursorHintAndLegendShowTheirOwnFormats) {
    ShownPlot p;
    TiXYPlotChannel* c = p.plot.GetChannel(0);
    c->AddXY(10, 1.5);
    TiPlotDataCursor* cursor = p.plot.GetDataCursor(0);
    cursor->SetVisible(true);
    cursor->SetStyle(ipcsValueY);
    cursor->SetPointer2Position(15);  // 1.5 on the Y axis
    p.Y()->SetCursorUseDefaultFormat(false);
    p.Y()->SetCursorPrecisionStyle(ipsFixedDecimalPoints);
    p.Y()->SetCursorPrecision(3);
    p.Y()->SetLegendUseDefaultFormat(false);
    p.Y()->SetLegendPrecisionStyle(ipsFixedDecimalPoints);
    p.Y()->SetLegendPrecision(2);
    p.plot.PaintToBitmap();
    // The cursor's text uses its own three decimals and the legend uses its own two, both
    // differing from the axis labels.
    EXPECT_EQ(cursor->CursorDisplayText(), "1.500");
    EXPECT_EQ(p.plot.GetLegend(0)->YValueText(c), "1.50");
}

TEST(PlotPublished, OwnMinimumLengthsWidenTheCursorAndLegendColumns) {
    ShownPlot p;
    TiPlotAxis* y = p.Y();
    TBitmap bmp;
    bmp.SetSize(10, 10);
    TFont font;
    bmp.Canvas()->Font()->Assign(font);
    // The width of "0" in the canvas font is the unit: each minimum width is that width times the
    // length, rounded. For example, a 7-pixel "0" gives 35 for the default 5 and 84 for 12.
    const double zero = bmp.Canvas()->TextWidth("0");
    y->SetCursorMinLength(12);
    y->SetLegendMinLength(20);
    // Unused while the labels' format applies.
    EXPECT_EQ(y->GetCursorMinWidth(bmp.Canvas(), font), std::lround(zero * 5));
    EXPECT_EQ(y->GetLegendMinWidth(bmp.Canvas(), font), std::lround(zero * 5));
    y->SetCursorUseDefaultFormat(false);
    y->SetLegendUseDefaultFormat(false);
    EXPECT_EQ(y->GetCursorMinWidth(bmp.Canvas(), font), std::lround(zero * 12));
    EXPECT_EQ(y->GetLegendMinWidth(bmp.Canvas(), font), std::lround(zero * 20));
}

TEST(PlotPublished, ForceStackingInsetsBothEndsOfTheAxis) {
    ShownPlot p;
    p.plot.PaintToBitmap();
    EXPECT_FALSE(p.X()->StartStacked());
    EXPECT_FALSE(p.X()->StopStacked());
    // Without stacking, the scale starts exactly at the axis rectangle's left edge.
    EXPECT_EQ(p.X()->ScaleRect().Left, p.X()->DrawRect().Left);
    SetOrd(p.X(), "ForceStacking", 1);
    EXPECT_TRUE(p.X()->ForceStacking());
    p.plot.PaintToBitmap();
    EXPECT_TRUE(p.X()->StartStacked());
    EXPECT_TRUE(p.X()->StopStacked());
    // Forced stacking insets the scale at both ends, even though this plot has only one axis.
    EXPECT_GT(p.X()->ScaleRect().Left, p.X()->DrawRect().Left);
    EXPECT_LT(p.X()->ScaleRect().Right, p.X()->DrawRect().Right);
}

TEST(PlotPublished, CustomGridLinesDrawInTheirOwnColourWidthAndStyle) {
    constexpr TColor kRed = 0x0000FF, kBlue = 0xFF0000, kCommon = 0x00A000;
    ShownPlot p;
    TiPlotDataView* view = p.View();
    view->SetGridLineColor(kCommon);
    view->SetGridLineShowXMinors(true);
    SetOrd(view, "GridLineXMajorCustom", 1);
    SetOrd(view, "GridLineXMajorColor", kRed);
    SetOrd(view, "GridLineXMajorWidth", 3);
    SetOrd(view, "GridLineXMinorCustom", 1);
    SetOrd(view, "GridLineXMinorColor", kBlue);
    // The Y major colour is set without its Custom flag, so horizontal major lines keep the common
    // colour.
    SetOrd(view, "GridLineYMajorColor", kRed);  // not custom: the common colour stays
    auto bmp = p.plot.PaintToBitmap();
    const TRect d = view->DrawRect();
    const int midY = p.Y()->PositionToPixels(5) + 3;
    const int major = p.X()->PositionToPixels(p.X()->MajorIncrement());
    const int minor = p.X()->PositionToPixels(p.X()->MajorIncrement() / 2);
    EXPECT_EQ(Pixel(*bmp, major, midY), kRed);
    // Three pixels wide.
    EXPECT_EQ(Pixel(*bmp, major - 1, midY), kRed);
    EXPECT_EQ(Pixel(*bmp, major + 1, midY), kRed);
    // The X minor line at half the major increment takes its custom blue colour, with the common
    // width.
    EXPECT_EQ(Pixel(*bmp, minor, midY), kBlue);
    const int midX = (d.Left + d.Right) / 2 + 3;
    EXPECT_EQ(Pixel(*bmp, midX, p.Y()->PositionToPixels(p.Y()->MajorIncrement())), kCommon);

    // A dotted custom style leaves gaps along the line; switching custom off brings back the
    // common solid line.
    SetOrd(view, "GridLineXMajorStyle", ipglsDot);
    SetOrd(view, "GridLineXMajorWidth", 0);
    bmp = p.plot.PaintToBitmap();
    int red = 0, other = 0;
    // Counts the red and non-red pixels down the major line, a couple of pixels inside the view. A
    // dotted line must have both.
    for (int y = d.Top + 2; y < d.Bottom - 2; ++y) (Pixel(*bmp, major, y) == kRed ? red : other)++;
    EXPECT_GT(red, 0);
    EXPECT_GT(other, 0);
    SetOrd(view, "GridLineXMajorCustom", 0);
    bmp = p.plot.PaintToBitmap();
    EXPECT_EQ(Pixel(*bmp, major, midY), kCommon);
    // With Custom off, the line is one pixel wide again, so its neighbour shows the black behind
    // the grid.
    EXPECT_EQ(Pixel(*bmp, major + 1, midY), ColorToRGB(clBlack));
}

TEST(PlotPublished, TitleMarginAndFontActOnTheTitleLabel) {
    TiXYPlot plot;
    plot.SetBounds(0, 0, 400, 300);
    plot.SetTitleText("Transfer");
    plot.PaintToBitmap();
    const int top = plot.GetDataView(0)->DrawRect().Top;
    const int textHeight =
        plot.GetLabel(0)->LastTextRect().Bottom - plot.GetLabel(0)->LastTextRect().Top;
    // Setting TitleMargin by name goes to the title label's bottom margin, which pushes the data
    // view lower.
    SetFloat(&plot, "TitleMargin", 2);
    EXPECT_EQ(plot.GetLabel(0)->MarginBottom(), 2);
    plot.PaintToBitmap();
    EXPECT_GT(plot.GetDataView(0)->DrawRect().Top, top);

    TFont big;
    big.Assign(*plot.TitleFont());
    big.SetSize(28);
    // The font assigned to the plot reaches the title label, and its larger size makes the drawn
    // text taller.
    plot.SetTitleFont(big);
    EXPECT_EQ(plot.GetLabel(0)->Font()->Size(), 28);
    plot.PaintToBitmap();
    EXPECT_GT(plot.GetLabel(0)->LastTextRect().Bottom - plot.GetLabel(0)->LastTextRect().Top,
              textHeight);
}

}  // namespace
