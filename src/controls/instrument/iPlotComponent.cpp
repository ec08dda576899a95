/*
 * Implements a plot control and its two concrete kinds, TiPlot and TiXYPlot. The component owns
 * one master manager that holds separate lists of axes, channels, data views, legends, toolbars,
 * cursors, labels, limits, tables and annotations. Most accessors here fetch an item from one of
 * those lists by index or name and downcast it. A class-info table exposes the properties and
 * lists for streaming, and Loaded tidies up after a stream is read. Each paint updates ticks, lays
 * the objects out around data view 0 twice, prepares them, then draws the background, the
 * data-view contents sorted by layer under a clip, and last the objects outside the view; label 0
 * always serves as the title.
 */
#include "controls/instrument/iPlotComponent.h"

#include <algorithm>
#include <cmath>

#include "controls/instrument/iDraw.h"
#include "controls/instrument/iPlotAnnotation.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotChannel.h"
#include "controls/instrument/iPlotDataCursor.h"
#include "controls/instrument/iPlotDataView.h"
#include "controls/instrument/iPlotLabel.h"
#include "controls/instrument/iPlotLegend.h"
#include "controls/instrument/iPlotLimit.h"
#include "controls/instrument/iPlotTable.h"
#include "controls/instrument/iPlotToolBar.h"
#include "controls/instrument/iXYPlotChannel.h"
#include "platform/core/LocalTime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Metafile.h"

// The internal timer drives hint display. The setters below give the same background and border
// defaults that the class-info table declares, and SetBounds keeps the current position while
// sizing the control to 500 by 200.
TiPlotComponent::TiPlotComponent(TComponent* owner) : TiCustomComponent(owner) {
    OnInternalTimer = [this](TObject*) { HintTimer(); };
    popupMenu_ = std::make_unique<TPopupMenu>();
    master_ = std::make_unique<TiPlotMasterManager>(this);
    SetBackGroundColor(clBlack);
    SetBorderStyle(ibsLowered);
    SetAutoFrameRate(true);
    SetUpdateFrameRate(60);
    SetBounds(Left(), Top(), 500, 200);
}

// std::unique_ptr::reset sets the pointer to null before deleting the manager. While the owned
// objects are torn down, ObjectRemoved therefore sees no master and fires no events, and
// TranslateString returns its text unchanged.
TiPlotComponent::~TiPlotComponent() { master_.reset(); }

