/*
 * A property editor window for a plot, built from a form description. Bind pairs each named widget
 * with a property of a plot object, using a table of widget, page prefix, property and kind. It
 * also sets up one page per object kind, whose list box holds that kind's objects from the plot's
 * master. HookHandlers then sends widget events to PageChange, ControlChange or TitleChange, which
 * write through the property info. A refused value reloads the field from the object. The plot's
 * insert, remove and rename notices keep the lists and name pickers in step. The loading_ flag
 * mutes widget events while values are being loaded. Bind has to run before HookHandlers, and
 * SetPlot has to run before any page shows an object.
 */
#include "controls/instrument/iPlotEditor.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "controls/instrument/iEditorMemo.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotChannelCustom.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataCursor.h"
#include "controls/instrument/iPlotDataSnapshot.h"
#include "controls/instrument/iPlotDataView.h"
#include "controls/instrument/iPlotFileText.h"
#include "controls/instrument/iPlotLabel.h"
#include "controls/instrument/iPlotLegend.h"
#include "controls/instrument/iPlotManagers.h"
#include "controls/instrument/iPlotToolBar.h"
#include "controls/instrument/iPropText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"

// The error shown when the FileActions or ChannelFileActions entry for a button or picker is
// empty.
const char* const kEditorNotAvailable = "This file operation is not available.";

std::function<TModalResult(TForm*)> PlotEditorModalRunner;

namespace {
// One row of the binding table. Widget is the component name looked up on the form. Prefix is a
// page kind, or "Control" or "Title" for the plot's own fields. Property is looked up by name in
// the target's class info. Kind is one letter choosing how the value moves: E, M or D as text, C
// as a check box, O as a combo index, R as a radio index, P as a colour, F as a font, and N as a
// name picker.
struct TBindingRow {
    const char* Widget;
    const char* Prefix;
    const char* Property;
    char Kind;
};
// Bind skips any row whose widget is not on the loaded form, so the table may name more widgets
// than a given form has.
const TBindingRow kBindings[] = {
#include "controls/instrument/iPlotEditorBindings.inc"
};

// Strips whitespace from both ends. A string of only whitespace gives an empty string, which
// ParseInt rejects.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Accepts one optional leading '+' and lets std::from_chars handle '-'. The whole trimmed text
// must be used up, so " +42 " gives 42 while "12a" and "" fail.
bool ParseInt(const std::string& text, int64_t& out) {
    const std::string t = Trim(text);
    if (t.empty()) return false;
    const char* b = t.data();
    // std::from_chars does not accept a leading plus sign, so it is stepped over by hand. Only one
    // is skipped, so "++1" still fails.
    if (*b == '+') ++b;
    auto [p, ec] = std::from_chars(b, t.data() + t.size(), out);
    // Both checks are needed: ec catches non-numeric text and overflow of int64, and the end
    // pointer catches trailing characters.
    return ec == std::errc() && p == t.data() + t.size();
}

// "." or "," as the point whatever the process locale, as the plot's files read numbers.
bool ParseFloat(const std::string& text, double& out) {
    // ReadFileFloat returns an optional, and out is left untouched when it holds nothing.
    const auto v = ReadFileFloat(text);
    if (v) out = *v;
    return v.has_value();
}

// An ASCII case-insensitive prefix test, used to match component names to page prefixes. For
// example, "xaxisTitleEdit" matches the prefix "XAxis".
bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// The editor widget classes are tried before the generic TControl, so they get their own Disable
// rather than a bare SetEnabled(false). A component that is none of these is left as it is.
void DisableWidget(TComponent* c) {
    if (auto* e = dynamic_cast<TiComponentEditorEdit*>(c)) return e->Disable();
    if (auto* m = dynamic_cast<TiComponentEditorMemo*>(c)) return m->Disable();
    if (auto* b = dynamic_cast<TiComponentEditorCheckBox*>(c)) return b->Disable();
    if (auto* r = dynamic_cast<TiComponentEditorRadioGroup*>(c)) return r->Disable();
    if (auto* x = dynamic_cast<TiComponentEditorComboBox*>(c)) return x->Disable();
    if (auto* p = dynamic_cast<TiComponentEditorColorPicker*>(c)) return p->Disable();
    if (auto* u = dynamic_cast<TiUpDown*>(c)) return u->Disable();
    if (auto* w = dynamic_cast<TControl*>(c)) w->SetEnabled(false);
}
// The mirror of DisableWidget, with the same order of class tests.
void EnableWidget(TComponent* c) {
    if (auto* e = dynamic_cast<TiComponentEditorEdit*>(c)) return e->Enable();
    if (auto* m = dynamic_cast<TiComponentEditorMemo*>(c)) return m->Enable();
    if (auto* b = dynamic_cast<TiComponentEditorCheckBox*>(c)) return b->Enable();
    if (auto* r = dynamic_cast<TiComponentEditorRadioGroup*>(c)) return r->Enable();
    if (auto* x = dynamic_cast<TiComponentEditorComboBox*>(c)) return x->Enable();
    if (auto* p = dynamic_cast<TiComponentEditorColorPicker*>(c)) return p->Enable();
    if (auto* u = dynamic_cast<TiUpDown*>(c)) return u->Enable();
    if (auto* w = dynamic_cast<TControl*>(c)) w->SetEnabled(true);
}

// The pages in refresh order, with the master's list of their kind (none for kinds the plot
// does not have).
using ManagerOf = TiPlotObjectOwnedManager* (*)(TiPlotMasterManager&);
struct TPageKind {
    const char* Prefix;
    const char* Sheet;
    ManagerOf Manager;
};
// The order of this array is the order UpdateAll reloads pages in. It is also the order PrefixOf
// searches, and the first manager that holds an object decides its page.
const TPageKind kPageKinds[] = {
    {"ToolBar", "ToolBarTabSheet", [](TiPlotMasterManager& m) { return &m.ToolBarManager(); }},
    {"Legend", "LegendTabSheet", [](TiPlotMasterManager& m) { return &m.LegendManager(); }},
    {"XAxis", "XAxesTabSheet", [](TiPlotMasterManager& m) { return &m.XAxisManager(); }},
    {"YAxis", "YAxesTabSheet", [](TiPlotMasterManager& m) { return &m.YAxisManager(); }},
    {"Channel", "ChannelsTabSheet", [](TiPlotMasterManager& m) { return &m.ChannelManager(); }},
    {"DataView", "DataViewTabSheet", [](TiPlotMasterManager& m) { return &m.DataViewManager(); }},
    {"DataCursor", "DataCursorTabSheet",
     [](TiPlotMasterManager& m) { return &m.DataCursorManager(); }},
    {"Limit", "LimitTabSheet", [](TiPlotMasterManager& m) { return &m.LimitManager(); }},
    {"Label", "LabelsTabSheet", [](TiPlotMasterManager& m) { return &m.LabelManager(); }},
    {"Table", "TablesTabSheet", [](TiPlotMasterManager& m) { return &m.TableManager(); }},
};

// The add button of each page and the master's add operation of its kind.
struct TAddButton {
    // Prefix picks the page, Add and Remove are the names of buttons on the form, and Run calls
    // the master's add for that kind. AddClick ignores the int that Run returns.
    const char* Prefix;
    const char* Add;
    const char* Remove;
    int (*Run)(TiPlotMasterManager&);
};
// The Channel, DataCursor, Label, Limit and Table add buttons carry a leading "i" in their names.
// A button the form lacks is simply not hooked.
const TAddButton kAddButtons[] = {
    {"XAxis", "XAxesAddButton", "XAxisRemoveButton",
     [](TiPlotMasterManager& m) { return m.AddXAxis(); }},
    {"YAxis", "YAxesAddButton", "YAxisRemoveButton",
     [](TiPlotMasterManager& m) { return m.AddYAxis(); }},
    {"Channel", "iChannelAddButton", "ChannelRemoveButton",
     [](TiPlotMasterManager& m) { return m.AddChannel(); }},
    {"DataCursor", "iDataCursorAddButton", "DataCursorRemoveButton",
     [](TiPlotMasterManager& m) { return m.AddDataCursor(); }},
    {"Label", "iLabelAddButton", "LabelRemoveButton",
     [](TiPlotMasterManager& m) { return m.AddLabel(); }},
    {"Limit", "iLimitAddButton", "LimitRemoveButton",
     [](TiPlotMasterManager& m) { return m.AddLimit(); }},
    {"Table", "iTableAddButton", "TableRemoveButton",
     [](TiPlotMasterManager& m) { return m.AddTable(); }},
};

// The read-only edits filled by RefreshStats. ResetStats puts "Click Refresh" in them, or empties
// them when no channel is selected.
const char* const kStatsDisplays[] = {
    "ChannelStatsPointCountDisplay",    "ChannelStatsPointCapacityDisplay",
    "ChannelStatsMemoryDisplay",        "ChannelStatsDataPointSizeDisplay",
    "ChannelStatsMaxDataPointsDisplay", "ChannelStatsXMinDisplay",
    "ChannelStatsXMaxDisplay",          "ChannelStatsXMeanDisplay",
    "ChannelStatsYMinDisplay",          "ChannelStatsYMaxDisplay",
    "ChannelStatsYMeanDisplay"};
}  // namespace

