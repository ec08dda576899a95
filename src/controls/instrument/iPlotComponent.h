#pragma once
// The plot control: it owns every plot object through its master manager, lays them out
// around the data view in each paint and paints them in a fixed order, the data view's
// contents sorted by layer. TiXYPlot is the plot with the standard set of objects.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "controls/instrument/iPlotDataFiles.h"
#include "controls/instrument/iPlotEvents.h"
#include "controls/instrument/iPlotManagers.h"
#include "controls/instrument/iPlotPrint.h"
#include "controls/instrument/iPlotPropertyFiles.h"
#include "controls/instrument/iVCLComponent.h"

class TiPlotAxis;
class TiPlotChannelCustom;
class TiPlotDataCursor;
class TiPlotDataView;
class TiPlotLabel;
class TiPlotLegend;
class TiPlotToolBar;
class TiXYPlotChannel;
class TiPlotLimit;
class TiPlotTable;
class TiPlotAnnotation;
class TBitmap;
struct TiPlotConfig;

enum TiPlotDataFileColumnSeparator { ipdfcsTab, ipdfcsComma };
enum TiPlotDataFileFormat { ipdffText, ipdffCompactInterval };
const TEnumNames& PlotDataFileColumnSeparatorNames();
const TEnumNames& PlotDataFileFormatNames();
// How the run-time editor opens: modal (built for one opening) or a window kept above the
// others until it is closed.
enum TiPlotFormStyle { ipfsModal, ipfsStayOnTop };
const TEnumNames& PlotFormStyleNames();
// A one- or two-dimensional array of values, as AddDataArray takes it: Values in row-major
// order, the first index from LowBounds[0] over Counts[0] entries, the second likewise.
struct TiDataArray {
    std::vector<int> LowBounds, Counts;
    std::vector<double> Values;
};

class TCustomImageList;
enum TiPlotToolBarButtonType : int;
class TPopupMenu;
struct TiPlotMouseData;
class TMetafile;
class TPicture;
class TiComponentEditorSavePicker;

using TiPlotToolBarButtonClickEvent =
    std::function<void(TObject* Sender, int Index, TiPlotToolBarButtonType ButtonType)>;
using TiPlotBeforeToolBarButtonClickEvent = std::function<void(
    TObject* Sender, int Index, TiPlotToolBarButtonType ButtonType, bool& Cancel)>;
using TiPlotObjectDoubleValueChangeEvent =
    std::function<void(TObject* Sender, int Index, double OldValue, double NewValue)>;
using TiPlotAxesMinSpanChangeEvent = std::function<void(
    TObject* Sender, int Index, double OldMin, double OldSpan, double NewMin, double NewSpan)>;
using TiPlotAxesCustomizeLabelEvent =
    std::function<void(TObject* Sender, int Index, double Value, std::string& ALabel)>;
using TiPlotDataPointMouseEvent =
    std::function<void(TObject* Sender, int ChannelIndex, int DataIndex, TMouseButton Button,
                       TShiftState Shift, int X, int Y)>;
using TiPlotDataPointMoveEvent = std::function<void(
    TObject* Sender, int ChannelIndex, int DataIndex, TShiftState Shift, int X, int Y)>;
using TiPlotDataPointHintEvent =
    std::function<void(TObject* Sender, int ChannelIndex, int DataPointIndex, std::string& AText)>;
using TiPlotDataPointEvent = std::function<void(TObject* Sender, int ChannelIndex, int DataIndex)>;
using TiPlotObjectCustomizeTextEvent =
    std::function<void(TObject* Sender, int Index, std::string& AText)>;
using TiPlotDataPointMovedEvent =
    std::function<void(TObject* Sender, int ChannelIndex, int DataIndex, double OldX, double OldY,
                       double NewX, double NewY)>;

class TiPlotComponent : public TiCustomComponent, public TiPlotObjectEvents {
  public:
    explicit TiPlotComponent(TComponent* owner = nullptr);
    ~TiPlotComponent() override;

    TiPlotMasterManager& Master() { return *master_; }

