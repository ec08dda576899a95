#pragma once
// The rich text the documentation windows carry, read into a model of our own: paragraphs of
// runs, each run with its font face, size, bold, italic, underline and colour. Only that subset
// is understood; pictures, tables, headers and other destinations are skipped whole, and
// unknown control words are ignored, so any input reads to some document and nothing fails.

#include <string>
#include <vector>

#include "platform/core/Types.h"
#include "platform/ui/Graphics.h"

struct TRtfRun {
    std::string Text;  // UTF-8
    std::string FontName;
    int HalfPoints = 24;  // font size in half points (12 pt)
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    TColor Color = clWindowText;  // the automatic colour unless the text sets one
    bool operator==(const TRtfRun&) const = default;
};

enum class TRtfAlign { Left, Right, Center, Justify };

struct TRtfParagraph {
    std::vector<TRtfRun> Runs;
    TRtfAlign Align = TRtfAlign::Left;
    int LeftIndent = 0;   // twips
    int SpaceBefore = 0;  // twips
    int SpaceAfter = 0;   // twips
    TRtfRun Mark;         // the format at the paragraph's end: an empty line takes its height
    bool operator==(const TRtfParagraph&) const = default;
};

struct TRtfDocument {
    std::vector<TRtfParagraph> Paragraphs;
    // The plain text, paragraphs joined by line feeds.
    std::string PlainText() const;
    bool operator==(const TRtfDocument&) const = default;
};

// Reads rich text (one byte per character). Text in 8-bit form is taken in the code page the
// document or its font names (GBK for the Chinese code pages and character sets, Windows-1252
// otherwise); "\u" characters are taken as they are.
TRtfDocument ReadRtf(const std::string& rtf);

// Writes doc as rich text that ReadRtf reads back to the same document: every paragraph with
// its alignment, indent and spacing, every run with its font, size, style and colour, and the
// paragraph's end format. Characters beyond ASCII go out as Unicode escapes, so the bytes are
// plain ASCII whatever the text.
std::string WriteRtf(const TRtfDocument& doc);