// ---- construction ----

TiPlotEditorForm::TiPlotEditorForm(TComponent* owner) : TiCustomEditorForm(owner) {
    // The classes are registered before the description is read, since the description may name
    // them.
    RegisterPlotEditorControls();
    LoadDescription(":/forms/iPlotEditor.form");
    pageControl_ = FindComponent<TiComponentEditorPageControl>("PageControl");
    viewer_ = FindComponent<TiPlotLayoutViewer>("iPlotLayoutViewer");
    status_ = FindComponent<TLabel>("StatusLabel");
    // Bind has to come first: HookHandlers walks the pages_ and bindings_ that Bind fills.
    Bind();
    HookHandlers();
    BuildLayoutPopup();
    OnClose = [this](TObject* s, TCloseAction& a) { iCustomEditorFormClose(s, a); };
    OnActivate = [this](TObject*) { WMActivate(); };
    // Every page starts disabled. SetPlot, through FillList and UpdatePage, enables the pages that
    // end up with a selected object.
    for (auto& page : pages_) EnablePage(page, false);
    ResetStats();
}

TiPlotEditorForm::~TiPlotEditorForm() {
    // Tells the plot, through its optional handler, that this editor is going away.
    if (plot_ && plot_->OnAfterCloseEditor) plot_->OnAfterCloseEditor(this);
}

// Each Page finds its list box by the name Prefix + "ListBox" and its tab sheet by the table's
// name. Each binding is then attached to the page whose prefix matches. "Control" and "Title"
// bindings match no page and are reached only through bindings_.
void TiPlotEditorForm::Bind() {
    for (const auto& k : kPageKinds) {
        Page page;
        page.Prefix = k.Prefix;
        page.Manager = k.Manager;
        page.List = FindComponent<TiComponentEditorListBox>(std::string(k.Prefix) + "ListBox");
        page.Sheet = FindComponent<TTabSheet>(k.Sheet);
        pages_.push_back(std::move(page));
    }
    for (const auto& row : kBindings) {
        auto b = std::make_unique<Binding>();
        b->Widget = row.Widget;
        b->Prefix = row.Prefix;
        b->Property = row.Property;
        b->Kind = row.Kind;
        b->Control = FindComponent<TComponent>(row.Widget);
        // The unique_ptr is dropped at the end of this iteration, so bindings without a widget
        // leave no trace.
        if (!b->Control) continue;
        byControl_[b->Control] = b.get();
        if (Page* p = FindPage(b->Prefix)) p->Bindings.push_back(b.get());
        // bindings_ owns every Binding. byControl_ and Page::Bindings hold raw pointers that stay
        // valid as long as bindings_ does.
        bindings_.push_back(std::move(b));
    }
}

void TiPlotEditorForm::HookHandlers() {
    for (auto& bp : bindings_) {
        Binding* b = bp.get();
        const std::string prefix = b->Prefix;
        TNotifyEvent handler;
        // The prefix decides the target of a write: the plot for Control, the plot's title for
        // Title, and the selected object of the page for everything else.
        if (prefix == "Control")
            handler = [this](TObject* s) { ControlChange(s); };
        else if (prefix == "Title")
            handler = [this](TObject* s) { TitleChange(s); };
        else
            handler = [this, prefix](TObject* s) { PageChange(prefix, s); };
        // Each widget class raises its change through a different event, so the handler goes on
        // whichever event the control's class has.
        if (auto* e = dynamic_cast<TiComponentEditorEdit*>(b->Control)) e->OnUpdate = handler;
        if (auto* m = dynamic_cast<TiComponentEditorMemo*>(b->Control)) m->OnUpdate = handler;
        if (auto* c = dynamic_cast<TiComponentEditorCheckBox*>(b->Control)) c->OnClick = handler;
        if (auto* r = dynamic_cast<TiComponentEditorRadioGroup*>(b->Control)) r->OnClick = handler;
        if (auto* x = dynamic_cast<TiComponentEditorComboBox*>(b->Control)) {
            x->OnChange = handler;
        }
        if (auto* p = dynamic_cast<TiComponentEditorColorPicker*>(b->Control))
            p->OnChange = handler;
        if (auto* f = dynamic_cast<TiComponentEditorFontPicker*>(b->Control)) f->OnChange = handler;
    }
    for (auto& page : pages_) {
        if (!page.List) continue;
        const std::string prefix = page.Prefix;
        // Clicking an entry reloads the page for the newly selected object. A channel click also
        // blanks the statistics, which only fill on Refresh.
        page.List->OnClick = [this, prefix](TObject*) {
            UpdatePage(prefix);
            if (prefix == "Channel") ResetStats();
        };
        // Supplies the text and an optional colour box for each entry. Axes show their labels font
        // colour. Channels, data cursors and limits show a "Color" property when one is readable
        // as an ordinal. Every other kind gets no box.
        page.List->OnGetData = [this, prefix](TObject*, int index, bool& box, std::string& text,
                                              TColor& color) {
            Page* p = FindPage(prefix);
            // The stored object is the one FillList or ObjectInserted put in with AddObject.
            auto* o = dynamic_cast<TiPlotObject*>(p->List->Items()->GetObject(index));
            if (!o) return;
            text = o->Name();
            box = false;
            if (auto* axis = dynamic_cast<TiPlotAxis*>(o)) {
                box = true;
                color = axis->LabelsFont()->Color();
            } else if (prefix == "Channel" || prefix == "DataCursor" || prefix == "Limit") {
                const TClassInfo& ci = o->ClassInfo();
                if (const TPropInfo* pi = ci.Find("Color"); pi && pi->GetOrd) {
                    box = true;
                    color = static_cast<TColor>(pi->GetOrd(ci.Cast(o)));
                }
            }
        };
    }
    for (const auto& a : kAddButtons) {
        const std::string prefix = a.Prefix;
        if (auto* add = FindComponent<TButton>(a.Add))
            add->OnClick = [this, prefix](TObject*) { AddClick(prefix); };
        if (auto* remove = FindComponent<TButton>(a.Remove))
            remove->OnClick = [this, prefix](TObject*) { RemoveClick(prefix); };
    }
    // Builds names such as "XAxisCursorCopyDefaultButton" and "YAxisLegendCopyDefaultButton", four
    // buttons in all.
    for (const char* axis : {"XAxis", "YAxis"})
        for (const char* group : {"Cursor", "Legend"}) {
            const std::string prefix = axis, g = group;
            if (auto* b = FindComponent<TButton>(prefix + g + "CopyDefaultButton"))
                b->OnClick = [this, prefix, g](TObject*) { CopyDefault(prefix, g); };
        }
    if (auto* b = FindComponent<TButton>("ChannelStatsRefreshButton"))
        b->OnClick = [this](TObject*) { RefreshStats(); };
    // Each name is tried as both picker types, since only the form decides whether a name is an
    // open or a save picker.
    for (const char* name :
         {"ControlPropertiesOpenPicker", "ControlPropertiesSavePicker", "ControlDataOpenPicker",
          "ControlDataSavePicker", "ControlAnnotationOpenPicker", "ControlAnnotationSavePicker",
          "ControlLogFileNamePicker"}) {
        if (auto* p = FindComponent<TiComponentEditorOpenPicker>(name))
            p->OnChange = [this](TObject* s) { ControlFileChange(s); };
        if (auto* p = FindComponent<TiComponentEditorSavePicker>(name))
            p->OnChange = [this](TObject* s) { ControlFileChange(s); };
    }
    for (const char* name :
         {"ChannelPropertiesOpenPicker", "ChannelPropertiesSavePicker", "ChannelDataOpenPicker",
          "ChannelDataSavePicker", "ChannelLogFileNamePicker"}) {
        if (auto* p = FindComponent<TiComponentEditorOpenPicker>(name))
            p->OnChange = [this](TObject* s) { ChannelFileChange(s); };
        if (auto* p = FindComponent<TiComponentEditorSavePicker>(name))
            p->OnChange = [this](TObject* s) { ChannelFileChange(s); };
    }
    // Hooks a named button only when the form has it. The action runs on each click.
    auto button = [this](const char* name, std::function<void()> run) {
        if (auto* b = FindComponent<TButton>(name))
            b->OnClick = [this, run](TObject*) {
                if (run) run();
            };
    };
    button("ControlLogActivateButton", [this] {
        // With no activation action bound, the status line shows the unavailable message and
        // nothing else happens.
        if (!FileActions.LogActivate) return ShowError(kEditorNotAvailable);
        RunShowingErrors(FileActions.LogActivate);
        // Runs even when activation failed, so the buttons reflect the plot's real logging state.
        UpdateLogButtons();
    });
    button("ControlLogDeactivateButton", [this] {
        if (!FileActions.LogDeactivate) return ShowError(kEditorNotAvailable);
        RunShowingErrors(FileActions.LogDeactivate);
        UpdateLogButtons();
    });
    button("ChannelLogActivateButton", [this] {
        // Nothing is done when no channel is selected in the list.
        TiPlotObject* ch = Selected(*FindPage("Channel"));
        if (!ch) return;
        if (!ChannelFileActions.LogActivate) return ShowError(kEditorNotAvailable);
        // Capturing ch by reference is sound here because RunShowingErrors runs the action before
        // returning.
        RunShowingErrors([&] { ChannelFileActions.LogActivate(ch); });
        UpdatePage("Channel");
    });
    button("ChannelLogDeactivateButton", [this] {
        TiPlotObject* ch = Selected(*FindPage("Channel"));
        if (!ch) return;
        if (!ChannelFileActions.LogDeactivate) return ShowError(kEditorNotAvailable);
        RunShowingErrors([&] { ChannelFileActions.LogDeactivate(ch); });
        UpdatePage("Channel");
    });
    if (viewer_) {
        viewer_->OnChange = [this](TObject*) { UpdateAll(); };
        viewer_->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
            // Any mouse press records the block under the mouse. The layout popup's items then act
            // on the object last pressed, or on nothing when the press hit no object.
            rightClick_ = viewer_->GetMouseOverBlock(x, y);
        };
    }
}