    // ---- objects ----
    int AddXAxis() { return master_->AddXAxis(); }
    int AddYAxis() { return master_->AddYAxis(); }
    int AddDataView() { return master_->AddDataView(); }
    int AddLabel() { return master_->AddLabel(); }
    int AddChannel() { return master_->AddChannel(); }
    int AddLegend() { return master_->AddLegend(); }
    int AddToolBar() { return master_->AddToolBar(); }
    int AddDataCursor() { return master_->AddDataCursor(); }
    int LegendCount() const { return master_->LegendManager().Count(); }
    int ToolBarCount() const { return master_->ToolBarManager().Count(); }
    int DataCursorCount() const { return master_->DataCursorManager().Count(); }
    TiPlotLegend* GetLegend(int index) const;
    TiPlotToolBar* GetToolBar(int index) const;
    TiPlotDataCursor* GetDataCursor(int index) const;
    TiPlotChannelCustom* GetChannelCustom(int index) const;
    TiPlotChannelCustom* GetChannelByName(const std::string& name) const;
    int GetChannelIndexByName(const std::string& name) const;
    int XAxisCount() const { return master_->XAxisManager().Count(); }
    int YAxisCount() const { return master_->YAxisManager().Count(); }
    int DataViewCount() const { return master_->DataViewManager().Count(); }
    int LabelCount() const { return master_->LabelManager().Count(); }
    int ChannelCount() const { return master_->ChannelManager().Count(); }
    TiPlotAxis* GetXAxis(int index) const;
    TiPlotAxis* GetYAxis(int index) const;
    TiPlotDataView* GetDataView(int index) const;
    TiPlotLabel* GetLabel(int index) const;
    TiPlotObject* GetChannelObject(int index) const;
    TiPlotAxis* GetXAxisByName(const std::string& name) const;
    TiPlotAxis* GetYAxisByName(const std::string& name) const;
    TiPlotDataView* GetDataViewByName(const std::string& name) const;
    TiPlotDataCursor* GetDataCursorByName(const std::string& name) const;
    TiPlotLegend* GetLegendByName(const std::string& name) const;
    TiPlotToolBar* GetToolBarByName(const std::string& name) const;
    TiPlotLabel* GetLabelByName(const std::string& name) const;
    int GetXAxisIndexByName(const std::string& name) const;
    int GetYAxisIndexByName(const std::string& name) const;
    int GetDataViewIndexByName(const std::string& name) const;
    int GetDataCursorIndexByName(const std::string& name) const;
    int GetLegendIndexByName(const std::string& name) const;
    int GetToolBarIndexByName(const std::string& name) const;
    int GetLabelIndexByName(const std::string& name) const;
    // Each destroys the object at index and repaints at once.
    virtual void DeleteXAxis(int index) { DeleteFrom(master_->XAxisManager(), index); }
    virtual void DeleteYAxis(int index) { DeleteFrom(master_->YAxisManager(), index); }
    virtual void DeleteDataView(int index) { DeleteFrom(master_->DataViewManager(), index); }
    // Label 0 is the title: refused with EiError, so the Title properties always have a label.
    virtual void DeleteLabel(int index);
    virtual void DeleteChannel(int index) { DeleteFrom(master_->ChannelManager(), index); }
    virtual void DeleteLegend(int index) { DeleteFrom(master_->LegendManager(), index); }
    virtual void DeleteToolBar(int index) { DeleteFrom(master_->ToolBarManager(), index); }
    virtual void DeleteDataCursor(int index) { DeleteFrom(master_->DataCursorManager(), index); }
    // Each destroys every object of its kind and repaints at once; RemoveAllLabels keeps the
    // title.
    virtual void RemoveAllToolBars() { ClearAll(master_->ToolBarManager()); }
    virtual void RemoveAllLegends() { ClearAll(master_->LegendManager()); }
    virtual void RemoveAllTables() { ClearAll(master_->TableManager()); }
    virtual void RemoveAllXAxes() { ClearAll(master_->XAxisManager()); }
    virtual void RemoveAllYAxes() { ClearAll(master_->YAxisManager()); }
    virtual void RemoveAllDataViews() { ClearAll(master_->DataViewManager()); }
    virtual void RemoveAllDataCursors() { ClearAll(master_->DataCursorManager()); }
    virtual void RemoveAllChannels() { ClearAll(master_->ChannelManager()); }
    virtual void RemoveAllAnnotations() { ClearAll(master_->AnnotationManager()); }
    virtual void RemoveAllLimits() { ClearAll(master_->LimitManager()); }
    virtual void RemoveAllLabels();
    // The layout manager's switch: while off, added and moved layout objects are not sorted
    // onto the sides; switching it on sorts them all. Refresh does both.
    void DisableLayoutManager() { master_->LayoutManager().SetEnabled(false); }
    void EnableLayoutManager() { master_->LayoutManager().SetEnabled(true); }
    void RefreshLayoutManager() {
        DisableLayoutManager();
        EnableLayoutManager();
    }
    // Now as a date-time: days since 30 December 1899, the fraction the time of day.
    static double GetNow();

