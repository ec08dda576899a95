#pragma once
// Forms, the application and the screen. A form is a window built and driven by the program's
// own code (usually from its stored description); its toolkit window stays inside the platform
// layer.
//
// A window class registers its handlers by name and then reads its description, in its
// constructor:
//     RegisterHandler("FormShow", &TfmAbout::FormShow);
//     LoadDescription(":/forms/Fabout.form");
// and finds its components by name (FindComponent<TLabel>("lbVersion")).
//
// Modal windows: ShowModal runs a nested loop in which timers, posted messages and sent messages
// keep being handled. It blocks user input only to the windows that are visible when it starts
// and unblocks exactly those at its end, so a window shown later (a modeless window above the
// modal one) stays usable. A blocked window takes no input at all: clicks, keys, the mouse's
// hover, its menu bar and its shortcuts all stop (see TModalInputBlock). A disabled window takes
// none either, as on the original platform.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Messages.h"
#include "platform/ui/Controls.h"
#include "platform/ui/TypInfo.h"

class TBitmap;

class QWidget;
class QDialog;
class QEventLoop;
template <typename T>
class QPointer;
class TFormWindow;
class TApplication;
class TMainMenu;

enum TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = uint8_t;
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };

using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
                       mrYes = 6, mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class TForm : public TWinControl {
  public:
    explicit TForm(TComponent* owner = nullptr);
    ~TForm() override;

    // Outer size and position, frame included.
    void SetBounds(int left, int top, int width, int height) override;
    TRect ClientRect() const override;
    void SetClientWidth(int w) override;
    void SetClientHeight(int h) override;
    void Loaded() override;

    TPosition Position() const { return position_; }
    void SetPosition(TPosition p) { position_ = p; }
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle s);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons icons);
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle s);
    // The smallest outer size the user (or code) can give the window; 0 leaves a side free.
    void SetMinimumSize(int width, int height);
    int MinimumWidth() const { return minWidth_; }
    int MinimumHeight() const { return minHeight_; }
    TWindowState WindowState() const;
    void SetWindowState(TWindowState s);
    bool AutoScroll() const { return autoScroll_; }
    void SetAutoScroll(bool v);
    // The scroll range and position of an auto-scrolled form's client area.
    int VertScrollPosition() const;
    void SetVertScrollPosition(int pos);
    int HorzScrollPosition() const;
    void SetHorzScrollPosition(int pos);
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool v) { keyPreview_ = v; }
    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* menu);

    bool Visible() const;
    void SetVisible(bool v) override;
    void Show();
    void Hide();
    // Runs OnCloseQuery and OnClose and honours the action: caHide hides the window (and ends
    // the program for the main form), caNone keeps it open. A modal window ends its loop.
    void Close();
    // Shows the window modally and returns its ModalResult once it closes. A window whose run
    // is open, or that is up without one, is not run again: it goes on as it is (an end of its
    // run not yet taken is taken back, a hidden one shows again) and comes to the front, and
    // the call returns mrNone at once.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return modalResult_; }
    // Any result but mrNone ends a modal run; mrNone, set before the run has ended, takes that
    // end back and the window goes on.
    void SetModalResult(TModalResult r);
    bool Modal() const { return modal_; }
    // Whether a modal window has blocked user input to this one.
    bool InputBlocked() const { return modalBlock_ > 0; }
    // Brings the window to the front and activates it; a window blocked by a modal one stays
    // below it, and the modal window is activated.
    void SetFocus() override;
    bool Active() const;

    // The control with the focus (or the one that gets it when the window is activated).
    TWinControl* ActiveControl() const { return activeControl_; }
    void SetActiveControl(TWinControl* control);
    // Moves the focus from the active control to control: the exit handlers of the controls
    // left run first, then the enter handlers of those entered.
    void FocusControl(TWinControl* control);
    // Moves the focus to the next (or previous) control in tab order.
    void SelectNext(TWinControl* current, bool forward);
    // Offers a dialog key (Tab, Return, Escape) to the window: Tab moves the focus, Return
    // clicks the default button, Escape the cancel button. True when used.
    bool DialogKey(uint16_t key, TShiftState shift);

    // Runs OnCreate (or, when the description binds none, the FormCreate hook).
    void DoCreate();
    // Runs OnDestroy once, before the window is taken apart (the application does this for
    // the windows it owns; a C++ destructor would run it after the derived form was gone).
    void DoDestroy();

    // Window messages reach the form here, on the GUI thread, from any thread.
    IMessageTarget& MessageTarget() { return *queue_; }

    // Handlers the description binds events to, by name.
    THandlerTable& Handlers() { return handlers_; }
    // Registers a member function of the derived form as a handler; its type decides which
    // events it may be bound to.
    template <class F, class R, class... Args>
    void RegisterHandler(const std::string& name, R (F::*method)(Args...)) {
        F* self = static_cast<F*>(this);
        handlers_.Add(name, std::function<R(Args...)>([self, method](Args... args) -> R {
                          return (self->*method)(std::forward<Args>(args)...);
                      }));
    }
    // Builds the window from its description (a file or a compiled-in resource).
    void LoadDescription(const std::string& path);
    void ReadDescriptionText(const std::string& text, const std::string& fileName);

    // The toolkit window, for the platform layer and tests only.
    QWidget* Window() const;
    QWidget* ClientWidget() const override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnPaint;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    // Message dispatch by id; unknown ids get the default handling.
    void Dispatch(TMessage& message) override;
    // The form's own hooks when its description binds no OnCreate / OnClose.
    virtual void FormCreate() {}
    // OnClose: the action starts as caHide; caNone keeps the form open.
    virtual void FormClose(TCloseAction& action) { (void)action; }
    virtual bool CloseQuery();
    virtual void DoClose(TCloseAction& action);
    void TextChanged() override;
    void ColorChanged() override;
    void VisibleChanged() override;
    void EnabledChanged() override;
    void PaintWindow(QPainter& painter) override;
    void Notification(TComponent* component, TOperation operation) override;
    void AlignControls(TRect& rect) override;

  private:
    friend class TFormWindow;
    friend class TApplication;
    friend class TModalInputBlock;
    friend class TWinControl;
    void DeliverMessages();
    void RunModalLoop(QEventLoop& loop, const QPointer<QWidget>& self);
    void PlaceOnShow();
    void WindowShown();
    void WindowHidden();
    void WindowResized();
    void WindowActivated(bool active);
    void UpdateWindowFlags();
    bool FixedSize() const;
    void FixSize();
    void ControlDestroyed(TWinControl* control);
    void UpdateScrollRange();

    TPosition position_ = poDesigned;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_ = (1u << biSystemMenu) | (1u << biMinimize) | (1u << biMaximize);
    TFormStyle formStyle_ = fsNormal;
    bool autoScroll_ = false;
    bool keyPreview_ = false;
    bool placed_ = false;
    bool modal_ = false;
    bool closing_ = false;
    bool endAsked_ = false;  // a result asked the modal loop to end
    bool destroyed_ = false;
    int modalBlock_ = 0;
    bool countedDisabled_ = false;  // counted among the disabled windows
    uint64_t broughtForward_ = 0;   // when it last came to the front
    int pendingClientWidth_ = -1;
    int pendingClientHeight_ = -1;
    TModalResult modalResult_ = mrNone;
    QEventLoop* modalLoop_ = nullptr;
    TWinControl* activeControl_ = nullptr;
    TMainMenu* menu_ = nullptr;
    TFormWindow* window_ = nullptr;
    std::unique_ptr<TMessageQueue> queue_;
    THandlerTable handlers_;
    int minWidth_ = 0, minHeight_ = 0;
};

