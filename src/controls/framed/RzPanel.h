/*
 * A base panel class keeps every frame, fill, grid, caption and docking setting in private fields
 * with fixed defaults. TRzPanel and TRzGroupBox are thin concrete classes that add only class
 * info. TRzCustomGroupBox adds a group style, a banner height and a caption font of its own on top
 * of the base panel. Most framed setters are virtual so a subclass can react to them. Shared frame
 * settings reach a panel through the IFrameControllerClient callback, which forwards to the
 * virtual ApplyFrameController, and a dock site's TRzPanelDockManager is owned by the panel
 * through a unique_ptr.
 */
#pragma once
// Framed panels and group boxes: containers that draw their own frame (outer and inner style on
// chosen sides, a ring of BorderWidth between them), fill their client area plainly or with a
// gradient, draw an optional grid and place a caption inside text margins. A transparent one
// shows its parent's surface instead of filling. The group box adds six group styles, a caption
// font of its own and a banner height.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/framed/RzCommon.h"
#include "controls/framed/RzFrameController.h"
#include "platform/ui/Classes.h"
#include "platform/ui/Controls.h"

// Declared ahead because the dock manager stores a pointer to its panel before the panel class is
// defined.
class TRzCustomPanel;

enum TRzVisualStyle : uint8_t { vsClassic, vsWinXP, vsGradient };
// TRzGridStyle and TRzGroupBoxStyle both use the gs prefix, and these enums are unscoped, so every
// enumerator name must stay unique across the two.
enum TRzGridStyle : uint8_t { gsDots, gsDottedLines, gsSolidLines };
enum TRzGroupBoxStyle : uint8_t { gsStandard, gsCustom, gsTopLine, gsFlat, gsBanner, gsUnderline };

// Draws a caption bar with a close glyph above or beside each docked control of a panel that
// is a dock site.
class TRzPanelDockManager {
  public:
    // The panel pointer is kept, not owned; the panel holds this manager in a unique_ptr, so the
    // manager is destroyed with it.
    explicit TRzPanelDockManager(TRzCustomPanel* panel);
    ~TRzPanelDockManager();
    // A public compile-time constant, so layout code can read it without an instance.
    static constexpr int kGrabberSize = 14;
    // Changes r in place; the method is const, so it alters no state of the manager.
    void AdjustDockRect(TControl* control, TRect& r) const;
    void PaintDockFrame(TCanvas* canvas, TControl* control, const TRect& r);
    // Both font accessors return references, so callers edit the manager's fonts directly rather
    // than copies.
    TFont& Font() { return font_; }
    TFont& CloseFont() { return closeFont_; }
    // The dock site's window procedure hook: a command or mouse activation repaints the site.
    void SiteMessage(uint32_t msg);

  private:
    TRzCustomPanel* panel_;
    TFont font_;
    TFont closeFont_;
};

class TRzCustomPanel : public TCustomControl, public IFrameControllerClient {
  public:
    explicit TRzCustomPanel(TComponent* owner = nullptr);
    ~TRzCustomPanel() override;

