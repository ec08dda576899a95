#pragma once
// The window layer of the instrument controls: the lock behind Lock/Unlock, one internal timer,
// transparency over the parent, painting into another canvas, image export (BMP, JPEG, PNG),
// the OPC item list, and the schemes and themes a control can apply.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "controls/instrument/iClasses.h"
#include "controls/instrument/iComponent.h"
#include "controls/instrument/iOPC.h"

class TTimer;
class TJPEGImage;

class TiVCLComponent : public TiComponent {
  public:
    explicit TiVCLComponent(TComponent* owner = nullptr);
    ~TiVCLComponent() override;

    void Lock() override;
    void Unlock() override;
    void RepaintAll() override;
    void SetBounds(int left, int top, int width, int height) override;

    // ---- internal timer ----
    bool iTimerRunning() override { return timer_ != nullptr; }
    // Nothing when a timer runs already or both times are 0.
    void iTimerStart(int firstDelay, int interval) override;
    void iTimerStop() override;
    TNotifyEvent OnInternalTimer;

    // ---- transparency ----
    bool Transparent() const { return transparent_; }
    virtual void SetTransparent(bool value);
    bool TransparentCapturePending() const { return needsTransparentCapture_; }

    // Paints the control into another canvas with its top left at (x, y).
    void iPaintToDC(int x, int y, bool transparent, TCanvas* canvas);

    // ---- image export ----
    // Compression 1..100, else "Compression must be in the range of 1-100" before drawing.
    void SaveImageToJPEG(const std::string& fileName, int compression, bool progressive);
    // Compression 0..9, else "Compression must be in the range of 0-9".
    void SaveImageToPNG(const std::string& fileName, int compression);
    std::vector<uint8_t> GetBytesJPEG(int compression, bool progressive);
    std::vector<uint8_t> GetBytesPNG(int compression);
    std::unique_ptr<TJPEGImage> CreateJPEGImage(int compression, bool progressive);

    // ---- OPC items (quiet while the OPC library is not loaded) ----
    TiOPCItemManager& OPCItems() { return opcItems_; }
    int OPCAddItem() { return opcItems_.Add(); }
    int OPCItemCount() const { return opcItems_.Count(); }
    void OPCRemoveAllItems() { opcItems_.Clear(); }
    void OPCDeleteItem(int index) { opcItems_.Delete(index); }
    void OPCItemActivate(int index) { opcItems_.GetItem(index)->Activate(); }
    void OPCItemDeactivate(int index) { opcItems_.GetItem(index)->Deactivate(); }
    void OPCItemUpdateResume(int index) { opcItems_.GetItem(index)->UpdateResume(); }
    void OPCItemUpdateSuspend(int index) { opcItems_.GetItem(index)->UpdateSuspend(); }
    void OPCItemLoaded(int index) { opcItems_.GetItem(index)->Loaded(); }
    // Applies an item's new value to the property it names.
    void OPCNewData(TiOPCItem* item);
    bool OPCOutputData(const std::string& propertyName, const std::string& value) override;
    virtual bool OPCSetPropertySpecial(const std::string& propertyName, std::string& value);
    TIndexObjectEvent OnNewOPCData;
    TBeforeOPCNewDataEvent OnBeforeNewOPCData;

    // ---- schemes and themes ----
    void LoadThemes();
    int GetThemeCategoryCount() const;
    std::string GetThemeCategoryName(int categoryIndex) const;
    int GetThemeCategorySchemeCount(int categoryIndex) const;
    std::string GetThemeCategorySchemeName(int categoryIndex, int schemeIndex) const;
    bool GetThemeCategorySchemeIsUser(int categoryIndex, int schemeIndex) const;
    void ApplyScheme(int categoryIndex, int schemeIndex);
    // Reads one scheme file's categories into the list; a malformed file raises, keeping
    // what was read before the fault.
    // A value the control cannot take raises EiError naming its line, the schemes as they were.
    void LoadSchemesFromStream(TiXMLMemoryStream& stream, bool user);
    void ClearThemes();
    static void GetThemePaths(std::string& predefined, std::string& user);
    static void SplitSchemeLine(const std::string& line, std::string& name, std::string& value);

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void iDrawBackGround(TCanvas* canvas, TColor color) override;
    // A change of the system colours or of the palette redraws the face and its background:
    // faces may be drawn in system colours.
    void Dispatch(TMessage& message) override;
    void RequestTransparentCapture();
    void CaptureTransparentBackground();
    void CheckJpegCompression(int compression) const;
    void CheckPngCompression(int compression) const;

  private:
    // Reads the schemes into the lists, or with fault given only checks every value, leaving
    // the first the control cannot take there with its line.
    void ReadSchemes(TiXMLMemoryStream& stream, bool user, std::string* fault);
    void TimerTick();
    TStringList* GetThemeCategory(const std::string& name);
    TiSchemeList* Scheme(int categoryIndex, int schemeIndex) const;

    std::recursive_mutex dataLock_;
    bool paintDCTransparent_ = false;
    std::unique_ptr<TBitmap> transparentBitmap_;
    bool transparent_ = false;
    TiOPCItemManager opcItems_;
    bool opcIncomingActive_ = false;
    std::unique_ptr<TTimer> timer_;
    bool timerFirstMessage_ = false;
    int timerInterval_ = 0;
    TStringList themeCategories_;
    bool needsTransparentCapture_ = false;
};

// Adds nothing: the base the LEDs and the plot derive from.
class TiCustomComponent : public TiVCLComponent {
  public:
    using TiVCLComponent::TiVCLComponent;
};
