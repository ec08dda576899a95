// The File menu's preset files in the program as main() starts it, against the simulated unit
// over TCP: what a round trip through a preset file leaves on the unit and on the screen, and the
// language the file dialog speaks.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "TestWidget.h"
#include "link/Lcmd.h"
#include "model/Lfiles.h"
#include "model/Lranges.h"
#include "model/Lunitcontrol.h"
#include "platform/core/Files.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "ui/dialogs/Finformation.h"
#include "ui/dialogs/Fprocess.h"
#include "ui/main/Fmain.h"
#include "widgets/MyPEQGain.h"

namespace {

void ChooseMenu(const char* item) {
    auto* m = TProgram::Control<TMenuItem>(item);
    ASSERT_NE(m, nullptr) << item;
    m->Click();
    TProgram::Settle(20);
}

// One step of the key shift with its "+" button; waits until the unit has it.
void RaiseKeyShift(TProgram& program) {
    const size_t sent = program.Frames(CM_MCS_KEYSHIFT::kCode).size();
    TProgram::Click(TProgram::Control("rzsKeyShiftAddInC"));
    ASSERT_TRUE(program.WaitForFrame(CM_MCS_KEYSHIFT::kCode, sent + 1));
}

int UnitKeyShift(const TProgram& program) {
    LUnitControl unit;
    unit.ParameterImage = program.Unit.Image();
    return unit.GetKeyShift();
}

// What the file dialog that File > Open shows says, read while it is up; then it is cancelled.
struct TDialogTexts {
    bool Shown = false;
    std::string Title, LookIn, FileName, Cancel;
};

TDialogTexts OpenDialogTexts() {
    TDialogTexts texts;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(ActiveToolkitDialog());
        if (!dialog) return;
        poll.stop();
        texts.Shown = true;
        texts.Title = dialog->windowTitle().toStdString();
        if (auto* l = dialog->findChild<QLabel*>("lookInLabel"))
            texts.LookIn = l->text().toStdString();
        if (auto* l = dialog->findChild<QLabel*>("fileNameLabel"))
            texts.FileName = l->text().toStdString();
        if (auto* box = dialog->findChild<QDialogButtonBox*>())
            if (QPushButton* b = box->button(QDialogButtonBox::Cancel))
                texts.Cancel = b->text().toStdString();
        dialog->reject();
    });
    poll.start(10);
    // Should the dialog never be found, it is closed all the same, so the test fails instead
    // of waiting for a hand.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<QDialog*>(ActiveToolkitDialog())) d->reject();
    });
    guard.start(5000);
    ChooseMenu("Open");
    return texts;
}

using Bytes = std::vector<uint8_t>;

