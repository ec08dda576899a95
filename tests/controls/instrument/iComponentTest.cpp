// The instrument control base: repaint requests, the frame-rate limit and its tick, update
// brackets, the buffered paint with its error face, property files, the internal timer, image
// export and the OPC item list.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "InstrumentFixture.h"
#include "TestWidget.h"
#include "controls/instrument/iComponent.h"
#include "controls/instrument/iLedRectangle.h"
#include "controls/instrument/iVCLComponent.h"
#include "platform/core/Files.h"
#include "platform/core/Timer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ImageCodecs.h"

namespace {

// A face of known pixels: the background, a red block and a green bottom-right pixel.
class TTestInstrument : public TiCustomComponent {
  public:
    using TiCustomComponent::TiCustomComponent;
    // When set, the next paint throws before drawing anything, so a test can reach the error face.
    bool Fail = false;
    // Counts every entry to the paint routine, including ones that throw, so a test can tell a
    // real repaint from a mere request.
    int Paints = 0;
    using TiComponent::iTimerRunning;

  protected:
    // The red block covers pixels 2 to 5 in both directions, and the lime pixel is the last column
    // and row. Tests can therefore check the background at 0,0 or 20,12, the face at 3,3 and the
    // far corner, for example 39,23 on a 40 by 24 control.
    void iPaintToCanvas(TCanvas* c) override {
        ++Paints;
        if (Fail) throw EiError("Scale maximum below minimum");
        iDrawBackGround(c, BackGroundColor());
        c->Brush()->SetColor(clRed);
        c->FillRect(Rect(2, 2, 6, 6));
        c->SetPixels(Width() - 1, Height() - 1, clLime);
    }
};

// Records the order in which the input hooks and the user's events run.
class THookedInstrument : public TTestInstrument {
  public:
    using TTestInstrument::TTestInstrument;
    // Not owned: a test must point it at a live vector before any input reaches the hooks, because
    // every hook writes through it.
    std::vector<std::string>* Log = nullptr;
    bool SawUserFlag = false;