// A linear, case-sensitive search over the ten pages. An unknown prefix, including the empty one
// PrefixOf gives, yields null.
TiPlotEditorForm::Page* TiPlotEditorForm::FindPage(const std::string& prefix) {
    for (auto& p : pages_)
        if (p.Prefix == prefix) return &p;
    return nullptr;
}
const TiPlotEditorForm::Page* TiPlotEditorForm::FindPage(const std::string& prefix) const {
    // The const overload reuses the non-const search. It returns a const pointer, so nothing is
    // changed through it.
    return const_cast<TiPlotEditorForm*>(this)->FindPage(prefix);
}

TiComponentEditorListBox* TiPlotEditorForm::ListOf(const std::string& prefix) const {
    const Page* p = FindPage(prefix);
    return p ? p->List : nullptr;
}
TTabSheet* TiPlotEditorForm::PageOf(const std::string& prefix) const {
    const Page* p = FindPage(prefix);
    return p ? p->Sheet : nullptr;
}

TiPlotEditorForm::Binding* TiPlotEditorForm::BindingOf(TObject* control) {
    // The sender is cast to TComponent because byControl_ is keyed by the component pointer. A
    // sender that is not a bound control yields null.
    auto it = byControl_.find(dynamic_cast<TComponent*>(control));
    return it == byControl_.end() ? nullptr : it->second;
}

TiPlotObject* TiPlotEditorForm::Selected(const Page& page) const {
    // No list, or no entry chosen (ItemIndex -1), means no selected object.
    if (!page.List || page.List->ItemIndex() < 0) return nullptr;
    return dynamic_cast<TiPlotObject*>(page.List->Items()->GetObject(page.List->ItemIndex()));
}

std::string TiPlotEditorForm::PrefixOf(const TiPlotObject* object) const {
    // Returns the prefix of the first page kind whose manager lists the object. The result is
    // empty without a master, for null, or for an object no manager holds.
    if (!master_ || !object) return {};
    for (const auto& k : kPageKinds) {
        if (!k.Manager) continue;
        if (k.Manager(*master_)->IndexOf(object) >= 0) return k.Prefix;
    }
    return {};
}

// ---- plot ----

void TiPlotEditorForm::SetPlot(TiPlotComponent* plot) {
    plot_ = plot;
    // The master is taken before the viewer is rewired, since the viewer's managers come from it.
    // A null plot leaves the viewer with no master.
    master_ = plot ? &plot->Master() : nullptr;
    rightClick_ = nullptr;
    if (viewer_) {
        viewer_->Master = master_;
        viewer_->LayoutManager = master_ ? &master_->LayoutManager() : nullptr;
        viewer_->TranslationManager = master_ ? &master_->TranslationManager() : nullptr;
        viewer_->Invalidate();
    }
    if (plot) BindPlotFiles(plot);
    // Each list is refilled from the new master, and its first entry is selected so the pages that
    // follow have an object to load.
    for (auto& page : pages_) FillList(page);
    UpdateAll();
    // The Control and Title fields are loaded separately, since they belong to no page.
    UpdateControlPage();
    // The first channel is chosen by the filling: its figures wait for Refresh like any other's.
    ResetStats();
}

namespace {
// Replaces the plot's data with a file's: the data there before is kept aside in memory, as it
// is, and put back when the file cannot be loaded, so a failed load loses nothing.
void ReplacePlotData(TiPlotComponent& plot, const std::string& file) {
    ApplyDataOrRestore(plot, [&] {
        plot.ClearAllData();
        plot.LoadDataFromFile(file);
    });
}
}  // namespace

// The file an open or save picker was given.
static std::string PickedFileName(TComponent* c) {
    // Any component that is neither picker type gives an empty file name.
    if (auto* p = dynamic_cast<TiComponentEditorOpenPicker*>(c)) return p->FileName;
    if (auto* p = dynamic_cast<TiComponentEditorSavePicker*>(c)) return p->FileName;
    return {};
}