void WriteBytes(const std::string& path, const Bytes& bytes) {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

// A preset file of the factory settings with every ranged value set by f.
Bytes PresetFileWith(const std::function<uint16_t(const ValueRange&)>& f) {
    Bytes packed = LUnitControl().PackPreset();
    for (const ValueRange& r : PresetValueRanges()) {
        const size_t at = kPresetMagicSize + static_cast<size_t>(r.Offset - 1);
        const uint16_t v = f(r);
        packed[at] = static_cast<uint8_t>(v);
        if (r.Width == 2) packed[at + 1] = static_cast<uint8_t>(v >> 8);
    }
    return BuildPresetFile(packed);
}

// The frames the model sends for a preset file's bytes taken as they are, as the program sent
// them before a file's values were ever looked at: all mute, then the load. The name command
// carries the seven image bytes after the name as the model held them before.
std::vector<Bytes> FramesOfTheRawFile(const Bytes& file, const ParameterImageBytes& before) {
    struct THost : IUnitHost {
        std::vector<Bytes> Frames;
        uint8_t GetDeviceAddress() override { return fmMain->GetDeviceAddress(); }
        bool IsSendSuppressed() override { return false; }
        void SendCmd(const LCmd& cmd, int, int) override { Frames.push_back(cmd.Pack(1)); }
    } host;
    LUnitControl m(&host);
    m.ParameterImage = before;
    m.SetMute(kMuteAll, true);
    m.UnpackPreset(std::span(file).subspan(kPresetMagicSize));
    return host.Frames;
}

// The link may fold a frame into an identical one still waiting (the file's all mute follows
// the window's own), so repeats count once.
std::vector<Bytes> Once(std::vector<Bytes> v) {
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

// What the window shows of some values with a range, from the effect limit the damaged files
// once showed as "229" to the delays, the AGC box, the subwoofer's bands, and every copy of the
// three volumes (each slider's own text) and their limiters.
std::vector<std::string> ScreenOfRangedValues() {
    std::vector<std::string> out;
    for (const char* n :
         {"cvdLimitOut5",       "cvdLimitBackupOut5",   "cvdLimitInC",          "cvdLimitBackupInC",
          "cvdMicLimit",        "cvdMicLimitBackup1",   "cvdMicLimitBackup2",   "cvdKeyShiftInC",
          "cvdHighCutFreqOut3", "cvdCompThresholdOut1", "cvdCompThresholdOut3", "cvdRvbTime",
          "cvdEchoDelay",       "cvdLDelayOut1",        "cvdGainOut5",          "cvdGainBackupOut5",
          "lbGainExtraNumOut5", "cvdGainInC",           "cvdGainBackupInC",     "lbGainExtraNumInC",
          "cvdMicVol",          "cvdMicVolBackup1",     "cvdMicVolBackup2",     "lbMicVolExtraNum",
          "edOut3Agc",          "lbEqFreqOut3"})
        out.push_back(n + std::string("=") + TProgram::Control(n)->Text());
    for (const char* n :
         {"udLimitOut5", "udLimitBackupOut5", "udLimitInC", "udLimitBackupInC", "udMicLimit",
          "udMicLimitBackup1", "udMicLimitBackup2", "udKeyShiftInC", "udOut3Agc"})
        out.push_back(n + std::string("=") +
                      std::to_string(TProgram::Control<TUpDown>(n)->Position()));
    auto* sub = TProgram::Control<TMyPEQGain>("peqPeqOut3");
    for (int b = 0; b < 5; ++b)
        out.push_back("peqPeqOut3 " + std::to_string(b) + "=" +
                      std::to_string(sub->GetFreqValue(b)));
    return out;
}

// The factory settings with every subwoofer band (both layouts) at one frequency step and every
// output's compressor threshold at one value.
Bytes FactoryFileWith(uint16_t subBandFreq, uint16_t threshold) {
    Bytes packed = LUnitControl().PackPreset();
    auto put = [&](int offset, uint16_t v) {
        const size_t at = kPresetMagicSize + static_cast<size_t>(offset - 1);
        packed[at] = static_cast<uint8_t>(v);
        packed[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    for (int base : {VoiceRecordOffset(kChOut3), DanceRecordOffset(kChOut3)})
        for (int b = 0; b < 5; ++b) put(base + b * kBandRecordSize + 2, subBandFreq);
    for (int ch = kChOut1; ch <= kChOut4; ++ch)
        put(VoiceRecordOffset(ch) + kOutCompThreshold, threshold);
    return BuildPresetFile(packed);
}

// The factory settings with the microphones', the music's and the effect's volume and limiter.
struct TVolumes {
    uint16_t Mic, MicLimit, Music, MusicLimit, Effect, EffectLimit;
};
Bytes FactoryFileWith(const TVolumes& v) {
    Bytes packed = LUnitControl().PackPreset();
    auto put = [&](int offset, uint16_t value) {
        const size_t at = kPresetMagicSize + static_cast<size_t>(offset - 1);
        packed[at] = static_cast<uint8_t>(value);
        packed[at + 1] = static_cast<uint8_t>(value >> 8);
    };
    put(kWordMicVolPercent, v.Mic);
    put(kWordMicLimit, v.MicLimit);
    put(InputRecordOffset(kChMusic) + kInGain, v.Music);
    put(InputRecordOffset(kChMusic) + kInLimit, v.MusicLimit);
    put(kWordEffectVolPercent, v.Effect);
    put(kWordEffectLimit, v.EffectLimit);
    return BuildPresetFile(packed);
}
// Each volume above its limiter, and the same at its limiter.
constexpr TVolumes kVolumesAbove{61, 44, 37, 23, 73, 55};
constexpr TVolumes kVolumesAtLimiters{44, 44, 23, 23, 55, 55};

// Every subwoofer band frame holds a frequency step of 118 at most (300.8 Hz), every compressor
// frame a threshold of 220 at most; false when there is none of either.
bool SubwooferBandsAndThresholdsInRange(const std::vector<Bytes>& frames) {
    int bands = 0, comps = 0;
    for (const Bytes& f : frames) {
        const Bytes p = TProgram::Payload(f);
        if (f[5] == CM_MCS_PEQ::kCode && p.size() == 8 && p[0] == kChOut3) {
            ++bands;
            EXPECT_LE(p[4] | p[5] << 8, 118) << "band " << int(p[1]);
        } else if (f[5] == CM_MCS_COMP::kCode && p.size() == 9) {
            ++comps;
            EXPECT_LE(p[7] | p[8] << 8, 220) << "output " << int(p[0]);
        }
    }
    return bands > 0 && comps > 0;
}

struct TOpened {
    ParameterImageBytes Before;
    std::vector<std::string> Messages;
    std::vector<Bytes> Frames;
    std::vector<std::string> Screen;
};

// File > Open with the file; every information box that shows is read and closed.
TOpened OpenThroughTheMenu(TProgram& program, const std::string& path) {
    TOpened opened;
    program.Quiet();
    program.ClearFrames();
    bool up = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const bool shown = fmInformation->Visible() && fmInformation->Modal();
        if (shown && !up) {
            opened.Messages.push_back(fmInformation->lbMessage->Caption());
            TProgram::Click(fmInformation->btnOK);
        }
        up = shown;
    });
    watch.start(2);
    opened.Before = fmMain->UnitControl->ParameterImage;
    {
        TFileDialogAnswered dialog(path);
        ChooseMenu("Open");
        EXPECT_TRUE(TProgram::Pump(
            [] { return TProgram::Connected() && !fmProcess->Visible() && !TProgram::AnyModal(); },
            10000));
    }
    program.Quiet();
    watch.stop();
    opened.Frames = program.EditFrames();
    opened.Screen = ScreenOfRangedValues();
    return opened;
}

}  // namespace

// A preset file of the right length and magic whose values lie outside what the editor allows
// (a damaged disk, a file cut and padded) opens with one message saying how many values were set
// back into their ranges; the model, the window and the unit then hold exactly what its mended
// twin gives them. A file the program writes opens as ever: no message, the frames its bytes
// make.
TEST(ProgramFiles, ADamagedPresetFileIsMendedBeforeTheWindowOrTheUnitSeesIt) {
    TProgram program;
    ASSERT_TRUE(program.Start());
    const std::string saved = ScratchPath("saved.prs").toStdString();
    {
        TFileDialogAnswered dialog(saved);
        ChooseMenu("Save");
    }
    Bytes random(kPresetFileSize);
    uint32_t seed = 66;
    for (uint8_t& b : random) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    std::copy(kPresetMagic.begin(), kPresetMagic.end(), random.begin());
    Bytes randomMended = random;
    const int randomClamped =
        ClampPresetImage(std::span(randomMended).subspan(kPresetMagicSize, kPresetLoadSize));
    ASSERT_GT(randomClamped, 100);
    int loaded = 0;
    for (const ValueRange& r : PresetValueRanges())
        loaded += static_cast<size_t>(r.Offset - 1 + r.Width) <= kPresetLoadSize;

    struct Case {
        const char* Name;
        Bytes File;        // empty: the file the program saved
        int Clamped;       // 0: a sound file
        const char* Twin;  // the sound file it opens as
    };
    const Case kCases[] = {
        {"factory.prs", BuildPresetFile(LUnitControl().PackPreset()), 0, nullptr},
        {"saved.prs", {}, 0, nullptr},
        {"ends.prs", PresetFileWith([](const ValueRange& r) { return r.Max; }), 0, nullptr},
        {"past.prs", PresetFileWith([](const ValueRange& r) { return uint16_t(r.Max + 1); }),
         loaded, "ends.prs"},
        // The subwoofer's ten bands past 300.8 Hz and the four thresholds past the factory's.
        {"subends.prs", FactoryFileWith(118, 220), 0, nullptr},
        {"sub119.prs", FactoryFileWith(119, 221), 14, "subends.prs"},
        {"sub300.prs", FactoryFileWith(300, 65535), 14, "subends.prs"},
        // The microphones' (61 over 44), the music's (37 over 23) and the effect's (73 over 55)
        // volume above its limiter: each comes down to it.
        {"atlimits.prs", FactoryFileWith(kVolumesAtLimiters), 0, nullptr},
        {"volumes.prs", FactoryFileWith(kVolumesAbove), 3, "atlimits.prs"},
        {"mended.prs", randomMended, 0, nullptr},
        {"random.prs", random, randomClamped, "mended.prs"},
    };
    const std::string factory = ScratchPath("reset.prs").toStdString();
    WriteBytes(factory, kCases[0].File);
    std::map<std::string, TOpened> sound;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.Name);
        const std::string path = c.File.empty() ? saved : ScratchPath(c.Name).toStdString();
        if (!c.File.empty()) WriteBytes(path, c.File);
        // Every case starts from the factory settings, so that what a load sends depends on the
        // file alone.
        ASSERT_TRUE(OpenThroughTheMenu(program, factory).Messages.empty());
        const TOpened opened = OpenThroughTheMenu(program, path);
        if (c.Clamped == 0) {
            EXPECT_TRUE(opened.Messages.empty());
            const Bytes file = ReadAllBytes(path).value_or(Bytes{});
            EXPECT_GE(opened.Frames.size(), 220u);
            EXPECT_EQ(Once(opened.Frames), Once(FramesOfTheRawFile(file, opened.Before)));
            sound[c.Name] = opened;
        } else {
            std::string text = fmMain->GetLanguageText(std::string(DamagedFileKey(c.Clamped)));
            ASSERT_NE(text.find("%1"), std::string::npos);
            text.replace(text.find("%1"), 2, std::to_string(c.Clamped));
            EXPECT_EQ(opened.Messages, std::vector<std::string>{text});
            const TOpened& twin = sound.at(c.Twin);
            EXPECT_EQ(Once(opened.Frames), Once(twin.Frames));
            EXPECT_EQ(opened.Screen, twin.Screen);
        }
        EXPECT_TRUE(SubwooferBandsAndThresholdsInRange(opened.Frames));
        // Whatever the file held, the model holds nothing a control could not set.
        Bytes held(fmMain->UnitControl->ParameterImage.begin() + 1,
                   fmMain->UnitControl->ParameterImage.begin() + 1 + kPresetLoadSize);
        EXPECT_EQ(ClampPresetImage(held), 0);
    }
    // The limiter of 142 a damaged file once sent is 100 at most on the unit. (The random body
    // holds mostly values far past their ends: it shows as the file of every value at its end.)
    EXPECT_EQ(sound.at("ends.prs").Screen, ScreenOfRangedValues());
    EXPECT_EQ(TProgram::Control<TUpDown>("udLimitOut5")->Position(), 100);

    // The volumes above their limiters: the unit holds them at their limiters, a save at once
    // writes what the file at the limiters gives, and each limiter's "+" on the volume page
    // steps on from the limiter shown.
    {
        const std::vector<int> atLimiters = {44, 44, 23, 23, 55, 55};
        ASSERT_TRUE(OpenThroughTheMenu(program, ScratchPath("atlimits.prs").toStdString())
                        .Messages.empty());
        const std::string savedAtLimits = ScratchPath("savedatlimits.prs").toStdString();
        {
            TFileDialogAnswered dialog(savedAtLimits);
            ChooseMenu("Save");
        }
        ASSERT_EQ(
            OpenThroughTheMenu(program, ScratchPath("volumes.prs").toStdString()).Messages.size(),
            1u);
        EXPECT_EQ(VolumesAndLimiters(fmMain->UnitControl->ParameterImage), atLimiters);
        EXPECT_EQ(VolumesAndLimiters(program.Unit.Image()), atLimiters);
        const std::string savedVolumes = ScratchPath("savedvolumes.prs").toStdString();
        {
            TFileDialogAnswered dialog(savedVolumes);
            ChooseMenu("Save");
        }
        const Bytes written = ReadAllBytes(savedVolumes).value_or(Bytes{});
        ASSERT_EQ(written.size(), kPresetFileSize);
        EXPECT_EQ(written, ReadAllBytes(savedAtLimits).value_or(Bytes{}));
        LUnitControl file;
        ASSERT_EQ(file.LoadPresetFile(savedVolumes), "");
        EXPECT_EQ(VolumesAndLimiters(file.ParameterImage), atLimiters);

        ASSERT_TRUE(TProgram::ShowPage(8));
        const struct {
            const char* Button;
            Bytes Sent;
        } kSteps[] = {{"rzbMicLimitAdd", {0, 45}},
                      {"rzsLimitAddBackupInC", {2, 24}},
                      {"rzsLimitAddBackupOut5", {7, 56}}};
        program.Quiet();
        program.ClearFrames();
        for (const auto& step : kSteps) {
            SCOPED_TRACE(step.Button);
            const size_t before = program.Frames(CM_MCS_LIMIT::kCode).size();
            TProgram::Click(TProgram::Control(step.Button));
            ASSERT_TRUE(program.WaitForFrame(CM_MCS_LIMIT::kCode, before + 1));
            program.Quiet();
            const auto sent = program.Frames(CM_MCS_LIMIT::kCode);
            ASSERT_EQ(sent.size(), before + 1);
            EXPECT_EQ(TProgram::Payload(sent.back()), step.Sent);
        }
        EXPECT_EQ(VolumesAndLimiters(program.Unit.Image()),
                  (std::vector<int>{44, 45, 23, 24, 55, 56}));
        EXPECT_EQ(TProgram::Control("cvdLimitBackupInC")->Text(), " 24");
    }

    // In English the message counts one value in the singular, more in the plural.
    ChooseMenu("English");
    Bytes oneValue = BuildPresetFile(LUnitControl().PackPreset());
    oneValue[kPresetMagicSize + kWordAgc - 1] = 121;
    WriteBytes(ScratchPath("one.prs").toStdString(), oneValue);
    EXPECT_EQ(OpenThroughTheMenu(program, ScratchPath("one.prs").toStdString()).Messages,
              std::vector<std::string>{"File damaged: 1 value was set back into range."});
    EXPECT_EQ(OpenThroughTheMenu(program, ScratchPath("sub300.prs").toStdString()).Messages,
              std::vector<std::string>{"File damaged: 14 values were set back into range."});
}