// The function-local static builds the table once, and every instance shares it. Each entry pairs
// a stream name with a getter and a setter, and may give a default. Range limits LogBufferSize to
// 0..kMaxBufferedPoints. Each StoredIf decides whether the list just before it is written: the
// lists only when they hold items, and the translation list when its manager asks for it. The
// AnnotationDefault entries read and write fields of one shared defaults record rather than
// calling accessor methods.
const TClassInfo& TiPlotComponent::StaticClassInfo() {
    using P = TiPlotComponent;
    static const TClassInfo info =
        TClassBuilder<P>("TiPlotComponent")
            .Inherit<TiVCLComponent>(TiVCLComponent::StaticClassInfo())
            .InheritedDefault("AutoFrameRate", true)
            .Int("DataViewZHorz", &P::DataViewZHorz, &P::SetDataViewZHorz)
            .Int("DataViewZVert", &P::DataViewZVert, &P::SetDataViewZVert)
            .Bool("XYAxesReverse", &P::XYAxesReverse, &P::SetXYAxesReverse, false)
            .Bool("UserCanEditObjects", &P::UserCanEditObjects, &P::SetUserCanEditObjects, true)
            .Bool("UserCanAddRemoveChannels", &P::UserCanAddRemoveChannels,
                  &P::SetUserCanAddRemoveChannels, false)
            .Int("OuterMarginLeft", &P::OuterMarginLeft, &P::SetOuterMarginLeft, 5)
            .Int("OuterMarginTop", &P::OuterMarginTop, &P::SetOuterMarginTop, 5)
            .Int("OuterMarginRight", &P::OuterMarginRight, &P::SetOuterMarginRight, 5)
            .Int("OuterMarginBottom", &P::OuterMarginBottom, &P::SetOuterMarginBottom, 5)
            .Enum("PrintOrientation", &P::PrintOrientation, &P::SetPrintOrientation,
                  PrinterOrientationNames(), poLandscape)
            .Float("PrintMarginLeft", &P::PrintMarginLeft, &P::SetPrintMarginLeft)
            .Float("PrintMarginTop", &P::PrintMarginTop, &P::SetPrintMarginTop)
            .Float("PrintMarginRight", &P::PrintMarginRight, &P::SetPrintMarginRight)
            .Float("PrintMarginBottom", &P::PrintMarginBottom, &P::SetPrintMarginBottom)
            .Bool("PrintShowDialog", &P::PrintShowDialog, &P::SetPrintShowDialog, true)
            .Str("PrintDocumentName", &P::PrintDocumentName, &P::SetPrintDocumentName)
            .Str("PrinterName", &P::PrinterName, &P::SetPrinterName)
            .Bool("TitleVisible", &P::TitleVisible, &P::SetTitleVisible, true)
            .Str("TitleText", &P::TitleText, &P::SetTitleText)
            .Object(
                "TitleFont", [](P& p) { return p.TitleFont(); }, FontClassInfo())
            .Float("TitleMargin", &P::TitleMargin, &P::SetTitleMargin)
            .Bool("BackGroundGradientEnabled", &P::BackGroundGradientEnabled,
                  &P::SetBackGroundGradientEnabled)
            .Color("BackGroundGradientStartColor", &P::BackGroundGradientStartColor,
                   &P::SetBackGroundGradientStartColor)
            .Color("BackGroundGradientStopColor", &P::BackGroundGradientStopColor,
                   &P::SetBackGroundGradientStopColor)
            .Enum("BackGroundGradientDirection", &P::BackGroundGradientDirection,
                  &P::SetBackGroundGradientDirection, FillDirectionNames(), ifdTopBottom)
            .Str("DefaultSaveImageDirectory", &P::DefaultSaveImageDirectory,
                 &P::SetDefaultSaveImageDirectory)
            .Str("DefaultPropertyDirectory", &P::DefaultPropertyDirectory,
                 &P::SetDefaultPropertyDirectory)
            .Str("DefaultDataDirectory", &P::DefaultDataDirectory, &P::SetDefaultDataDirectory)
            .Str("DefaultAnnotationDirectory", &P::DefaultAnnotationDirectory,
                 &P::SetDefaultAnnotationDirectory)
            .Enum("DefaultSaveImageFormat", &P::DefaultSaveImageFormat,
                  &P::SetDefaultSaveImageFormat, PlotImageFormatStyleNames())
            .Int("HintsPause", &P::HintsPause, &P::SetHintsPause, 500)
            .Int("HintsHidePause", &P::HintsHidePause, &P::SetHintsHidePause, 2500)
            .Bool("HintsShow", &P::HintsShow, &P::SetHintsShow, true)
            .Object(
                "HintsFont", [](P& p) { return p.HintsFont(); }, FontClassInfo())
            .Enum("EditorFormStyle", &P::EditorFormStyle, &P::SetEditorFormStyle,
                  PlotFormStyleNames())
            .Enum("CopyToClipBoardFormat", &P::CopyToClipBoardFormat, &P::SetCopyToClipBoardFormat,
                  PlotExportFormatNames())
            .Color("BackGroundColor", &P::BackGroundColor, &P::SetBackGroundColor, clBlack)
            .Enum("BorderStyle", &P::BorderStyle, &P::SetBorderStyle, BevelStyleNames(), ibsLowered)
            .Enum("DataFileColumnSeparator", &P::DataFileColumnSeparator,
                  &P::SetDataFileColumnSeparator, PlotDataFileColumnSeparatorNames(), ipdfcsTab)
            .Enum("DataFileFormat", &P::DataFileFormat, &P::SetDataFileFormat,
                  PlotDataFileFormatNames(), ipdffText)
            .Bool("DifferentialPropertySave", &P::DifferentialPropertySave,
                  &P::SetDifferentialPropertySave, false)
            .Str("LogFileName", &P::LogFileName, &P::SetLogFileName)
            .Int("LogBufferSize", &P::LogBufferSize, &P::SetLogBufferSize, 0)
            .Range(0, kMaxBufferedPoints)
            .Picture(
                "ImageList0", [](P& p) { return p.ImageListData(0); },
                [](P& p, const std::vector<uint8_t>& v) { p.SetImageListData(0, v); })
            .Picture(
                "ImageList1", [](P& p) { return p.ImageListData(1); },
                [](P& p, const std::vector<uint8_t>& v) { p.SetImageListData(1, v); })
            .Picture(
                "ImageList2", [](P& p) { return p.ImageListData(2); },
                [](P& p, const std::vector<uint8_t>& v) { p.SetImageListData(2, v); })
            .ItemList("ToolBarManager", [](P& p) { return &p.Master().ToolBarManager(); })
            .StoredIf([](P& p) { return p.ToolBarCount() > 0; })
            .ItemList("LegendManager", [](P& p) { return &p.Master().LegendManager(); })
            .StoredIf([](P& p) { return p.LegendCount() > 0; })
            .ItemList("XAxisManager", [](P& p) { return &p.Master().XAxisManager(); })
            .StoredIf([](P& p) { return p.XAxisCount() > 0; })
            .ItemList("YAxisManager", [](P& p) { return &p.Master().YAxisManager(); })
            .StoredIf([](P& p) { return p.YAxisCount() > 0; })
            .ItemList("ChannelManager", [](P& p) { return &p.Master().ChannelManager(); })
            .StoredIf([](P& p) { return p.ChannelCount() > 0; })
            .ItemList("DataViewManager", [](P& p) { return &p.Master().DataViewManager(); })
            .StoredIf([](P& p) { return p.DataViewCount() > 0; })
            .ItemList("DataCursorManager", [](P& p) { return &p.Master().DataCursorManager(); })
            .StoredIf([](P& p) { return p.DataCursorCount() > 0; })
            .ItemList("LabelManager", [](P& p) { return &p.Master().LabelManager(); })
            .StoredIf([](P& p) { return p.LabelCount() > 0; })
            .ItemList("TranslationManager", [](P& p) { return &p.Master().TranslationManager(); })
            .StoredIf([](P& p) { return p.Master().TranslationManager().DoWriteToStream(); })
            .ItemList("LimitManager", [](P& p) { return &p.Master().LimitManager(); })
            .StoredIf([](P& p) { return p.LimitCount() > 0; })
            .ItemList("TableManager", [](P& p) { return &p.Master().TableManager(); })
            .StoredIf([](P& p) { return p.TableCount() > 0; })
            .ItemList("AnnotationManager", [](P& p) { return &p.Master().AnnotationManager(); })
            .StoredIf([](P& p) { return p.AnnotationCount() > 0; })
            .Bool("ClipAnnotationsToAxes", &P::ClipAnnotationsToAxes, &P::SetClipAnnotationsToAxes)
            .Color(
                "AnnotationDefaultPenColor", [](P& p) { return p.AnnotationDefaults().PenColor; },
                [](P& p, auto v) { p.AnnotationDefaults().PenColor = static_cast<TColor>(v); })
            .Enum(
                "AnnotationDefaultPenStlye", [](P& p) { return p.AnnotationDefaults().PenStyle; },
                [](P& p, auto v) { p.AnnotationDefaults().PenStyle = static_cast<TPenStyle>(v); },
                PenStyleNames())
            .Int(
                "AnnotationDefaultPenWidth", [](P& p) { return p.AnnotationDefaults().PenWidth; },
                [](P& p, auto v) { p.AnnotationDefaults().PenWidth = static_cast<int>(v); })
            .Color(
                "AnnotationDefaultBrushColor",
                [](P& p) { return p.AnnotationDefaults().BrushColor; },
                [](P& p, auto v) { p.AnnotationDefaults().BrushColor = static_cast<TColor>(v); })
            .Enum(
                "AnnotationDefaultBrushStlye",
                [](P& p) { return p.AnnotationDefaults().BrushStyle; },
                [](P& p, auto v) {
                    // The streamed value arrives untyped, so each setter casts it to the field's
                    // own type before storing it.
                    p.AnnotationDefaults().BrushStyle = static_cast<TBrushStyle>(v);
                },
                BrushStyleNames())
            .Enum(
                "AnnotationDefaultReference", [](P& p) { return p.AnnotationDefaults().Reference; },
                [](P& p, auto v) { p.AnnotationDefaults().Reference = static_cast<int>(v); },
                PlotReferenceTypeNames())
            .Enum(
                "AnnotationDefaultReferencePositionX",
                [](P& p) { return p.AnnotationDefaults().ReferencePositionX; },
                [](P& p, auto v) {
                    p.AnnotationDefaults().ReferencePositionX = static_cast<int>(v);
                },
                PlotReferenceIndividualNames())
            .Enum(
                "AnnotationDefaultReferencePositionY",
                [](P& p) { return p.AnnotationDefaults().ReferencePositionY; },
                [](P& p, auto v) {
                    p.AnnotationDefaults().ReferencePositionY = static_cast<int>(v);
                },
                PlotReferenceIndividualNames())
            .Enum(
                "AnnotationDefaultReferenceSizeX",
                [](P& p) { return p.AnnotationDefaults().ReferenceSizeX; },
                [](P& p, auto v) { p.AnnotationDefaults().ReferenceSizeX = static_cast<int>(v); },
                PlotReferenceIndividualNames())
            .Enum(
                "AnnotationDefaultReferenceSizeY",
                [](P& p) { return p.AnnotationDefaults().ReferenceSizeY; },
                [](P& p, auto v) { p.AnnotationDefaults().ReferenceSizeY = static_cast<int>(v); },
                PlotReferenceIndividualNames())
            .Object(
                "AnnotationDefaultFont", [](P& p) { return &p.AnnotationDefaults().Font; },
                FontClassInfo())
            .Build();
    // The same table also serves the TiPlot and TiXYPlot tables below, which inherit from it.
    return info;
}
// Every instance answers with the shared static table, so per-object data never ends up in class
// info.
const TClassInfo& TiPlotComponent::ClassInfo() const { return StaticClassInfo(); }