// A file's fault shows on the page instead of escaping the button.
void TiPlotEditorForm::RunShowingErrors(const std::function<void()>& action) {
    // The status line is cleared first, so an earlier message does not stay after a success. Only
    // std::exception is caught, and any other throw still leaves the button.
    ShowError({});
    try {
        action();
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
}

// Activate pressed here starts a new log: one already on disk is emptied only when the user
// agrees, unless the application answers that question itself.
static void ActivateAskingToEmpty(TiPlotComponent* plot, const std::function<void()>& activate) {
    // The application's own handler is kept. The dialog is installed only when there is none, and
    // the kept handler is put back on both the normal and the throwing path, so the temporary
    // question never outlives this activation.
    const auto own = plot->OnConfirmLogOverwrite;
    if (!own)
        plot->OnConfirmLogOverwrite = [](TObject*, const std::string& file) {
            return DialogProvider().MessageBox(
                       "The log file " + file +
                           " already holds data.\nDo you want to empty it and start a new log?",
                       "Log", MB_YESNO | MB_ICONWARNING) == IDYES;
        };
    try {
        activate();
    } catch (...) {
        plot->OnConfirmLogOverwrite = own;
        throw;
    }
    plot->OnConfirmLogOverwrite = own;
}

// Every action captures this plot pointer by value. They act on that plot until a later SetPlot
// with a non-null plot binds them again.
void TiPlotEditorForm::BindPlotFiles(TiPlotComponent* plot) {
    FileActions.LoadProperties = [plot](const std::string& f) { plot->LoadPropertiesFromFile(f); };
    FileActions.SaveProperties = [plot](const std::string& f) { plot->SavePropertiesToFile(f); };
    FileActions.SaveData = [plot](const std::string& f) { plot->SaveDataToFile(f); };
    FileActions.LoadData = [plot](const std::string& f) { ReplacePlotData(*plot, f); };
    FileActions.SaveAnnotations = [plot](const std::string& f) { plot->SaveAnnotationsToFile(f); };
    FileActions.LoadAnnotations = [plot](const std::string& f) {
        plot->LoadAnnotationsFromFile(f);
    };
    FileActions.ClearAllData = [plot] { plot->ClearAllData(); };
    FileActions.LogActivate = [plot] {
        ActivateAskingToEmpty(plot, [plot] { plot->LogActivate(false); });
    };
    FileActions.LogDeactivate = [plot] { plot->LogDeactivate(); };
    FileActions.LoggingActive = [plot] { return plot->LoggingActive(); };
    // Throwing here turns a missing or non-channel selection into a page error through
    // RunShowingErrors.
    auto channel = [](TiPlotObject* o) {
        auto* c = dynamic_cast<TiPlotChannelCustom*>(o);
        if (!c) throw std::runtime_error("No channel selected");
        return c;
    };
    ChannelFileActions.LoadProperties = [channel](TiPlotObject* o, const std::string& f) {
        channel(o)->LoadPropertiesFromFile(f);
    };
    ChannelFileActions.SaveProperties = [channel](TiPlotObject* o, const std::string& f) {
        channel(o)->SavePropertiesToFile(f);
    };
    ChannelFileActions.SaveData = [channel](TiPlotObject* o, const std::string& f) {
        channel(o)->SaveDataToFile(f);
    };
    ChannelFileActions.LoadData = [channel](TiPlotObject* o, const std::string& f) {
        channel(o)->LoadDataFromFile(f, true);
    };
    ChannelFileActions.LogActivate = [plot, channel](TiPlotObject* o) {
        ActivateAskingToEmpty(plot, [&] { channel(o)->LogActivate(false); });
    };
    ChannelFileActions.LogDeactivate = [channel](TiPlotObject* o) { channel(o)->LogDeactivate(); };
    // Returns false for anything that is not a channel instead of throwing, since UpdatePage calls
    // it outside RunShowingErrors.
    ChannelFileActions.LoggingActive = [](TiPlotObject* o) {
        auto* c = dynamic_cast<TiPlotChannelCustom*>(o);
        return c && c->LoggingActive();
    };
}

// Clears the list, then lists the manager's objects in the manager's order. With three axes the
// entries are 0 to 2 and entry 0 is selected. With none, the index is -1 and the page will load
// nothing.
void TiPlotEditorForm::FillList(Page& page) {
    if (!page.List) return;
    page.List->Items()->Clear();
    if (!master_ || !page.Manager) return;
    TiPlotObjectOwnedManager* m = page.Manager(*master_);
    for (int i = 0; i < m->Count(); ++i)
        page.List->Items()->AddObject(m->Items(i)->Name(), m->Items(i));
    page.List->SetItemIndex(m->Count() > 0 ? 0 : -1);
}

void TiPlotEditorForm::ObjectInserted(TiPlotObject* object) {
    // isClosing_ is set by the close handler, so insert notices after closing do not touch the
    // lists.
    if (isClosing_) return;
    const std::string prefix = PrefixOf(object);
    Page* page = FindPage(prefix);
    if (!page || !page->List) return;
    page->List->Items()->AddObject(object->Name(), object);
    // The new object is appended last and selected, and its page is reloaded to show it.
    page->List->SelectLast();
    UpdatePage(prefix);
}

void TiPlotEditorForm::ObjectRemoved(TiPlotObject* object) {
    // The layout popup's object is held weakly: a removal anywhere clears it.
    if (rightClick_ == object) rightClick_ = nullptr;
    if (isClosing_) return;
    for (auto& page : pages_)
        if (page.List) page.List->DeleteObjectIndex(object);
}

// ---- loading ----

void TiPlotEditorForm::UpdateAll() {
    // Pages reload in kPageKinds order, each under its own loading guard.
    for (auto& page : pages_) UpdatePage(page.Prefix);
}

void TiPlotEditorForm::EnablePage(Page& page, bool enabled) {
    // Every component named with the page's prefix, except page controls, sheets and labels.
    for (int i = 0; i < ComponentCount(); ++i) {
        TComponent* c = Components(i);
        // A case-insensitive prefix match, so "Channel" also reaches the ChannelStats displays and
        // the channel file pickers.
        if (!StartsWithNoCase(c->Name(), page.Prefix)) continue;
        if (dynamic_cast<TPageControl*>(c) || dynamic_cast<TTabSheet*>(c) ||
            dynamic_cast<TLabel*>(c))
            continue;
        // "XAxis" must not take the "XAxes" add button, nor "Label" the label picker's labels.
        if (c->Name().find("AddButton") != std::string::npos) continue;
        if (enabled)
            EnableWidget(c);
        else
            DisableWidget(c);
    }
}

void TiPlotEditorForm::UpdatePage(const std::string& prefix) {
    Page* page = FindPage(prefix);
    if (!page) return;
    // Loading values into widgets fires their change events. With loading_ set, PageChange ignores
    // them, so loading never writes back.
    loading_ = true;
    // Resets loading_ on every way out of this method, including the early return below and any
    // exception.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{loading_};
    // Name pickers are refilled before values load, so LoadBinding finds the current names of axes
    // and channels.
    for (Binding* b : page->Bindings)
        if (b->Kind == 'N') RefillNamePicker(*b);
    TiPlotObject* object = Selected(*page);
    if (!object) {
        // With nothing selected, the page is disabled, but the list stays usable whenever it has
        // entries, so the user can pick one.
        EnablePage(*page, false);
        if (page->List) page->List->SetEnabled(page->List->Count() > 0);
        return;
    }
    EnablePage(*page, true);
    for (Binding* b : page->Bindings) LoadBinding(*b, object);
    if (prefix == "Channel") {
        // The strip-chart tabs only for channels of that class.
        auto* xy = dynamic_cast<TiXYPlot*>(plot_);
        for (const char* tab : {"ChannelFillTabSheet", "ChannelDigitalTabSheet",
                                "ChannelHighLowTabSheet", "ChannelBarTabSheet"})
            if (auto* t = FindComponent<TTabSheet>(tab)) t->SetTabVisible(!xy);
        for (const char* w : {"ChannelFastDrawCheckBox", "ChannelInterpolationStyleComboBox",
                              "ChannelInterpolationStyleComboBoxLabel"})
            if (auto* c = FindComponent<TControl>(w)) c->SetVisible(!xy);
        const bool logging =
            ChannelFileActions.LoggingActive && ChannelFileActions.LoggingActive(object);
        if (auto* e = FindComponent<TiComponentEditorEdit>("ChannelLogFileNameEdit"))
            e->SetEnabled(!logging);
        if (auto* b = FindComponent<TControl>("ChannelLogFileNamePicker")) b->SetEnabled(!logging);
        if (auto* b = FindComponent<TControl>("ChannelLogActivateButton")) b->SetEnabled(!logging);
        if (auto* b = FindComponent<TControl>("ChannelLogDeactivateButton")) b->SetEnabled(logging);
    }
    if (prefix == "Label") {
        // The plot's title is never removed from here.
        if (auto* r = FindComponent<TControl>("LabelRemoveButton"))
            r->SetEnabled(page->List->ItemIndex() != 0);
    }
    if (page->List) {
        // Entries whose text no longer matches the object's name are rewritten, so a rename made
        // through a name field shows at once.
        for (int i = 0; i < page->List->Count(); ++i)
            if (auto* o = dynamic_cast<TiPlotObject*>(page->List->Items()->GetObject(i)))
                if (page->List->Items()->Get(i) != o->Name())
                    page->List->Items()->Put(i, o->Name());
        page->List->Invalidate();
    }
}

// The property is found by name in the target's class info and read through whichever getter the
// property info provides. The target must be a TPersistent.
void TiPlotEditorForm::LoadBinding(Binding& b, TObject* target) {
    auto* persistent = dynamic_cast<TPersistent*>(target);
    const TClassInfo& ci = persistent->ClassInfo();
    const TPropInfo* pi = ci.Find(b.Property);
    if (!pi) {
        // The object has no such property: the widget stays off.
        DisableWidget(b.Control);
        return;
    }
    void* inst = ci.Cast(target);
    switch (b.Kind) {
        case 'E':
        case 'M':
        case 'D': {
            // Text kinds prefer a string getter, then a float formatted by FloatToStr, then an
            // ordinal written in decimal. An ordinal of 5, for example, shows as "5".
            std::string text;
            if (pi->GetStr)
                text = pi->GetStr(inst);
            else if (pi->GetFloat)
                text = FloatToStr(pi->GetFloat(inst));
            else if (pi->GetOrd)
                text = std::to_string(pi->GetOrd(inst));
            // The text goes to whichever of edit, memo or combo the control is.
            if (auto* e = dynamic_cast<TiComponentEditorEdit*>(b.Control)) e->SetAsString(text);
            if (auto* m = dynamic_cast<TiComponentEditorMemo*>(b.Control)) m->SetAsString(text);
            if (auto* x = dynamic_cast<TiComponentEditorComboBox*>(b.Control)) x->SetAsString(text);
            break;
        }
        case 'C':
            if (auto* c = dynamic_cast<TiComponentEditorCheckBox*>(b.Control); c && pi->GetOrd)
                c->SetAsBoolean(pi->GetOrd(inst) != 0);
            break;
        case 'O':
            if (auto* x = dynamic_cast<TiComponentEditorComboBox*>(b.Control); x && pi->GetOrd)
                x->SetAsInteger(static_cast<int>(pi->GetOrd(inst)));
            break;
        case 'R':
            if (auto* r = dynamic_cast<TiComponentEditorRadioGroup*>(b.Control); r && pi->GetOrd)
                r->SetAsInteger(static_cast<int>(pi->GetOrd(inst)));
            break;
        case 'P':
            if (auto* p = dynamic_cast<TiComponentEditorColorPicker*>(b.Control); p && pi->GetOrd)
                p->SetPickedColor(static_cast<TColor>(pi->GetOrd(inst)));
            break;
        case 'F':
            if (auto* f = dynamic_cast<TiComponentEditorFontPicker*>(b.Control); f && pi->GetObj)
                if (auto* font = static_cast<TFont*>(pi->GetObj(inst))) f->SetPickedFont(*font);
            break;
        // Selects the last entry equal to the stored name. An empty name maps to a leading None
        // entry. With items "<None>", "X1" and "X2", the name "" selects 0, while "X3" is appended
        // and selected at 3. An empty name with no None entry leaves the index at -1.
        case 'N': {
            auto* x = dynamic_cast<TiComponentEditorComboBox*>(b.Control);
            if (!x || !pi->GetStr) break;
            std::string name = pi->GetStr(inst);
            TStrings* items = x->Items();
            int found = -1;
            for (int i = 0; i < items->Count(); ++i)
                if (items->Get(i) == name) found = i;
            if (found < 0 && name.empty() && items->Count() > 0 && items->Get(0) == NoneEntry())
                found = 0;
            if (found < 0 && !name.empty()) {
                // A name that matches no object stays as it is, as an extra entry.
                found = items->Add(name);
            }
            x->SetAsInteger(found);
            break;
        }
    }
}

// The key is "Prefix.Property". "Channel.XAxisName", for example, lists the X axes. Any binding
// that is not kind N, or any key not listed, yields null, and RefillNamePicker then does nothing.
TiPlotObjectOwnedManager* TiPlotEditorForm::PickerSource(const Binding& b) const {
    if (!master_ || b.Kind != 'N') return nullptr;
    const std::string key = b.Prefix + "." + b.Property;
    if (key == "Channel.XAxisName" || key == "Limit.XAxisName" || key == "XAxis.AlignRefAxisName" ||
        key == "YAxis.CartesianChildRefAxisName" || key == "DataView.GridXAxisName")
        return &master_->XAxisManager();
    if (key == "Channel.YAxisName" || key == "Limit.YAxisName" || key == "YAxis.AlignRefAxisName" ||
        key == "XAxis.CartesianChildRefAxisName" || key == "DataView.GridYAxisName")
        return &master_->YAxisManager();
    if (key == "DataCursor.ChannelName") return &master_->ChannelManager();
    return nullptr;
}

// Rebuilds the combo from the source's current names. A DataCursor picker starts with a translated
// "<All>", and every other picker with the None entry. DataView pickers also end with "<All>", so
// a grid picker reads "<None>", "X1", "X2", "<All>". The kept text is then selected again, or -1
// when it is gone.
void TiPlotEditorForm::RefillNamePicker(Binding& b, const std::string* select) {
    auto* x = dynamic_cast<TiComponentEditorComboBox*>(b.Control);
    TiPlotObjectOwnedManager* source = PickerSource(b);
    if (!x || !source) return;
    std::string first, last;
    auto& tm = master_->TranslationManager();
    first = b.Prefix == "DataCursor" ? tm.Translate("<All>") : NoneEntry();
    if (b.Prefix == "DataView") last = tm.Translate("<All>");
    // The entry to keep is the new name passed by ObjectRenamed, or otherwise the text shown now.
    const std::string kept = select ? *select : x->AsString();
    TStrings* items = x->Items();
    // OnChange is detached while the items are rebuilt and put back afterwards, so clearing and
    // reselecting never writes a name to the object.
    const TNotifyEvent saved = std::exchange(x->OnChange, nullptr);
    items->Clear();
    if (!first.empty()) items->Add(first);
    for (int i = 0; i < source->Count(); ++i) items->Add(source->Items(i)->Name());
    if (!last.empty()) items->Add(last);
    int found = -1;
    for (int i = 0; i < items->Count(); ++i)
        if (items->Get(i) == kept) found = i;
    x->SetAsInteger(found);
    x->OnChange = saved;
}

// Renames every list entry that holds the object, then refreshes the name pickers that referred to
// it.
void TiPlotEditorForm::ObjectRenamed(TiPlotObject* object) {
    if (isClosing_ || !object) return;
    for (auto& page : pages_) {
        if (!page.List) continue;
        for (int i = 0; i < page.List->Count(); ++i)
            if (page.List->Items()->GetObject(i) == object) {
                page.List->Items()->Put(i, object->Name());
                page.List->Invalidate();
            }
    }
    // A picker that showed the old name shows the new one.
    for (auto& b : bindings_) {
        TiPlotObjectOwnedManager* source = PickerSource(*b);
        auto* x = dynamic_cast<TiComponentEditorComboBox*>(b->Control);
        // Only pickers whose source lists the object and whose shown text equals the old name are
        // rebuilt. Pickers showing other names keep their choice.
        if (!source || !x || source->IndexOf(object) < 0 || x->AsString() != object->NameOld())
            continue;
        RefillNamePicker(*b, &object->Name());
    }
}

// The name pickers' entry for no object, as the plot's translation table shows it.
std::string TiPlotEditorForm::NoneEntry() const {
    // Without a master, the untranslated literal is used.
    return master_ ? master_->TranslationManager().Translate("<None>") : "<None>";
}

// ---- writing ----

void TiPlotEditorForm::ShowError(const std::string& text) {
    // The text is also kept in lastError_. An empty text hides the status label, and any other
    // text shows it in red.
    lastError_ = text;
    if (status_) {
        status_->SetCaption(text);
        status_->Font()->SetColor(clRed);
        status_->SetVisible(!text.empty());
    }
}

// Setters may throw for a value they refuse. The message goes to the status line and false is
// returned, so the caller reloads the field.
bool TiPlotEditorForm::StoreBinding(Binding& b, TObject* target) {
    // A value the object refuses (out of its range, not while logging) shows on the page like a
    // typo, and the field gets the object's value back.
    try {
        return StoreBindingValue(b, target);
    } catch (const std::exception& e) {
        ShowError(e.what());
        return false;
    }
}

// The value is written through the setter that matches the kind. False comes only from a value
// that does not parse. A property the target lacks returns true, as there is nothing to write.
bool TiPlotEditorForm::StoreBindingValue(Binding& b, TObject* target) {
    auto* persistent = dynamic_cast<TPersistent*>(target);
    const TClassInfo& ci = persistent->ClassInfo();
    const TPropInfo* pi = ci.Find(b.Property);
    if (!pi) return true;
    void* inst = ci.Cast(target);
    switch (b.Kind) {
        case 'E':
        case 'M':
        case 'D': {
            std::string text;
            if (auto* e = dynamic_cast<TiComponentEditorEdit*>(b.Control)) text = e->AsString();
            if (auto* m = dynamic_cast<TiComponentEditorMemo*>(b.Control)) text = m->AsString();
            if (auto* x = dynamic_cast<TiComponentEditorComboBox*>(b.Control)) text = x->AsString();
            // A string setter takes the text as typed. Otherwise the text must parse as a float,
            // for example "3,5" as 3.5, or as an integer within the 32-bit range.
            if (pi->SetStr) {
                pi->SetStr(inst, text);
            } else if (pi->SetFloat) {
                double v = 0;
                if (!ParseFloat(text, v)) {
                    ShowError("'" + Trim(text) + "' is not a valid floating point value");
                    return false;
                }
                pi->SetFloat(inst, v);
            } else if (pi->SetOrd) {
                int64_t v = 0;
                // Parsed as 64-bit and then range-checked, so "3000000000" fails as an integer
                // instead of wrapping.
                if (!ParseInt(text, v) || v < INT32_MIN || v > INT32_MAX) {
                    ShowError("'" + Trim(text) + "' is not a valid integer value");
                    return false;
                }
                pi->SetOrd(inst, v);
            }
            break;
        }
        case 'C':
            if (auto* c = dynamic_cast<TiComponentEditorCheckBox*>(b.Control); c && pi->SetOrd)
                pi->SetOrd(inst, c->AsBoolean() ? 1 : 0);
            break;
        case 'O':
            if (auto* x = dynamic_cast<TiComponentEditorComboBox*>(b.Control);
                x && pi->SetOrd && x->AsInteger() >= 0)
                pi->SetOrd(inst, x->AsInteger());
            break;
        case 'R':
            if (auto* r = dynamic_cast<TiComponentEditorRadioGroup*>(b.Control);
                r && pi->SetOrd && r->AsInteger() >= 0)
                pi->SetOrd(inst, r->AsInteger());
            break;
        case 'P':
            if (auto* p = dynamic_cast<TiComponentEditorColorPicker*>(b.Control); p && pi->SetOrd)
                pi->SetOrd(inst, p->PickedColor());
            break;
        case 'F':
            if (auto* f = dynamic_cast<TiComponentEditorFontPicker*>(b.Control); f && pi->GetObj)
                if (auto* font = static_cast<TFont*>(pi->GetObj(inst))) {
                    font->Assign(*f->PickedFont());
                    if (auto* o = dynamic_cast<TiPlotObject*>(target)) o->DoChange();
                }
            break;
        case 'N':
            if (auto* x = dynamic_cast<TiComponentEditorComboBox*>(b.Control); x && pi->SetStr) {
                // A picker with no entry selected writes nothing. Choosing the None entry clears
                // the name.
                if (x->AsInteger() < 0) break;
                std::string text = x->AsString();
                if (text == NoneEntry()) text.clear();
                pi->SetStr(inst, text);
            }
            break;
    }
    return true;
}

void TiPlotEditorForm::PageChange(const std::string& prefix, TObject* sender) {
    // Ignores the events that loading fires. It also ignores widgets with no binding and pages
    // with no selection.
    if (loading_) return;
    Page* page = FindPage(prefix);
    if (!page) return;
    TiPlotObject* object = Selected(*page);
    Binding* b = BindingOf(sender);
    if (!object || !b) return;
    ShowError({});
    // On refusal, the field is reloaded with loading_ set, so the reload's own change event does
    // not write again.
    if (!StoreBinding(*b, object)) {
        // Refused: the field shows the object's value again.
        loading_ = true;
        LoadBinding(*b, object);
        loading_ = false;
        return;
    }
    AfterPageWrite(prefix);
}

// After a write, data cursors and limits reload only their own page, and tables reload nothing.
// Labels reload their page, and also the Control page when the plot's title (the first label) is
// selected. Every other kind reloads all pages, since name pickers on other pages list axes and
// channels.
void TiPlotEditorForm::AfterPageWrite(const std::string& prefix) {
    if (prefix == "DataCursor" || prefix == "Limit") return UpdatePage(prefix);
    if (prefix == "Table") return;
    if (prefix == "Label") {
        UpdatePage("Label");
        Page* page = FindPage("Label");
        if (page->List->ItemIndex() == 0) UpdateControlPage();
        return;
    }
    UpdateAll();
}

void TiPlotEditorForm::UpdateControlPage() {
    if (!plot_) return;
    // loading_ is set and cleared by hand here, so Control and Title fields loading from the plot
    // do not write back.
    loading_ = true;
    for (auto& b : bindings_)
        if (b->Prefix == "Control" || b->Prefix == "Title") LoadBinding(*b, plot_);
    loading_ = false;
    // Also refreshes the log buttons, since the plot's logging state may differ from what they
    // show.
    UpdateLogButtons();
}

void TiPlotEditorForm::ControlChange(TObject* sender) {
    if (loading_ || !plot_) return;
    // The plot's master writes the page of the editor it built; a window built elsewhere
    // writes it itself.
    if (master_ && master_->Editor() == this) {
        // The master is handed the sender when it owns this editor. Otherwise the form writes the
        // field itself, unless it is closing.
        master_->BasicPropertyChanged(sender);
    } else if (!isClosing_) {
        WriteControlPage(sender);
        UpdateLogButtons();
    }
    // Raised after every accepted Control event, whichever path handled it.
    if (OnGeneralChange) OnGeneralChange(this);
}

// With a control, only that Control binding is written. A sender that is not a Control binding
// returns false. With null, every Control binding is written. The order "write(*b) && ok" makes
// sure each one is still written after an earlier refusal, and ok ends false if any was refused.
bool TiPlotEditorForm::WriteControlPage(TObject* control) {
    if (!plot_) return false;
    ShowError({});
    auto write = [this](Binding& b) {
        if (StoreBinding(b, plot_)) return true;
        loading_ = true;
        LoadBinding(b, plot_);
        loading_ = false;
        return false;
    };
    bool ok = true;
    if (control) {
        Binding* b = BindingOf(control);
        if (!b || b->Prefix != "Control") return false;
        ok = write(*b);
    } else {
        for (auto& b : bindings_)
            if (b->Prefix == "Control") ok = write(*b) && ok;
    }
    // The log file save picker starts from the name typed in the log file edit.
    if (auto* picker = FindComponent<TiComponentEditorSavePicker>("ControlLogFileNamePicker"))
        if (auto* e = FindComponent<TiComponentEditorEdit>("ControlLogFileNameEdit"))
            picker->FileName = e->AsString();
    return ok;
}

void TiPlotEditorForm::SetDefaultDirectories(const std::string& properties, const std::string& data,
                                             const std::string& annotations) {
    // Each pair names a picker and the directory it starts in. Both picker types are tried per
    // name, as in HookHandlers.
    const std::pair<const char*, const std::string*> kPickers[] = {
        {"ControlPropertiesSavePicker", &properties},
        {"ControlPropertiesOpenPicker", &properties},
        {"ControlDataSavePicker", &data},
        {"ControlDataOpenPicker", &data},
        {"ControlAnnotationSavePicker", &annotations},
        {"ControlAnnotationOpenPicker", &annotations}};
    for (const auto& [name, dir] : kPickers) {
        if (auto* p = FindComponent<TiComponentEditorOpenPicker>(name)) p->DefaultDir = *dir;
        if (auto* p = FindComponent<TiComponentEditorSavePicker>(name)) p->DefaultDir = *dir;
    }
}

// One entry per page control, in component order, holding its active page index. SetPageIndexes
// applies a vector in that same order.
std::vector<int> TiPlotEditorForm::PageIndexes() const {
    std::vector<int> indexes;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* pc = dynamic_cast<TPageControl*>(Components(i)))
            indexes.push_back(pc->ActivePageIndex());
    return indexes;
}