    // ---- the framework panel's own properties ----
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int v);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int v);
    bool FullRepaint() const { return fullRepaint_; }
    // FullRepaint, Locked and AutoSize setters only store the flag and request no repaint or
    // realign themselves.
    void SetFullRepaint(bool v) { fullRepaint_ = v; }
    bool Locked() const { return locked_; }
    void SetLocked(bool v) { locked_ = v; }
    bool DockSite() const { return dockSite_; }
    void SetDockSite(bool v);
    bool UseDockManager() const { return useDockManager_; }
    void SetUseDockManager(bool v);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v) { autoSize_ = v; }

    // ---- framed properties ----
    TAlignmentVertical AlignmentVertical() const { return alignmentVertical_; }
    virtual void SetAlignmentVertical(TAlignmentVertical v);
    TColor BorderColor() const { return borderColor_; }
    virtual void SetBorderColor(TColor v);
    TFrameStyleEx BorderInner() const { return borderInner_; }
    virtual void SetBorderInner(TFrameStyleEx v);
    TFrameStyleEx BorderOuter() const { return borderOuter_; }
    virtual void SetBorderOuter(TFrameStyleEx v);
    TSides BorderSides() const { return borderSides_; }
    virtual void SetBorderSides(TSides v);
    TColor BorderHighlight() const { return borderHighlight_; }
    virtual void SetBorderHighlight(TColor v);
    TColor BorderShadow() const { return borderShadow_; }
    virtual void SetBorderShadow(TColor v);
    TColor FlatColor() const { return flatColor_; }
    virtual void SetFlatColor(TColor v);
    int FlatColorAdjustment() const { return flatColorAdjustment_; }
    virtual void SetFlatColorAdjustment(int v);
    TRzFrameController* FrameController() const { return frameController_; }
    virtual void SetFrameController(TRzFrameController* v);
    TRzFrameControllerNotifications FrameControllerNotifications() const { return notifications_; }
    void SetFrameControllerNotifications(TRzFrameControllerNotifications v) { notifications_ = v; }
    TRzGradientColorStyle GradientColorStyle() const { return gradientColorStyle_; }
    virtual void SetGradientColorStyle(TRzGradientColorStyle v);
    TColor GradientColorStart() const { return gradientColorStart_; }
    virtual void SetGradientColorStart(TColor v);
    TColor GradientColorStop() const { return gradientColorStop_; }
    virtual void SetGradientColorStop(TColor v);
    TGradientDirection GradientDirection() const { return gradientDirection_; }
    virtual void SetGradientDirection(TGradientDirection v);
    TColor GridColor() const { return gridColor_; }
    virtual void SetGridColor(TColor v);
    TRzGridStyle GridStyle() const { return gridStyle_; }
    virtual void SetGridStyle(TRzGridStyle v);
    int GridXSize() const { return gridXSize_; }
    virtual void SetGridXSize(int v);
    int GridYSize() const { return gridYSize_; }
    virtual void SetGridYSize(int v);
    // Calls the two virtual setters in turn, X first, so an override sees each axis change as a
    // separate call.
    void SetGridSize(int x, int y) {
        SetGridXSize(x);
        SetGridYSize(y);
    }
    bool PaintClientArea() const { return paintClientArea_; }
    virtual void SetPaintClientArea(bool v);
    bool ShowGrid() const { return showGrid_; }
    virtual void SetShowGrid(bool v);
    bool Transparent() const { return transparent_; }
    virtual void SetTransparent(bool v);
    int TextMargin() const { return textMargin_; }
    virtual void SetTextMargin(int v);
    int TextMarginVertical() const { return textMarginVertical_; }
    virtual void SetTextMarginVertical(int v);
    bool WordWrap() const { return wordWrap_; }
    virtual void SetWordWrap(bool v);
    TRzVisualStyle VisualStyle() const { return visualStyle_; }
    virtual void SetVisualStyle(TRzVisualStyle v);
    bool ShowDockClientCaptions() const { return showDockClientCaptions_; }
    void SetShowDockClientCaptions(bool v);
    // A public event field the caller assigns directly; there is no setter.
    TNotifyEvent OnPaint;

    // Accepted from descriptions; the platform draws no 3D look of its own.
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool v) { ctl3D_ = v; }
    bool DoubleBuffered() const { return doubleBuffered_; }
    void SetDoubleBuffered(bool v) { doubleBuffered_ = v; }

    TRect ClientRect() const override;
    void SetBounds(int left, int top, int width, int height) override;
    // The rectangle aligned children are placed in.
    TRect AlignRect() const;
    virtual void AdjustClientRect(TRect& r) const;
    // Takes r by value and returns the shrunk copy; includeBorderWidth chooses whether the
    // BorderWidth ring is removed as well as the frames.
    TRect ShrinkByBorders(TRect r, bool includeBorderWidth) const;
    // Local coordinates of the whole control: a panel 120 wide and 40 high gives (0, 0, 120, 40).
    TRect GetPaintRect() const { return Rect(0, 0, Width(), Height()); }
    // A fixed one-pixel margin on each axis, independent of the panel's settings.
    TPoint GetResizeRepaintMargin() const { return {1, 1}; }
    // Results come back through the two reference parameters, not a return value.
    void GetGradientColors(TColor& start, TColor& stop) const;
    void GetFrameFlatColor(TColor& color, int& adjustment) const;
    TRzPanelDockManager* DockManager() const { return dockManager_.get(); }
    // Returns a raw pointer, while ownership stays in dockManager_; the caller must not delete it.
    TRzPanelDockManager* CreateDockManager();
    // The strips a resize to (width, height) repaints: the right frame when the width changes,
    // the bottom frame when the height does; whole when the caption or FullRepaint needs it.
    std::vector<TRect> ResizeRepaintStrips(int newWidth, int newHeight, bool& whole) const;

    // Forwards to the virtual ApplyFrameController, so a group box's override runs when the
    // controller pushes settings.
    void ApplyFrameControllerSettings() override { ApplyFrameController(); }

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void Paint() override;
    // The panel paints every pixel itself, or, transparent, leaves its parent's surface showing.
    bool PaintsOpaque() const override { return true; }
    void AlignControls(TRect& rect) override;
    void EnabledChanged() override;
    void Notification(TComponent* component, TOperation operation) override;
    void Dispatch(TMessage& message) override;
    virtual void DrawCaptionText(TRect r);
    virtual void DrawGridLines(const TRect& r);
    virtual void ApplyFrameController();
    // Only invalidates, which suits settings that change drawing alone; ChangedRealign is the
    // separate path for changes that affect layout.
    void Changed() { Invalidate(); }
    void ChangedRealign();

  private:
    TAlignment alignment_ = taCenter;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
    bool fullRepaint_ = true;
    bool locked_ = false;
    bool dockSite_ = false;
    bool useDockManager_ = true;
    bool autoSize_ = false;
    bool ctl3D_ = true;
    bool doubleBuffered_ = false;

    TAlignmentVertical alignmentVertical_ = avCenter;
    TFrameStyleEx borderInner_ = fsNone;
    // By default only the outer frame is drawn (raised, on all sides), and no inner frame.
    TFrameStyleEx borderOuter_ = fsRaised;
    TSides borderSides_ = sdAllSides;
    TColor borderColor_ = clBtnFace;
    TColor borderHighlight_ = clBtnHighlight;
    TColor borderShadow_ = clBtnShadow;
    TColor flatColor_ = clBtnShadow;
    // The default flat color adjustment is 30, paired with clBtnShadow as the flat color.
    int flatColorAdjustment_ = 30;
    bool paintClientArea_ = true;
    // New panels start in the vsWinXP style, not vsClassic, the first value of the enum.
    TRzVisualStyle visualStyle_ = vsWinXP;
    TRzGradientColorStyle gradientColorStyle_ = gcsSystem;
    TColor gradientColorStart_ = clWhite;
    TColor gradientColorStop_ = clBtnFace;
    TGradientDirection gradientDirection_ = gdHorizontalEnd;
    TColor gridColor_ = clBtnShadow;
    TRzGridStyle gridStyle_ = gsDots;
    // Stored as uint16_t, although the setters and getters use int.
    uint16_t gridXSize_ = 8, gridYSize_ = 8;
    bool showGrid_ = false;
    bool transparent_ = false;
    int textMargin_ = 0, textMarginVertical_ = 0;
    bool wordWrap_ = true;
    bool showDockClientCaptions_ = true;
    // Owned by the panel and freed with it.
    std::unique_ptr<TStringList> enabledList_;
    // Not owned; the panel only points at a controller owned elsewhere.
    TRzFrameController* frameController_ = nullptr;
    // By default the panel accepts every kind of controller notification.
    TRzFrameControllerNotifications notifications_ = fcpAllConnections;
    // Empty until CreateDockManager fills it.
    std::unique_ptr<TRzPanelDockManager> dockManager_;
};