  protected:
    void iDoMouseDown(TMouseButton, TShiftState, int x, int y) override {
        // Read inside the hook while the input is being handled; the tests compare it with the
        // flag read afterwards, once it has been cleared.
        SawUserFlag = UserGenerated();
        Log->push_back("hook down " + std::to_string(x) + "," + std::to_string(y));
    }
    void iDoMouseUp(TMouseButton, TShiftState, int, int) override { Log->push_back("hook up"); }
    void iDoKeyDown(uint16_t& key, TShiftState) override {
        Log->push_back("hook key " + std::to_string(key));
        // The log line is written before the throw, so a test can see that the hook ran even
        // though its error goes no further.
        if (key == VK_F1) throw EiError("refused");
    }
    bool iDoMouseWheel(int delta, TShiftState, const TPoint&) override {
        Log->push_back("hook wheel " + std::to_string(delta));
        // Returning true reports the wheel as handled, and InputMouseWheel passes that answer
        // back.
        return true;
    }
};

class Instrument : public InstrumentTestBase {
  protected:
    // Every control from Make sits at 10,10 and is 40 by 24, the size that the pixel checks below
    // assume.
    TTestInstrument* Make() { return Add<TTestInstrument>(10, 10, 40, 24); }
};

TEST_F(Instrument, ChangesRepaintOnceAndUnchangedValuesNotAtAll) {
    TTestInstrument* c = Make();
    // Counts are compared against this baseline, because creating and adding the control has
    // already requested repaints.
    const int n = c->InvalidateCount();
    // Setting the current colour must request nothing, and so must the border style and frame
    // rate, which the unchanged count shows are already in place.
    c->SetBackGroundColor(c->BackGroundColor());
    c->SetBorderStyle(ibsNone);
    c->SetUpdateFrameRate(60);
    EXPECT_EQ(c->InvalidateCount(), n);
    c->SetBackGroundColor(clNavy);
    EXPECT_EQ(c->InvalidateCount(), n + 1);
    EXPECT_TRUE(c->BackGroundChanged());
    // Enabled always repaints, also when unchanged.
    c->SetEnabled(true);
    EXPECT_EQ(c->InvalidateCount(), n + 2);
}

TEST_F(Instrument, UpdateBracketGathersChangesIntoOneRepaint) {
    TTestInstrument* c = Make();
    const int n = c->InvalidateCount();
    c->BeginUpdate();
    // Three changes inside the bracket must still add up to at most one repaint, made at
    // EndUpdate.
    for (TColor col : {clRed, clBlue, clAqua}) c->SetBackGroundColor(col);
    c->InvalidateChange();
    EXPECT_EQ(c->InvalidateCount(), n);
    EXPECT_TRUE(c->NeedsRepaint());
    UpdateObject().Tick();  // the tick skips a bracketed control
    EXPECT_EQ(c->InvalidateCount(), n);
    c->InvalidateNow();  // ...but an immediate repaint still happens
    EXPECT_EQ(c->InvalidateCount(), n + 1);
    c->SetBackGroundColor(clWhite);
    // The change after InvalidateNow marks the control again, so the closing EndUpdate issues
    // exactly one more request and clears the mark.
    c->EndUpdate();
    EXPECT_EQ(c->InvalidateCount(), n + 2);
    EXPECT_FALSE(c->NeedsRepaint());
    // An EndUpdate with no open bracket requests nothing further.
    c->EndUpdate();
    EXPECT_EQ(c->InvalidateCount(), n + 2);
}

TEST_F(Instrument, FrameRateLimitDefersToTheTick) {
    TTestInstrument* c = Make();
    c->SetAutoFrameRate(true);
    // Moving the manual clock well past the last repaint makes the first change below due at once.
    clock.Advance(100);
    const int n = c->InvalidateCount();
    c->SetBackGroundColor(clRed);  // spacing passed: at once
    EXPECT_EQ(c->InvalidateCount(), n + 1);
    clock.Advance(5);
    c->SetBackGroundColor(clBlue);  // 5 ms later: only marked
    EXPECT_EQ(c->InvalidateCount(), n + 1);
    EXPECT_TRUE(c->NeedsRepaint());
    UpdateObject().Tick();  // not yet due
    EXPECT_EQ(c->InvalidateCount(), n + 1);
    // Twenty-five ms after the direct repaint the spacing has passed, so the tick carries out the
    // pending request; the spacing in force therefore lies between 5 and 25 ms.
    clock.Advance(20);
    UpdateObject().Tick();
    EXPECT_EQ(c->InvalidateCount(), n + 2);
    EXPECT_FALSE(c->NeedsRepaint());
}

TEST_F(Instrument, ThrottleRunsOnTheMonotonicClock) {
    // The limit reads only the monotonic clock (here the manual one): repaints go on at the
    // set rate, whatever happens to the wall clock meanwhile.
    TTestInstrument* c = Make();
    c->SetAutoFrameRate(true);
    // Ten frames a second allows a repaint at most every 100 ms. Each step below waits 101 ms, so
    // all five changes repaint at once, giving n + 5.
    c->SetUpdateFrameRate(10);
    clock.Advance(1000);
    int n = c->InvalidateCount();
    for (int i = 0; i < 5; ++i) {
        clock.Advance(101);
        c->SetBackGroundColor(i % 2 ? clRed : clBlue);
    }
    EXPECT_EQ(c->InvalidateCount(), n + 5);
    c->SetUpdateFrameRate(0);  // 0: no limit
    n = c->InvalidateCount();
    c->SetBackGroundColor(clGreen);
    EXPECT_EQ(c->InvalidateCount(), n + 1);
}

TEST_F(Instrument, SwitchingTheLimitOffEndsABracketAndFlushes) {
    TTestInstrument* c = Make();
    c->SetAutoFrameRate(true);
    c->BeginUpdate();
    c->SetBackGroundColor(clRed);
    const int n = c->InvalidateCount();
    // Turning the limit off while a bracket is open closes the bracket and flushes the pending
    // colour change in one request.
    c->SetAutoFrameRate(false);
    EXPECT_FALSE(c->UpdateActive());
    EXPECT_EQ(c->InvalidateCount(), n + 1);
}

TEST_F(Instrument, UpdateObjectTimerRunsOnlyWithControls) {
    {
        // Constructing any control, even one without a parent, registers it with the update object
        // and starts the shared timer.
        TTestInstrument a(nullptr);
        EXPECT_TRUE(UpdateObject().TimerEnabled());
        EXPECT_GE(UpdateObject().Count(), 1);
    }
    // Destroying the form destroys its controls. The local control is already gone at the end of
    // the block above, so the list is empty and the timer stops.
    form.reset();
    EXPECT_EQ(UpdateObject().Count(), 0);
    EXPECT_FALSE(UpdateObject().TimerEnabled());
}

TEST_F(Instrument, BufferedPaintShowsTheFace) {
    TTestInstrument* c = Make();
    c->SetBackGroundColor(clNavy);
    // Grab paints through the buffer; at Make's 40 by 24 size, 39,23 is the lime bottom-right
    // pixel.
    const QImage img = Grab(c);
    EXPECT_EQ(PixelOf(img, 0, 0), clNavy);
    EXPECT_EQ(PixelOf(img, 3, 3), clRed);
    EXPECT_EQ(PixelOf(img, 39, 23), clLime);
    c->SetBorderStyle(ibsLowered);
    // A lowered border draws the shadow colour over the top-left pixel. The mask keeps only the
    // low three bytes so the value compares with PixelOf's plain RGB.
    EXPECT_EQ(PixelOf(Grab(c), 0, 0), ColorToRGB(clBtnShadow) & 0xFFFFFF);
}

TEST_F(Instrument, SystemColourOrPaletteChangesRepaintFaceAndBackground) {
    TTestInstrument* c = Make();
    c->SetBackGroundColor(clBtnFace);
    // A first paint, so the loop starts from a painted and unmarked state.
    Grab(c);
    struct Case {
        const char* what;
        std::function<void()> change;
        bool repaints;
    } cases[] = {
        {"the toolkit's application palette",
         [] {
             // Each case makes one change. It is then checked for exactly one repaint request and
             // a set background flag, or for neither in the case of the unrelated message.
             QPalette p = QApplication::palette();
             p.setColor(QPalette::Window, p.color(QPalette::Window).darker(110));
             QApplication::setPalette(p);
         },
         true},
        {"system colours", [c] { c->Perform(WM_SYSCOLORCHANGE); }, true},
        {"system colours, told by the parent", [c] { c->Perform(CM_SYSCOLORCHANGE); }, true},
        {"the palette", [c] { c->Perform(WM_PALETTECHANGED); }, true},
        {"an unrelated message", [c] { c->Perform(CM_MOUSEENTER); }, false},
    };
    // Kept so that the darkened application palette can be put back after the loop and is not
    // carried into later tests.
    const QPalette original = QApplication::palette();
    for (const auto& k : cases) {
        Grab(c);  // clears the marks of the last paint
        const int n = c->InvalidateCount();
        const int paints = c->Paints;
        k.change();
        EXPECT_EQ(c->InvalidateCount(), n + (k.repaints ? 1 : 0)) << k.what;
        EXPECT_EQ(c->BackGroundChanged(), k.repaints) << k.what;
        // What shows after the repaint is the face again.
        const QImage img = Grab(c);
        EXPECT_EQ(PixelOf(img, 3, 3), clRed) << k.what;
        // The background is clBtnFace. It is compared with what ColorToRGB gives at this point,
        // after the change, so a face redrawn with an older value would fail.
        EXPECT_EQ(PixelOf(img, 0, 0), ColorToRGB(clBtnFace) & 0xFFFFFF) << k.what;
        if (k.repaints) {
            EXPECT_GT(c->Paints, paints) << k.what;
        }
    }
    QApplication::setPalette(original);
}

TEST_F(Instrument, AFailingPaintShowsItsMessageWhiteOnBlackAndOnPaintStillRuns) {
    TTestInstrument* c = Make();
    c->Fail = true;
    int onPaint = 0;
    // OnPaint must run once even though iPaintToCanvas throws.
    c->OnPaint = [&](TObject*, TCanvas*) { ++onPaint; };
    const QImage img = Grab(c);
    EXPECT_EQ(onPaint, 1);
    int black = 0, white = 0;
    // The control is 40 by 24, or 960 pixels. More than 500 black pixels means the error face
    // fills most of it, and more than 5 white pixels shows that message text is drawn.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x) {
            const TColor p = PixelOf(img, x, y);
            black += p == 0;
            white += p == 0xFFFFFF;
        }
    EXPECT_GT(black, 500);
    EXPECT_GT(white, 5);
}