// ---- objects ----

namespace {
// dynamic_cast yields null when the item at that index is of another class, so every typed getter
// built on this returns null on a kind mismatch.
template <class T>
T* ItemAs(TiPlotObjectOwnedManager& m, int index) {
    return dynamic_cast<T*>(m.Items(index));
}
}  // namespace

// Each typed getter reads one list of the master manager. The index goes straight to that
// manager's Items without any check here.
TiPlotAxis* TiPlotComponent::GetXAxis(int i) const {
    return ItemAs<TiPlotAxis>(master_->XAxisManager(), i);
}
TiPlotAxis* TiPlotComponent::GetYAxis(int i) const {
    return ItemAs<TiPlotAxis>(master_->YAxisManager(), i);
}
TiPlotDataView* TiPlotComponent::GetDataView(int i) const {
    return ItemAs<TiPlotDataView>(master_->DataViewManager(), i);
}
TiPlotLabel* TiPlotComponent::GetLabel(int i) const {
    return ItemAs<TiPlotLabel>(master_->LabelManager(), i);
}
// Unlike the typed getters, this returns the base object uncast. The subclasses' GetChannel
// methods check its class themselves.
TiPlotObject* TiPlotComponent::GetChannelObject(int i) const {
    return master_->ChannelManager().Items(i);
}
TiPlotLegend* TiPlotComponent::GetLegend(int i) const {
    return ItemAs<TiPlotLegend>(master_->LegendManager(), i);
}
TiPlotToolBar* TiPlotComponent::GetToolBar(int i) const {
    return ItemAs<TiPlotToolBar>(master_->ToolBarManager(), i);
}
TiPlotDataCursor* TiPlotComponent::GetDataCursor(int i) const {
    return ItemAs<TiPlotDataCursor>(master_->DataCursorManager(), i);
}
TiPlotChannelCustom* TiPlotComponent::GetChannelCustom(int i) const {
    return ItemAs<TiPlotChannelCustom>(master_->ChannelManager(), i);
}
// Callers below treat a negative result as "no channel of that name".
int TiPlotComponent::GetChannelIndexByName(const std::string& n) const {
    return master_->ChannelManager().IndexOfName(n);
}
// Yields null for an unknown name instead of passing a negative index on to GetChannelCustom.
TiPlotChannelCustom* TiPlotComponent::GetChannelByName(const std::string& n) const {
    const int i = GetChannelIndexByName(n);
    return i < 0 ? nullptr : GetChannelCustom(i);
}

// Appends source points startIndex..stopIndex inclusive to the end of the destination, together
// with their empty and null flags. For example, start 2 and stop 4 copy three points; if stop is
// below start, nothing is copied.
void TiPlotComponent::TransferChannelData(int sourceChannelIndex, int destinationChannelIndex,
                                          int startIndex, int stopIndex) {
    TiPlotChannelCustom* source = GetChannelCustom(sourceChannelIndex);
    TiPlotChannelCustom* destination = GetChannelCustom(destinationChannelIndex);
    if (startIndex < 0) throw EiError("Start Index Must be 0 or Greater");
    // The upper bound is checked against the last valid source index, Count() - 1.
    if (stopIndex > source->Count() - 1) throw EiError("StopIndex Must Out Of Range");
    for (int i = startIndex; i <= stopIndex; ++i) {
        double x = 0, y = 0;
        bool empty = false, isNull = false;
        source->GetXYEmptyNull(i, x, y, empty, isNull);
        const int added = destination->AddXY(x, y);
        // AddXY takes only coordinates, so the flags go onto the index it returns. Without these
        // two calls, copied gaps would become ordinary points.
        destination->SetNull(added, isNull);
        destination->SetEmpty(added, empty);
    }
}

void TiPlotComponent::ClearAllData() {
    // The rows still buffered belong to the data being cleared: they go to the log first.
    if (loggingActive_) LogDeactivate();
    // Every channel is emptied, whatever its class.
    for (int i = 0; i < ChannelCount(); ++i) GetChannelCustom(i)->Clear();
    // The next value tracked aligns each scale afresh.
    for (auto* a : Axes(true)) a->ResetFirstAlign();
    // Both the X and the Y axes are reset, because either kind can track incoming values.
    for (auto* a : Axes(false)) a->ResetFirstAlign();
}

// Select mode lives in toolbar 0, so a plot without toolbars always reports false.
bool TiPlotComponent::GetSelectMode() const {
    return ToolBarCount() > 0 && GetToolBar(0)->SelectActive();
}

void TiPlotComponent::SetSelectMode(bool v) {
    // As a click on the select button: the zoom box goes up, and the toolbar's events fire.
    if (ToolBarCount() > 0 && GetToolBar(0)->SelectActive() != v)
        GetToolBar(0)->DoButtonClickSelect();
}

// Any legend counts. A data cursor counts only when its channel name matches the given channel's
// name under SameText. When channel is null, only legends pass.
bool TiPlotComponent::IsLegendOrCursorOf(const TiPlotObject* object,
                                         const TiPlotObject* channel) const {
    if (dynamic_cast<const TiPlotLegend*>(object)) return true;
    const auto* cursor = dynamic_cast<const TiPlotDataCursor*>(object);
    return cursor && channel && SameText(cursor->ChannelName(), channel->Name());
}

// The 1x1 bitmap is created on first use and reused afterwards. Its canvas lets sizes be measured
// outside a paint.
TCanvas* TiPlotComponent::MeasureCanvas() {
    if (!measure_) {
        measure_ = std::make_unique<TBitmap>();
        measure_->SetSize(1, 1);
    }
    return measure_->Canvas();
}
int TiPlotComponent::GetXAxisIndexByName(const std::string& n) const {
    return master_->XAxisManager().IndexOfName(n);
}
int TiPlotComponent::GetYAxisIndexByName(const std::string& n) const {
    return master_->YAxisManager().IndexOfName(n);
}
// Each ByName getter turns a failed index lookup into a null result.
TiPlotAxis* TiPlotComponent::GetXAxisByName(const std::string& n) const {
    const int i = GetXAxisIndexByName(n);
    return i < 0 ? nullptr : GetXAxis(i);
}
TiPlotAxis* TiPlotComponent::GetYAxisByName(const std::string& n) const {
    const int i = GetYAxisIndexByName(n);
    return i < 0 ? nullptr : GetYAxis(i);
}

