#pragma once
// What the effect, message and developer windows need of the main window: the unit's address and
// the send routine, the language texts, and the main window's routines that store a dialog's
// value in the model. The main window's own routines answer by default; tests put a host of
// their own in its place to record what would reach the unit.

#include <cstdint>
#include <string>

#include "model/IUnitHost.h"

class TForm;

class IDialogHost : public IUnitHost {
  public:
    virtual std::string GetLanguageText(const std::string& key) = 0;
    // One exciter band (high 0 low, 1 high) of microphone ch in the model; sends nothing.
    virtual void SetExciterXover(int ch, int gainStep, int freqStep, int high) = 0;
    // One band of the music input's BBE in the model; sends nothing.
    virtual void SetBbeXover(int gainStep, int freqStep, int high) = 0;
    // The microphone exciter's on flag: stored and sent.
    virtual void SetMicExciter(int ch, int on) = 0;
    // The BBE mode 0 off, 1 on, 2 automatic: stored and sent.
    virtual void SetBbeMode(int mode) = 0;
    // Every band of a channel's EQ back to its default, sent band by band.
    virtual void ResetPeqChannel(int ch) = 0;
    // Shows microphone panel selection (0 A, 1 B, 2 A+B), copying one microphone onto the other.
    virtual void SelectMicPanel(int selection, bool copy) = 0;
    // The flag the main window's close reads: 1 closes the program, 0 keeps it running.
    virtual void SetQuitConfirmed(uint8_t quit) = 0;
    // Closes the main window (which ends the program once the quit is confirmed).
    virtual void CloseMainWindow() = 0;
    virtual void StartFactoryDefault() = 0;
    // Shows a window modally and returns when it has closed.
    virtual void ShowModal(TForm* form) = 0;
    // One compressor value of an output (3..6; field 0 threshold, 1 attack, 2 release, 3
    // ratio, as the slider position): stored with the output's other three and sent.
    virtual void SetCompParam(int output, int field, int value) = 0;

  protected:
    ~IDialogHost() = default;
};

// Makes the control classes of the dialogs' descriptions known to the loader (once).
void RegisterDialogControls();

// The host in use: the one a test set, else the main window's.
IDialogHost& DialogHost();
void SetDialogHost(IDialogHost* host);

// The main window's answers; a test host derives from it to change only what it records.
class TMainDialogHost : public IDialogHost {
  public:
    uint8_t GetDeviceAddress() override;
    bool IsSendSuppressed() override;
    void SendCmd(const LCmd& cmd, int force, int framed) override;
    std::string GetLanguageText(const std::string& key) override;
    void SetExciterXover(int ch, int gainStep, int freqStep, int high) override;
    void SetBbeXover(int gainStep, int freqStep, int high) override;
    void SetMicExciter(int ch, int on) override;
    void SetBbeMode(int mode) override;
    void ResetPeqChannel(int ch) override;
    void SelectMicPanel(int selection, bool copy) override;
    void SetQuitConfirmed(uint8_t quit) override;
    void CloseMainWindow() override;
    void StartFactoryDefault() override;
    void ShowModal(TForm* form) override;
    void SetCompParam(int output, int field, int value) override;
};