TEST_F(Instrument, PropertyFilesRoundTripWithoutPositionUnlessAsked) {
    QTemporaryDir dir;
    // QTemporaryDir removes the folder and its files when dir goes out of scope.
    const std::string path = dir.filePath("led.txt").toStdString();
    auto* led = Add<TiLedRectangle>(7, 8, 30, 12);
    led->SetName("ilrTest");
    led->SetActiveColor(clYellow);
    // 0x0000AA is 170 in decimal, the number the file is expected to hold for this font colour.
    led->CenterLabelFont()->SetColor(0x0000AA);
    led->SavePropertiesToFile(path);
    const std::string text = [&] {
        auto b = ReadAllBytes(path);
        return std::string(b->begin(), b->end());
    }();
    // rfind from position 0 checks that the text starts with the type line; lines end in CR LF.
    EXPECT_EQ(text.rfind("File Type = TiLedRectangle\r\n", 0), 0u);
    EXPECT_EQ(text.find("\r\nLeft = "), std::string::npos);
    EXPECT_EQ(text.find("\r\nName = "), std::string::npos);
    EXPECT_NE(text.find("\r\nCenterLabelFont.Color = 170\r\n"), std::string::npos);

    auto* copy = Add<TiLedRectangle>(50, 50, 30, 12);
    // Loading into a control placed at 50,50 must keep its position, since the file has no Left
    // line.
    copy->LoadPropertiesFromFile(path);
    EXPECT_EQ(copy->ActiveColor(), clYellow);
    EXPECT_EQ(copy->CenterLabelFont()->Color(), 0x0000AA);
    EXPECT_EQ(copy->Left(), 50);
    // Any update bracket opened for the load must be closed once the load returns.
    EXPECT_FALSE(copy->UpdateActive());

    // With all properties saved, position lines such as Left appear, but Name is still left out.
    led->SetOptionSaveAllProperties(true);
    led->SavePropertiesToFile(path);
    auto b = ReadAllBytes(path);
    const std::string all(b->begin(), b->end());
    EXPECT_NE(all.find("\r\nLeft = 7\r\n"), std::string::npos);
    EXPECT_EQ(all.find("\r\nName = "), std::string::npos);
}

