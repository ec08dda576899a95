/*
 * Puts every dialog, message box and beep behind one IDialogProvider, which DialogProvider picks:
 * the installed one if any, otherwise the toolkit implementation. TQtDialogs turns each request
 * into a toolkit dialog run through RunToolkitDialog and maps the result back. TScriptedDialogs
 * records each call in Calls and answers from its queues; its file dialog consults its own
 * MessageBox for the overwrite question, so a test scripts that answer in BoxAnswers. The
 * TOpenDialog and TSaveDialog components copy their properties into a request, ask the current
 * provider and keep what it chose.
 */
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>
#include <filesystem>

#include "platform/ui/Forms.h"

namespace {

// "Presets|*.prs|All|*.*" as the toolkit writes it: "Presets (*.prs);;All (*.*)".
QStringList QtFilters(const std::string& filter) {
    // Names and patterns alternate, so a trailing name with no pattern is dropped; semicolons
    // become the spaces the toolkit separates patterns with: "Text|*.txt;*.log" gives "Text (*.txt
    // *.log)".
    QStringList parts = QString::fromStdString(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        out << parts[i] + " (" + patterns + ")";
    }
    return out;
}

class TQtDialogs : public IDialogProvider {
  public:
    TFileDialogAnswer FileDialog(const TFileDialogRequest& r) override {
        QFileDialog dlg(ToolkitDialogParent(), QString::fromStdString(r.Title));
        // The toolkit's own dialog, not the desktop's: the desktop's speaks the desktop's
        // language, not the one the program's Language menu chose.
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        dlg.setAcceptMode(r.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        QStringList filters = QtFilters(r.Filter);
        if (!filters.isEmpty()) {
            dlg.setNameFilters(filters);
            // FilterIndex counts from 1; a value outside 1..size leaves the toolkit's own first
            // choice.
            if (r.FilterIndex >= 1 && r.FilterIndex <= filters.size())
                dlg.selectNameFilter(filters[r.FilterIndex - 1]);
        }
        // The dialog itself completes a typed name, so its overwrite prompt sees the final one.
        std::string suffix = r.DefaultExt;
        // One leading dot is removed so "prs" and ".prs" give the same suffix.
        if (!suffix.empty() && suffix.front() == '.') suffix.erase(0, 1);
        dlg.setDefaultSuffix(QString::fromStdString(suffix));
        if (!r.InitialDir.empty()) dlg.setDirectory(QString::fromStdString(r.InitialDir));
        if (!r.FileName.empty()) dlg.selectFile(QString::fromStdString(r.FileName));
        // Only the open mode needs a file mode; a save dialog keeps the toolkit's default, which
        // accepts a name that does not exist yet.
        if (!r.Save) {
            bool multi = r.Options & OpenOption(ofAllowMultiSelect);
            dlg.setFileMode(multi ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        }
        // The toolkit asks before overwriting unless told not to, so the question appears only
        // when ofOverwritePrompt is set.
        dlg.setOption(QFileDialog::DontConfirmOverwrite,
                      !(r.Options & OpenOption(ofOverwritePrompt)));
        TFileDialogAnswer a;
        // A cancelled dialog returns the default answer: not accepted, no files, FilterIndex 1.
        if (RunToolkitDialog(dlg) != QDialog::Accepted) return a;
        a.Accepted = true;
        for (const QString& f : dlg.selectedFiles()) a.Files.push_back(f.toStdString());
        // indexOf gives -1 when the chosen filter is not in the list (or there was no list), so
        // the answer's FilterIndex is then 0.
        a.FilterIndex = static_cast<int>(filters.indexOf(dlg.selectedNameFilter())) + 1;
        return a;
    }

    TColorDialogAnswer ColorDialog(const TColorDialogRequest& r) override {
        // Copies no more custom colours than the toolkit holds or the request gives; these slots
        // belong to the toolkit's colour dialog class, not to this one dialog.
        for (int i = 0; i < QColorDialog::customCount() && i < int(r.CustomColors.size()); ++i)
            QColorDialog::setCustomColor(i, ToQColor(r.CustomColors[i]));
        QColorDialog dlg(ToQColor(r.Color), ToolkitDialogParent());
        // The desktop's own dialog would lie outside the program's blocks.
        dlg.setOption(QColorDialog::DontUseNativeDialog);
        TColorDialogAnswer a;
        if (RunToolkitDialog(dlg) != QDialog::Accepted) return a;
        const QColor c = dlg.selectedColor();
        a.Accepted = true;
        // Only red, green and blue come back; any alpha is dropped.
        a.Color = RGB(c.red(), c.green(), c.blue());
        return a;
    }

    TFontDialogAnswer FontDialog(const TFontDialogRequest& r) override {
        QFont f(QString::fromStdString(r.Name));
        // The height is taken as pixels whatever its sign, and at least 1: -16 or 16 gives 16 px,
        // 0 gives 1 px.
        f.setPixelSize(std::max(1, r.Height < 0 ? -r.Height : r.Height));
        f.setBold(r.Style & fsBold);
        f.setItalic(r.Style & fsItalic);
        f.setUnderline(r.Style & fsUnderline);
        f.setStrikeOut(r.Style & fsStrikeOut);
        QFontDialog dlg(f, ToolkitDialogParent());
        // The toolkit's font dialog has no colour of its own: a "Color..." button beside OK
        // picks it, its swatch showing the current choice.
        dlg.setOption(QFontDialog::DontUseNativeDialog);
        // chosen, colorButton and dlg are captured by reference; the dialog runs modally before
        // this function returns, so they outlive every click.
        QColor chosen = ToQColor(r.Color);
        auto* colorButton = new QPushButton(QStringLiteral("Color..."), &dlg);
        // Repaints the button's 14 by 14 icon in the current choice; called once now and after
        // each accepted colour pick.
        auto swatch = [&] {
            QPixmap pm(14, 14);
            pm.fill(chosen);
            colorButton->setIcon(QIcon(pm));
        };
        swatch();
        QObject::connect(colorButton, &QPushButton::clicked, &dlg, [&] {
            QColorDialog colors(chosen, &dlg);
            colors.setOption(QColorDialog::DontUseNativeDialog);
            // A cancelled colour dialog leaves chosen and the swatch as they were.
            if (RunToolkitDialog(colors) != QDialog::Accepted) return;
            chosen = colors.selectedColor();
            swatch();
        });
        // The button is a child of dlg in any case; it joins the OK and Cancel row only when the
        // dialog has a button box.
        if (auto* box = dlg.findChild<QDialogButtonBox*>())
            box->addButton(colorButton, QDialogButtonBox::ActionRole);
        TFontDialogAnswer a;
        if (RunToolkitDialog(dlg) != QDialog::Accepted) return a;
        const QFont c = dlg.selectedFont();
        a.Accepted = true;
        a.Name = c.family().toStdString();
        // Stored negative, as TFont keeps pixel heights; a font sized in points is converted at 96
        // pixels per 72 points, so 12 pt gives -16. Charset is not read back and stays 1.
        a.Height = c.pixelSize() > 0 ? -c.pixelSize() : -qRound(c.pointSizeF() * 96 / 72);
        a.Color = RGB(chosen.red(), chosen.green(), chosen.blue());
        a.Style = (c.bold() ? fsBold : 0) | (c.italic() ? fsItalic : 0) |
                  (c.underline() ? fsUnderline : 0) | (c.strikeOut() ? fsStrikeOut : 0);
        return a;
    }

    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override {
        QMessageBox box(ToolkitDialogParent());
        box.setWindowTitle(QString::fromStdString(caption));
        box.setText(QString::fromStdString(text));
        // The high nibble picks the icon and the low nibble the buttons, so MB_YESNO |
        // MB_ICONWARNING is 0x34: Warning icon, Yes and No.
        switch (flags & 0xF0) {
            case MB_ICONHAND:
                box.setIcon(QMessageBox::Critical);
                break;
            case MB_ICONQUESTION:
                box.setIcon(QMessageBox::Question);
                break;
            case MB_ICONEXCLAMATION:
                box.setIcon(QMessageBox::Warning);
                break;
            case MB_ICONASTERISK:
                box.setIcon(QMessageBox::Information);
                break;
            default:
                break;
        }
        struct TButton {
            QMessageBox::StandardButton Qt;
            int Id;
        };
        std::vector<TButton> buttons;
        // Any button code not listed, MB_OK included, shows a single OK.
        switch (flags & 0xF) {
            case MB_OKCANCEL:
                buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
                break;
            case MB_ABORTRETRYIGNORE:
                buttons = {{QMessageBox::Abort, IDABORT},
                           {QMessageBox::Retry, IDRETRY},
                           {QMessageBox::Ignore, IDIGNORE}};
                break;
            case MB_YESNOCANCEL:
                buttons = {{QMessageBox::Yes, IDYES},
                           {QMessageBox::No, IDNO},
                           {QMessageBox::Cancel, IDCANCEL}};
                break;
            case MB_YESNO:
                buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
                break;
            case MB_RETRYCANCEL:
                buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
                break;
            default:
                buttons = {{QMessageBox::Ok, IDOK}};
                break;
        }
        QMessageBox::StandardButtons set;
        for (auto& b : buttons) set |= b.Qt;
        box.setStandardButtons(set);
        // The result is compared with each shown button's standard value; one that matches none of
        // them counts as IDCANCEL.
        int pressed = RunToolkitDialog(box);
        for (auto& b : buttons)
            if (pressed == b.Qt) return b.Id;
        return IDCANCEL;
    }

    void ExceptionBox(const std::string& title, const std::string& text) override {
        QMessageBox box(QMessageBox::Critical, QString::fromStdString(title),
                        QString::fromStdString(text), QMessageBox::Ok);
        RunToolkitDialog(box);
    }

    void Beep() override { QApplication::beep(); }
};

// The toolkit provider lives for the whole program, so DialogProvider can always return a
// reference.
TQtDialogs gQtDialogs;
// Not owned; null means the toolkit provider is in use.
IDialogProvider* gProvider = nullptr;

// The first button of a box, which an unscripted answer presses.
int FirstButton(unsigned flags) {
    // Must agree with the first entry of each button list in TQtDialogs::MessageBox; MB_OKCANCEL
    // falls to IDOK through the default.
    switch (flags & 0xF) {
        case MB_ABORTRETRYIGNORE:
            return IDABORT;
        case MB_YESNOCANCEL:
        case MB_YESNO:
            return IDYES;
        case MB_RETRYCANCEL:
            return IDRETRY;
        default:
            return IDOK;
    }
}

}  // namespace

// Reads the global on each call, so a provider installed later takes effect for the next dialog.
IDialogProvider& DialogProvider() { return gProvider ? *gProvider : gQtDialogs; }
void SetDialogProvider(IDialogProvider* provider) { gProvider = provider; }

// Saves the raw global, null included, so nested scopes unwind in reverse: the inner destructor
// restores the outer provider, the outer one restores the toolkit's.
TDialogProviderScope::TDialogProviderScope(IDialogProvider* provider) : previous_(gProvider) {
    gProvider = provider;
}
TDialogProviderScope::~TDialogProviderScope() { gProvider = previous_; }

// Only the part after the last '/' is checked, so "dir.v/vocal" with "prs" becomes
// "dir.v/vocal.prs", while "vocal.old", ".hidden" and a path ending in '/' come back unchanged.
std::string WithDefaultExt(const std::string& path, const std::string& defaultExt) {
    if (defaultExt.empty()) return path;
    size_t slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.empty() || base.find('.') != std::string::npos) return path;
    return path + (defaultExt.front() == '.' ? defaultExt : "." + defaultExt);
}

// The call is recorded before any answer is taken, so Calls shows the request even when the script
// is empty.
TFileDialogAnswer TScriptedDialogs::FileDialog(const TFileDialogRequest& request) {
    TCall c;
    c.Kind = request.Save ? "save" : "open";
    c.Caption = request.Title;
    c.File = request;
    Calls.push_back(c);
    // Only a save dialog with ofOverwritePrompt asks; open dialogs return the first scripted
    // answer as typed, completed with DefaultExt.
    bool prompt = request.Save && (request.Options & OpenOption(ofOverwritePrompt));
    // Each refused replacement consumes the next file answer as the user's next try; when the
    // queue runs dry the dialog counts as cancelled.
    while (!FileAnswers.empty()) {
        TFileDialogAnswer a = FileAnswers.front();
        FileAnswers.pop_front();
        if (!a.Accepted) return a;
        for (std::string& f : a.Files) f = WithDefaultExt(f, request.DefaultExt);
        // Only the first file is checked for existence, against the real file system.
        if (!prompt || a.Files.empty() || !std::filesystem::exists(a.Files.front())) return a;
        std::string name = std::filesystem::path(a.Files.front()).filename().string();
        std::string caption = request.Title.empty() ? "Save As" : request.Title;
        // Goes through this object's MessageBox, so the question is recorded and answered from
        // BoxAnswers, or with IDYES when none is scripted.
        if (MessageBox(name + " already exists.\nDo you want to replace it?", caption,
                       MB_YESNO | MB_ICONWARNING) == IDYES)
            return a;
    }
    return {};
}

int TScriptedDialogs::MessageBox(const std::string& text, const std::string& caption,
                                 unsigned flags) {
    // Fields fill in declaration order: Kind, Text, Caption, Flags, then an empty file request.
    Calls.push_back({"message", text, caption, flags, {}});
    if (!BoxAnswers.empty()) {
        int a = BoxAnswers.front();
        BoxAnswers.pop_front();
        return a;
    }
    return FirstButton(flags);
}

void TScriptedDialogs::ExceptionBox(const std::string& title, const std::string& text) {
    // The title is kept in Caption, like a message box's caption.
    Calls.push_back({"exception", text, title, 0, {}});
}

TColorDialogAnswer TScriptedDialogs::ColorDialog(const TColorDialogRequest& request) {
    TCall c;
    c.Kind = "color";
    c.Color = request;
    Calls.push_back(c);
    // Without a scripted answer the dialog counts as cancelled and the queue is left untouched.
    if (ColorAnswers.empty()) return {};
    TColorDialogAnswer a = ColorAnswers.front();
    ColorAnswers.pop_front();
    return a;
}

TFontDialogAnswer TScriptedDialogs::FontDialog(const TFontDialogRequest& request) {
    TCall c;
    c.Kind = "font";
    c.Font = request;
    Calls.push_back(c);
    if (FontAnswers.empty()) return {};
    TFontDialogAnswer a = FontAnswers.front();
    FontAnswers.pop_front();
    return a;
}

void TScriptedDialogs::Beep() { Calls.push_back({"beep", "", "", 0, {}}); }

// ---- file dialog components ---------------------------------------------------------------

const TEnumNames& OpenOptionNames() {
    // Each name maps to its enum value, the bit position that OpenOption shifts 1 by, so the names
    // must stay in step with TOpenOption.
    static const TEnumNames n = {{"ofReadOnly", ofReadOnly},
                                 {"ofOverwritePrompt", ofOverwritePrompt},
                                 {"ofHideReadOnly", ofHideReadOnly},
                                 {"ofNoChangeDir", ofNoChangeDir},
                                 {"ofShowHelp", ofShowHelp},
                                 {"ofNoValidate", ofNoValidate},
                                 {"ofAllowMultiSelect", ofAllowMultiSelect},
                                 {"ofExtensionDifferent", ofExtensionDifferent},
                                 {"ofPathMustExist", ofPathMustExist},
                                 {"ofFileMustExist", ofFileMustExist},
                                 {"ofCreatePrompt", ofCreatePrompt},
                                 {"ofShareAware", ofShareAware},
                                 {"ofNoReadOnlyReturn", ofNoReadOnlyReturn},
                                 {"ofNoTestFileCreate", ofNoTestFileCreate},
                                 {"ofNoNetworkButton", ofNoNetworkButton},
                                 {"ofNoLongNames", ofNoLongNames},
                                 {"ofOldStyleDialog", ofOldStyleDialog},
                                 {"ofNoDereferenceLinks", ofNoDereferenceLinks},
                                 {"ofEnableIncludeNotify", ofEnableIncludeNotify},
                                 {"ofEnableSizing", ofEnableSizing},
                                 {"ofDontAddToRecent", ofDontAddToRecent},
                                 {"ofForceShowHidden", ofForceShowHidden}};
    return n;
}

const TClassInfo& TOpenDialog::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TOpenDialog>("TOpenDialog")
            .Inherit<TComponent>(TComponent::StaticClassInfo())
            .Creatable()
            .Str("DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt)
            .Str("FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName)
            .Str("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter)
            .Int("FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex, 1)
            .Str("InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir)
            .Set(
                "Options", &TOpenDialog::Options,
                [](TOpenDialog& d, int64_t v) { d.SetOptions(TOpenOptions(v)); }, OpenOptionNames(),
                OpenOption(ofHideReadOnly) | OpenOption(ofEnableSizing))
            .Str("Title", &TOpenDialog::Title, &TOpenDialog::SetTitle)
            .Build();
    return info;
}
const TClassInfo& TOpenDialog::ClassInfo() const { return StaticClassInfo(); }

TOpenDialog::TOpenDialog(TComponent* owner) : TComponent(owner) {}
TOpenDialog::~TOpenDialog() = default;

// Properties are copied into the request only now, so changes made before Execute take effect on
// this run.
bool TOpenDialog::Execute() {
    TFileDialogRequest r;
    r.Save = saving_;
    r.Title = title_;
    r.Filter = filter_;
    r.FilterIndex = filterIndex_;
    r.DefaultExt = defaultExt_;
    r.InitialDir = initialDir_;
    r.FileName = fileName_;
    r.Options = options_;
    TFileDialogAnswer a = DialogProvider().FileDialog(r);
    // A cancel, or an accepted answer with no files, returns false and leaves FileName, Files and
    // FilterIndex as they were.
    if (!a.Accepted || a.Files.empty()) return false;
    files_.Clear();
    // Both providers complete typed names already; again here for any provider that does not.
    for (const std::string& f : a.Files) files_.Add(WithDefaultExt(f, defaultExt_));
    // FileName becomes the first chosen file; with several files the rest are only in Files.
    fileName_ = files_.Get(0);
    // Taken as the provider gives it, so it can be 0 when the toolkit's chosen filter was not
    // found.
    filterIndex_ = a.FilterIndex;
    return true;
}

const TClassInfo& TSaveDialog::StaticClassInfo() {
    static const TClassInfo info = TClassBuilder<TSaveDialog>("TSaveDialog")
                                       .Inherit<TOpenDialog>(TOpenDialog::StaticClassInfo())
                                       .Creatable()
                                       .Build();
    return info;
}
const TClassInfo& TSaveDialog::ClassInfo() const { return StaticClassInfo(); }

// Sets the only flag that makes Execute ask for a save dialog; the class info adds no properties
// of its own.
TSaveDialog::TSaveDialog(TComponent* owner) : TOpenDialog(owner) { saving_ = true; }

void ShowMessage(const std::string& text) {
    // With no Application the title is empty.
    std::string title = Application ? Application->Title() : std::string();
    DialogProvider().MessageBox(text, title, MB_OK);
}

// Routed through the provider so a scripted test records the beep instead of sounding it.
void Beep() { DialogProvider().Beep(); }