int TiPlotComponent::GetDataViewIndexByName(const std::string& n) const {
    return master_->DataViewManager().IndexOfName(n);
}
int TiPlotComponent::GetDataCursorIndexByName(const std::string& n) const {
    return master_->DataCursorManager().IndexOfName(n);
}
int TiPlotComponent::GetLegendIndexByName(const std::string& n) const {
    return master_->LegendManager().IndexOfName(n);
}
int TiPlotComponent::GetToolBarIndexByName(const std::string& n) const {
    return master_->ToolBarManager().IndexOfName(n);
}
int TiPlotComponent::GetLabelIndexByName(const std::string& n) const {
    return master_->LabelManager().IndexOfName(n);
}
TiPlotDataView* TiPlotComponent::GetDataViewByName(const std::string& n) const {
    const int i = GetDataViewIndexByName(n);
    return i < 0 ? nullptr : GetDataView(i);
}
TiPlotDataCursor* TiPlotComponent::GetDataCursorByName(const std::string& n) const {
    const int i = GetDataCursorIndexByName(n);
    return i < 0 ? nullptr : GetDataCursor(i);
}
TiPlotLegend* TiPlotComponent::GetLegendByName(const std::string& n) const {
    const int i = GetLegendIndexByName(n);
    return i < 0 ? nullptr : GetLegend(i);
}
TiPlotToolBar* TiPlotComponent::GetToolBarByName(const std::string& n) const {
    const int i = GetToolBarIndexByName(n);
    return i < 0 ? nullptr : GetToolBar(i);
}
TiPlotLabel* TiPlotComponent::GetLabelByName(const std::string& n) const {
    const int i = GetLabelIndexByName(n);
    return i < 0 ? nullptr : GetLabel(i);
}

// ---- deleting ----

void TiPlotComponent::DeleteFrom(TiPlotObjectOwnedManager& manager, int index) {
    // A deletion repaints at once instead of waiting for the next frame.
    manager.Delete(index);
    InvalidateNow();
}

// Empties the whole list and repaints at once, the same way a single deletion does.
void TiPlotComponent::ClearAll(TiPlotObjectOwnedManager& manager) {
    manager.Clear();
    InvalidateNow();
}

// The title accessors below all rely on label 0, which is why it is refused here.
void TiPlotComponent::DeleteLabel(int index) {
    if (index == 0) throw EiError("Label Index 0 can not be Deleted (Resevered for Title)");
    DeleteFrom(master_->LabelManager(), index);
}

// Each Delete shifts the later labels down, so deleting index 1 repeatedly removes everything but
// the title. With zero or one label, the loop does nothing.
void TiPlotComponent::RemoveAllLabels() {
    TiPlotObjectOwnedManager& labels = master_->LabelManager();
    while (labels.Count() > 1) labels.Delete(1);
    InvalidateNow();
}

double TiPlotComponent::GetNow() { return LocalNowDateTime(); }

// Falls back to the untranslated text when the master manager is gone, as happens during
// destruction.
std::string TiPlotComponent::TranslateString(const std::string& text) const {
    return master_ ? master_->TranslationManager().Translate(text) : text;
}

// Maps an object to the add and remove events of the list that holds it. Each table row names a
// manager accessor and two pointers to event fields of this class. The rows are searched in order,
// and the first list that contains the object supplies both events and its index. Labels and
// toolbars have no row, so this returns false for them and no add or remove event fires for them.
// On a miss, index keeps the last negative IndexOf result.
bool TiPlotComponent::AddRemoveEventsOf(const TiPlotObject* object, TiPlotObjectEvent*& onAdd,
                                        TiPlotObjectEvent*& onRemove, int& index) {
    struct Kind {
        TiPlotObjectOwnedManager& (TiPlotMasterManager::*Manager)();
        TiPlotObjectEvent TiPlotComponent::*Add;
        TiPlotObjectEvent TiPlotComponent::*Remove;
    };
    using M = TiPlotMasterManager;
    using P = TiPlotComponent;
    // The table is static, so it is built once and shared by every instance; it holds member
    // pointers, not per-instance data.
    static const Kind kKinds[] = {
        {&M::ChannelManager, &P::OnAddChannel, &P::OnRemoveChannel},
        {&M::XAxisManager, &P::OnAddXAxis, &P::OnRemoveXAxis},
        {&M::YAxisManager, &P::OnAddYAxis, &P::OnRemoveYAxis},
        {&M::DataCursorManager, &P::OnAddDataCursor, &P::OnRemoveDataCursor},
        {&M::DataViewManager, &P::OnAddDataView, &P::OnRemoveDataView},
        {&M::LegendManager, &P::OnAddLegend, &P::OnRemoveLegend},
        {&M::LimitManager, &P::OnAddLimit, &P::OnRemoveLimit},
        {&M::TableManager, &P::OnAddTable, &P::OnRemoveTable},
        {&M::AnnotationManager, &P::OnAddAnnotation, &P::OnRemoveAnnotation},
    };
    for (const Kind& k : kKinds) {
        // ->* calls the chosen accessor on this component's master manager.
        index = (master_.get()->*k.Manager)().IndexOf(object);
        if (index < 0) continue;
        // Taking the address of the field on this yields this instance's event, which the caller
        // tests and calls.
        onAdd = &(this->*k.Add);
        onRemove = &(this->*k.Remove);
        return true;
    }
    return false;
}

void TiPlotComponent::ObjectInserted(TiPlotObject* object) {
    // While a stream is being read, inserting objects raises no add events.
    if (IsLoading()) return;
    TiPlotObjectEvent *onAdd = nullptr, *onRemove = nullptr;
    int index = -1;
    // The event fires only when the user has assigned a handler.
    if (AddRemoveEventsOf(object, onAdd, onRemove, index) && *onAdd) (*onAdd)(this, index);
}

void TiPlotComponent::ObjectRemoved(TiPlotObject* object) {
    // The tracked mouse, hint and click pointers are cleared first, even while loading or during
    // teardown, so none of them is left pointing at the removed object.
    if (object == mouseDownObject_) mouseDownObject_ = nullptr;
    if (object == lastMouseOver_) lastMouseOver_ = nullptr;
    if (object == lastHintObject_) lastHintObject_ = nullptr;
    if (object == lastClick_.Object) lastClick_.Object = nullptr;
    if (IsLoading() || !master_) return;
    TiPlotObjectEvent *onAdd = nullptr, *onRemove = nullptr;
    int index = -1;
    if (AddRemoveEventsOf(object, onAdd, onRemove, index) && *onRemove) (*onRemove)(this, index);
}

// Called after streaming. The layout manager is switched on last, once the loaded objects and the
// toolbar shift are in place.
void TiPlotComponent::Loaded() {
    TiCustomComponent::Loaded();
    // A toolbar and the title read onto the same row of the same side would overlap: the
    // toolbar moves one row out.
    if (ToolBarCount() > 0 && LabelCount() > 0) {
        TiPlotToolBar* bar = GetToolBar(0);
        TiPlotLabel* title = GetLabel(0);
        // The shift happens only below kMaxZOrder, so the z order never goes past its maximum.
        if (bar->Horizontal() == title->Horizontal() && bar->ZOrder() == title->ZOrder() &&
            bar->ZOrder() < kMaxZOrder)
            bar->SetZOrder(bar->ZOrder() + 1);
    }
    master_->LayoutManager().SetEnabled(true);
}

// ---- published ----