TEST_F(Instrument, AFailedLoadStillClosesTheUpdateBracket) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("bad.txt").toStdString();
    // The colour line is valid, but the ShowReflection line holds text that is not a boolean, so
    // the load must fail.
    ASSERT_TRUE(WriteAllText(path,
                             "File Type = TiLedRectangle\r\nActiveColor = 255\r\n"
                             "ShowReflection = maybe\r\n"));
    auto* led = Add<TiLedRectangle>(0, 0, 30, 12);
    try {
        led->LoadPropertiesFromFile(path);
        FAIL() << "no error";
    } catch (const EiError& e) {
        // The message starts with the fixed prefix; the rest comes from the failing line.
        EXPECT_EQ(std::string(e.what()).rfind("Error Loading Properties - ", 0), 0u) << e.what();
    }
    // Every line is checked before the first is set: the control is as it was.
    EXPECT_NE(led->ActiveColor(), 255);
    EXPECT_FALSE(led->UpdateActive());
    // A repaint request after the failed load shows that no update bracket was left open.
    const int n = led->InvalidateCount();
    led->SetActive(true);
    EXPECT_EQ(led->InvalidateCount(), n + 1);  // repaints go on
    // A missing file must also raise EiError and leave no bracket open; saving into a folder that
    // does not exist raises too.
    EXPECT_THROW(led->LoadPropertiesFromFile(dir.filePath("missing").toStdString()), EiError);
    EXPECT_FALSE(led->UpdateActive());
    EXPECT_THROW(led->SavePropertiesToFile("/nonexistent-folder/x.txt"), EiError);
}