// The subwoofer page's AGC box shows the AGC of the preset just opened, the same the unit got: it
// kept the text of the preset before, and an arrow press then stepped from the opened value.
TEST(ProgramFiles, TheAgcBoxShowsTheAgcOfTheOpenedPreset) {
    TProgram program;
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(TProgram::ShowPage(5));
    auto* box = TProgram::Control("edOut3Agc");
    auto* counter = TProgram::Control<TUpDown>("udOut3Agc");
    ASSERT_TRUE(box && counter);
    ASSERT_EQ(box->Text(), "  +0.0dB");

    Bytes agc40 = BuildPresetFile(LUnitControl().PackPreset());
    agc40[kPresetMagicSize + kWordAgc - 1] = 40;
    Bytes agcPast = agc40;
    agcPast[kPresetMagicSize + kWordAgc - 1] = 0xFF;
    agcPast[kPresetMagicSize + kWordAgc] = 0xFF;
    const struct {
        const char* Name;
        const Bytes& File;
        uint8_t Sent;
        const char* Shown;
    } kCases[] = {{"agc40.prs", agc40, 40, " -20.0dB"}, {"agcpast.prs", agcPast, 120, " -60.0dB"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        const std::string path = ScratchPath(c.Name).toStdString();
        WriteBytes(path, c.File);
        const TOpened opened = OpenThroughTheMenu(program, path);
        std::vector<Bytes> agc;
        for (const Bytes& f : opened.Frames)
            if (f[5] == CM_MCS_AGC::kCode) agc.push_back(TProgram::Payload(f));
        EXPECT_EQ(agc, std::vector<Bytes>{Bytes{c.Sent}});
        EXPECT_EQ(box->Text(), c.Shown);
        EXPECT_EQ(counter->Position(), -c.Sent);
    }
    // One press on the lower arrow steps on from what the box shows.
    ASSERT_TRUE(
        OpenThroughTheMenu(program, ScratchPath("agc40.prs").toStdString()).Messages.empty());
    program.ClearFrames();
    TProgram::Click(counter, {counter->Width() / 2, counter->Height() * 3 / 4});
    ASSERT_TRUE(program.WaitForFrame(CM_MCS_AGC::kCode));
    EXPECT_EQ(box->Text(), " -20.5dB");
    EXPECT_EQ(TProgram::Payload(program.Frames(CM_MCS_AGC::kCode)[0]), Bytes{41});
}

// Saved with one key shift, raised after, the file opened again: the unit takes the file's key
// shift with the rest, so the screen and the unit agree.
TEST(ProgramFiles, APresetFileBringsItsKeyShiftToTheUnitAndTheScreen) {
    TProgram program;
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(TProgram::ShowPage(2));
    auto* shown = TProgram::Control("cvdKeyShiftInC");
    auto* counter = TProgram::Control<TUpDown>("udKeyShiftInC");
    ASSERT_TRUE(shown && counter);
    ASSERT_EQ(shown->Text(), "Normal");

    RaiseKeyShift(program);
    ASSERT_EQ(shown->Text(), "#1");
    const std::string path = ScratchPath("keyshift.prs").toStdString();
    {
        TFileDialogAnswered dialog(path);
        ChooseMenu("Save");
    }
    RaiseKeyShift(program);
    ASSERT_EQ(shown->Text(), "#2");
    ASSERT_EQ(UnitKeyShift(program), 7);

    program.ClearFrames();
    {
        TFileDialogAnswered dialog(path);
        ChooseMenu("Open");
        // The progress window closes once the unit has taken the preset's commands.
        ASSERT_TRUE(TProgram::Pump([] { return TProgram::Connected(); }, 10000));
    }
    EXPECT_EQ(shown->Text(), "#1");
    EXPECT_EQ(counter->Position(), 6);
    EXPECT_EQ(fmMain->UnitControl->GetKeyShift(), 6);
    EXPECT_EQ(UnitKeyShift(program), 6);
    const auto sent = program.Frames(CM_MCS_KEYSHIFT::kCode);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(TProgram::Payload(sent[0]), (std::vector<uint8_t>{6}));
}

// What the unit had received when the progress window went away: its hide is watched as it
// happens, so frames that arrive after it are not counted.
class TEditsAtClose : public QObject {
  public:
    TEditsAtClose(TProgram& program, TForm* form) : program_(program), widget_(TestWidget(form)) {
        if (widget_) widget_->installEventFilter(this);
    }
    ~TEditsAtClose() override {
        if (widget_) widget_->removeEventFilter(this);
    }
    bool Closed() const { return closed_; }
    size_t Edits() const { return edits_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::Hide && !closed_) {
            closed_ = true;
            edits_ = program_.EditFrames().size();
        }
        return false;
    }

  private:
    TProgram& program_;
    QPointer<QWidget> widget_;
    bool closed_ = false;
    size_t edits_ = 0;
};