    // ---- limits, tables and annotations ----
    int AddLimit() { return master_->AddLimit(); }
    int AddTable() { return master_->AddTable(); }
    // A new annotation takes the plot's annotation defaults.
    int AddAnnotation();
    int LimitCount() const { return master_->LimitManager().Count(); }
    int TableCount() const { return master_->TableManager().Count(); }
    int AnnotationCount() const { return master_->AnnotationManager().Count(); }
    TiPlotLimit* GetLimit(int index) const;
    TiPlotTable* GetTable(int index) const;
    TiPlotAnnotation* GetAnnotation(int index) const;
    // By name, letters a to z without case: the object or nullptr, the index or -1.
    TiPlotLimit* GetLimitByName(const std::string& name) const;
    TiPlotTable* GetTableByName(const std::string& name) const;
    TiPlotAnnotation* GetAnnotationByName(const std::string& name) const;
    int GetLimitIndexByName(const std::string& name) const;
    int GetTableIndexByName(const std::string& name) const;
    int GetAnnotationIndexByName(const std::string& name) const;
    virtual void DeleteLimit(int index) { DeleteFrom(master_->LimitManager(), index); }
    virtual void DeleteTable(int index) { DeleteFrom(master_->TableManager(), index); }
    virtual void DeleteAnnotation(int index) { DeleteFrom(master_->AnnotationManager(), index); }
    // The three picture lists labels and annotations draw from (24 x 24 until the first
    // picture of an empty list sets its size); index 0, 1 or 2 (others clamp here).
    TCustomImageList* ImageList(int index);
    // Each raises EiError "ImageList Index must be 0-2" for another index (iPlotImageLists.cpp).
    void ImageListClear(int imageListIndex);
    // A bitmap smaller both ways than the list's pictures is first enlarged in place, centred
    // on its transparent colour; one larger one way only is refused.
    void ImageListAdd(int imageListIndex, TBitmap* bitmap);
    // The program's own pictures: a name is a Qt resource path when it starts with ":/", else
    // the picture ":/artwork/plot/<name>.bmp"; a number N is the name of its decimal digits
    // (":/artwork/plot/<N>.bmp"). The instance is ignored: pictures come from the program itself.
    void ImageListLoadFromResourceID(int imageListIndex, uint32_t instance, int resID);
    void ImageListLoadFromResourceName(int imageListIndex, uint32_t instance,
                                       const std::string& resName);
    // A picture list as a window description stores it (empty for an empty list), and back;
    // bytes of another shape raise EiError "Failed to read ImageList data from stream" and
    // leave the list empty.
    std::vector<uint8_t> ImageListData(int imageListIndex);
    void SetImageListData(int imageListIndex, const std::vector<uint8_t>& bytes);
    bool ClipAnnotationsToAxes() const { return clipAnnotationsToAxes_; }
    void SetClipAnnotationsToAxes(bool v) { SetBooleanProperty(v, clipAnnotationsToAxes_, 0); }
    // What AddAnnotation gives a new annotation.
    struct TAnnotationDefaults {
        TAnnotationDefaults() {
            Font.SetName("Arial");
            Font.SetColor(clWhite);
        }
        TColor PenColor = clWhite;
        TPenStyle PenStyle = psSolid;
        int PenWidth = 1;
        TColor BrushColor = clWhite;
        TBrushStyle BrushStyle = bsSolid;
        int Reference = 0, ReferencePositionX = 2, ReferencePositionY = 2, ReferenceSizeX = 2,
            ReferenceSizeY = 2;
        TFont Font;
    };
    TAnnotationDefaults& AnnotationDefaults() { return annotationDefaults_; }
    TiPlotObjectDoubleValueChangeEvent OnLimitLine1PositionChange, OnLimitLine2PositionChange;
    TiPlotObjectEvent OnAnnotationCoordinatesChange, OnAnnotationMoveUser, OnAnnotationResizeUser,
        OnAnnotationCoordinatesChangeFinished;
    // Fired by limits and annotations with their index; nothing while loading.
    void DoLimitLinePositionChange(TiPlotObject* limit, int line, double oldValue, double newValue);
    enum TAnnotationEvent { iaeCoordinatesChange, iaeMoveUser, iaeResizeUser, iaeChangeFinished };
    void DoAnnotationEvent(TiPlotObject* annotation, TAnnotationEvent which);
    // Adds source points start..stop to the destination channel, marks included.
    void TransferChannelData(int sourceChannelIndex, int destinationChannelIndex, int startIndex,
                             int stopIndex);
    // Stops the data log (which writes the rows it holds), then clears every channel.
    void ClearAllData();
    // Whether toolbar 0's select mode is on (off without a toolbar); setting it toggles that
    // toolbar's select state when it differs.
    bool GetSelectMode() const;
    void SetSelectMode(bool v);
    // A legend, or a data cursor reading channel: objects whose focus does not take a
    // channel's selection away.
    bool IsLegendOrCursorOf(const TiPlotObject* object, const TiPlotObject* channel) const;
    TFont* HintsFont() { return &hintsFont_; }
    bool HintsShow() const { return hintsShow_; }
    void SetHintsShow(bool v) { hintsShow_ = v; }
    int HintsPause() const { return hintsPause_; }
    void SetHintsPause(int v) { hintsPause_ = v; }
    int HintsHidePause() const { return hintsHidePause_; }
    void SetHintsHidePause(int v) { hintsHidePause_ = v; }
    // The hint box an object asked for, and whether it is up.
    const TiHintData& HintData() const { return hintData_; }
    // The hint timer's tick: a pending hint appears, a shown one goes.
    void HintTimer();
    void HideHint();
    // A canvas to measure texts on outside a paint.
    TCanvas* MeasureCanvas();