TEST_F(Instrument, InternalTimerHonoursFirstDelayThenInterval) {
    // The manual timer service runs on the fixture's clock, so Advance fires due timers in order
    // of their times.
    TManualTimerService timers(&clock);
    SetTimerService(&timers);
    {
        // Declared in its own block so it is destroyed while the manual service is still
        // installed; the service is removed only afterwards.
        TTestInstrument c(nullptr);
        std::vector<int64_t> ticks;
        c.OnInternalTimer = [&](TObject*) { ticks.push_back(timers.NowMs()); };
        // A zero first delay together with a zero interval does not start the timer.
        c.iTimerStart(0, 0);
        EXPECT_FALSE(c.iTimerRunning());
        const int64_t t0 = timers.NowMs();
        c.iTimerStart(500, 100);
        EXPECT_TRUE(c.iTimerRunning());
        c.iTimerStart(10, 10);  // already running: no change
        timers.Advance(750);
        // Within 750 ms the first tick comes at 500, then one every 100 ms at 600 and 700; the
        // next would be at 800. The 10/10 call had left the running timer's delays unchanged.
        EXPECT_EQ(ticks, (std::vector<int64_t>{t0 + 500, t0 + 600, t0 + 700}));
        c.iTimerStop();
        EXPECT_FALSE(c.iTimerRunning());
        // After iTimerStop, advancing the clock further adds no ticks.
        timers.Advance(500);
        EXPECT_EQ(ticks.size(), 3u);
    }
    SetTimerService(nullptr);
}

TEST_F(Instrument, ImageExportsDecodeBackToTheSameSizeAndPixels) {
    TTestInstrument* c = Make();
    c->SetBackGroundColor(clNavy);
    QTemporaryDir dir;
    const std::string bmp = dir.filePath("c.bmp").toStdString();
    const std::string png = dir.filePath("c.png").toStdString();
    const std::string jpg = dir.filePath("c.jpg").toStdString();
    // The same control is exported three ways: BMP, PNG at compression 9 and JPEG at quality 100.
    c->SaveImageToBitmap(bmp);
    c->SaveImageToPNG(png, 9);
    c->SaveImageToJPEG(jpg, 100, true);
    // BMP and PNG are lossless, so exact pixels must come back; the JPEG below is lossy and is
    // checked only against ranges.
    for (const std::string& path : {bmp, png}) {
        TPicture pic;
        pic.LoadFromFile(path);
        ASSERT_EQ(pic.Width(), 40) << path;
        ASSERT_EQ(pic.Height(), 24) << path;
        TBitmap* b = pic.Bitmap();
        EXPECT_EQ(PixelOf(b->Image(), 0, 0), clNavy) << path;
        EXPECT_EQ(PixelOf(b->Image(), 3, 3), clRed) << path;
        EXPECT_EQ(PixelOf(b->Image(), 39, 23), clLime) << path;
    }
    TPicture jpeg;
    jpeg.LoadFromFile(jpg);
    EXPECT_EQ(jpeg.Width(), 40);
    EXPECT_EQ(jpeg.Height(), 24);
    const TColor red = PixelOf(jpeg.Bitmap()->Image(), 3, 3);
    // After JPEG coding the red block must stay mostly red: its red above 200 and its blue below
    // 60.
    EXPECT_GT(GetRValue(red), 200);
    EXPECT_LT(GetBValue(red), 60);

    const std::vector<uint8_t> bytes = c->GetBytesPNG(6);
    // At least eight bytes are needed for DetectImageKind to see the PNG signature.
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(DetectImageKind(bytes), TImageKind::Png);
    EXPECT_EQ(DetectImageKind(c->GetBytesJPEG(50, false)), TImageKind::Jpeg);
    EXPECT_EQ(c->CreateJPEGImage(75, true)->Width(), 40);
}