class TRzPanel : public TRzCustomPanel {
  public:
    // Adds nothing but class info; the owner is handed straight to the base panel.
    explicit TRzPanel(TComponent* owner = nullptr) : TRzCustomPanel(owner) {}
    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();
};

class TRzCustomGroupBox : public TRzCustomPanel {
  public:
    explicit TRzCustomGroupBox(TComponent* owner = nullptr);
    ~TRzCustomGroupBox() override;

    TRzGroupBoxStyle GroupStyle() const { return groupStyle_; }
    virtual void SetGroupStyle(TRzGroupBoxStyle v);
    int BannerHeight() const { return bannerHeight_; }
    virtual void SetBannerHeight(int v);
    TFont* CaptionFont() { return &captionFont_; }
    // Copies through Assign, so the caller keeps its own font object.
    virtual void SetCaptionFont(const TFont& f) { captionFont_.Assign(f); }
    bool CaptionFontChanged() const { return captionFontChanged_; }
    // Scales the caption font only when it was changed on its own.
    void ChangeScale(int m, int d);

    // Overrides the base adjustment so the group box's own layout decides where children go.
    void AdjustClientRect(TRect& r) const override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void Paint() override;
    void FontChanged() override;
    void Dispatch(TMessage& message) override;
    void ApplyFrameController() override;

  private:
    // The default group style is gsFlat, not gsStandard, the enum's first value.
    TRzGroupBoxStyle groupStyle_ = gsFlat;
    // Zero by default.
    int bannerHeight_ = 0;
    TFont captionFont_;
    // Starts false, so a new group box reports an unchanged caption font.
    bool captionFontChanged_ = false;
    bool syncingCaptionFont_ = false;
};

class TRzGroupBox : public TRzCustomGroupBox {
  public:
    // Like TRzPanel, it adds only class info over its base.
    explicit TRzGroupBox(TComponent* owner = nullptr) : TRzCustomGroupBox(owner) {}
    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();
};

// Each function returns a const reference to the name table of one of this header's three enums,
// used to read or write values by name.
const TEnumNames& VisualStyleNames();
const TEnumNames& GridStyleNames();
const TEnumNames& GroupBoxStyleNames();