    std::string TranslateString(const std::string& text) const;
    // ---- files and the data log ----
    TiPlotDataFileColumnSeparator DataFileColumnSeparator() const { return dataFileSeparator_; }
    // Refused, as the format and the log file name are, while logging runs.
    void SetDataFileColumnSeparator(TiPlotDataFileColumnSeparator v);
    char DataFileSeparatorChar() const { return dataFileSeparator_ == ipdfcsTab ? '\t' : ','; }
    TiPlotDataFileFormat DataFileFormat() const { return dataFileFormat_; }
    void SetDataFileFormat(TiPlotDataFileFormat v);
    bool DifferentialPropertySave() const { return differentialPropertySave_; }
    void SetDifferentialPropertySave(bool v) { differentialPropertySave_ = v; }
    const std::string& LogFileName() const { return logFileName_; }
    void SetLogFileName(const std::string& v);
    int LogBufferSize() const { return logBufferSize_; }
    void SetLogBufferSize(int v);
    bool LoggingActive() const { return loggingActive_; }
    int LogBufferCount() const { return static_cast<int>(logBuffer_.size()); }
    const std::string& LastPropertiesFileName() const { return lastPropertiesFileName_; }
    const std::string& LastDataFileName() const { return lastDataFileName_; }
    void SavePropertiesToFile(const std::string& fileName) override;
    void LoadPropertiesFromFile(const std::string& fileName) override;
    void SaveDataToFile(const std::string& fileName);
    // Appends the file's points to the channels; a file that does not read whole, or a point
    // refused part-way, leaves every channel, scale and log as it was.
    void LoadDataFromFile(const std::string& fileName);
    // Logging to LogFileName in DataFileFormat. Without append the file starts anew (an
    // OnConfirmLogOverwrite handler that answers no keeps a file that holds anything, and the
    // call raises); with append its header must match this plot's channels.
    void LogActivate(bool append);
    void LogDeactivate();
    // One value per channel at xValue (one dimension), or samples per channel spaced xValue
    // apart (two dimensions: channel, sample).
    void AddDataArray(double xValue, const TiDataArray& data);
    // The settings file's staging model, checked against this plot's object classes; empty
    // when the file is valid, else the fault.
    std::string ParsePlotConfigFile(std::span<const uint8_t> bytes, TiPlotConfig& config);
    // The settings file's bytes, and a load from bytes; fileName only names them in errors.
    std::vector<uint8_t> PlotConfigBytes();
    void LoadPropertiesFromBytes(std::span<const uint8_t> bytes,
                                 const std::string& fileName) override;
    // The annotations' file: "AnnotationCount" and each annotation's changed settings. A load
    // that fails leaves the annotations as they were.
    void SaveAnnotationsToFile(const std::string& fileName);
    void LoadAnnotationsFromFile(const std::string& fileName);
    std::vector<uint8_t> AnnotationBytes();
    void LoadAnnotationsFromBytes(std::span<const uint8_t> bytes, const std::string& fileName);
    std::function<bool(TObject* Sender, const std::string& FileName)> OnConfirmLogOverwrite;
    TNotifyEvent OnBeforeLoadProperties, OnAfterLoadProperties, OnAfterSaveProperties,
        OnAfterLoadData, OnAfterSaveData;

    // ---- the translation table ----
    int AddTranslation(const std::string& originalString, const std::string& replacementString);
    virtual void DeleteTranslation(int index);
    virtual void RemoveAllTranslations();
    int TranslationCount() const { return master_->TranslationManager().Count(); }
    std::string GetTranslationOriginalString(int index) const;
    std::string GetTranslationReplacementString(int index) const;
    void SaveTranslationsToFile(const std::string& fileName) const;
    void LoadTranslationsFromFile(const std::string& fileName);

