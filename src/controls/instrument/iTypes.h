/*
 * Shared enumerations, bit flags for text drawing and std::function event signatures for the
 * instrument controls, with EiError as their exception type.
 */
#pragma once
// The instrument controls' shared enumerations, flag words and event shapes.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/ui/TypInfo.h"

// Forward declarations are enough because the event types only take pointers.
class TObject;
class TCanvas;

// What the instrument library raises: a fixed English message.
class EiError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Enumerators count from 0 in the order written, so reordering them changes their numbers.
enum TiBevelStyle { ibsNone, ibsRaised, ibsLowered };
enum TiRotationAngle { ira000, ira090, ira180, ira270 };
enum TiAlignmentHorizontal { iahCenter, iahLeft, iahRight };
enum TiFillDirection {
    ifdTopBottom,
    ifdBottomTop,
    ifdLeftRight,
    ifdRightLeft,
    ifdTopLeftBottomRight,
    ifdBottomRightTopLeft,
    ifdBottomLeftTopRight,
    ifdTopRightBottomLeft,
    ifdRectangleOut,
    ifdRectangleIn,
    ifdCircleOut,
    ifdCircleIn
};
enum TiPrecisionStyle { ipsSignificantDigits, ipsFixedDecimalPoints };

// The library's own text option word: one bit per option, translated to DrawText options when
// drawing.
using TextFormatFlags = uint16_t;
// Each option owns one bit, so options combine with |: itfLeft | itfVCenter is 0x0011.
constexpr TextFormatFlags itfLeft = 0x0001;
constexpr TextFormatFlags itfHCenter = 0x0002;
constexpr TextFormatFlags itfRight = 0x0004;
constexpr TextFormatFlags itfTop = 0x0008;
constexpr TextFormatFlags itfVCenter = 0x0010;
constexpr TextFormatFlags itfBottom = 0x0020;
constexpr TextFormatFlags itfWordBreak = 0x0040;
constexpr TextFormatFlags itfSingleLine = 0x0080;
constexpr TextFormatFlags itfExpandTabs = 0x0100;
constexpr TextFormatFlags itfNoClip = 0x0200;
constexpr TextFormatFlags itfShowPrefix = 0x0400;
constexpr TextFormatFlags itfCalcRect = 0x0800;
constexpr TextFormatFlags itfEndEllipsis = 0x1000;
constexpr TextFormatFlags itfPathEllipsis = 0x2000;
constexpr TextFormatFlags itfWordEllipsis = 0x4000;
// The sixteen options fill the whole 16-bit word, so a further option would need a wider type.
constexpr TextFormatFlags itfModifyString = 0x8000;

using TiPaintEvent = std::function<void(TObject* Sender, TCanvas* Canvas)>;
using TChangePropertyEvent = std::function<void(TObject* Sender, const std::string& PropName)>;
using TRequestEditEvent =
    std::function<void(TObject* Sender, const std::string& PropName, bool& CanEdit)>;
using TGetDesigningEvent = std::function<void(TObject* Sender, bool& Designing)>;
using TIndexObjectEvent = std::function<void(TObject* Sender, int Index)>;
using TBeforeOPCNewDataEvent = std::function<void(TObject* Sender, int Index, std::string& Data)>;

// The type kinds a property walk reports.
enum TTypeKind { tkUnknown, tkInteger, tkEnumeration, tkSet, tkFloat, tkString, tkClass };

// Name tables for three of the enumerations above, of the platform's TEnumNames type.
const TEnumNames& BevelStyleNames();
const TEnumNames& AlignmentHorizontalNames();
const TEnumNames& FillDirectionNames();
