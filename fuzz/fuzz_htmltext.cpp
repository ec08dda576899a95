// The mini-HTML engine on any mark-up: every call ends, lays out inside its bounds and never
// reads outside its text, whatever pictures, image-list images and icons it names. The surface
// measures by character count, so no toolkit is involved.
#include <cstdint>
#include <string>

#include "controls/gdiplus/HtmlText.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/ImgList.h"

namespace {
class CountingSurface : public IHtmlSurface {
  public:
    TSize TextExtent(const TFont& f, const std::string& text) override {
        return {static_cast<int>(text.size()) * (f.Size() / 2 + 1), f.Size() + 4};
    }
    void DrawText(const TFont&, int, int, const std::string&, TColor) override {}
    void DrawLine(int, int, int, int, TColor) override {}
    void FillRect(const TRect&, TColor) override {}
    void FillEllipse(const TRect&, TColor) override {}
    void DrawPicture(const TGraphic&, const TRect&) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static TBitmap picture(5, 7);
    static TImageList* images = [] {
        auto* list = new TImageList;
        list->SetSize(6, 4);
        list->Add(picture);
        return list;
    }();
    TFont font;
    THtmlParams p;
    p.Font = &font;
    p.Text.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    const uint8_t flags = data[0];
    p.Bounds = {0, 0, 20 + (flags & 0x0F) * 20, 200};
    p.MeasureOnly = flags & 0x10;
    p.HitTestOnly = flags & 0x20;
    p.WordWrap = !(flags & 0x40);
    p.HoverOnly = flags & 0x80;
    p.LineSpacing = 2;
    p.MouseX = 15;
    p.MouseY = 5;
    p.Pictures = [](const std::string& name) -> const TGraphic* {
        return name.empty() ? nullptr : &picture;
    };
    p.Images = images;
    p.Printing = size & 1;
    p.PrintScale = 1.5;
    // Icons of made-up paths stay off the desktop and the disk.
    p.ShellIcon = [](const std::string&, bool large, TBitmap& icon) {
        icon.SetSize(large ? 32 : 16, large ? 32 : 16);
    };
    CountingSurface surface;
    THtmlResult result;
    DrawHtmlText(surface, p, result);
    return 0;
}