void TiPlotComponent::SetOuterMargin(int side, int v) {
    // side selects the field in outerMargin_ that the published margin accessors share.
    SetIntegerProperty(v, outerMargin_[side], 0);
}
// The data view's side position is the z order of the layout manager's own horizontal or vertical
// layout object.
int TiPlotComponent::DataViewZHorz() const {
    return master_->LayoutManager().DataViewHorz()->ZOrder();
}
int TiPlotComponent::DataViewZVert() const {
    return master_->LayoutManager().DataViewVert()->ZOrder();
}
void TiPlotComponent::SetDataViewZHorz(int v) {
    master_->LayoutManager().DataViewHorz()->SetZOrder(v);
    // The side lists are rebuilt so the data view's new z order applies at the next layout.
    master_->LayoutManager().RebuildSideLists();
}
void TiPlotComponent::SetDataViewZVert(int v) {
    master_->LayoutManager().DataViewVert()->SetZOrder(v);
    master_->LayoutManager().RebuildSideLists();
}
bool TiPlotComponent::XYAxesReverse() const { return master_->LayoutManager().XYAxesReverse(); }
void TiPlotComponent::SetXYAxesReverse(bool v) {
    // An unchanged value returns early, which skips the walk over all objects and the forced
    // repaint.
    if (v == XYAxesReverse()) return;
    master_->LayoutManager().SetXYAxesReverse(v);
    for (auto* m :
         {&master_->ChannelManager(), &master_->XAxisManager(), &master_->YAxisManager(),
          &master_->DataViewManager(), &master_->ToolBarManager(), &master_->LegendManager(),
          &master_->DataCursorManager(), &master_->LabelManager(), &master_->LimitManager(),
          &master_->TableManager(), &master_->AnnotationManager()})
        for (int i = 0; i < m->Count(); ++i) m->Items(i)->SetXYAxesReversed(v);
    // The whole plot turns: one paint now, not one left to the frame-rate limit.
    InvalidateNow();
}
// With no labels there is no title: visibility reads false, text "", margin 0, and setters do
// nothing.
bool TiPlotComponent::TitleVisible() const { return LabelCount() > 0 && GetLabel(0)->Visible(); }
void TiPlotComponent::SetTitleVisible(bool v) {
    if (LabelCount() > 0) GetLabel(0)->SetVisible(v);
}
std::string TiPlotComponent::TitleText() const {
    return LabelCount() > 0 ? GetLabel(0)->Caption() : "";
}
void TiPlotComponent::SetTitleText(const std::string& v) {
    if (LabelCount() > 0) GetLabel(0)->SetCaption(v);
}
double TiPlotComponent::TitleMargin() const {
    return LabelCount() > 0 ? GetLabel(0)->MarginBottom() : 0;
}
void TiPlotComponent::SetTitleMargin(double v) {
    if (LabelCount() > 0) GetLabel(0)->SetMarginBottom(v);
}
// With no labels the getter hands back the control's own font, so a streamed TitleFont then lands
// on that font.
TFont* TiPlotComponent::TitleFont() { return LabelCount() > 0 ? GetLabel(0)->Font() : Font(); }
void TiPlotComponent::SetTitleFont(const TFont& v) {
    if (LabelCount() > 0) GetLabel(0)->Font()->Assign(v);
}

// Returns the X or Y axes in index order as a new vector. Paint and layout take a snapshot through
// it.
std::vector<TiPlotAxis*> TiPlotComponent::Axes(bool x) const {
    std::vector<TiPlotAxis*> axes;
    const int n = x ? XAxisCount() : YAxisCount();
    for (int i = 0; i < n; ++i) axes.push_back(x ? GetXAxis(i) : GetYAxis(i));
    return axes;
}

// ---- layout ----

namespace {
using List = std::vector<TiPlotLayoutObject*>;

// Cartesian axes are drawn through the data view. The row and margin helpers below leave them out,
// so they take no room on a side.
bool IsCartesianAxis(const TiPlotLayoutObject* o) {
    const auto* a = dynamic_cast<const TiPlotAxis*>(o);
    return a && a->IsCartesian();
}

// A row is every object with the given z order, and its width is the widest required width among
// them. For example, objects of widths 30 and 45 at z order 1 give a row of 45.
int RowWidth(const List& list, int zOrder, TCanvas* canvas) {
    int w = 0;
    for (auto* o : list)
        if (o->ZOrder() == zOrder && !IsCartesianAxis(o))
            w = std::max(w, o->GetRequiredWidth(canvas));
    return w;
}
// A row is counted at the first object of each run of equal z orders, so the list must keep equal
// z orders adjacent or the row counts twice. For example, z orders [0,0,1] with widths [20,30,15]
// give 30 + 15 = 45.
int BandWidth(const List& list, TCanvas* canvas) {
    int sum = 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (i == 0 || list[i]->ZOrder() != list[i - 1]->ZOrder())
            sum += RowWidth(list, list[i]->ZOrder(), canvas);
    return sum;
}
// Only ends that are not stacked against a neighbour need room for their overhang. The result is
// the largest such length margin, or 0 when there is none.
int EndMargin(const List& list, bool start, TCanvas* canvas) {
    int m = 0;
    for (auto* o : list)
        if (!IsCartesianAxis(o) && !(start ? o->StartStacked() : o->StopStacked()))
            m = std::max(m, o->GetRequiredLengthMargin(canvas));
    return m;
}
// All flags are cleared first, so flags from the last layout never remain. Neighbours with equal z
// order stack: in a run of three, the first stacks at its stop, the middle at both ends, and the
// last at its start. A force-stacked object stacks at both ends and does not become the previous
// object. Cartesian axes are skipped without breaking a run.
void SetStackingFlags(const List& list) {
    TiPlotLayoutObject* previous = nullptr;
    for (auto* o : list) {
        o->SetStartStacked(false);
        o->SetStopStacked(false);
    }
    for (auto* o : list) {
        if (IsCartesianAxis(o)) continue;
        if (o->ForceStacking()) {
            o->SetStartStacked(true);
            o->SetStopStacked(true);
            continue;
        }
        if (previous && previous->ZOrder() == o->ZOrder()) {
            previous->SetStopStacked(true);
            o->SetStartStacked(true);
        }
        previous = o;
    }
}
// Keeps only visible objects, in their original order, so hidden objects take no room.
List VisibleOf(const List& list) {
    List out;
    for (auto* o : list)
        if (o->Visible()) out.push_back(o);
    return out;
}
// The value is clamped to ±1e6 before it is rounded to the nearest integer, so huge percent
// products cannot overflow the int conversion.
int R(double v) { return static_cast<int>(std::nearbyint(std::clamp(v, -1e6, 1e6))); }
}  // namespace

