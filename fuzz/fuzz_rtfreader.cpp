// The rich-text reader on any bytes: it always ends with some document and never reads outside
// its input, whatever the groups, control words and escapes.
#include <cstdint>
#include <string>

#include "controls/gdiplus/RtfDocument.h"
#include "controls/gdiplus/rtflabel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const TRtfDocument doc = ReadRtf(text);
    (void)doc.PlainText();
    (void)ReadRtf(RichTextBytes(text));
    return 0;
}