// Blocks user input to every window visible when it starts (but the one given), disabled ones
// included, as a modal window does while it runs, and unblocks exactly those when it ends.
// Whatever reaches a blocked window is dropped, whoever sends it: mouse, hover and wheel, keys,
// its menu bar and the menus it opened, shortcuts; a click there moves no focus and brings the
// windows that take input forward. Menus open when it starts close. ShowModal holds one, and so
// do the platform's own dialogs (file, message, colour, font and print dialogs) while they run
// (RunToolkitDialog), so the program's windows wait for them alike; those dialogs are blocked
// like the program's windows by a block that starts while they are up, and take the keys back
// when it ends. A disabled window's input is dropped the same way, block or not.
class TModalInputBlock {
  public:
    explicit TModalInputBlock(const TForm* except = nullptr);
    ~TModalInputBlock();
    TModalInputBlock(const TModalInputBlock&) = delete;
    TModalInputBlock& operator=(const TModalInputBlock&) = delete;

    // Brings forward the windows that take input and activates the topmost of them: what a
    // user's click on a window that takes none meets.
    static void BringForward();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Runs a dialog of the toolkit's own until it is answered, as the program's modal windows run:
// the windows behind it take no input meanwhile. It is not modal in the toolkit's sense, so a
// window of the program shown while it is up (a discovery dialog after a lost link, a message)
// takes the input instead of it until that window ends. Returns the dialog's result; a dialog
// still up when the application quits is rejected.
int RunToolkitDialog(QDialog& dialog);
// The window a toolkit dialog lies above: the active one, else the program's main window.
QWidget* ToolkitDialogParent();
// The toolkit dialog that takes input now, the innermost running, or null.
QWidget* ActiveToolkitDialog();

class TApplication : public TComponent {
  public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    void Initialize() {}
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title);
    bool MainFormOnTaskBar = false;
    bool ShowMainForm = true;

