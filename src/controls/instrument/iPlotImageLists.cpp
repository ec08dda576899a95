// The plot's three picture lists: filling them from bitmaps and from the program's own
// pictures.

#include <algorithm>
#include <memory>
#include <string>

#include "controls/instrument/iPlotComponent.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/ImgList.h"

namespace {

// This is the side of each cell in a list made before it holds any picture; the first picture
// added to an empty list sets the size instead.
constexpr int kDefaultPictureSize = 24;

// Only 0, 1 and 2 name a list; any other index raises EiError before a list is made or touched.
void CheckListIndex(int imageListIndex) {
    if (imageListIndex < 0 || imageListIndex > 2) throw EiError("ImageList Index must be 0-2");
}

// A name already starting with ":/" passes as it stands; any other is wrapped, so "arrow" becomes
// ":/artwork/plot/arrow.bmp".
std::string ResourcePicturePath(const std::string& name) {
    return name.rfind(":/", 0) == 0 ? name : ":/artwork/plot/" + name + ".bmp";
}

}  // namespace

// Clamps rather than raises, so -1 gives list 0 and 5 gives list 2. A list is made on first use,
// at the default size.
TCustomImageList* TiPlotComponent::ImageList(int index) {
    index = std::clamp(index, 0, 2);
    if (!imageLists_[index]) {
        imageLists_[index] = std::make_unique<TCustomImageList>();
        imageLists_[index]->SetSize(kDefaultPictureSize, kDefaultPictureSize);
    }
    return imageLists_[index].get();
}

void TiPlotComponent::ImageListClear(int imageListIndex) {
    CheckListIndex(imageListIndex);
    ImageList(imageListIndex)->Clear();
    InvalidateChange();
}

void TiPlotComponent::ImageListAdd(int imageListIndex, TBitmap* bitmap) {
    CheckListIndex(imageListIndex);
    if (!bitmap) throw EiError("ImageList Add needs a bitmap");
    TCustomImageList* list = ImageList(imageListIndex);
    const int w = bitmap->Width(), h = bitmap->Height();
    // An empty list takes its cell size from its first picture: a 32 x 16 bitmap added first makes
    // every cell 32 x 16.
    if (list->Count() == 0) list->SetSize(w, h);
    const int listW = list->Width(), listH = list->Height();
    const TColor key = bitmap->TransparentColor();
    if (w < listW && h < listH) {
        // A smaller picture sits in the middle of a cell of the key colour, so it draws like
        // the others; the caller's bitmap keeps the enlarged picture.
        TBitmap cell(listW, listH);
        cell.Canvas()->Brush()->SetStyle(bsSolid);
        cell.Canvas()->Brush()->SetColor(key);
        cell.Canvas()->FillRect(Rect(0, 0, listW, listH));
        // Centred by halving both sides: a 16-pixel picture in 24-pixel cells starts at 12 - 8 =
        // 4.
        cell.Canvas()->Draw(listW / 2 - w / 2, listH / 2 - h / 2, bitmap);
        bitmap->Assign(cell);
        bitmap->SetTransparentMode(tmFixed);
        bitmap->SetTransparentColor(key);
    } else if ((listW >= w || listH >= h) && w != listW && h != listH) {
        throw EiError(
            "Image Width and Height must be the same as other images, or both smaller, or both "
            "larger");
    }
    // The transparent colour is the mask: its pixels never draw.
    TBitmap masked;
    // A copy carries the mask flags, so the caller's bitmap is not switched to transparent.
    masked.Assign(*bitmap);
    masked.SetTransparentMode(tmFixed);
    masked.SetTransparentColor(key);
    masked.SetTransparent(true);
    list->Add(masked);
    InvalidateChange();
}

void TiPlotComponent::ImageListLoadFromResourceID(int imageListIndex, uint32_t instance,
                                                  int resID) {
    // The number becomes its decimal name, so 101 looks up ":/artwork/plot/101.bmp"; instance is
    // not used.
    ImageListLoadFromResourceName(imageListIndex, instance, std::to_string(resID));
}

void TiPlotComponent::ImageListLoadFromResourceName(int imageListIndex, uint32_t /*instance*/,
                                                    const std::string& resName) {
    CheckListIndex(imageListIndex);
    TBitmap picture;
    try {
        picture.LoadFromFile(ResourcePicturePath(resName));
    } catch (const EInvalidGraphic&) {
        throw EiError("Resource " + resName + " not found");
    }
    // Added through ImageListAdd, so the same size checks and centring apply.
    ImageListAdd(imageListIndex, &picture);
}

std::vector<uint8_t> TiPlotComponent::ImageListData(int imageListIndex) {
    CheckListIndex(imageListIndex);
    return ImageList(imageListIndex)->WriteData();
}

void TiPlotComponent::SetImageListData(int imageListIndex, const std::vector<uint8_t>& bytes) {
    CheckListIndex(imageListIndex);
    TCustomImageList* list = ImageList(imageListIndex);
    // The old pictures are cleared and the change is signalled before reading, so a failed read
    // raises with them already gone.
    list->Clear();
    InvalidateChange();
    if (!list->ReadData(bytes)) throw EiError("Failed to read ImageList data from stream");
}