void TiPlotEditorForm::SetPageIndexes(const std::vector<int>& indexes) {
    size_t n = 0;
    // Stops at the shorter of the two, so a short vector leaves the later page controls as they
    // are.
    for (int i = 0; i < ComponentCount() && n < indexes.size(); ++i)
        if (auto* pc = dynamic_cast<TPageControl*>(Components(i)))
            pc->SetActivePageIndex(indexes[n++]);
}

void TiPlotEditorForm::SetFormTranslationMethod(std::function<void(TForm*)> method) {
    // Stored, and handed to each value converter picker on the form at the time of the call.
    translate_ = std::move(method);
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* p = dynamic_cast<TiComponentEditorValueConverterPicker*>(Components(i)))
            p->TranslationMethod = translate_;
}

void TiPlotEditorForm::WMActivate() {
    // A stay-on-top editor reloads every page on activation, so it shows changes made to the plot
    // elsewhere. This is skipped while loading.
    if (FormStyle() == fsStayOnTop && !loading_) UpdateAll();
}

void TiPlotEditorForm::TitleChange(TObject* sender) {
    if (loading_ || !plot_) return;
    Binding* b = BindingOf(sender);
    // Only bound widgets are written. A refusal reloads the field, as in PageChange.
    if (!b) return;
    ShowError({});
    // The Title tab shows the plot's first label.
    if (!StoreBinding(*b, plot_)) {
        loading_ = true;
        LoadBinding(*b, plot_);
        loading_ = false;
        return;
    }
    // The Label page is reloaded because the title is the plot's first label.
    UpdatePage("Label");
}

