#pragma once
// The main window: the hub that owns the model and the open link.

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"

// ---- Unit link: send path (FmainLink.cpp) ----
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "link/LFrameAssembler.h"
#include "link/Lcmd.h"
#include "link/Llink.h"
// ---- end unit link ----

// ---- USB device: the HID controller and its handlers (FmainHid.cpp) ----
#include <array>
#include <map>
#include <memory>
#include <set>

#include "link/JvHidControllerClass.h"
#include "platform/core/Timer.h"
#include "ui/main/HidCtlComponent.h"
// ---- end USB device ----

// ---- Link hub: replies, connection lifecycle, parameter upload ----
#include "model/IUnitHost.h"
#include "model/LSendSuppression.h"
#include "model/Lunitcontrol.h"
#include "platform/io/SerialPort.h"
#include "platform/ui/ScktComp.h"
#include "platform/ui/ScktComponent.h"

class TLabel;
class TMenuItem;
class TOpenDialog;
class TSaveDialog;
class TRzBmpButton;
// ---- end link hub ----

// ---- Shell: the window's pages, start-up, close handshake and layout ----
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Controls.h"
#include "widgets/Plot.h"

class TRzGroupBox;
class TShape;
class TImage;
class TVrPowerButton;
class TVrDemoButton;
class TMainMenu;
class TIniFile;
// ---- end shell ----

inline constexpr int kMainWindowWidth = 1118;
inline constexpr int kMainWindowHeight = 712;
// The client area the pages were drawn for, inside that window.
inline constexpr int kMainClientWidth = 1109;
inline constexpr int kMainClientHeight = 666;

class TfmMain : public TForm, public IUnitHost {
  public:
    explicit TfmMain(TApplication* owner);
    ~TfmMain() override;

  private:
    // The window description is read before any member that refers to its components.
    bool LoadMainDescription();
    TTimerComponent& DescriptionTimer(const char* name);
    TClientSocketComponent& DescriptionSocket();
    TJvHidDeviceControllerComponent* DescriptionHidCtl();
    // False until the constructor has run: messages the description's controls send while it
    // loads must not reach handlers whose members are not built yet.
    bool constructed_ = false;
    bool descriptionLoaded_ = LoadMainDescription();

  public:
    // ---- Shell: start-up, close handshake and layout (Fmain.cpp, FmainLayout.cpp) ----
    // The twelve response calculators: 0..8 the channel views by Tag, 9 fftGainInA,
    // 10 fftGainInC, 11 fftGainOut5. Each draws only on its own view.
    static constexpr int kPlotCount = 12;
    static const char* const kPlotViews[kPlotCount];
    std::array<std::unique_ptr<Plot>, kPlotCount> Plots;

    int CurrentPage = 8;  // Tag of the page shown; 8 is the volume page
    int PickedBand = -1;
    int LastDraggedBand = -1;
    bool GainViewShowsMicB = false;
    bool GainViewShowsReverb = false;
    int MicViewMode = 2;  // 0 mic A, 1 mic B, 2 A+B
    // "Language.ini" beside the program: held, never read or written.
    std::string LanguageIniPath;

    // The exit handshake: a close request only shows the exit dialog until the user has
    // confirmed there; the dialog sets the flag and closes the window again.
    bool IsExitConfirmed() const { return exitConfirmed_; }
    void SetExitConfirmed(bool confirmed) { exitConfirmed_ = confirmed; }
    // Shows the exit dialog without waiting; bound by the dialog. Unbound, a close request
    // counts as confirmed, so the window can always be closed.
    std::function<void()> ShowExitDialog;
    // The Exit menu item's question: the exit dialog shown modally, so that nothing behind it
    // takes input until it is answered. Unbound, the item asks as a close request does.
    std::function<void()> ShowExitDialogModal;

    // Copies the total curves into the volume page's three graphs and redraws them.
    void RefreshGainViews();
    // Lays the window out for its current outer size; the resize handler runs it.
    void LayOut();

    void FormShow(TObject* Sender);
    void FormResize(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);

    // The controls the shell touches directly, resolved once after loading.
    struct TPagePanels {
        TRzGroupBox* Fft;
        TRzGroupBox* Param;
    };
    std::array<TPagePanels, 9> Pages{};  // Volume, InA, InB, InC, Out1 .. Out5 (the effect page)
    TRzGroupBox* rzgMain = nullptr;
    TRzGroupBox* rzgFunction = nullptr;
    TRzGroupBox* rzgPreset = nullptr;
    TShape* sHeadBase = nullptr;
    TImage* imLeftUpBase = nullptr;
    TImage* imLeftDownBase = nullptr;
    TImage* imRightUpBase = nullptr;
    TImage* imRightDownBase = nullptr;
    TLabel* lbWorkingStatus = nullptr;
    TMenuItem* ChineseSimplified = nullptr;
    TMenuItem* ChineseTraditional = nullptr;
    TMenuItem* English = nullptr;

  protected:
    void FormCreate() override;

  private:
    void RegisterShellHandlers();
    void RegisterEditorHandlers();  // FmainBindings.cpp
    void ResolveShellControls();
    void CreatePlots();
    // Finds a component of the description by name and class; a missing one fails the load
    // with its name.
    template <class T>
    T* Need(const std::string& name) {
        auto* c = FindComponent<T>(name);
        if (!c) throw EComponentError("Fmain.form lacks " + name);
        return c;
    }
    TControl* NeedControl(const std::string& name);
    bool exitConfirmed_ = false;