// Places every object in two passes. First, rows on the four sides are stacked outward from a
// data-view rectangle derived from the band widths. Then each object is placed along its side by
// start and stop percents. Cartesian axes are drawn inside the view, and the view is finally
// shrunk to the span of the axes' scales.
void TiPlotComponent::LayoutObjects(TCanvas* canvas) {
    auto& lm = master_->LayoutManager();
    // Any border style other than none takes 2 pixels on each edge.
    const int b = BorderStyle() != ibsNone ? 2 : 0;
    const List left = VisibleOf(lm.LeftList()), right = VisibleOf(lm.RightList());
    const List top = VisibleOf(lm.TopList()), bottom = VisibleOf(lm.BottomList());
    for (const List* l : {&left, &right, &top, &bottom}) SetStackingFlags(*l);
    int leftBand = BandWidth(left, canvas), rightBand = BandWidth(right, canvas);
    int topBand = BandWidth(top, canvas), bottomBand = BandWidth(bottom, canvas);
    const int topStart = EndMargin(top, true, canvas), topStop = EndMargin(top, false, canvas);
    const int botStart = EndMargin(bottom, true, canvas),
              botStop = EndMargin(bottom, false, canvas);
    const int leftStart = EndMargin(left, true, canvas), leftStop = EndMargin(left, false, canvas);
    const int rightStart = EndMargin(right, true, canvas),
              rightStop = EndMargin(right, false, canvas);
    // Ends of one side overhang into the perpendicular bands. Horizontal rows start at the left,
    // and vertical rows start at the bottom, which is why the top band takes the vertical rows'
    // stop margins. For example, a left band of 40 with a top start margin of 55 becomes 55.
    leftBand = std::max({leftBand, topStart, botStart, 0});
    rightBand = std::max({rightBand, topStop, botStop, 0});
    topBand = std::max({topBand, leftStop, rightStop, 0});
    bottomBand = std::max({bottomBand, leftStart, rightStart, 0});

    TRect dv;
    dv.Top = topBand + b + OuterMarginTop();
    // A toolbar alone at the top sits at the very edge, so the side rows' ends need room again.
    const bool toolBarAloneOnTop = top.size() == 1 && dynamic_cast<TiPlotToolBar*>(top[0]);
    if (toolBarAloneOnTop) dv.Top += std::max({leftStop, rightStop, 0});
    // Right and bottom are inclusive pixels, hence the -1. For example, height 200, bottom band
    // 30, border 2 and margin 5 give 200 - 37 - 1 = 162.
    dv.Bottom = Height() - (bottomBand + b + OuterMarginBottom()) - 1;
    dv.Left = leftBand + b + OuterMarginLeft();
    dv.Right = Width() - (rightBand + b + OuterMarginRight()) - 1;

    // Rows outward from the data view, innermost first.
    int x = dv.Left;
    // Left rows run backwards, so the last entries sit next to the view, and x steps out by the
    // finished row's width at each change of z order. For example, with dv.Left 100, an inner row
    // of width 40 spans 60..100 and the next row of width 30 spans 30..60.
    for (size_t i = left.size(); i-- > 0;) {
        if (i + 1 < left.size() && left[i]->ZOrder() != left[i + 1]->ZOrder())
            x -= RowWidth(left, left[i + 1]->ZOrder(), canvas);
        const int w = RowWidth(left, left[i]->ZOrder(), canvas);
        left[i]->SetLeft(x - w);
        left[i]->SetRight(x);
    }
    x = dv.Right;
    // On the right, the first entries are innermost and x grows outward.
    for (size_t i = 0; i < right.size(); ++i) {
        if (i > 0 && right[i]->ZOrder() != right[i - 1]->ZOrder())
            x += RowWidth(right, right[i - 1]->ZOrder(), canvas);
        right[i]->SetLeft(x);
        right[i]->SetRight(x + RowWidth(right, right[i]->ZOrder(), canvas));
    }
    int y = dv.Top;
    // At the top, the first entries are innermost and y moves up.
    for (size_t i = 0; i < top.size(); ++i) {
        if (i > 0 && top[i]->ZOrder() != top[i - 1]->ZOrder())
            y -= RowWidth(top, top[i - 1]->ZOrder(), canvas);
        top[i]->SetTop(y - RowWidth(top, top[i]->ZOrder(), canvas));
        top[i]->SetBottom(y);
        if (dynamic_cast<TiPlotToolBar*>(top[i])) {
            // A toolbar is then pinned just inside the top border, whatever row it was given, and
            // takes its own required height.
            top[i]->SetTop(b);
            top[i]->SetBottom(b + top[i]->GetRequiredWidth(canvas));
        }
    }
    y = dv.Bottom;
    // At the bottom, the last entries are innermost, as on the left.
    for (size_t i = bottom.size(); i-- > 0;) {
        if (i + 1 < bottom.size() && bottom[i]->ZOrder() != bottom[i + 1]->ZOrder())
            y += RowWidth(bottom, bottom[i + 1]->ZOrder(), canvas);
        bottom[i]->SetTop(y);
        bottom[i]->SetBottom(y + RowWidth(bottom, bottom[i]->ZOrder(), canvas));
    }
    // Data view 0 gets the full rectangle for now. The axes below read it before it is shrunk at
    // the end.
    if (DataViewCount() > 0) GetDataView(0)->SetDrawRect(dv);

    const double w = dv.Right - dv.Left, h = dv.Bottom - dv.Top;
    for (auto* o : lm.Objects()) {
        if (dynamic_cast<TiPlotDataView*>(o) || dynamic_cast<TiPlotDataViewLayout*>(o)) continue;
        const bool label = dynamic_cast<TiPlotLabel*>(o) != nullptr;
        // Toolbars span the width inside the borders. For example, width 500, border 2 and
        // percents 0..100 give 2..497.
        if (o->IsHorz() && dynamic_cast<TiPlotToolBar*>(o)) {
            // A toolbar spans the whole control, not the data view.
            const double l = Width() - 2 * b;
            o->SetLeft(R(o->StartPercent() / 100 * l) + b);
            o->SetRight(R(o->StopPercent() / 100 * l) + b - 1);
        } else if (o->IsHorz()) {
            // Labels span the width inside the outer margins, and other horizontal objects span
            // the data view. For example, a view width of 300 at dv.Left 50 with percents 25..75
            // gives 125..275.
            if (label) {
                const double l = Width() - b - OuterMarginLeft() - OuterMarginRight();
                o->SetLeft(R(o->StartPercent() / 100 * l) + b + OuterMarginLeft());
                o->SetRight(R(o->StopPercent() / 100 * l) + b + OuterMarginLeft());
            } else {
                o->SetLeft(R(w * o->StartPercent() / 100) + dv.Left);
                o->SetRight(R(w * o->StopPercent() / 100) + dv.Left);
            }
        } else {
            // Vertical percents count up from the view's bottom, so start 0 lands on dv.Bottom.
            o->SetTop(dv.Bottom - R(h * o->StopPercent() / 100));
            o->SetBottom(dv.Bottom - R(h * o->StartPercent() / 100));
        }
    }

    // Axes drawn through the data view: masters through its middle, children at a value of
    // their reference axis; then axes that follow another copy its stretch.
    for (bool xKind : {true, false}) {
        // A master axis runs through the view's middle. A child axis runs at the pixel of its
        // reference axis's value, and an axis with neither gets an empty rectangle.
        for (auto* a : Axes(xKind)) {
            if (!a->IsCartesian()) continue;
            int at = 0;
            bool placed = true;
            if (a->CartesianStyle() == ipcsMaster) {
                at = a->IsHorz() ? (dv.Top + dv.Bottom) / 2 : (dv.Left + dv.Right) / 2;
            } else if (TiPlotAxis* ref = a->GetCartesianRefAxis()) {
                // The reference axis's scale rectangle is recalculated first, so the
                // value-to-pixel conversion works on this layout.
                ref->CalcScaleRect(canvas);
                at = ref->PositionToPixels(a->CartesianChildRefValue());
            } else {
                placed = false;
            }
            if (!placed)
                a->SetDrawRect({});
            else if (a->IsHorz())
                a->SetDrawRect(Rect(dv.Left, at, dv.Right, at));
            else
                a->SetDrawRect(Rect(at, dv.Top, at, dv.Bottom));
        }
    }
    // Runs after every Cartesian axis is placed, so an aligned axis copies the final extent and
    // stacking of its reference along its length.
    for (bool xKind : {true, false}) {
        for (auto* a : Axes(xKind)) {
            TiPlotAxis* ref = a->GetAlignRefAxis();
            if (!ref) continue;
            TRect r = a->DrawRect();
            if (a->IsHorz()) {
                r.Left = ref->DrawRect().Left;
                r.Right = ref->DrawRect().Right;
            } else {
                r.Top = ref->DrawRect().Top;
                r.Bottom = ref->DrawRect().Bottom;
            }
            a->SetDrawRect(r);
            a->SetStartStacked(ref->StartStacked());
            a->SetStopStacked(ref->StopStacked());
        }
    }

    // The data view follows the scales the axes actually use.
    TRect fit{Width(), Height(), 0, 0};
    bool anyX = false, anyY = false;
    for (bool xKind : {true, false}) {
        for (auto* a : Axes(xKind)) {
            a->CalcScaleRect(canvas);
            const TRect& s = a->ScaleRect();
            if (a->IsHorz()) {
                fit.Left = std::min(fit.Left, s.Left);
                fit.Right = std::max(fit.Right, s.Right);
                anyX = true;
            } else {
                fit.Top = std::min(fit.Top, s.Top);
                fit.Bottom = std::max(fit.Bottom, s.Bottom);
                anyY = true;
            }
        }
    }
    if (DataViewCount() > 0) {
        TRect r = GetDataView(0)->DrawRect();
        // Without an axis of a kind the view is empty that way, as no scale spans it.
        r.Left = anyX ? fit.Left : Width();
        r.Right = anyX ? fit.Right : 0;
        r.Top = anyY ? fit.Top : Height();
        r.Bottom = anyY ? fit.Bottom : 0;
        GetDataView(0)->SetDrawRect(r);
    }
}