// ---- add and remove ----

void TiPlotEditorForm::AddClick(const std::string& prefix) {
    if (!master_) return;
    for (const auto& a : kAddButtons) {
        // Runs the master's add for the matching kind. A prefix with no add button adds nothing.
        if (prefix == a.Prefix) a.Run(*master_);
    }
    // Selects the list's last entry, where ObjectInserted appends new objects.
    if (auto* list = ListOf(prefix)) list->SelectLast();
    UpdatePage(prefix);
    if (prefix == "Channel") ResetStats();
}

void TiPlotEditorForm::RemoveClick(const std::string& prefix) {
    Page* page = FindPage(prefix);
    if (!page || !master_ || !page->Manager) return;
    TiPlotObject* object = Selected(*page);
    if (!object) return;
    // The first label is the plot's title and is never removed here.
    if (prefix == "Label" && page->List->ItemIndex() == 0) return;
    TiPlotObjectOwnedManager* m = page->Manager(*master_);
    const int index = m->IndexOf(object);
    const int listIndex = page->List->ItemIndex();
    // Deleting through the manager raises the remove notice, and ObjectRemoved takes the entry off
    // the list.
    if (index >= 0) m->Delete(index);  // the remove notice takes it off the list
    if (page->List->Count() > 0)
        page->List->SetItemIndex(std::min(listIndex, page->List->Count() - 1));
    // Channels name their axes, so the Channel page's axis pickers are reloaded after an axis
    // goes.
    if (prefix == "XAxis" || prefix == "YAxis") UpdatePage("Channel");
    UpdatePage(prefix);
    if (prefix == "Channel") ResetStats();
}