    // ---- published ----
    int OuterMarginLeft() const { return outerMargin_[0]; }
    int OuterMarginTop() const { return outerMargin_[1]; }
    int OuterMarginRight() const { return outerMargin_[2]; }
    int OuterMarginBottom() const { return outerMargin_[3]; }
    void SetOuterMarginLeft(int v) { SetOuterMargin(0, v); }
    void SetOuterMarginTop(int v) { SetOuterMargin(1, v); }
    void SetOuterMarginRight(int v) { SetOuterMargin(2, v); }
    void SetOuterMarginBottom(int v) { SetOuterMargin(3, v); }
    int DataViewZHorz() const;
    void SetDataViewZHorz(int v);
    int DataViewZVert() const;
    void SetDataViewZVert(int v);
    bool XYAxesReverse() const;
    void SetXYAxesReverse(bool v);
    bool UserCanEditObjects() const { return master_->UserCanEditObjects(); }
    void SetUserCanEditObjects(bool v) { master_->SetUserCanEditObjects(v); }
    // ---- the run-time editor (opened by EditProperties) ----
    void EditProperties() { master_->EditProperties(); }
    TiPlotFormStyle EditorFormStyle() const { return editor_.FormStyle; }
    void SetEditorFormStyle(TiPlotFormStyle v) { editor_.FormStyle = v; }
    bool UserCanAddRemoveChannels() const { return editor_.UserCanAddRemoveChannels; }
    void SetUserCanAddRemoveChannels(bool v) { editor_.UserCanAddRemoveChannels = v; }
    // Where the editor's file buttons start.
    const std::string& DefaultPropertyDirectory() const { return editor_.PropertyDirectory; }
    void SetDefaultPropertyDirectory(const std::string& v) { editor_.PropertyDirectory = v; }
    const std::string& DefaultDataDirectory() const { return editor_.DataDirectory; }
    void SetDefaultDataDirectory(const std::string& v) { editor_.DataDirectory = v; }
    const std::string& DefaultAnnotationDirectory() const { return editor_.AnnotationDirectory; }
    void SetDefaultAnnotationDirectory(const std::string& v) { editor_.AnnotationDirectory = v; }
    // OnAfterOpenEditor's sender is the master manager, OnAfterCloseEditor's the editor window.
    TNotifyEvent OnAfterOpenEditor, OnAfterCloseEditor;
    bool TitleVisible() const;
    void SetTitleVisible(bool v);
    std::string TitleText() const;
    void SetTitleText(const std::string& v);
    // The title label's bottom margin and font; without labels 0 and the plot's own font.
    double TitleMargin() const;
    void SetTitleMargin(double v);
    TFont* TitleFont();
    void SetTitleFont(const TFont& v);
    bool BackGroundGradientEnabled() const { return gradientEnabled_; }
    void SetBackGroundGradientEnabled(bool v) { SetBooleanProperty(v, gradientEnabled_, 0); }
    TColor BackGroundGradientStartColor() const { return gradientStart_; }
    void SetBackGroundGradientStartColor(TColor v) { SetColorProperty(v, gradientStart_, 0); }
    TColor BackGroundGradientStopColor() const { return gradientStop_; }
    void SetBackGroundGradientStopColor(TColor v) { SetColorProperty(v, gradientStop_, 0); }
    TiFillDirection BackGroundGradientDirection() const { return gradientDirection_; }
    void SetBackGroundGradientDirection(TiFillDirection v) {
        if (v == gradientDirection_) return;
        gradientDirection_ = v;
        InvalidateChange();
    }
    bool PaintingActive() const { return paintingActive_; }

    // ---- layout ----
    // One layout pass on the canvas (the paint runs it twice).
    void LayoutObjects(TCanvas* canvas);
    // Lays the plot out by painting it into a scratch bitmap.
    void ReCalcLayout();
    void ClearAxisRects() { axisRects_.clear(); }
    void AddAxisRect(const TRect& r) { axisRects_.push_back(r); }
    bool ClaimAxisRect(const TRect& r);

    // ---- notices from the master manager ----
    virtual void ObjectInserted(TiPlotObject* object);
    virtual void ObjectRemoved(TiPlotObject* object);
    virtual void ObjectChanged() { InvalidateChange(); }

    // ---- what objects report of the input they were given: the kind's event, with the
    // object's index among its kind; nothing while the plot is being read ----
    // The kind of an object for the events, and its index in the kind's manager.
    TiPlotEventKind EventKindOf(const TiPlotObject* object, int* index = nullptr) const;
    virtual void DoObjectMouseDown(TiPlotObject* object, TMouseButton button, int x, int y,
                                   TShiftState shift);
    virtual void DoObjectMouseMove(TiPlotObject* object, TShiftState shift, int x, int y);
    virtual void DoObjectMouseUp(TiPlotObject* object, TMouseButton button, int x, int y,
                                 TShiftState shift);
    // The double-click event when a double click is pending, else the click; clears the pending
    // double click.
    virtual void DoObjectClick(TiPlotObject* object);
    virtual void DoObjectMouseWheel(TiPlotObject* object, int wheelDelta, TShiftState shift, int x,
                                    int y);
    virtual void DoObjectGetMouseCursor(TiPlotObject* object, TCursor& cursor);
    virtual void DoObjectPopupMenu(TiPlotObject* object, bool& cancel, int screenX, int screenY);
    virtual void DoObjectGotFocus(TiPlotObject* object);
    virtual void DoObjectLostFocus(TiPlotObject* object);
    void DoClickDataPoint(TiPlotObject* channel, int dataIndex);
    void DoMouseDownDataPoint(TiPlotObject* channel, int dataIndex, const TiPlotMouseData& data);
    void DoMouseMoveDataPoint(TiPlotObject* channel, int dataIndex, const TiPlotMouseData& data);
    void DoMouseUpDataPoint(TiPlotObject* channel, int dataIndex, const TiPlotMouseData& data);
    void DoDataPointMoved(TiPlotObject* channel, int dataIndex, double oldX, double oldY,
                          double newX, double newY);
    void DoDataPointCustomizeHint(TiPlotObject* channel, int dataIndex, TiHintData& hint);
    void DoAxisMinSpanChangeFinished(TiPlotAxis* axis, double oldMin, double oldSpan, double newMin,
                                     double newSpan);
    // Lets the kind's customize-hint event change an axis' hint text.
    void DoXAxisCustomizeHint(TiPlotObject* axis, std::string& text);
    void DoYAxisCustomizeHint(TiPlotObject* axis, std::string& text);