TEST_F(Instrument, CompressionOutsideItsRangeRaisesBeforeAnythingIsWritten) {
    TTestInstrument* c = Make();
    QTemporaryDir dir;
    struct Case {
        int compression;
        bool jpeg;
        const char* message;
    };
    // JPEG compression is accepted from 1 to 100 and PNG compression from 0 to 9; each case lies
    // one step outside a bound.
    const Case cases[] = {{0, true, "Compression must be in the range of 1-100"},
                          {101, true, "Compression must be in the range of 1-100"},
                          {10, false, "Compression must be in the range of 0-9"},
                          {-1, false, "Compression must be in the range of 0-9"}};
    for (const Case& k : cases) {
        // The same path serves every case; it must never be created, which FileExists checks.
        const std::string path = dir.filePath("x").toStdString();
        const int paints = c->Paints;
        try {
            if (k.jpeg)
                c->SaveImageToJPEG(path, k.compression, false);
            else
                c->SaveImageToPNG(path, k.compression);
            FAIL() << k.compression;
        } catch (const EiError& e) {
            EXPECT_STREQ(e.what(), k.message);
        }
        EXPECT_FALSE(FileExists(path));
        // An unchanged paint count shows that the range is checked before the control is rendered.
        EXPECT_EQ(c->Paints, paints);
    }
    EXPECT_THROW(c->GetBytesJPEG(0, false), EiError);
    EXPECT_THROW(c->GetBytesPNG(10), EiError);
    // Both PNG bounds, 0 and 9, are accepted.
    EXPECT_NO_THROW(c->GetBytesPNG(0));
    EXPECT_NO_THROW(c->GetBytesPNG(9));
}

TEST_F(Instrument, OpcItemsAreKeptButNeverConnect) {
    auto* led = Add<TiLedRectangle>(0, 0, 30, 12);
    // OPCAddItem returns the new item's index, counting from zero.
    EXPECT_EQ(led->OPCAddItem(), 0);
    EXPECT_EQ(led->OPCAddItem(), 1);
    EXPECT_EQ(led->OPCItemCount(), 2);
    TiOPCItem* item = led->OPCItems().GetItem(1);
    item->SetPropertyName("Active");
    // A text value stored with 0xC0 as its quality is applied to the property named on the item.
    item->StoreReceived(TVariant::Text("True"), 0xC0);
    int before = -1, after = -1;
    led->OnBeforeNewOPCData = [&](TObject*, int index, std::string&) { before = index; };
    led->OnNewOPCData = [&](TObject*, int index) { after = index; };
    // Delivering the item fires OnBeforeNewOPCData and then OnNewOPCData with the item's index,
    // and sets Active from "True".
    led->OPCNewData(item);
    EXPECT_TRUE(led->Active());
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    // Nothing is active without the OPC library, so nothing is sent.
    EXPECT_FALSE(led->OPCOutputData("Active", "0"));
    item->StoreReceived(TVariant::Text("0"), 0x40);  // not good: the value is not applied
    led->OPCNewData(item);
    EXPECT_TRUE(led->Active());
    // Deleting index 0 leaves one item; an index past the end raises EStringListError.
    led->OPCDeleteItem(0);
    EXPECT_EQ(led->OPCItemCount(), 1);
    EXPECT_THROW(led->OPCDeleteItem(5), EStringListError);
    led->OPCRemoveAllItems();
    EXPECT_EQ(led->OPCItemCount(), 0);
}