// Hands out non-overlapping axis rectangles for the current paint. The first claim is always
// accepted. Later ones are refused if they overlap a claimed rectangle or leave data view 0. The
// comparisons are strict, so for example (0,0,10,10) and (10,0,20,10) touch without overlapping.
bool TiPlotComponent::ClaimAxisRect(const TRect& r) {
    if (!axisRects_.empty()) {
        for (const auto& a : axisRects_)
            if (r.Left < a.Right && a.Left < r.Right && r.Top < a.Bottom && a.Top < r.Bottom)
                return false;
        if (DataViewCount() > 0) {
            const TRect& d = GetDataView(0)->DrawRect();
            if (r.Left < d.Left || r.Top < d.Top || r.Right > d.Right || r.Bottom > d.Bottom)
                return false;
        }
    }
    axisRects_.push_back(r);
    return true;
}

// Layout happens only inside painting, so recalculating means painting into the bitmap.
void TiPlotComponent::ReCalcLayout() { PaintToBitmap(); }

// ---- paint ----

void TiPlotComponent::iPaintToCanvas(TCanvas* canvas) {
    // The guard keeps paintingActive_ set for the whole call and clears it on every exit,
    // including the early return and exceptions.
    struct Active {
        bool& flag;
        explicit Active(bool& f) : flag(f) { flag = true; }
        ~Active() { flag = false; }
    } active(paintingActive_);
    // Without a data view, nothing is drawn at all, not even the background.
    if (DataViewCount() == 0) return;
    TiPlotDataView* view = GetDataView(0);
    // Objects inside the view get the view's colour, or the control's colour when the view is
    // transparent.
    const TColor contents =
        view->BackgroundTransparent() ? BackGroundColor() : view->BackgroundColor();
    // Axis rectangle claims start afresh on each paint.
    ClearAxisRects();
    if (LegendCount() > 0) {
        // A shown cursor reading every channel puts its values into legend 0.
        bool all = false;
        for (int i = 0; i < DataCursorCount(); ++i) {
            const TiPlotDataCursor* c = GetDataCursor(i);
            // The literal "<All>" marks a cursor that reads every channel. One visible such cursor
            // with ChannelShowAllInLegend set is enough.
            all |= c->Visible() && c->ChannelName() == "<All>" && c->ChannelShowAllInLegend;
        }
        GetLegend(0)->SetCursorAllChannels(all);
    }
    const auto xs = Axes(true), ys = Axes(false);
    for (int i = 0; i < DataCursorCount(); ++i) GetDataCursor(i)->UpdateValues();
    // Ticks come before layout because the objects' required widths are measured from them.
    for (auto* a : xs) a->UpdateTicks(canvas);
    for (auto* a : ys) a->UpdateTicks(canvas);
    LayoutObjects(canvas);
    // The second layout pass starts from the rectangles the first one assigned, and the ticks are
    // then refreshed for the final axis lengths.
    LayoutObjects(canvas);
    for (auto* a : xs) a->UpdateTicks(canvas);
    for (auto* a : ys) a->UpdateTicks(canvas);
    auto& channels = master_->ChannelManager();
    for (int i = 0; i < channels.Count(); ++i) channels.Items(i)->PrepareDraw(canvas);
    for (int i = 0; i < DataCursorCount(); ++i) GetDataCursor(i)->SetDataView(view);
    for (int i = 0; i < AnnotationCount(); ++i) {
        GetAnnotation(i)->SetDataView(view);
        GetAnnotation(i)->SetXYAxesReversed(XYAxesReverse());
    }
    for (auto* a : xs) a->PrepareDraw(canvas);
    for (auto* a : ys) a->PrepareDraw(canvas);

    const TRect client = Rect(0, 0, Width(), Height());
    // The clip is cleared so the gradient fills the whole client area.
    if (gradientEnabled_) {
        canvas->ClearClip();
        DrawGradient(canvas, client, gradientDirection_, gradientStart_, gradientStop_);
        iDrawBorder(canvas);
    } else {
        iDrawBackGround(canvas, BackGroundColor());
    }
    view->DrawBackground(canvas);

    // Data-view contents by layer, then kind; among equals the later-added first, so the
    // first channel ends on top.
    struct Entry {
        int layer;
        char kind;
        int order;
        TiPlotObject* object;
    };
    std::vector<Entry> layers;
    // Kinds sort alphabetically: filled bands (A), the view (B), other limits (C), Y axes (D), X
    // axes (E), channels (F), annotations (G). A negative index as order draws higher indices
    // first; for example, channels 0, 1 and 2 are drawn as 2, 1, 0.
    layers.push_back({view->Layer(), 'B', 0, view});
    // Filled bands lie under the grid, every other limit over it.
    for (int i = 0; i < LimitCount(); ++i)
        layers.push_back(
            {GetLimit(i)->Layer(), GetLimit(i)->IsFilledBand() ? 'A' : 'C', -i, GetLimit(i)});
    for (int i = 0; i < AnnotationCount(); ++i)
        layers.push_back({GetAnnotation(i)->Layer(), 'G', -i, GetAnnotation(i)});
    for (auto* a : ys)
        if (a->IsCartesian()) layers.push_back({a->Layer(), 'D', 0, a});
    for (auto* a : xs)
        if (a->IsCartesian()) layers.push_back({a->Layer(), 'E', 0, a});
    for (int i = 0; i < channels.Count(); ++i)
        if (channels.Items(i)->CanDraw())
            layers.push_back({channels.Items(i)->Layer(), 'F', -i, channels.Items(i)});
    // stable_sort keeps insertion order among entries that tie on all three keys.
    std::stable_sort(layers.begin(), layers.end(), [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.order < b.order;
    });
    const TRect& d = view->DrawRect();
    for (const auto& e : layers) {
        // Each object draws under its own saved state, clipped to the view. The +1 covers the
        // inclusive right and bottom edges, and RestoreDC stops one object's clip from reaching
        // the next.
        canvas->SaveDC();
        canvas->IntersectClipRect(Rect(d.Left, d.Top, d.Right + 1, d.Bottom + 1));
        e.object->Draw(canvas, contents);
        canvas->RestoreDC();
    }

    view->DrawZoomBox(canvas);
    // Brush state is reset after the clipped drawing, so the border and the outer objects start
    // from a solid background brush.
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(BackGroundColor());
    iDrawBorder(canvas);
    // Non-Cartesian axes, labels, toolbars, cursors, legends and tables come after the view's
    // contents, so they lie on top of it and are not clipped to it.
    for (auto* a : xs)
        if (!a->IsCartesian()) a->Draw(canvas, BackGroundColor());
    for (auto* a : ys)
        if (!a->IsCartesian()) a->Draw(canvas, BackGroundColor());
    for (int i = 0; i < LabelCount(); ++i) GetLabel(i)->Draw(canvas, BackGroundColor());
    for (int i = 0; i < ToolBarCount(); ++i) GetToolBar(i)->Draw(canvas, BackGroundColor());
    for (int i = 0; i < DataCursorCount(); ++i) GetDataCursor(i)->Draw(canvas, contents);
    for (int i = 0; i < LegendCount(); ++i) GetLegend(i)->Draw(canvas, BackGroundColor());
    for (int i = 0; i < TableCount(); ++i) GetTable(i)->Draw(canvas, BackGroundColor());
    // The hint is drawn last so it covers everything, and OnAfterPaint then sees the finished
    // canvas.
    DrawHint(canvas);
    if (OnAfterPaint) OnAfterPaint(this);
}

