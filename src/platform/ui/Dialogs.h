#pragma once
// File dialogs, message boxes, the exception box and the beep, all behind one provider. The
// program runs with the toolkit's provider; tests install a scripted one that answers from a
// script and records every call, so nothing ever blocks.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Classes.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/TypInfo.h"

// Message box buttons and icons, and the answers.
constexpr unsigned MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3,
                   MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5, MB_ICONHAND = 0x10, MB_ICONQUESTION = 0x20,
                   MB_ICONEXCLAMATION = 0x30, MB_ICONASTERISK = 0x40, MB_ICONERROR = MB_ICONHAND,
                   MB_ICONWARNING = MB_ICONEXCLAMATION, MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;

enum TOpenOption {
    ofReadOnly,
    ofOverwritePrompt,
    ofHideReadOnly,
    ofNoChangeDir,
    ofShowHelp,
    ofNoValidate,
    ofAllowMultiSelect,
    ofExtensionDifferent,
    ofPathMustExist,
    ofFileMustExist,
    ofCreatePrompt,
    ofShareAware,
    ofNoReadOnlyReturn,
    ofNoTestFileCreate,
    ofNoNetworkButton,
    ofNoLongNames,
    ofOldStyleDialog,
    ofNoDereferenceLinks,
    ofEnableIncludeNotify,
    ofEnableSizing,
    ofDontAddToRecent,
    ofForceShowHidden
};
using TOpenOptions = uint32_t;
constexpr TOpenOptions OpenOption(TOpenOption o) { return TOpenOptions(1u << o); }

struct TFileDialogRequest {
    bool Save = false;
    std::string Title;
    std::string Filter;   // "Presets|*.prs|All files|*.*"
    int FilterIndex = 1;  // 1-based, as the program counts
    std::string DefaultExt;
    std::string InitialDir;
    std::string FileName;
    TOpenOptions Options = 0;
};

struct TFileDialogAnswer {
    bool Accepted = false;
    std::vector<std::string> Files;
    int FilterIndex = 1;
};

// The colour dialog: preset with a plain red-green-blue colour and sixteen custom colours.
struct TColorDialogRequest {
    TColor Color = 0;
    std::vector<TColor> CustomColors = std::vector<TColor>(16, 0xFFFFFF);
};
struct TColorDialogAnswer {
    bool Accepted = false;
    TColor Color = 0;
};

// The font dialog over the screen fonts, with the effects (colour, underline, strike-out).
struct TFontDialogRequest {
    std::string Name;
    int Height = 0;  // negative: character height in pixels, as TFont keeps it
    TColor Color = 0;
    TFontStyles Style = 0;
    uint8_t Charset = 1;
};
struct TFontDialogAnswer {
    bool Accepted = false;
    std::string Name;
    int Height = 0;
    TColor Color = 0;
    TFontStyles Style = 0;
    uint8_t Charset = 1;  // what the dialog offers for the face (1: the default set)
};

class IDialogProvider {
  public:
    virtual ~IDialogProvider() = default;
    virtual TFileDialogAnswer FileDialog(const TFileDialogRequest& request) = 0;
    // A provider that does not show these dialogs answers as if they were cancelled.
    virtual TColorDialogAnswer ColorDialog(const TColorDialogRequest&) { return {}; }
    virtual TFontDialogAnswer FontDialog(const TFontDialogRequest&) { return {}; }
    virtual int MessageBox(const std::string& text, const std::string& caption, unsigned flags) = 0;
    virtual void ExceptionBox(const std::string& title, const std::string& text) = 0;
    virtual void Beep() = 0;
};

// The provider in use; nullptr restores the toolkit's. The caller keeps a provider alive.
IDialogProvider& DialogProvider();
void SetDialogProvider(IDialogProvider* provider);

// The name a file dialog returns for what the user typed: a name without an extension gets the
// default one ("prs" or ".prs"). Done before the overwrite check, so "vocal" is checked as
// "vocal.prs".
std::string WithDefaultExt(const std::string& path, const std::string& defaultExt);

// Answers from a script and records every call. Unscripted file dialogs are cancelled and
// unscripted message boxes answer their first button. A file answer is what the user typed; like
// the real dialog, a save dialog asking for the overwrite prompt completes it with DefaultExt and,
// when that file exists, asks (recorded as a message box, answered from BoxAnswers). Refused, the
// dialog stays open: the next file answer is the user's next choice in it, or it is cancelled.
class TScriptedDialogs : public IDialogProvider {
  public:
    struct TCall {
        std::string Kind;  // "open", "save", "message", "exception", "beep", "color", "font"
        std::string Text;
        std::string Caption;
        unsigned Flags = 0;
        TFileDialogRequest File = {};
        TColorDialogRequest Color = {};
        TFontDialogRequest Font = {};
    };
    std::vector<TCall> Calls;
    std::deque<TFileDialogAnswer> FileAnswers;
    std::deque<int> BoxAnswers;
    // Unscripted colour and font dialogs are cancelled.
    std::deque<TColorDialogAnswer> ColorAnswers;
    std::deque<TFontDialogAnswer> FontAnswers;

    TFileDialogAnswer FileDialog(const TFileDialogRequest& request) override;
    TColorDialogAnswer ColorDialog(const TColorDialogRequest& request) override;
    TFontDialogAnswer FontDialog(const TFontDialogRequest& request) override;
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
    void ExceptionBox(const std::string& title, const std::string& text) override;
    void Beep() override;
};

// Installs a provider for one scope and restores the previous one.
class TDialogProviderScope {
  public:
    explicit TDialogProviderScope(IDialogProvider* provider);
    ~TDialogProviderScope();
    TDialogProviderScope(const TDialogProviderScope&) = delete;
    TDialogProviderScope& operator=(const TDialogProviderScope&) = delete;

  private:
    IDialogProvider* previous_;
};

class TOpenDialog : public TComponent {
  public:
    explicit TOpenDialog(TComponent* owner = nullptr);
    ~TOpenDialog() override;

    // Shows the dialog; true when the user chose a file. A chosen name without an extension
    // gets DefaultExt.
    virtual bool Execute();

    const std::string& Filter() const { return filter_; }
    void SetFilter(const std::string& s) { filter_ = s; }
    int FilterIndex() const { return filterIndex_; }
    void SetFilterIndex(int i) { filterIndex_ = i; }
    const std::string& DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(const std::string& s) { defaultExt_ = s; }
    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& s) { fileName_ = s; }
    const std::string& InitialDir() const { return initialDir_; }
    void SetInitialDir(const std::string& s) { initialDir_ = s; }
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& s) { title_ = s; }
    TOpenOptions Options() const { return options_; }
    void SetOptions(TOpenOptions o) { options_ = o; }
    // Every chosen file (several with ofAllowMultiSelect).
    TStrings* Files() { return &files_; }

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    bool saving_ = false;

  private:
    std::string filter_;
    int filterIndex_ = 1;
    std::string defaultExt_;
    std::string fileName_;
    std::string initialDir_;
    std::string title_;
    TOpenOptions options_ = OpenOption(ofHideReadOnly) | OpenOption(ofEnableSizing);
    TStringList files_;
};

class TSaveDialog : public TOpenDialog {
  public:
    explicit TSaveDialog(TComponent* owner = nullptr);

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();
};

const TEnumNames& OpenOptionNames();

// A plain OK box titled with the application title.
void ShowMessage(const std::string& text);
void Beep();