    // ---- linked axes: input one axis received goes to every other axis of its kind, once ----
    void PropagateAxisMouseLeft(TiPlotAxis* axis, const TiPlotMouseData& data);
    void PropagateAxisMouseMove(TiPlotAxis* axis, const TiPlotMouseData& data);
    void PropagateAxisMouseUp(TiPlotAxis* axis, const TiPlotMouseData& data);
    void PropagateAxisMouseWheel(TiPlotAxis* axis, int wheelDelta, TShiftState shift, int x, int y);
    void PropagateAxisKeyDown(TiPlotAxis* axis, uint16_t& key, TShiftState shift);

    // ---- printing, image export and clipboard (iPlotPrint.cpp) ----
    bool PrintShowDialog() const { return print_.ShowDialog; }
    void SetPrintShowDialog(bool v) { print_.ShowDialog = v; }
    TPrinterOrientation PrintOrientation() const { return print_.Orientation; }
    void SetPrintOrientation(TPrinterOrientation v) { print_.Orientation = v; }
    double PrintMarginLeft() const { return print_.MarginLeft; }
    void SetPrintMarginLeft(double v) { print_.MarginLeft = v; }
    double PrintMarginTop() const { return print_.MarginTop; }
    void SetPrintMarginTop(double v) { print_.MarginTop = v; }
    double PrintMarginRight() const { return print_.MarginRight; }
    void SetPrintMarginRight(double v) { print_.MarginRight = v; }
    double PrintMarginBottom() const { return print_.MarginBottom; }
    void SetPrintMarginBottom(double v) { print_.MarginBottom = v; }
    const std::string& PrintDocumentName() const { return print_.DocumentName; }
    void SetPrintDocumentName(const std::string& v) { print_.DocumentName = v; }
    const std::string& PrinterName() const { return print_.PrinterName; }
    void SetPrinterName(const std::string& v) { print_.PrinterName = v; }
    double PrinterPaperWidthInches() const { return print_.PaperWidthInches; }
    double PrinterPaperHeightInches() const { return print_.PaperHeightInches; }
    double PrinterPaperWidthCentimeters() const { return print_.PaperWidthCentimeters; }
    double PrinterPaperHeightCentimeters() const { return print_.PaperHeightCentimeters; }
    int PrinterPaperWidthPixels() const { return print_.PaperWidthPixels; }
    int PrinterPaperHeightPixels() const { return print_.PaperHeightPixels; }
    double PrintXStart() const { return print_.XStart; }
    void SetPrintXStart(double v) { print_.XStart = v; }
    double PrintXStop() const { return print_.XStop; }
    void SetPrintXStop(double v) { print_.XStop = v; }
    TiPlotExportFormat CopyToClipBoardFormat() const { return print_.CopyFormat; }
    void SetCopyToClipBoardFormat(TiPlotExportFormat v) { print_.CopyFormat = v; }
    const std::string& DefaultSaveImageDirectory() const {
        return print_.DefaultSaveImageDirectory;
    }
    void SetDefaultSaveImageDirectory(const std::string& v) {
        print_.DefaultSaveImageDirectory = v;
    }
    TiPlotImageFormatStyle DefaultSaveImageFormat() const { return print_.DefaultSaveImageFormat; }
    void SetDefaultSaveImageFormat(TiPlotImageFormatStyle v) { print_.DefaultSaveImageFormat = v; }
    // Errors come as EiError "Error Printing : " and the cause; the plot is as it was.
    void PrintChart();
    void PreviewChart();
    void PrintSizeToFillPage();
    void PrintAdjustXSpanToMinutesPerMillimeter(double minutesPerMillimeter);
    void CopyToClipBoard();
    // Owned by the plot; repainted on each call.
    TPicture* GetSnapShotPicture();
    // Asks for a name, then SaveImageToFile.
    void Save();
    // Writes a picture of the plot with the writer ChooseImageWriter picks.
    void SaveImageToFile(const std::string& fileName, int filterIndex = 0);
    TNotifyEvent OnBeforePrint, OnAfterPrint;
    TiPlotPrintPageEvent OnBeforePrintPage;

    void Loaded() override;

