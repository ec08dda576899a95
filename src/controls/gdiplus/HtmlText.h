#pragma once
// The mini-HTML text engine: lays out and draws a small HTML-like mark-up inside a rectangle.
// Words wrap at spaces; tags switch bold, italic, underline, strike-out, fonts, sizes and
// colours, raise and lower text, indent and align paragraphs, draw lists, rules, wavy "error"
// underlines, shadowed text and pictures; links are tracked for hit testing and focus. One call
// both measures (the size the text needs) and draws.
//
// Everything it draws or measures goes through IHtmlSurface, so the layout runs the same on an
// antialiased graphics object (TGPHtmlSurface) or against a fake measurer in a test.

#include <functional>
#include <string>

#include "platform/core/Types.h"
#include "platform/ui/Graphics.h"

class TGraphic;
class TCustomImageList;
class TBitmap;

// What the engine draws on and measures with. Fonts come with their colour; text is UTF-8.
class IHtmlSurface {
  public:
    virtual ~IHtmlSurface() = default;
    // The extent of text in font (width and height in pixels).
    virtual TSize TextExtent(const TFont& font, const std::string& text) = 0;
    // Text with its top-left corner at (x, y) in the font's colour; the text's own extent is
    // filled with background first unless that is clNone.
    virtual void DrawText(const TFont& font, int x, int y, const std::string& text,
                          TColor background) = 0;
    // A one-pixel line from (x1, y1) to (x2, y2).
    virtual void DrawLine(int x1, int y1, int x2, int y2, TColor color) = 0;
    virtual void FillRect(const TRect& r, TColor color) = 0;
    virtual void FillEllipse(const TRect& r, TColor color) = 0;
    // A picture stretched to r.
    virtual void DrawPicture(const TGraphic& picture, const TRect& r) = 0;
};

// Pictures that IMG tags and image bullets name, looked up by name (any case); nullptr when
// there is none of that name.
using THtmlPictureLookup = std::function<const TGraphic*(const std::string& name)>;

struct THtmlParams {
    const TFont* Font = nullptr;  // the base font; never changed by the call
    std::string Text;
    TRect Bounds;
    int MouseX = 0;
    int MouseY = 0;
    int FocusLink = -1;  // counted from 0; -1 none
    int HoverLink = -1;  // counted from 1; -1 none
    int ShadowOffset = 0;
    bool HitTestOnly = false;  // the second pass of each line measures instead of drawing
    bool MeasureOnly = false;  // no second pass; the text is laid out to its end
    bool Selected = false;     // colours from the mark-up are ignored
    bool BlinkVisible = true;  // when false, text after BLINK is drawn in white
    bool HoverOnly = false;    // link styling only for the hovered link
    bool WordWrap = true;
    TColor LinkColor = clBlue;
    TColor HoverColor = clNone;      // text background of styled links
    TColor HoverTextColor = clNone;  // text colour of styled links
    TColor ShadowColor = clGray;
    int LineSpacing = 0;  // pixels below every line that another follows
    THtmlPictureLookup Pictures;
    // Images of "IDX:n" sources; none when null.
    const TCustomImageList* Images = nullptr;
    // Fills icon with the small or large icon of an "SSYS:"/"LSYS:" source; the desktop's
    // icons when empty.
    std::function<void(const std::string& source, bool large, TBitmap& icon)> ShellIcon;
    // Printing leaves image-list images out and stretches shell icons by PrintScale.
    bool Printing = false;
    double PrintScale = 1.0;
};

struct THtmlResult {
    bool Hit = false;         // the mouse is over a link's text or a picture inside a link
    std::string AnchorValue;  // link value under the mouse; kept unless a hit is found
    std::string PlainText;    // the text of every segment, a carriage return for every BR
    std::string FocusAnchor;  // the focused link's value
    int Width = 0;            // widest line + 2
    int Height = 0;           // sum of the line heights (at least one "gh" height) + 2
    int LinkCount = 0;
    int MouseLink = -1;  // number (from 1) of the link under the mouse
    TRect HoverRect;     // kept unless a hit is found
};

// Lays out (and unless measuring, draws) params.Text in params.Bounds on surface. result's
// AnchorValue and HoverRect keep what the caller put there unless a link is hit.
bool DrawHtmlText(IHtmlSurface& surface, const THtmlParams& params, THtmlResult& result);

// A colour of a COLOR or BGCOLOR attribute: "#RRGGBB" or a colour name ("clRed", "clBtnFace");
// unknown names give black.
TColor HtmlColor(const std::string& value);
// The text with its character entities ("&amp;", "&lt;", "&euro;" ...) decoded in one pass from
// left to right, so a decoded "&" never starts another entity.
std::string DecodeHtmlEntities(const std::string& text);