// The unit answers level requests late, and Open starts while the meters' request is out: that
// reply comes first, with the preset still on its way, and must not end the wait. The progress
// window goes only once the unit has every command of the preset.
TEST(ProgramFiles, TheProgressWindowAfterOpenStaysUntilTheUnitHasEveryCommand) {
    TProgram program;
    ASSERT_TRUE(program.Start());
    const std::string path = ScratchPath("slowlevels.prs").toStdString();
    {
        TFileDialogAnswered dialog(path);
        ChooseMenu("Save");
    }
    TSimFaults slow;
    ASSERT_TRUE(slow.Apply("delay=400:0x40"));
    program.Unit.SetFaults(slow);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        program.Quiet();
        // A level request has just reached the unit: its reply is 400 ms away.
        program.ClearFrames();
        ASSERT_TRUE(program.WaitForFrame(kCmdLevels));
        program.ClearFrames();
        TEditsAtClose atClose(program, fmProcess);
        {
            TFileDialogAnswered dialog(path);
            ChooseMenu("Open");
            ASSERT_TRUE(TProgram::Pump([] { return TProgram::Connected(); }, 10000));
        }
        ASSERT_TRUE(atClose.Closed());
        program.Quiet();
        const size_t all = program.EditFrames().size();
        EXPECT_GT(all, 100u) << "the preset's commands";
        EXPECT_EQ(atClose.Edits(), all) << "the window closed before the unit had the preset";
    }
}

// The file dialog speaks the language the Language menu chose, and follows it when it changes.
TEST(ProgramFiles, TheOpenDialogSpeaksTheInterfacesLanguage) {
    TProgram program;
    ASSERT_TRUE(program.Start());
    struct Case {
        const char* Item;
        TDialogTexts Expected;
    };
    const Case kCases[] = {
        {"ChineseSimplified", {true, "打开", "查找范围：", "文件名称(&N)：", "取消"}},
        {"English", {true, "Open", "Look in:", "File &name:", "Cancel"}},
        {"ChineseSimplified", {true, "打开", "查找范围：", "文件名称(&N)：", "取消"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.Item);
        ChooseMenu(c.Item);
        const TDialogTexts t = OpenDialogTexts();
        ASSERT_TRUE(t.Shown);
        EXPECT_EQ(t.Title, c.Expected.Title);
        EXPECT_EQ(t.LookIn, c.Expected.LookIn);
        EXPECT_EQ(t.FileName, c.Expected.FileName);
        EXPECT_EQ(t.Cancel, c.Expected.Cancel);
    }
}