    // Each with the object's index among its kind; none while the plot is being read.
    TiPlotObjectEvent OnAddChannel, OnAddXAxis, OnAddYAxis, OnAddDataCursor, OnAddDataView,
        OnAddLegend, OnAddLimit, OnAddTable, OnAddAnnotation;
    TiPlotObjectEvent OnRemoveChannel, OnRemoveXAxis, OnRemoveYAxis, OnRemoveDataCursor,
        OnRemoveDataView, OnRemoveLegend, OnRemoveLimit, OnRemoveTable, OnRemoveAnnotation;
    TNotifyEvent OnAfterPaint;
    TiPlotObjectDoubleValueChangeEvent OnXAxisMinChange, OnXAxisSpanChange, OnYAxisMinChange,
        OnYAxisSpanChange;
    TiPlotAxesMinSpanChangeEvent OnXAxisMinSpanChange, OnYAxisMinSpanChange;
    TiPlotAxesCustomizeLabelEvent OnXAxisCustomizeLabel, OnYAxisCustomizeLabel;
    TiPlotDataPointMouseEvent OnMouseDownDataPoint, OnMouseUpDataPoint;
    TiPlotDataPointMoveEvent OnMouseMoveDataPoint;
    TiPlotDataPointHintEvent OnDataPointCustomizeHint;
    TiPlotDataPointEvent OnClickDataPoint, OnDblClickDataPoint;
    TiPlotDataPointMovedEvent OnDataPointMoved;
    TiPlotAxesMinSpanChangeEvent OnXAxisMinSpanChangeFinished, OnYAxisMinSpanChangeFinished;

    // ---- data cursors ----
    // Each carries the cursor's index; OnDataCursorChange fires also while loading.
    void DoBeforeDataCursorUpdate(TiPlotDataCursor* cursor);
    void DoDataCursorChange(TiPlotDataCursor* cursor);
    void DoDataCursorCustomizeHint(TiPlotDataCursor* cursor, std::string& text);
    TiPlotObjectEvent OnBeforeDataCursorUpdate, OnDataCursorChange;
    TiPlotObjectCustomizeTextEvent OnDataCursorCustomizeHint;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

    // ---- input: the press, movement and release of the control go to its objects ----
    // The object under (x, y): a selected one first, then any, then data views and legends.
    TiPlotObject* FindMouseObject(int x, int y);
    TiPlotObject* MouseDownObject() const { return mouseDownObject_; }
    bool DblClickActive() const { return dblClickActive_; }
    using TiPlotBeforeZoomBoxEvent =
        std::function<void(TObject* Sender, int Index, TRect& ZoomRect, bool& Cancel)>;
    TiPlotBeforeZoomBoxEvent OnBeforeZoomBox;
    // Switches off the tracking of every axis (a zoom box fixes the scales).
    void DisableAllTracking();
    void EnableAllTracking();
    // A toolbar button's action is announced before (a handler may cancel it) and after;
    // neither while the plot is being read.
    TiPlotBeforeToolBarButtonClickEvent OnBeforeToolBarButtonClick;
    TiPlotToolBarButtonClickEvent OnToolBarButtonClick;
    void DoBeforeToolBarButtonClick(TiPlotToolBar* toolBar, TiPlotToolBarButtonType type,
                                    bool& cancel);
    void DoToolBarButtonClick(TiPlotToolBar* toolBar, TiPlotToolBarButtonType type);
    // Lets the toolbar's customize-hint event change a button's hint text.
    void DoToolBarCustomizeHint(TiPlotToolBar* toolBar, std::string& text);
    // The one menu every object fills before it is shown.
    TPopupMenu* ObjectPopupMenu() const { return popupMenu_.get(); }
    TShiftState ShiftState() const { return shiftState_; }
    TiPlotObject* LastMouseOverObject() const { return lastMouseOver_; }
    TiPlotObject* LastMouseClickObject() const { return lastClick_.Object; }
    TMouseButton LastMouseClickButton() const { return lastClick_.Button; }
    // Whether the control let go of the mouse capture since it last took it.
    bool JustReleasedCapture() const { return justReleasedCapture_; }

  protected:
    void iPaintToCanvas(TCanvas* canvas) override;
    void iDoMouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void iDoMouseMove(TShiftState shift, int x, int y) override;
    void iDoMouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void iDoDblClick() override;
    bool iDoMouseWheel(int wheelDelta, TShiftState shift, const TPoint& mousePos) override;
    void iDoWantSpecialKey(uint16_t& key, int& result) override;
    void iDoKeyDown(uint16_t& key, TShiftState shift) override;
    // The capture moving to another window ends a shown hint.
    void Dispatch(TMessage& message) override;

    // The standard set of objects of a new plot, its channels made by channelClass.
    void AddStandardObjects(TiPlotChannelFactory channelClass);

  private:
    // Keeps the data log aside while a load adds points, to put it back when that fails.
    friend class TiPlotDataSnapshot;
    void SetOuterMargin(int side, int v);
    std::vector<TiPlotAxis*> Axes(bool x) const;
    void DeleteFrom(TiPlotObjectOwnedManager& manager, int index);
    void ClearAll(TiPlotObjectOwnedManager& manager);
    // The add and remove events of the kind whose manager lists object; false for a kind
    // without them.
    bool AddRemoveEventsOf(const TiPlotObject* object, TiPlotObjectEvent*& onAdd,
                           TiPlotObjectEvent*& onRemove, int& index);

