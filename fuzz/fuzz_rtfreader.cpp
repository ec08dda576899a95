// The rich-text reader and writer on any bytes: the reader always ends with some document and
// never reads outside its input, whatever the groups, control words and escapes; what the
// writer makes of a document reads back to that same document, once its face names have been
// through the writer's code page.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "controls/gdiplus/RtfDocument.h"
#include "controls/gdiplus/rtflabel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const TRtfDocument doc = ReadRtf(text);
    (void)doc.PlainText();
    (void)ReadRtf(RichTextBytes(text));
    const TRtfDocument once = ReadRtf(WriteRtf(doc));
    if (once.Paragraphs.size() != doc.Paragraphs.size() || once.PlainText() != doc.PlainText())
        std::abort();
    if (!(ReadRtf(WriteRtf(once)) == once)) std::abort();
    return 0;
}