// Selects the object's entry, brings its page's sheet to the front and reloads the page. An object
// no page holds is ignored.
void TiPlotEditorForm::SelectObject(TiPlotObject* object) {
    const std::string prefix = PrefixOf(object);
    Page* page = FindPage(prefix);
    if (!page || !page->List) return;
    for (int i = 0; i < page->List->Count(); ++i)
        if (page->List->Items()->GetObject(i) == object) page->List->SetItemIndex(i);
    if (pageControl_ && page->Sheet) pageControl_->SetActivePage(page->Sheet);
    UpdatePage(prefix);
}

// ---- axis pages ----

void TiPlotEditorForm::CopyDefault(const std::string& prefix, const std::string& group) {
    Page* page = FindPage(prefix);
    TiPlotObject* object = page ? Selected(*page) : nullptr;
    if (!object) return;
    struct Pair {
        const char *from, *to;
    } const kPairs[] = {{"LabelFormatStyleComboBox", "FormatStyleComboBox"},
                        {"DateTimeFormatComboBox", "DateTimeFormatComboBox"},
                        {"LabelPrecisionStyleComboBox", "PrecisionStyleComboBox"},
                        {"LabelPrecisionEdit", "PrecisionEdit"},
                        {"LabelMinLengthEdit", "MinLengthEdit"},
                        {"LabelMinLengthAutoAdjustCheckBox", "MinLengthAutoAdjustCheckBox"}};
    bool ok = true;
    for (const auto& p : kPairs) {
        TComponent* from = FindComponent<TComponent>(prefix + p.from);
        TComponent* to = FindComponent<TComponent>(prefix + group + p.to);
        if (!from || !to) continue;
        if (auto* a = dynamic_cast<TiComponentEditorComboBox*>(from)) {
            auto* b = dynamic_cast<TiComponentEditorComboBox*>(to);
            // The date-time format combo is copied as text, and the other combos by entry index.
            if (std::string(p.from) == "DateTimeFormatComboBox")
                b->SetAsString(a->AsString());
            else
                b->SetAsInteger(a->AsInteger());
        } else if (auto* a = dynamic_cast<TiComponentEditorEdit*>(from)) {
            dynamic_cast<TiComponentEditorEdit*>(to)->SetAsString(a->AsString());
        } else if (auto* a = dynamic_cast<TiComponentEditorCheckBox*>(from)) {
            dynamic_cast<TiComponentEditorCheckBox*>(to)->SetAsBoolean(a->AsBoolean());
        }
        // Setting a widget's value does not store it, so each target binding is written to the
        // object explicitly. The order "&& ok" keeps later pairs from being skipped after a
        // refusal.
        if (Binding* b = BindingOf(to)) ok = StoreBinding(*b, object) && ok;
    }
    if (ok) AfterPageWrite(prefix);
}

// ---- channel statistics and files ----

void TiPlotEditorForm::ResetStats() {
    // Without a channel page or a selected channel, the displays are emptied instead of asking for
    // Refresh.
    const bool any = FindPage("Channel") && Selected(*FindPage("Channel"));
    for (const char* name : kStatsDisplays)
        if (auto* e = FindComponent<TiComponentEditorEdit>(name))
            e->SetAsString(any ? "Click Refresh" : "");
}

void TiPlotEditorForm::RefreshStats() {
    // A selection that is not a channel resets the displays instead.
    auto* ch = dynamic_cast<TiPlotChannelCustom*>(Selected(*FindPage("Channel")));
    if (!ch) return ResetStats();
    auto set = [this](const char* name, const std::string& text) {
        if (auto* e = FindComponent<TiComponentEditorEdit>(name)) e->SetAsString(text);
    };
    set("ChannelStatsPointCountDisplay", std::to_string(ch->Count()));
    set("ChannelStatsPointCapacityDisplay", std::to_string(ch->Capacity()));
    set("ChannelStatsMemoryDisplay", std::to_string(ch->MemoryUsed()) + " Bytes");
    set("ChannelStatsDataPointSizeDisplay", std::to_string(ch->DataPointSize()) + " Bytes");
    set("ChannelStatsMaxDataPointsDisplay", std::to_string(ch->MaxDataPoints()));
    // Recomputes the running figures before they are read below, so they match the channel's
    // current points.
    ch->ReCalcRunningMinMaxMean();
    auto text = [](TiPlotAxis* axis, double v) {
        // Values are formatted as the channel's axis formats its labels, so date axes show dates.
        // A channel with no axis falls back to FloatToStr.
        return axis ? axis->GetLabelText(v) : FloatToStr(v);
    };
    TiPlotAxis* x = ch->XAxis();
    TiPlotAxis* y = ch->YAxis();
    set("ChannelStatsXMinDisplay", text(x, ch->RunningXMin()));
    set("ChannelStatsXMaxDisplay", text(x, ch->RunningXMax()));
    set("ChannelStatsXMeanDisplay", text(x, ch->RunningXMean()));
    set("ChannelStatsYMinDisplay", text(y, ch->RunningYMin()));
    set("ChannelStatsYMaxDisplay", text(y, ch->RunningYMax()));
    set("ChannelStatsYMeanDisplay", text(y, ch->RunningYMean()));
}

// The sender's name chooses the plot action, and run shows the unavailable message when that
// action is empty. Loading properties reloads every page and the Control fields. The log file
// picker acts on no file and only passes the name on.
void TiPlotEditorForm::ControlFileChange(TObject* sender) {
    auto* c = dynamic_cast<TComponent*>(sender);
    if (!c || !plot_) return;
    const std::string file = PickedFileName(c);
    const std::string name = c->Name();
    auto run = [&](const std::function<void(const std::string&)>& f) {
        if (!f) return ShowError(kEditorNotAvailable);
        RunShowingErrors([&] { f(file); });
    };
    if (name == "ControlPropertiesOpenPicker") {
        run(FileActions.LoadProperties);
        UpdateAll();
        UpdateControlPage();
    } else if (name == "ControlPropertiesSavePicker") {
        run(FileActions.SaveProperties);
    } else if (name == "ControlDataSavePicker") {
        run(FileActions.SaveData);
    } else if (name == "ControlDataOpenPicker") {
        // Loaded first and only then replacing: a failed load keeps the plot's data.
        run(FileActions.LoadData);
    } else if (name == "ControlAnnotationSavePicker") {
        run(FileActions.SaveAnnotations);
    } else if (name == "ControlAnnotationOpenPicker") {
        run(FileActions.LoadAnnotations);
    } else if (name == "ControlLogFileNamePicker") {
        if (auto* e = FindComponent<TiComponentEditorEdit>("ControlLogFileNameEdit"))
            e->SetStringWithEvent(file);
    }
}