  public:
    // ---- Editors bound by the description: EQ and curve editing (FmainEqEdit.cpp) ----
    void rzbEq1InAClick(TObject* Sender);
    void peqPeqInAChange(TObject* Sender);
    void peqPeqInAEditMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                int Y);
    void peqPeqInAPeqTypeMouseWheel(TObject* Sender, TShiftState Shift, int WheelDelta,
                                    TPoint MousePos, bool& Handled);
    void isEqFreqInAChange(TObject* Sender);
    void cvdEqFreqInAExit(TObject* Sender);
    void cvdEqFreqInAKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void isEqBwInAChange(TObject* Sender);
    void isEqGainInAChange(TObject* Sender);
    void isLowCutFreqInAChange(TObject* Sender);
    void rzcLowCutSlopInAChange(TObject* Sender);
    void rzcLowCutSlopOut3MouseWheel(TObject* Sender, TShiftState Shift, int WheelDelta,
                                     TPoint MousePos, bool& Handled);
    void rzbLowCutBypassInAClick(TObject* Sender);
    void isHighCutFreqOut3Change(TObject* Sender);
    void rzcHighCutSlopOut3Change(TObject* Sender);
    void rzcHighCutSlopOut3MouseWheel(TObject* Sender, TShiftState Shift, int WheelDelta,
                                      TPoint MousePos, bool& Handled);
    void scbPeqInAMouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos,
                                 bool& Handled);
    void scbPeqInAMouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
    void scbPeqInAMouseActivate(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                int Y, int HitTest, TMouseActivate& MouseActivate);
    void rzcLowCutSlopInAMouseWheel(TObject* Sender, TShiftState Shift, int WheelDelta,
                                    TPoint MousePos, bool& Handled);
    void vrbMicEqBypassClick(TObject* Sender);
    void fftDrawInAMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void fftDrawInAMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void fftDrawInAMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void vrbEqBypassOut1Click(TObject* Sender);
    void vrbEqResetInAClick(TObject* Sender);
    void vrbEqShowAllInAClick(TObject* Sender);
    void tmEqCurveTimer(TObject* Sender);
    void tmHpLpCurveTimer(TObject* Sender);
    void tmMouseEqCurveTimer(TObject* Sender);
    // The EQ editors' shared state and routines (FmainEqEdit.cpp).
    // What a change handler leaves for its 1 ms curve timer; each writer fills what its timer
    // reads, so a burst of changes is applied once with the values written last.
    struct TPendingCurveEdit {
        int kind = 0;  // band sliders: 0 frequency, 1 Q, 2 gain
        int tag = 0;
        double gainDb = 0;
        float q = 0;
        float hz = 0;
        int bypass = 0;
        int type = 0;
        int band = 0;
        int slope = 0;
    };
    TPendingCurveEdit PendingCurveEdit;
    // The name ending of a channel tag: InA, InB, InC, Out1 .. Out6.
    static std::string ChannelSuffix(int tag);
    void ShowPeqBand(int tag, int flag, double q, double gainDb, double hz);
    void FocusFreqEdit(int tag);
    void CalcPeqCurve(TObject* view);
    // The band curves of the EQ views whose tags run from firstTag to lastTag, from their tables.
    void RecomputeCurves(int firstTag, int lastTag);
    // Cut filters (FmainCutFilters.cpp): one filter built into the view of tag for a slope
    // index 0..10 at hz (base always 32); a channel's low or high cut from the model. None of
    // them repaints.
    void CalcHpLpCurve(bool lowCut, int slope, double hz, int base, int tag);
    void CalcLowCutCurve(TObject* view);
    void CalcHighCutCurve(TObject* view);
    // Band 1 of every EQ page selected, shown in its sliders and drawn (FmainScene.cpp).
    void SelectFirstPeqBand();
    // The scene mode (FmainScene.cpp): the output pages refilled from the model's current
    // scene, sending nothing; the output pages' controls enabled or disabled.
    void ShowOutputScene();
    void EnableOutputPanels(bool on);
    // Every band of the page of tag back to the built-in defaults, sent band by band, last
    // band first (FmainEqButtons.cpp). The EQ reset window calls it once the user confirms.
    void ResetPeqChannel(int tag);

  private:
    void ShowCutFilter(int tag, bool lowCut, int slope, double hz);
    void LowCutEdited(TObject* sender, bool forced);
    void RebuildCutAtTimer(int tag, bool lowCut, double hz, int slope);
    // The four scene buttons; false when one is missing.
    bool SceneButtons(TVrPowerButton*& autoB, TVrPowerButton*& manual, TVrPowerButton*& voice,
                      TVrPowerButton*& dance);
    void ChooseGainView(TObject* sender, const char* first, const char* second, bool& showsSecond);
    // A drag step of the low-cut (32) or high-cut (33) handle of the view of tag.
    void DragCutHandle(int tag, int pick, double hz);
    void EndCutHandleDrag();
    TControl* draggedDisplay_ = nullptr;  // the cut display a handle drag colours
    TColor draggedDisplayColour_ = 0;
    // The effect page brings the echo (tag 7) or reverb (tag 8) EQ forward, as its selection
    // button would.
    void FollowEffectEqView(int tag);
    // The big "BYPASS" across the view of tag, or none.
    void ShowEqBypassText(int tag, bool on);
    // The scene-dependent parts of the output pages from the model.
    void RefreshOutputBalances(int ch, const std::string& n);
    void RefreshOut3Cuts();
    // The scene-dependent controls of the four output pages, sending and storing nothing.
    void RefreshOutputScene();
    // A partner control of a handler by its built name, when it exists and is of class T.
    template <class T>
    T* Partner(const std::string& name) {
        return FindComponent<T>(name);
    }
    void EnableCurveTimer(const char* name);
    void SelectPeqBand(int tag, int band, bool focus);
    // False when the page has no band table; type is that of its current row, -1 for none.
    bool PeqRowType(int tag, int& type);
    // Puts the slider value left for the curve timer into the band table's current row.
    void ApplyPendingCurveEdit();
    // The marker of a curve view within the given pixels across and dB up and down of a view
    // point, -1 for none; only markers the page really has count.
    int MarkerAt(TObject* view, int x, int y, int pixels, double db, double scale = 1.0);
    void PickMarker(TObject* view, int tag, int x, int y);
    static int TagOf(TObject* sender);

  public:
    // ---- Editors bound by the description: microphone and music inputs, output scene and gain
    // views (FmainInputEdit.cpp) ----
    void vrbMicAClick(TObject* Sender);
    void rzbFbtLevel0InAClick(TObject* Sender);
    void rzsExciterSetupInAClick(TObject* Sender);
    void rzbGateInAClick(TObject* Sender);
    void isGainInAChange(TObject* Sender);
    void rzbInvInAClick(TObject* Sender);
    void rzbIn0Click(TObject* Sender);
    void rzsBBESetupClick(TObject* Sender);
    void isDvdGainChange(TObject* Sender);
    void rzsKeyShiftSubInCClick(TObject* Sender);
    void vrbHiModeAutoClick(TObject* Sender);
    void vrbHiModeManualClick(TObject* Sender);
    void rzbBackupIn0Click(TObject* Sender);
    void vrbFftGainMicAClick(TObject* Sender);
    void vrbFftGainEchoClick(TObject* Sender);
    // ---- Editors bound by the description: volumes, limiters and output mix (FmainMixEdit.cpp)
    // ----
    void rzbAllMuteClick(TObject* Sender);
    void isGainExtraInCChange(TObject* Sender);
    void isMicVolExtraChange(TObject* Sender);
    void isGainExtraOut5Change(TObject* Sender);
    void isDelayOut2Change(TObject* Sender);
    void isDelayOut2KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void isDelayOut2KeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void isDelayOut2MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                              int Y);
    void isDelayOut2MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void isMicBalOut1Change(TObject* Sender);
    void isMusicBalOut1Change(TObject* Sender);
    void isEchoBalOut1Change(TObject* Sender);
    void isRvbBalOut1Change(TObject* Sender);
    void isCompThresholdOut1Change(TObject* Sender);
    void rzbCompOut1Click(TObject* Sender);
    void rzbGainMuteOut1Click(TObject* Sender);
    void rzbPhaseOut1Click(TObject* Sender);
    void edOut3AgcExit(TObject* Sender);
    void edOut3AgcKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void udOut3AgcChangingEx(TObject* Sender, bool& AllowChange, int16_t NewValue,
                             TUpDownDirection Direction);
    void isMicVolBackup1Change(TObject* Sender);
    void cvdMicLimitBackup1Exit(TObject* Sender);
    void cvdMicLimitBackup1KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void rzbMicLimitAddBackup1Click(TObject* Sender);
    void rzbMicLimitAddMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                 int Y);
    void rzbMicLimitAddMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                               int Y);
    void rzbMicLimitSubBackup1Click(TObject* Sender);
    void rzbMicLimitSubMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                 int Y);
    void rzbMicLimitSubMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                               int Y);
    void isMicVolBackup2Change(TObject* Sender);
    void cvdMicLimitBackup2Exit(TObject* Sender);
    void cvdMicLimitBackup2KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void rzbMicLimitAddBackup2Click(TObject* Sender);
    void rzbMicLimitSubBackup2Click(TObject* Sender);
    void isGainInCChange(TObject* Sender);
    void cvdLimitInCExit(TObject* Sender);
    void cvdLimitInCKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void rzsLimitAddInCClick(TObject* Sender);
    void rzsLimitSubInCClick(TObject* Sender);
    void isLDelayOut1Change(TObject* Sender);
    void isLDelayOut1KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void isLDelayOut1KeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void isLDelayOut1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                               int Y);
    void isLDelayOut1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void isGainBackupInCChange(TObject* Sender);
    void cvdLimitBackupInCExit(TObject* Sender);
    void cvdLimitBackupInCKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void rzsLimitAddBackupInCClick(TObject* Sender);
    void rzsLimitSubBackupInCClick(TObject* Sender);
    void isMicVolChange(TObject* Sender);
    void cvdMicLimitExit(TObject* Sender);
    void cvdMicLimitKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void rzbMicLimitAddClick(TObject* Sender);
    void rzbMicLimitSubClick(TObject* Sender);
    void isGainBackupOut5Change(TObject* Sender);
    void isMicBalBackupOut1Change(TObject* Sender);
    void isMusicBalBackupOut1Change(TObject* Sender);
    void isEchoBalBackupOut1Change(TObject* Sender);
    void isRvbBalBackupOut1Change(TObject* Sender);
    void rzbGainMuteBackupOut1Click(TObject* Sender);
    void tmLimitUpTimer(TObject* Sender);
    void tmLimitDownTimer(TObject* Sender);
    void tmLimitUpBackupTimer(TObject* Sender);
    void tmLimitDownBackupTimer(TObject* Sender);
    // ---- Editors bound by the description: echo and reverb (FmainEffectEdit.cpp) ----
    void rzbEchoType1Click(TObject* Sender);
    void isEchoGainEnter(TObject* Sender);
    void rzbEchoStereoClick(TObject* Sender);
    void rzbEqSelEchoClick(TObject* Sender);
    void isEchoGainChange(TObject* Sender);
    void isEchoDelayChange(TObject* Sender);
    void isEchoDelayKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void isEchoDelayKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void isEchoDelayMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                              int Y);
    void isEchoDelayMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void isEchoPreDelayChange(TObject* Sender);
    void isEchoPreDelayKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void isEchoPreDelayKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void isEchoPreDelayMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                 int Y);
    void isEchoPreDelayMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                               int Y);
    void isRvbPreDelayChange(TObject* Sender);
    void isRvbGainEnter(TObject* Sender);
    void isRvbPreDelayKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void isRvbPreDelayKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void isRvbPreDelayMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                int Y);
    void isRvbPreDelayMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                              int Y);
    void isRvbStereoChange(TObject* Sender);
    void isRvbExciterKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void isRvbExciterKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void isRvbExciterMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                               int Y);
    void isRvbExciterMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // ---- Editors bound by the description: page buttons, preset buttons and menu commands
    // (FmainMenuEdit.cpp) ----
    void bStoreClick(TObject* Sender);
    void bRecallClick(TObject* Sender);
    void rzbMenuInAClick(TObject* Sender);
    void FactoryDefaultClick(TObject* Sender);
    void ExitClick(TObject* Sender);
    void ConnectClick(TObject* Sender);
    void ConnectHelpClick(TObject* Sender);
    void LockSetupClick(TObject* Sender);
    void MemorizeClick(TObject* Sender);
    void WorkingStatusHelpClick(TObject* Sender);
    void Effect1Click(TObject* Sender);
    void ChineseSimplifiedClick(TObject* Sender);
    void InfraredCodeClick(TObject* Sender);
    void Rs232CodeClick(TObject* Sender);
    void BlockClick(TObject* Sender);
    void MemoShowClick(TObject* Sender);
    void HidDataClick(TObject* Sender);
    void RvbClick(TObject* Sender);
    void Allpass1Click(TObject* Sender);
    void ToneClick(TObject* Sender);
    void EchoEbEq1Click(TObject* Sender);
    void AboutClick(TObject* Sender);
    // ---- end editors ----

    // ---- Languages, refresh, pages and menus (FmainApplyLanguage.cpp, FmainRefresh.cpp,
    // FmainMenu.cpp) ----
  public:
    // The nine band tables, by channel.
    static const char* const kPeqTables[9];
    // Puts the current language's texts on the window's controls and menu items.
    void ApplyLanguage();
    // "working status : <state>" in the current language; empty for a state that is none of
    // the three.
    std::string WorkingStatusText(int status) const;
    // Shows page tag (0 mic, 2 music, 3..6 outputs, 7 effect, 8 volume) as its button would.
    void ShowPage(int tag);
    // Shows the buttons that float over the header line on the pages they belong to, in front
    // of the page's panels, and hides them elsewhere.
    void ShowFloatingButtons();
    // Sets every control of the input panels' microphones from the model, sending nothing.
    void UpdateMicInPanels();
    // Sets the effect page's controls from the model, sending nothing.
    void UpdateEffectPanel();
    // Clears every band table's rows before a refresh fills them.
    void ResetPeqPanels();
    // The factory reset confirmation and the documentation windows (by window name), as those
    // windows bind them; unbound, the command does nothing.
    std::function<void()> ShowFactoryDialog;
    std::function<void(const std::string& name)> ShowDocumentWindow;

    // The texts the refresh writes beside its controls.
    static std::string FormatPresetNumber(int n);

  private:
    void SetCaptionOf(const std::string& name, const std::string& text);
    // Refresh steps; a control the window lacks is skipped. SetTrack returns the position the
    // track bar took (the value itself when there is none).
    int SetTrack(const std::string& name, int value, bool plusMin = false);
    void SetEditText(const std::string& name, const std::string& text);
    void SetButtonDown(const std::string& name, bool down);
    void SetUpDownText(const std::string& upDown, const std::string& edit, int value);
    void RefreshLowCut(int ch, const std::string& suffix);
    void RefreshPeqRows(int ch, const std::string& table, bool selectFirst);
    void RefreshGate(int ch, const std::string& suffix);
    void RefreshMicPanel(int ch, bool withGate);
    void RefreshMusicPanel();
    void RefreshOutputs();
    void RefreshUnitWide();
    void RefreshMicMode();
    void RefreshEffectControls();
    void SetToggleCaption(const std::string& name, const char* onKey, const char* offKey);
    // ---- end languages, refresh, pages and menus ----
    // ---- Level-side editors: volumes and limiters, microphone panel, music input, output mix,
    // echo and reverb, slider-held flags, working status (FmainMixEdit.cpp, FmainInputEdit.cpp,
    // FmainEffectEdit.cpp, FmainHeldSliders.cpp) ----
  public:
    // Tag of the limiter button last pressed; the auto-repeat ticks click that set's button.
    int HeldLimitTag = 0;
    TTimerComponent* tmLimitUp = nullptr;    // resolved on first use
    TTimerComponent* tmLimitDown = nullptr;  // resolved on first use

    // One compressor field of output o (3..6): 0 threshold (slider position), 1 attack,
    // 2 release, 3 ratio. Stores the output's four words and sends them.
    void SetCompParam(int output, int field, int value);
    // Shows microphone panel 0 (A), 1 (B) or 2 (A+B); with copy, first links or unlinks the
    // microphones from the panel shown so far.
    void SelectMicPanel(int selection, bool copy);
    void SetExciterXover(uint8_t channel, uint8_t gain, uint16_t freq, bool high);
    void SetMicExciter(int8_t channel, bool on);
    void SetBbeXover(uint8_t gain, int freq, bool high);
    void SetBbeMode(int mode);
    // The unit's power-up behaviour: 0 memorize, 1 forget, 2 start with U01.
    void SetWorkingStatus(int status);
    // Brings the echo (0) or reverb (1) EQ table forward.
    void ShowEffectEqPage(int page);
    // The echo page's stereo (1) or mono (0) layout: labels, the right pair, positions.
    void ApplyEchoLayout(int stereo);

  private:
    // The echo columns' places in the window description (the stereo layout), read before the
    // first layout moves them.
    std::array<std::pair<int, int>, 4> echoColumns_{};
    bool echoColumnsKnown_ = false;

  public:
    // The dialogs these editors open; bound by the dialogs, unbound nothing opens.
    std::function<void(int currentPanel, int selection)> ShowMicABSelect;
    std::function<void(int channel, const std::array<uint16_t, 5>& exciter)> ShowExciterDialog;
    std::function<void()> ShowBbeDialog;
    // Fills the BBE dialog from the model's BBE words (low gain, low frequency, high gain, high
    // frequency, mode) during the full refresh, sending nothing; bound by the dialog.
    std::function<void(const std::array<uint16_t, 5>& bbe)> RefreshBbeDialog;
    std::function<void(int output, const CompParams& comp)> ShowCompDialog;
    // Refills the compressor dialog from the model (bound by the dialog; the full refresh
    // calls it inside its send-suppression bracket).
    std::function<void()> RefreshCompDialog;

    // Slider-held state, per slider: a key or a mouse button held on it. Its change handler
    // keeps the value off the link while either is held; the release sends it.
    bool SliderHeld(const TObject* slider) const;
    bool SliderKeyHeld(const TObject* slider) const;
    bool SliderMouseHeld(const TObject* slider) const;
    // Releases every held key (focus left the window): each such slider sends its value.
    void ReleaseHeldSliderKeys();

  private:
    struct THeldSlider {
        bool Key = false;
        bool Mouse = false;
    };
    std::map<const TObject*, THeldSlider> heldSliders_;
    std::set<const TObject*> heldHooked_;
    bool heldFormHooked_ = false;
    void SliderKeyDown(TObject* slider, void (TfmMain::*change)(TObject*));
    void SliderKeyUp(TObject* slider, void (TfmMain::*change)(TObject*));
    void SliderMouseDown(TObject* slider);
    void SliderMouseUp(TObject* slider, void (TfmMain::*change)(TObject*));
    void HookHeldSlider(TObject* slider, void (TfmMain::*change)(TObject*));
    std::map<const TObject*, void (TfmMain::*)(TObject*)> heldChange_;

    // Volumes and limiters.
    enum class TVolSet { Mic, Music, Effect };
    void VolumeChange(TVolSet set, TObject* sender);
    void EffectVolumeChange(TObject* own);
    void LimiterStep(TObject* sender, int delta);
    void LimiterTyped(TObject* sender);
    struct TLimiterSet;
    bool FindLimiterSet(int tag, TLimiterSet& set);
    int LimiterFloor(int tag);
    TTimerComponent* LimitTimer(bool up);
    void LimitTick(bool up);
    // Output mix.
    void BalanceChange(TObject* sender, int source, bool backup);
    void DelayChange(TObject* sender, bool pair);
    void MuteClick(TObject* sender, bool backup);
    void AgcTyped(TObject* sender);
    // Music input.
    void SourceClick(TObject* sender, bool backup);
    void SendEcho();
    void SendEcho2();
    // ---- end level-side editors ----

    // ---- Unit link: send path, link settings and physical writes (FmainLink.cpp) ----
  public:
    // The open link, at most one of them; every routine takes the first set in this order.
    // The open and close routines own the objects. Atomic: the link workers read them in the
    // write hooks while the GUI thread opens and closes links.
    std::atomic<LLink*> ComLink{nullptr};
    std::atomic<LLink*> UsbLink{nullptr};
    std::atomic<LLink*> NetLink{nullptr};

    // Packs the command (framed 1: the whole frame; 0: the payload alone) and queues it on the
    // open link; with no link it is dropped silently. Senders that must not be coalesced away
    // (requests, transfer steps, bulk sends) pass force 1.
    void SendCmd(const LCmd& cmd, int force, int framed = kPackFrame) override;
    // Apply to the open link; nothing without one.
    void SetLinkTimeout(uint32_t ms);
    void SetLinkResends(uint32_t count);
    void SetKeepAlivePaused(bool paused);
    // The number the open link gave the newest frame handed to it (0: no link, or one that
    // numbers nothing). A step that waits for the reply to its request notes it right after
    // sending the request.
    uint64_t NewestTicket() const;
    // While a reply is handled: whether it answers the frame numbered ticket or a later one, and
    // not a frame that was already out before. True for ticket 0 and on a link that numbers
    // nothing.
    bool ReplyAnswersFrom(uint64_t ticket) const;

    // The USB link's physical write, on its worker: one output report of the claimed device's
    // report length. Writes nothing without a USB link or a claimed device. True when the
    // device took the report.
    bool HidWrite(const uint8_t* bytes, size_t n);
    // The claimed HID device (null: none). Clearing it waits for a write in progress, so the
    // unplug handler may release the device afterwards.
    void SetHidDevice(IHidOutput* device);
    IHidOutput* HidDevice() const;

    // The TCP link's physical write, on its worker: keeps the frame as the last TCP frame and
    // hands it to the client socket on the GUI thread, in order. Always true: the socket's
    // verdict comes on the GUI thread (FlushNetWrites).
    bool NetWrite(const uint8_t* bytes, size_t n);
    std::vector<uint8_t> LastTcpFrame() const;
    // GUI thread: gives the client socket every frame NetWrite has handed over so far. A frame
    // the socket does not take is logged with the reason.
    void FlushNetWrites();

    // GUI-thread ends of the physical writes: the client socket's send (false when it took
    // nothing), and the raw-traffic window's line adder (which shows lines only while that
    // window is visible).
    std::function<bool(const std::vector<uint8_t>&)> ClientSocketWrite;
    std::function<void(const std::string&)> TrafficLog;

    // Text in the system code page, for the file and dialog code.
    static std::string WideToAnsi(const std::string& text);

    // Runs work on the GUI thread soon; callable from any thread.
    void RunOnGuiThread(std::function<void()> work);

  protected:
    void Dispatch(TMessage& message) override;

  private:
    LLink* FirstLink() const;
    void HandOverTrafficLine(std::atomic<LLink*>& kind, std::string line);

    mutable std::mutex hidLock_;  // held for the whole of a HID write
    IHidOutput* hidDevice_ = nullptr;
    mutable std::mutex netLock_;
    std::vector<uint8_t> lastTcpFrame_;
    std::deque<std::vector<uint8_t>> netOut_;  // handed over by NetWrite, not yet on the socket
    std::mutex guiWorkLock_;
    std::deque<std::function<void()>> guiWork_;
    // ---- end unit link ----

    // ---- USB device: the HID controller, the claimed device and its handlers (FmainHid.cpp) ----
  public:
    // Product ID of the unit's USB interface, and the vendor whose device is preferred.
    static constexpr uint16_t kUnitProductId = 0x0821;
    static constexpr uint16_t kUnitVendorId = 0x0168;
    // Bytes of a received report that can reach the USB link at once.
    static constexpr size_t kHidStagingSize = 64;

    // Lists the HID devices present; created with the window by its description, which binds
    // the five handlers below. Its first list comes on the first turn of the message loop.
    // Null once the window has let it go.
    TJvHidDeviceControllerComponent* HidCtl = DescriptionHidCtl();
    // The claimed device (null: none): set by the claim, cleared when that device goes.
    TJvHidDevice* ClaimedHid = nullptr;
    // The hidden status label: "Detect HID" after a claim, "OffLine" after the loss.
    TLabel* lbStatus = nullptr;
    // 2000 ms after a claim the connection starts; 300 ms after the loss the link closes. Their
    // handlers are the connection's.
    TTimerComponent& tmStartConnect = DescriptionTimer("tmStartConnect");
    TTimerComponent& tmLinkBroken = DescriptionTimer("tmLinkBroken");
    // The program's information box (one OK button); the shell shows it, tests record it.
    std::function<void(const std::string&)> InfoBox;

    bool HidCtlEnumerate(TJvHidDevice* HidDev, int Idx);
    void HidCtlDeviceChange(TJvHidDeviceController* Sender);
    void HidCtlDeviceData(TJvHidDevice* HidDev, uint8_t ReportID, const uint8_t* Data,
                          uint16_t Size);
    void HidCtlDeviceDataError(TJvHidDevice* HidDev, uint32_t Error);
    void HidCtlDeviceUnplug(TJvHidDevice* HidDev);
    // Read errors of the claimed device since its claim or its last report: the run that one
    // box tells of.
    int HidReadErrors() const { return hidReadErrors_; }

  private:
    void SetUpHidTimers();
    void DestroyHid();
    // The controller's notifications and read hand-overs; true when the message was one.
    bool DispatchHid(TMessage& message);
    void ClaimHid(TJvHidDevice* device);

    std::unique_ptr<IHidOutput> hidOutput_;  // the claimed device as HidWrite uses it
    bool hidAnyVendor_ = false;              // the claim pass that takes any vendor's unit
    bool hidClosing_ = false;
    int hidReadErrors_ = 0;
    bool hidErrorBoxUp_ = false;  // asked for or showing
    std::array<uint8_t, kHidStagingSize> hidStaging_{};
    // ---- end USB device ----

    // ---- Link hub: reply decoder and live status (FmainReply.cpp) ----
  public:
    // WM_LINK_REPLY: one complete frame from the open link.
    void OnUnitReply(TMessage& message);
    // The decoder on its own, for the frame the message points at.
    void DecodeReply(const std::vector<uint8_t>& frame);
    // The live status display; controls are found by name and one not placed is skipped.
    void OnLevelReply(const std::vector<uint8_t>& payload);
    void OnCompLedReply(uint8_t mask);
    void OnInputFlagsReply(uint8_t flags);
    void ClearLevelMeters();
    void tmInLevelDetTimer(void* Sender);
    void tmPollingTimer(void* Sender);
    void tmLinkOutDataTimer(TObject* Sender);

    // The texts of the level meters' dB labels and the segment counts, as the reply computes
    // them; for the meters of the window and for tests.
    static double LevelValue(const std::vector<uint8_t>& payload, int k);
    static int LevelSegments(double levelDb);
    static std::string LevelCaption(double levelDb);

    // Where the decoder reaches dialogs of the transfers: the lock dialog's verdict setter and
    // the compressor dialog's channel and LED. Unset: nothing to tell.
    std::function<void(uint8_t)> OnPassResult;
    std::function<int()> CompDialogChannel;
    std::function<TComponent*()> CompDialogLed;

    TTimerComponent& tmInLevelDet =
        DescriptionTimer("tmInLevelDet");  // 300 ms, repeating: asks for the levels
    TTimerComponent& tmPolling = DescriptionTimer("tmPolling");  // 1 ms, one-shot
    int PresetLoadWait = 0;
    // The first frame handed to the link after an opened preset's commands: only the reply to a
    // level request from there on shows that the unit has taken them all.
    uint64_t PresetLoadTicket = 0;
    int UploadSlot = 0;

  private:
    // One route of the decoder: the reply code, the payload bytes the route reads, the step.
    struct TReplyRoute {
        uint8_t Code;
        size_t MinPayload;
        void (TfmMain::*Step)(uint8_t address, const std::vector<uint8_t>& payload);
    };
    static const std::vector<TReplyRoute>& ReplyRoutes();
    void RouteAck(uint8_t address, const std::vector<uint8_t>& payload);
    void RouteScan(uint8_t address, const std::vector<uint8_t>& payload);
    void RouteIdentity(uint8_t address, const std::vector<uint8_t>& payload);
    void RoutePresetNumber(uint8_t address, const std::vector<uint8_t>& payload);
    void RouteUnitInfo(uint8_t address, const std::vector<uint8_t>& payload);
    void RouteStatus(uint8_t address, const std::vector<uint8_t>& payload);
    void RoutePassVerdict(uint8_t address, const std::vector<uint8_t>& payload);
    void RouteLevels(uint8_t address, const std::vector<uint8_t>& payload);
    void RouteCompLed(uint8_t address, const std::vector<uint8_t>& payload);
    void RouteInputFlags(uint8_t address, const std::vector<uint8_t>& payload);
    void SetCompLeds(uint8_t mask);
    void SetInputColour(const char* name, bool signal);
    // True when a conversation in progress cannot go on without a reply of this code.
    bool ReplyAwaitedByTransfer(uint8_t code) const;
    // ---- end reply decoder ----

    // ---- Link hub: connection lifecycle (FmainConnect.cpp) ----
  public:
    std::string ComPortName;
    int DeviceAddress = 0;
    int LastScanAddress = 1;
    int UnitsFound = 0;
    bool Scanning = false;
    bool Connected = false;
    bool Linked = false;
    int LinkCheckCount = 0;
    int LinkCheckLimit = 5;
    // First octet in the high byte; the shared default address, or the one the environment
    // names, from the window's creation on.
    uint32_t IpAddress = 0;
    int AutoIp = 0;
    int TransferState = 0;
    // The command whose acknowledgement TransferState's step waits for (0: any): an
    // acknowledgement of an edit still out when the conversation began must not take the step.
    uint64_t TransferTicket = 0;
    int CurrentPreset = 0;
    // Open while the window fills its controls from the model: the setters then only store,
    // and curve and view refreshes wait for the outermost bracket to close.
    LSendSuppression SendSuppression;
    // The parameter model; the window and every dialog read and change it through here.
    std::unique_ptr<LUnitControl> UnitControl;

    // IUnitHost.
    uint8_t GetDeviceAddress() override { return static_cast<uint8_t>(DeviceAddress); }
    bool IsSendSuppressed() override { return SendSuppression.Active(); }

    bool IsConnected() const { return Connected; }
    void SetDeviceAddress(int a) { DeviceAddress = a; }
    void SetLastScanAddress(int a) { LastScanAddress = a; }
    void SetLinkCheckLimit(int seconds) { LinkCheckLimit = seconds; }
    uint32_t GetIpAddress() const { return IpAddress; }
    void SetIpAddress(uint32_t ip) { IpAddress = ip; }
    void SetAutoIp(int v) { AutoIp = v; }
    void SetComPortName(const std::string& name) { ComPortName = name; }

    void OpenComLink();
    void OpenUsbLink();
    void OpenNetLink();
    void OnScanReply(uint8_t address, const std::vector<uint8_t>& payload);
    void OnIdentityReply(uint8_t address, const std::vector<uint8_t>& payload);
    void CloseLink();
    // One link at a time: the link still open, of whatever kind, ends as every link ends
    // (CloseLink), its unit logged out if it answered and the window unlinked. A scan calls it
    // before its first try, each try before it opens its own, and Demo on its way out, so that
    // neither the reply nor the failure of an ended try links a unit or moves a scan on.
    void EndOpenLink();
    // When the unit answered the identity request: the log-out to address 1, forced, on the
    // open link. Whether it was sent.
    bool LogOutUnit();
    void OnLinkState(TMessage& message);
    void StartTcpLink();

    void tmStartConnectTimer(void* Sender);
    void rzbMenuLinkClick(TObject* Sender);
    void tmCheckLinkTimer(void* Sender);
    void tmDisconnectTimer(void* Sender);
    void tmLinkBrokenTimer(void* Sender);
    void tmComScanTimer(void* Sender);
    void tmLockPromptTimer(void* Sender);
    void tmProcessShowTimer(void* Sender);
    void tmCheckSnTimer(void* Sender);
    void NetworkSetupClick(TObject* Sender);
    void ClientSocketConnecting(void* Sender, TCustomWinSocket* Socket);
    void ClientSocketConnect(void* Sender, TCustomWinSocket* Socket);
    void ClientSocketError(void* Sender, TCustomWinSocket* Socket, TErrorEvent ErrorEvent,
                           int& ErrorCode);
    void ClientSocketRead(void* Sender, TCustomWinSocket* Socket);
    void ClientSocketDisconnect(void* Sender, TCustomWinSocket* Socket);

    // Language texts of the current language (Language: "English", "ChineseGB",
    // "ChineseBIG5").
    std::string Language = "ChineseGB";
    std::string GetLanguageText(const std::string& key) const;

    TClientSocketComponent& ClientSocket = DescriptionSocket();
    TTimerComponent& tmCheckLink =
        DescriptionTimer("tmCheckLink");  // 1000 ms, always running: the watchdog
    TTimerComponent& tmDisconnect = DescriptionTimer("tmDisconnect");    // 300 ms
    TTimerComponent& tmComScan = DescriptionTimer("tmComScan");          // 1 ms
    TTimerComponent& tmLockPrompt = DescriptionTimer("tmPts");           // 100 ms
    TTimerComponent& tmProcessShow = DescriptionTimer("tmProcessShow");  // 100 ms
    TTimerComponent& tmCheckSn = DescriptionTimer("tmCheckSn");          // 3000 ms, repeating

    // Components of the window description the link uses.
    TRzBmpButton* rzbMenuLink = nullptr;
    TMenuItem* Connect = nullptr;
    TMenuItem* NetworkSetup = nullptr;
    TLabel* lbPstNum = nullptr;
    TLabel* lbPstName = nullptr;

    // The operation-lock prompt; bound by the dialog that provides it.
    std::function<void()> ShowLockPrompt;
    // Shows a window modally; tests replace it so nothing blocks.
    std::function<void(TForm*)> ShowModalForm;
    // The raw-traffic window's line adder (only while that window is visible).
    void AddTrafficLine(const std::string& line);

    // The serial ports the discovery dialog and the serial open go by; tests replace it.
    std::function<std::vector<TSerialPortEntry>()> SerialPorts;

  private:
    void BindLinkHub();
    void ReleaseLink(std::atomic<LLink*>& slot, std::unique_ptr<LLink>& owned);
    // The TCP link and its connection, which ends with it.
    void ReleaseNetLink();
    bool AnyLink() const;
    // The link button, Connect and the caption as they are while no unit is linked.
    void ShowUnlinked();
    void ShowDiscoveryAgain();
    void ShowDiscovery();
    void ConnectedCaption();
    std::unique_ptr<LLink> comOwned_, usbOwned_, netOwned_;
    // The GUI thread's view of the frames in the TCP stream, for the resend rule of short reads.
    LFrameAssembler netRx_;
    bool netRxPartial_ = false;
    // Counts the TCP links opened, so the end of a connection is told only to its own link.
    uint32_t netLinkNumber_ = 0;
    // Set while the program closes the connection itself.
    bool closingSocket_ = false;
    // ---- end connection lifecycle ----

    // ---- Link hub: the parameter upload after connecting (FmainUpload.cpp) ----
  public:
    void OnUploadStartReply(uint8_t address, const std::vector<uint8_t>& payload);
    void OnPresetNumberReply(uint8_t address, uint8_t number);
    void OnPresetNameReply(uint8_t address, const std::vector<uint8_t>& payload);
    void OnParamBlockReply(uint8_t address, const std::vector<uint8_t>& payload);
    // What the last request of a connection's or a conversation's steps awaits (the scan, the
    // identity, the unit status, the slot status, the current preset, the unit information, a
    // preset name, a block or a download packet): only its own answer moves the step, and only
    // once. A late answer to an earlier request, a second answer to one written twice, or one
    // with another number moves no count and asks for nothing. Code -1: no such request is out.
    TAwaitedReply AskedStep;
    // Sends a data step's request, forced or not, and awaits its answer.
    void SendStep(const LCmd& cmd, int force = 1);
    // Whether a reply of this code and number (-1: none) answers the request out: true once.
    bool TakeStepAnswer(uint8_t code, int number);
    // The acknowledgement's step for the current TransferState.
    void OnAckReply(uint8_t address);
    // Sets the acknowledgement's step, waiting for the acknowledgement of the command just sent.
    void AwaitAck(int state);
    // Asks the unit for its settings (command 0x22): after connecting, after a factory default
    // and once the operation lock is open. Nothing without a link.
    void StartParameterUpload(int force);
    // The unit's current settings are being read (a parameter upload or a recall): set as the
    // request goes out, cleared by the last block or when the conversation ends otherwise.
    bool ReadingParameters = false;
    // Transfer steps of the preset and unit-file transfers (FmainTransfer.cpp).
    void OnSlotBlockReply(uint8_t address, const std::vector<uint8_t>& payload);
    void OnDownloadAckReply(uint8_t address, const std::vector<uint8_t>& payload);
    void RequestPresetData(int slot);
    void OnTransferAck(int state);
    // Fills the window's controls from the model, sending nothing.
    void UpdateAllFromUnit();
    // Tells the preset dialogs one name the upload read (row 1..16 = U01..U16).
    std::function<void(int row, const std::string& name)> OnPresetRowName;
    // The names the upload read, U01..U16.
    std::array<std::string, 16> PresetRowNames;
    // ---- end parameter upload ----
    // ---- Transfers: store, recall, factory default, upload and download of all presets
    // (FmainTransfer.cpp) and the preset and unit files (FmainFiles.cpp) ----
  public:
    // Store the current settings as user preset n + 1 (n = 0..15) with a 7-character name.
    void StorePreset(int n, const std::string& name);
    // Recall preset n: 0 the factory preset, 1..16 U01..U16.
    void RecallPreset(int n);
    void StartFactoryDefault();
    // Read every stored preset and the unit's information header into a unit file.
    void UploadPresets();
    void tmUploadTimer(void* Sender);
    void DownloadNextPreset(int record);
    // Called by the acknowledgement that ends a store: only now has the unit the name.
    void OnStoreAcknowledged();
    // The link is gone: a transfer in progress ends where it stands, its progress window
    // closes, and a window a download disabled takes input again.
    void AbandonTransfers();
    // A reply the running conversation waited for came too short to use: the conversation ends
    // as a lost one does, the live status comes back and the user is told.
    void EndTransferOnBadReply();
    // Menu handlers of the File menu.
    void UploadClick(TObject* Sender);
    void DownloadClick(TObject* Sender);
    void SavePresetClick(TObject* Sender);
    void OpenPresetClick(TObject* Sender);

    // The open and save flows.
    void SavePresetFile();
    void OpenPresetFile();
    void DownloadUnitFile();
    // Shows the language text of key in the information box.
    void ShowInformation(const std::string& key);
    // The same with "%1" of the text replaced by a count.
    void ShowInformation(const std::string& key, int count);
    void ShowInformationText(const std::string& text);

    TTimerComponent& tmUpload = DescriptionTimer("tmUpload");  // 300 ms: writes the unit file
    // The unit file being downloaded: header, records 1..17 at 0..16, the record being sent
    // (18 when all are done) and the packet buffer.
    std::array<uint8_t, kUnitInfoSize> UnitFileHeader{};
    std::array<UnitFileRecord, 17> UnitFileRecords{};
    int DownloadRecord = 18;
    std::array<uint8_t, 50> PacketBuffer{};
    bool Downloading = false;
    // The name of the store in progress, put into the lists once the unit has acknowledged.
    std::string PendingStoreName;

    // File dialogs of the window.
    TSaveDialog* sdSavePreset = nullptr;
    TOpenDialog* odOpenPreset = nullptr;
    TSaveDialog* sdSaveUnit = nullptr;
    TOpenDialog* odOpenUnit = nullptr;

  private:
    void BindTransfers();
    // Level meters and the serial-number check stop while a conversation runs.
    void PauseLiveStatus();
    void ResumeLiveStatus();
    void ShowProgress(const std::string& key, int max, bool modal);
    void SendDownloadPacket(int packet);
    void FinishDownload();
    // ---- end transfers ----
};

extern TfmMain* fmMain;

// The text of a key in a language's table, as the main window's lookup gives it.
std::string LanguageText(const std::string& language, const std::string& key);
