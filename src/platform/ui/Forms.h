#pragma once
// Forms and the application object. A form is a window built and driven by the program's own
// code; its toolkit window stays inside the platform layer.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Messages.h"

class QWidget;
class TFormWindow;
class TApplication;

enum TPosition { poDesigned, poScreenCenter, poMainFormCenter };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

class TForm {
public:
    explicit TForm(TApplication* owner = nullptr);
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    std::string Name;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);

    // Outer size, frame included.
    int Width() const;
    int Height() const;
    void SetWidth(int w);
    void SetHeight(int h);
    int Left() const;
    int Top() const;

    TPosition Position() const { return position_; }
    void SetPosition(TPosition p) { position_ = p; }

    bool Visible() const;
    void Show();
    void Hide();
    // Runs OnClose (FormClose) and honours its action.
    void Close();

    // Window messages reach the form here, on the GUI thread, from any thread.
    IMessageTarget& MessageTarget() { return *queue_; }

    // The toolkit window, for the platform layer and tests only.
    QWidget* Window() const;

protected:
    // Message dispatch by id; unknown ids get the default handling.
    virtual void Dispatch(TMessage& message);
    // OnCreate: after the form is built, before any show.
    virtual void FormCreate() {}
    // OnClose: the action starts as caHide; caNone keeps the form open.
    virtual void FormClose(TCloseAction& action) { (void)action; }

private:
    friend class TFormWindow;
    friend class TApplication;
    void DeliverMessages();
    bool CloseQuery();
    void PlaceOnShow();

    std::string caption_;
    TPosition position_ = poDesigned;
    bool placed_ = false;
    std::unique_ptr<TFormWindow> window_;
    std::unique_ptr<TMessageQueue> queue_;
};

class TApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication();

    void Initialize() {}
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title);
    bool MainFormOnTaskBar = false;

    // Creates a form of type T, stores it in ref and keeps it for the program's lifetime;
    // the first form created becomes the main form.
    template <class T>
    void CreateForm(T*& ref) {
        auto form = std::make_unique<T>(this);
        ref = form.get();
        AddForm(std::move(form));
        static_cast<TForm*>(ref)->FormCreate();
    }

    TForm* MainForm() const { return mainForm_; }
    // Runs the message loop until the main form closes or Terminate is called; shows the main
    // form first when it was created visible.
    int Run();
    void Terminate();
    bool Terminated() const { return terminated_; }
    void ProcessMessages();
    // The exception box: shows the text and lets the program go on.
    void ShowException(const std::string& text);

private:
    void AddForm(std::unique_ptr<TForm> form);

    std::string title_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    std::vector<std::unique_ptr<TForm>> forms_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

extern TApplication* Application;

// How the exception box is shown; tests install a recorder so nothing blocks.
using TExceptionBox = std::function<void(const std::string& title, const std::string& text)>;
void SetExceptionBox(TExceptionBox box);
