/*
 * Exercises TRzFrameController: its colour dragging an equal focus colour, pushing settings into
 * linked controls, batching through nested BeginUpdate and EndUpdate, per-control notification
 * masks, panels, hot tracking, saving and loading through a TRzRegIniFile, and Assign. TProbeEdit
 * is a minimal control that publishes framed properties under the same names and counts setter
 * calls in writes. This lets the tests see how many values reach a control and when.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "FramedFixture.h"
#include "controls/framed/RzFrameController.h"
#include "controls/framed/RzPanel.h"
#include "controls/framed/RzRegIniFile.h"

namespace {

// A control with framed properties of the same names, counting what reaches it.
class TProbeEdit : public TCustomControl {
  public:
    explicit TProbeEdit(TComponent* owner = nullptr) : TCustomControl(owner) {}
    TFrameStyle FrameStyle() const { return frameStyle_; }
    void SetFrameStyle(TFrameStyle v) {
        frameStyle_ = v;
        ++writes;
    }
    TSides FrameSides() const { return frameSides_; }
    void SetFrameSides(TSides v) {
        frameSides_ = v;
        ++writes;
    }
    TColor FocusColor() const { return focusColor_; }
    void SetFocusColor(TColor v) {
        focusColor_ = v;
        ++writes;
    }
    TRzFrameControllerNotifications Notifications() const { return notifications_; }
    void SetNotifications(TRzFrameControllerNotifications v) { notifications_ = v; }
    // Counts only FrameStyle, FrameSides and FocusColor writes; SetNotifications is not counted,
    // so a test can change the mask without disturbing the tally.
    int writes = 0;

    static const TClassInfo& StaticClassInfo() {
        using P = TProbeEdit;
        // Built once as a function-local static on top of TCustomControl's class info; ClassInfo
        // returns it so name lookups on a probe find these four properties.
        static const TClassInfo info =
            TClassBuilder<P>("TProbeEdit")
                .Inherit<TCustomControl>(TCustomControl::StaticClassInfo())
                .Enum("FrameStyle", &P::FrameStyle, &P::SetFrameStyle, FrameStyleNames())
                .Set("FrameSides", &P::FrameSides, &P::SetFrameSides, SideNames())
                .Color("FocusColor", &P::FocusColor, &P::SetFocusColor)
                .Set("FrameControllerNotifications", &P::Notifications, &P::SetNotifications,
                     FrameControllerNotificationNames())
                .Build();
        return info;
    }
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  private:
    TFrameStyle frameStyle_ = fsNone;
    TSides frameSides_ = 0;
    TColor focusColor_ = clNone;
    // Starts with every connection, so a newly added probe receives all settings.
    TRzFrameControllerNotifications notifications_ = fcpAllConnections;
};

class RzFrameControllerTest : public FramedFormTestBase {};

TEST_F(RzFrameControllerTest, ColourCarriesAnEqualFocusColour) {
    TRzFrameController fc;
    EXPECT_EQ(fc.FocusColor(), clWindow);
    fc.SetColor(clYellow);
    EXPECT_EQ(fc.FocusColor(), clYellow);
    fc.SetFocusColor(clAqua);
    fc.SetColor(clRed);
    EXPECT_EQ(fc.FocusColor(), clAqua);
    EXPECT_EQ(fc.Color(), clRed);
    fc.SetParentColor(true);
    fc.SetColor(clLime);
    EXPECT_FALSE(fc.ParentColor());
}

TEST_F(RzFrameControllerTest, UpdatesAreHeldAndAppliedOnce) {
    TRzFrameController fc;
    auto* probe = Add<TProbeEdit>();
    fc.AddControl(probe);
    // The duplicate add keeps one entry; adding applies the current settings once: style fsFlat,
    // all sides, and one write for each of the three counted setters.
    fc.AddControl(probe);  // one entry, applied once
    EXPECT_EQ(fc.ControlCount(), 1);
    EXPECT_EQ(probe->FrameStyle(), fsFlat);
    EXPECT_EQ(probe->FrameSides(), sdAllSides);
    EXPECT_EQ(probe->writes, 3);

    probe->writes = 0;
    // Updates nest: nothing reaches the probe until the outermost EndUpdate, which then applies
    // the held changes once each. Five settings change but the probe counts 3 writes, since frame
    // colour and visibility have no counted setter on it.
    fc.BeginUpdate();
    fc.BeginUpdate();
    fc.SetFrameStyle(fsGroove);
    fc.SetFocusColor(clRed);
    fc.SetFrameSides(SideBit(sdTop));
    fc.SetFrameColor(clBlue);
    fc.SetFrameVisible(true);
    EXPECT_EQ(probe->writes, 0);
    fc.EndUpdate();
    EXPECT_EQ(probe->writes, 0);
    fc.EndUpdate();
    EXPECT_EQ(probe->writes, 3);
    EXPECT_EQ(probe->FrameStyle(), fsGroove);
    EXPECT_EQ(probe->FrameSides(), SideBit(sdTop));
    EXPECT_EQ(probe->FocusColor(), clRed);

    // A control that left fcpFrameStyle out of its set keeps its own style.
    probe->SetNotifications(fcpAllConnections & ~(1u << fcpFrameStyle));
    fc.SetFrameStyle(fsBump);
    EXPECT_EQ(probe->FrameStyle(), fsGroove);

    // Removing the last control drops the list, and adding one back creates it again.
    fc.RemoveControl(probe);
    EXPECT_FALSE(fc.HasList());
    fc.AddControl(probe);
    EXPECT_TRUE(fc.HasList());
}

TEST_F(RzFrameControllerTest, PanelsApplyTheSettingsThemselves) {
    TRzFrameController fc;
    auto* panel = Add<TRzPanel>();
    panel->SetFrameController(&fc);
    // The panel maps the settings onto its own properties: FrameStyle to BorderOuter only once
    // FrameVisible is on, FrameColor to FlatColor with adjustment 0, and Color to its colour with
    // a highlight lightened by 100 and a shadow darkened by 50.
    EXPECT_EQ(panel->BorderOuter(), fsRaised);  // FrameVisible is off
    fc.SetFrameVisible(true);
    fc.SetFrameStyle(fsFlat);
    fc.SetFrameColor(clRed);
    EXPECT_EQ(panel->BorderOuter(), fsFlat);
    EXPECT_EQ(panel->FlatColor(), clRed);
    EXPECT_EQ(panel->FlatColorAdjustment(), 0);
    fc.SetColor(clYellow);
    EXPECT_EQ(panel->Color(), clYellow);
    EXPECT_EQ(panel->BorderHighlight(), LightenColor(clYellow, 100));
    EXPECT_EQ(panel->BorderShadow(), DarkenColor(clYellow, 50));
    // The panel unlinks itself when it goes.
    delete panel;
    EXPECT_EQ(fc.ControlCount(), 0);
}

TEST_F(RzFrameControllerTest, HotTrackShowsTheFrameOnAllSides) {
    TRzFrameController fc;
    fc.SetFrameSides(SideBit(sdLeft));
    fc.SetFrameHotTrack(true);
    EXPECT_TRUE(fc.FrameVisible());
    EXPECT_EQ(fc.FrameSides(), sdAllSides);
}

TEST_F(RzFrameControllerTest, SaveAndLoadThroughTheSettingsStore) {
    namespace fs = std::filesystem;
    // The process id keeps this temporary directory apart from other runs of the test.
    fs::path dir = fs::temp_directory_path() / ("rzfc_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    TRzFrameController fc;
    EXPECT_THROW(fc.Save("Look"), ENoRegIniFile);
    try {
        fc.Load("Look");
        FAIL();
    } catch (const ENoRegIniFile& e) {
        EXPECT_STREQ(e.what(),
                     "Cannot load Custom Framing settings--No TRzRegIniFile component specified");
    }
    TRzRegIniFile store;
    store.SetPath((dir / "look.ini").string());
    fc.SetRegIniFile(&store);
    // A section without entries gives the load defaults, a window-coloured DisabledColor too.
    fc.Load("Empty");
    // A section with no entries yields the values Load falls back on for missing keys.
    EXPECT_EQ(fc.DisabledColor(), clWindow);
    EXPECT_EQ(fc.FrameHotStyle(), fsFlatBold);
    EXPECT_EQ(fc.FrameStyle(), fsFlat);
    EXPECT_EQ(fc.FramingPreference(), fpXPThemes);

    fc.SetColor(clRed);
    fc.SetFrameStyle(fsGroove);
    fc.SetFrameSides(SideBit(sdTop) | SideBit(sdRight));
    fc.SetFrameVisible(true);
    fc.Save("Look");
    // Colours are written as integers and the frame sides as one boolean per side; Left is false
    // since only top and right were set.
    EXPECT_EQ(store.ReadInteger("Look", "Color", 0), clRed);
    // The focus colour followed the colour it equalled.
    EXPECT_EQ(store.ReadInteger("Look", "FocusColor", 0), clRed);
    EXPECT_FALSE(store.ReadBool("Look", "FrameSides_Left", true));

    TRzFrameController other;
    other.SetRegIniFile(&store);
    // A second controller reading the same section gets back every saved value.
    other.Load("Look");
    EXPECT_EQ(other.Color(), clRed);
    EXPECT_EQ(other.FrameStyle(), fsGroove);
    EXPECT_EQ(other.FrameSides(), SideBit(sdTop) | SideBit(sdRight));
    EXPECT_TRUE(other.FrameVisible());
    fs::remove_all(dir);
}

TEST_F(RzFrameControllerTest, AssignCopiesFieldsAndNotifiesOnce) {
    TRzFrameController a, b;
    auto* probe = Add<TProbeEdit>();
    b.AddControl(probe);
    probe->writes = 0;
    a.SetFrameStyle(fsBump);
    a.SetFocusColor(clGreen);
    // Assign copies the fields and pushes them to b's controls in one pass: three writes, one per
    // counted setter.
    b.Assign(a);
    EXPECT_EQ(b.FrameStyle(), fsBump);
    EXPECT_EQ(probe->FrameStyle(), fsBump);
    EXPECT_EQ(probe->writes, 3);
}

}  // namespace