    std::unique_ptr<TiPlotMasterManager> master_;
    int outerMargin_[4] = {5, 5, 5, 5};
    bool gradientEnabled_ = false;
    TColor gradientStart_ = 0xFF0000, gradientStop_ = 0;
    TiFillDirection gradientDirection_ = ifdTopBottom;
    bool paintingActive_ = false;
    std::vector<TRect> axisRects_;
    TFont hintsFont_;
    bool hintsShow_ = true;
    // Weak: cleared when the object goes.
    TiPlotObject* mouseDownObject_ = nullptr;
    TiPlotObject* lastMouseOver_ = nullptr;
    bool mouseDown_ = false, selectingActive_ = false, dblClickActive_ = false;
    int hintsPause_ = 500, hintsHidePause_ = 2500;
    TiHintData hintData_;
    TiPlotObject* lastHintObject_ = nullptr;  // weak, as the others
    int lastHintX_ = 0, lastHintY_ = 0;
    TRect lastHintShowRect_{};
    bool hintShowing_ = false;
    void UpdateHint(TiPlotObject* object, const TiHintData& hint, int x, int y);
    void DrawHint(TCanvas* canvas);
    // ---- input state ----
    void SetShiftStates(TShiftState shift);
    void RouteMouseMove(TShiftState shift, int x, int y);
    // A drag that raised: every pressed object lets go and the press is forgotten.
    void CancelDrag();
    template <class F>
    void PropagateToAxes(TiPlotAxis* axis, F&& f);
    std::unique_ptr<TPopupMenu> popupMenu_;
    TShiftState shiftState_ = 0;
    struct {
        TiPlotObject* Object = nullptr;  // weak, as the others
        TMouseButton Button = mbLeft;
        TShiftState Shift = 0;
        int X = 0, Y = 0, ScreenX = 0, ScreenY = 0;
    } lastClick_;
    bool masterAxisBlock_ = false;
    bool justReleasedCapture_ = false;
    std::unique_ptr<TBitmap> measure_;
    TiPlotPrintSettings print_;
    std::unique_ptr<TMetafile> metaFile_;
    std::unique_ptr<TPicture> snapShotPicture_;
    TiComponentEditorSavePicker* saveDialog_ = nullptr;  // owned as a child component
    void PrintPages();
    void RenderPage(const TRect& rect);
    void AskPrinterPaperSize();
    void FlushDataLog();
    std::vector<uint8_t> LogHeaderBytes(char separator) const;
    void PlotConfigManagers(TiPlotObjectOwnedManager** managers);
    void ApplyPlotConfig(const TiPlotConfig& config);
    void ApplyAnnotations(const std::vector<std::vector<TiPropertyLine>>& groups);
    TiPlotDataFileColumnSeparator dataFileSeparator_ = ipdfcsTab;
    TiPlotDataFileFormat dataFileFormat_ = ipdffText;
    bool differentialPropertySave_ = false, loggingActive_ = false;
    std::string logFileName_, lastPropertiesFileName_, lastDataFileName_;
    int logBufferSize_ = 0;
    // Each logged row, copied when it was added: X and one value per channel.
    std::vector<std::pair<double, std::vector<TiFilePoint>>> logBuffer_;
    int logRowsWritten_ = 0;
    // The bytes of the log's rows 0 and 1 once taken, as the file holds them or will: the only X
    // a Compact Interval log stores, which every later row's X is worked out from.
    std::vector<uint8_t> logFirstRows_;
    // The channels the log's header names, counted when it started: every row writes them all.
    size_t logChannels_ = 0;
    // The separator of the log's header, which its rows are written with.
    char logSeparator_ = '\t';
    bool clipAnnotationsToAxes_ = true;
    TAnnotationDefaults annotationDefaults_;
    std::unique_ptr<TCustomImageList> imageLists_[3];
    struct {
        TiPlotFormStyle FormStyle = ipfsModal;
        bool UserCanAddRemoveChannels = false;
        std::string PropertyDirectory, DataDirectory, AnnotationDirectory;
    } editor_;
};

class TiPlotChannel;

// The strip chart: the standard objects with strip-chart channels.
class TiPlot : public TiPlotComponent {
  public:
    explicit TiPlot(TComponent* owner = nullptr);
    // Raises EiError when the channel at index is not a strip-chart channel.
    TiPlotChannel* GetChannel(int index) const;
    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();
};

class TiXYPlot : public TiPlotComponent {
  public:
    explicit TiXYPlot(TComponent* owner = nullptr);
    // Raises EiError when the channel at index is not an XY channel.
    TiXYPlotChannel* GetChannel(int index) const;
    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();
};