// The same dispatch for the selected channel. Nothing happens when no channel is selected.
void TiPlotEditorForm::ChannelFileChange(TObject* sender) {
    auto* c = dynamic_cast<TComponent*>(sender);
    TiPlotObject* ch = Selected(*FindPage("Channel"));
    if (!c || !ch) return;
    const std::string file = PickedFileName(c);
    const std::string name = c->Name();
    auto run = [&](const std::function<void(TiPlotObject*, const std::string&)>& f) {
        if (!f) return ShowError(kEditorNotAvailable);
        RunShowingErrors([&] { f(ch, file); });
    };
    if (name == "ChannelPropertiesOpenPicker") {
        run(ChannelFileActions.LoadProperties);
        // The page is reloaded even after a failed load, so the fields show whatever the channel
        // holds.
        UpdatePage("Channel");
    } else if (name == "ChannelPropertiesSavePicker") {
        run(ChannelFileActions.SaveProperties);
    } else if (name == "ChannelDataOpenPicker") {
        run(ChannelFileActions.LoadData);
    } else if (name == "ChannelDataSavePicker") {
        run(ChannelFileActions.SaveData);
    } else if (name == "ChannelLogFileNamePicker") {
        if (auto* e = FindComponent<TiComponentEditorEdit>("ChannelLogFileNameEdit"))
            e->SetStringWithEvent(file);
    }
}

void TiPlotEditorForm::UpdateLogButtons() {
    // With no LoggingActive action, logging counts as off and only Activate is enabled.
    const bool logging = FileActions.LoggingActive && FileActions.LoggingActive();
    if (auto* b = FindComponent<TControl>("ControlLogActivateButton")) b->SetEnabled(!logging);
    if (auto* b = FindComponent<TControl>("ControlLogDeactivateButton")) b->SetEnabled(logging);
    if (auto* e = FindComponent<TiComponentEditorEdit>("ControlLogFileNameEdit"))
        e->SetEnabled(!logging);
    if (auto* p = FindComponent<TControl>("ControlLogFileNamePicker")) p->SetEnabled(!logging);
}

// ---- layout popup ----

void TiPlotEditorForm::BuildLayoutPopup() {
    // The menu and its items are owned by the form. PrepareLayoutPopup finds items by caption, so
    // these captions must match those looked up there.
    popup_ = new TPopupMenu(this);
    popup_->SetName("LayoutPopupMenu");
    auto add = [this](const char* caption, std::function<void()> run) {
        auto* item = new TMenuItem(this);
        item->SetCaption(caption);
        if (run) item->OnClick = [run](TObject*) { run(); };
        popup_->Items()->Add(item);
    };
    add("XY-Axes Reverse", [this] {
        if (!master_) return;
        auto& lm = master_->LayoutManager();
        // Toggles the layout's axis reversal and reloads every page, since axis fields may depend
        // on it.
        lm.SetXYAxesReverse(!lm.XYAxesReverse());
        UpdateAll();
        if (viewer_) viewer_->Invalidate();
    });
    // "-" items carry no action and act as separators.
    add("-", nullptr);
    add("Add X-Axis", [this] {
        // The new axis or label reaches the lists through the plot's insert notice.
        if (master_) master_->AddXAxis();
    });
    add("Add Y-Axis", [this] {
        if (master_) master_->AddYAxis();
    });
    add("Add Label", [this] {
        if (master_) master_->AddLabel();
    });
    add("-", nullptr);
    add("Delete", [this] {
        // Deletes the last-pressed object through its page's manager. Objects whose kind has no
        // page are left alone.
        TiPlotObject* o = rightClick_;
        if (!o || !master_) return;
        const std::string prefix = PrefixOf(o);
        if (Page* page = FindPage(prefix); page && page->Manager) {
            TiPlotObjectOwnedManager* m = page->Manager(*master_);
            const int index = m->IndexOf(o);
            if (index >= 0) m->Delete(index);
        }
        // Cleared by hand as well as by ObjectRemoved, so the popup holds nothing after a delete.
        rightClick_ = nullptr;
        UpdateAll();
        if (viewer_) viewer_->Invalidate();
    });
    add("Visible", [this] {
        if (!rightClick_) return;
        // Flips the object's visibility and reloads the pages that may show it.
        rightClick_->SetVisible(!rightClick_->Visible());
        UpdateAll();
        if (viewer_) viewer_->Invalidate();
    });
    add("Edit", [this] {
        TiPlotObject* o = rightClick_;
        // A null object gives an empty prefix, and nothing is selected. Channels, cursors, limits
        // and tables are not opened from here.
        const std::string prefix = PrefixOf(o);
        if (prefix == "XAxis" || prefix == "YAxis" || prefix == "Legend" || prefix == "ToolBar" ||
            prefix == "Label" || prefix == "DataView")
            SelectObject(o);
    });
    popup_->OnPopup = [this](TObject*) { PrepareLayoutPopup(); };
    if (viewer_) viewer_->SetPopupMenu(popup_);
}

TMenuItem* TiPlotEditorForm::LayoutMenuItem(const std::string& caption) const {
    return popup_ ? popup_->Items()->Find(caption) : nullptr;
}

// Runs as the popup opens. The three object items start disabled. Delete is enabled for axes,
// tables and labels other than the title. Visible is enabled for everything except a data view.
// Edit is enabled for any object.
void TiPlotEditorForm::PrepareLayoutPopup() {
    auto* reverse = LayoutMenuItem("XY-Axes Reverse");
    auto* del = LayoutMenuItem("Delete");
    auto* visible = LayoutMenuItem("Visible");
    auto* edit = LayoutMenuItem("Edit");
    // The reverse item's check mark follows the layout manager whether or not an object was
    // pressed.
    if (master_) reverse->SetChecked(master_->LayoutManager().XYAxesReverse());
    del->SetEnabled(false);
    visible->SetEnabled(false);
    edit->SetEnabled(false);
    TiPlotObject* o = rightClick_;
    if (!o || !master_) return;
    // The first label is the title, and Delete stays disabled for it.
    const bool firstLabel =
        master_->LabelManager().Count() > 0 && master_->LabelManager().Items(0) == o;
    const std::string prefix = PrefixOf(o);
    del->SetEnabled(dynamic_cast<TiPlotAxis*>(o) || prefix == "Table" ||
                    (prefix == "Label" && !firstLabel));
    visible->SetEnabled(!dynamic_cast<TiPlotDataView*>(o));
    visible->SetChecked(o->Visible());
    edit->SetEnabled(true);
}

// From now on the insert, remove and rename notices, and ControlChange's own writes, are skipped.
void TiPlotEditorForm::iCustomEditorFormClose(TObject*, TCloseAction&) { isClosing_ = true; }

// ---- opening ----

TiPlotEditorForm* PlotEditorOf(TiPlotComponent* plot) {
    // The editor the plot's master holds, or null without a plot.
    return plot ? plot->Master().Editor() : nullptr;
}

TiPlotEditorForm* EditPlotProperties(TiPlotComponent* plot, TiPlotObject* object) {
    if (!plot) return nullptr;
    // A given object is handed to the master's edit for that object. Otherwise the plot opens its
    // own properties editor. Either way the master's editor is returned, which may be null.
    if (object)
        plot->Master().DoObjectEdit(object);
    else
        plot->EditProperties();
    return PlotEditorOf(plot);
}

void RegisterPlotEditorControls() {
    // The base editor controls are registered on every call.
    RegisterEditorControls();
    // A function-local static is initialised once, even under concurrent calls, so the plot's own
    // classes are registered a single time.
    static const bool once = [] {
        RegisterClass(TiPlotLayoutViewer::StaticClassInfo());
        RegisterClass(TiComponentEditorMemo::StaticClassInfo());
        return true;
    }();
    (void)once;
}