    // Creates a form of type T owned by the application, stores it in ref and runs its
    // creation handler; the first form created becomes the main form.
    template <class T>
    void CreateForm(T*& ref) {
        static_assert(std::is_base_of_v<TForm, T>);
        T* form = new T(this);
        ref = form;
        if (!mainForm_) mainForm_ = form;
        static_cast<TForm*>(form)->DoCreate();
    }

    TForm* MainForm() const { return mainForm_; }
    // Runs the message loop until the main form closes or Terminate is called. When Terminate
    // was requested during creation, returns before anything is shown.
    int Run();
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Handles what is waiting (input, timers, posted messages) and returns.
    void ProcessMessages();
    // The exception box: shows the text and lets the program go on.
    void ShowException(const std::string& text);
    // A message box titled with the application title; returns the button pressed (IDOK ...).
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags);

  protected:
    void Notification(TComponent* component, TOperation operation) override;

  private:
    std::string title_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

extern TApplication* Application;

class TScreen {
  public:
    int Width() const;
    int Height() const;
    TRect WorkAreaRect() const;
    int WorkAreaWidth() const { return WorkAreaRect().Width(); }
    int WorkAreaHeight() const { return WorkAreaRect().Height(); }
    // The application-wide cursor; crDefault lets each control show its own.
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    TPoint CursorPos() const;
    // The cursor table: a picture installed under a number (the see-through colour of a
    // transparent bitmap is left out); controls and the screen cursor then show it by number.
    void SetCursors(TCursor index, const TBitmap& image, const TPoint& hotSpot);
    bool HasCursor(TCursor index) const;
    int FormCount() const { return static_cast<int>(forms_.size()); }
    TForm* Forms(int index) const { return forms_.at(index); }
    TForm* ActiveForm() const;

  private:
    friend class TForm;
    std::vector<TForm*> forms_;
    TCursor cursor_ = crDefault;
};

extern TScreen* Screen;

// Holds back the windows' posted messages while it lives: a window that must be seen before
// the program's loop first runs (a splash) handles the window system's events, but the
// program's own messages wait for the loop, as their senders expect. Released messages are
// delivered in their order once the last hold ends.
class TMessageHold {
  public:
    TMessageHold();
    ~TMessageHold();
    TMessageHold(const TMessageHold&) = delete;
    TMessageHold& operator=(const TMessageHold&) = delete;
};

// How the exception box is shown; tests install a recorder so nothing blocks. Without one the
// dialog provider's exception box is used.
using TExceptionBox = std::function<void(const std::string& title, const std::string& text)>;
void SetExceptionBox(TExceptionBox box);

const TEnumNames& PositionNames();
const TEnumNames& BorderStyleNames();
const TEnumNames& BorderIconNames();
const TEnumNames& FormStyleNames();
