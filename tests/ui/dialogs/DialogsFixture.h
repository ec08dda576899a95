#pragma once
// The main window (for its language texts) and the dialogs under test, created as the program
// creates them, with a host that records what the dialogs store and send instead of reaching a
// unit.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/framed/RzBmpBtn.h"
#include "link/Lcmd.h"
#include "ui/dialogs/DialogHost.h"
#include "ui/main/Fmain.h"

struct TSentCmd {
    int Code;
    std::vector<uint8_t> Payload;
    int Force;
    bool operator==(const TSentCmd&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const TSentCmd& c) {
    os << "code " << c.Code << " force " << c.Force << " payload";
    for (uint8_t b : c.Payload) os << ' ' << int(b);
    return os;
}

class TRecordingHost : public TMainDialogHost {
  public:
    std::string GetLanguageText(const std::string& key) override {
        return LanguageText(Language, key);
    }
    void SendCmd(const LCmd& cmd, int force, int) override {
        Sent.push_back({cmd.GetCode(), cmd.GetPayload(), force});
    }
    void SetExciterXover(int ch, int gain, int freq, int high) override {
        Calls.push_back("exciter " + std::to_string(ch) + " " + std::to_string(gain) + " " +
                        std::to_string(freq) + " " + std::to_string(high));
    }
    void SetBbeXover(int gain, int freq, int high) override {
        Calls.push_back("bbe " + std::to_string(gain) + " " + std::to_string(freq) + " " +
                        std::to_string(high));
    }
    void SetMicExciter(int ch, int on) override {
        Calls.push_back("exciter on " + std::to_string(ch) + " " + std::to_string(on));
    }
    void SetBbeMode(int mode) override { Calls.push_back("bbe mode " + std::to_string(mode)); }
    void ResetPeqChannel(int ch) override { Calls.push_back("reset " + std::to_string(ch)); }
    void SelectMicPanel(int selection, bool copy) override {
        Calls.push_back("mic panel " + std::to_string(selection) + " " + std::to_string(copy));
    }
    void SetQuitConfirmed(uint8_t quit) override {
        Calls.push_back("quit " + std::to_string(quit));
    }
    void CloseMainWindow() override { Calls.push_back("close main"); }
    void StartFactoryDefault() override { Calls.push_back("factory"); }
    // Shown without a nested loop, and recorded.
    void ShowModal(TForm* form) override {
        Modal.push_back(form->Name());
        form->Show();
    }

    std::string Language = "English";
    std::vector<TSentCmd> Sent;
    std::vector<std::string> Calls;
    std::vector<std::string> Modal;
};

// What a mouse click does to a bitmap button: a toggle flips, a radio button goes down; then the
// click event.
inline void UserClick(TRzBmpButton* b) {
    if (b->GroupIndex() != 0) b->SetDown(b->AllowAllUp() ? !b->Down() : true);
    b->Click();
}

// Creates the window the global points to, and clears the global when the test ends.
template <class T>
struct TWindow {
    explicit TWindow(T*& global) : global_(global) {
        window = std::make_unique<T>(nullptr);
        global = window.get();
    }
    ~TWindow() {
        window.reset();
        global_ = nullptr;
    }
    T* operator->() const { return window.get(); }
    T& operator*() const { return *window; }
    std::unique_ptr<T> window;

  private:
    T*& global_;
};

// The dialogs with the recording host; they need no main window.
class DialogsTest : public ::testing::Test {
  protected:
    DialogsTest() { SetDialogHost(&host); }
    ~DialogsTest() override {
        SetDialogHost(nullptr);
        fmMain = nullptr;
        main.reset();
    }
    std::string Text(const std::string& key) { return host.GetLanguageText(key); }
    // The whole main window, for the tests of its own routines behind the dialogs.
    bool CreateMainWindow() {
        try {
            main = std::make_unique<TfmMain>(nullptr);
        } catch (const std::exception& e) {
            failure = e.what();
            return false;
        }
        fmMain = main.get();
        main->Language = "English";
        return true;
    }
    std::unique_ptr<TfmMain> main;
    std::string failure;
    TRecordingHost host;
};