// ---- the XY plot ----

void TiPlotComponent::AddStandardObjects(TiPlotChannelFactory channelClass) {
    // The channel factory is set first because AddChannel builds its channel through it.
    Master().ChannelClass = std::move(channelClass);
    auto& layout = Master().LayoutManager();
    layout.SetEnabled(false);
    struct Enable {
        TiPlotLayoutManager& m;
        // The guard switches layout back on when the method ends, even if one of the adds throws.
        ~Enable() { m.SetEnabled(true); }
    } enable{layout};
    GetToolBar(AddToolBar())->SetZOrder(3);
    GetLegend(AddLegend())->SetZOrder(2);
    AddXAxis();
    AddYAxis();
    AddChannel();
    AddDataView();
    AddDataCursor();
    // The title is the first and only label added here, so it lands at index 0, the index the
    // title accessors and DeleteLabel reserve.
    const int title = AddLabel();
    TiPlotLabel* label = GetLabel(title);
    label->SetZOrder(2);
    label->SetName("Title");
    label->SetCaption("Untitled");
    label->SetMarginBottom(0);
}

namespace {
// Wraps class C's constructor as a factory, so the master manager can build channels of the plot's
// kind.
template <class C>
TiPlotChannelFactory ChannelFactory() {
    return [](TiPlotComponent* plot, TNotifyEvent change, TNotifyEvent insert, TNotifyEvent remove,
              TNotifyEvent rename) -> std::unique_ptr<TiPlotObject> {
        return std::make_unique<C>(plot, change, insert, remove, rename);
    };
}
// Throws EiError instead of returning null when the channel at that index is of another class.
template <class C>
C* ChannelAs(const TiPlotComponent& plot, int index) {
    auto* channel = dynamic_cast<C*>(plot.GetChannelObject(index));
    if (!channel) throw EiError("Invalid class typecast");
    return channel;
}
}  // namespace

// Builds the standard object set with XY channels.
TiXYPlot::TiXYPlot(TComponent* owner) : TiPlotComponent(owner) {
    AddStandardObjects(ChannelFactory<TiXYPlotChannel>());
}

TiPlot::TiPlot(TComponent* owner) : TiPlotComponent(owner) {
    // BeginUpdate is paired with EndUpdate through the guard, which runs even when
    // AddStandardObjects throws.
    BeginUpdate();
    struct End {
        TiPlot& p;
        ~End() { p.EndUpdate(); }
    } end{*this};
    AddStandardObjects(ChannelFactory<TiPlotChannel>());
}

// Throws EiError when the channel at this index is not a TiPlotChannel.
TiPlotChannel* TiPlot::GetChannel(int index) const {
    return ChannelAs<TiPlotChannel>(*this, index);
}

// Adds only the Creatable mark to the inherited table, so this class streams exactly the base
// properties.
const TClassInfo& TiPlot::StaticClassInfo() {
    static const TClassInfo info = TClassBuilder<TiPlot>("TiPlot")
                                       .Inherit<TiPlotComponent>(TiPlotComponent::StaticClassInfo())
                                       .Creatable()
                                       .Build();
    return info;
}
const TClassInfo& TiPlot::ClassInfo() const { return StaticClassInfo(); }

const TClassInfo& TiXYPlot::StaticClassInfo() {
    static const TClassInfo info = TClassBuilder<TiXYPlot>("TiXYPlot")
                                       .Inherit<TiPlotComponent>(TiPlotComponent::StaticClassInfo())
                                       .Creatable()
                                       .Build();
    return info;
}
const TClassInfo& TiXYPlot::ClassInfo() const { return StaticClassInfo(); }

// Throws EiError when the channel at this index is not a TiXYPlotChannel.
TiXYPlotChannel* TiXYPlot::GetChannel(int index) const {
    return ChannelAs<TiXYPlotChannel>(*this, index);
}