TEST_F(Instrument, TransparentModeShowsTheParentUnderTheFace) {
    // In transparent mode the background is the parent's surface; the red block is the face.
    TTestInstrument* c = Make();
    form->SetColor(clYellow);
    c->SetTransparent(true);
    // Turning transparency on requests a capture of the parent's surface, which the next paint
    // carries out.
    EXPECT_TRUE(c->TransparentCapturePending());
    const QImage img = Grab(c);
    // 20,12 lies outside the red block at 2 to 5, so it shows the yellow parent.
    EXPECT_EQ(PixelOf(img, 20, 12), clYellow);
    EXPECT_EQ(PixelOf(img, 3, 3), clRed);
    EXPECT_FALSE(c->TransparentCapturePending());
    c->SetTransparent(false);
    // With transparency off, the background is the button face again instead of the captured
    // yellow.
    EXPECT_EQ(PixelOf(Grab(c), 20, 12), ColorToRGB(clBtnFace) & 0xFFFFFF);
}

TEST_F(Instrument, UnchangedBoundsRequestNothing) {
    TTestInstrument* c = Make();
    const int n = c->InvalidateCount();
    // Bounds equal to Make's own 10,10,40,24 request nothing.
    c->SetBounds(10, 10, 40, 24);
    EXPECT_EQ(c->InvalidateCount(), n);
    c->SetBounds(10, 10, 41, 24);
    EXPECT_EQ(c->InvalidateCount(), n + 1);
    // Resizing the control also resizes the background bitmap to the new width.
    EXPECT_EQ(c->GetBackGroundBitmap()->Width(), 41);
    // The centre is half the size, using integer division: 41/2 = 20 and 24/2 = 12.
    EXPECT_EQ(c->iGetCenterPoint(nullptr), (TPoint{20, 12}));
}

}  // namespace

namespace {

TEST_F(Instrument, InputHooksRunBeforeTheUsersMouseEventsAndSwallowKeyErrors) {
    auto* c = Add<THookedInstrument>(10, 10, 40, 24);
    std::vector<std::string> log;
    c->Log = &log;
    c->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
        log.push_back("OnMouseDown");
    };
    c->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) {
        log.push_back("OnMouseUp");
    };
    // The window is activated so that the synthesized mouse and focus events reach the control.
    form->Window()->activateWindow();
    QApplication::setActiveWindow(form->Window());
    QTest::mousePress(TestWidget(c), Qt::LeftButton, {}, QPoint(5, 6));
    QTest::mouseRelease(TestWidget(c), Qt::LeftButton, {}, QPoint(5, 6));
    ASSERT_GE(log.size(), 4u);
    // The hook runs before OnMouseDown and receives the widget-local point 5,6.
    EXPECT_EQ(log[0], "hook down 5,6");
    EXPECT_EQ(log[1], "OnMouseDown");
    EXPECT_EQ(log[2], "hook up");
    EXPECT_TRUE(c->SawUserFlag);
    // The user flag is true only while the input is being handled and is cleared afterwards.
    EXPECT_FALSE(c->UserGenerated());

    log.clear();
    c->SetFocus();
    uint16_t key = VK_F1;
    // F1 makes the hook throw and InputKeyDown catches the error, so the log holds only the hook's
    // line with key code 112.
    EXPECT_NO_THROW(c->InputKeyDown(key, 0));  // the hook's error goes no further
    EXPECT_EQ(log, (std::vector<std::string>{"hook key 112"}));
    EXPECT_FALSE(c->UserGenerated());
    log.clear();
    // The hook's true comes back as the result of InputMouseWheel.
    EXPECT_TRUE(c->InputMouseWheel(0, 120, {1, 1}));
    EXPECT_EQ(log, (std::vector<std::string>{"hook wheel 120"}));
}

TEST_F(Instrument, LosingTheFocusReleasesTheMouseHook) {
    auto* c = Add<THookedInstrument>(10, 10, 40, 24);
    auto* other = Add<TTestInstrument>(60, 10, 40, 24);
    std::vector<std::string> log;
    c->Log = &log;
    form->Window()->activateWindow();
    QApplication::setActiveWindow(form->Window());
    c->SetFocus();
    EXPECT_TRUE(c->HasFocus());
    // Moving the focus to another control passes a mouse-up to the first control's hook, though no
    // button was pressed.
    other->SetFocus();
    EXPECT_FALSE(c->HasFocus());
    EXPECT_EQ(log, (std::vector<std::string>{"hook up"}));
}

}  // namespace
