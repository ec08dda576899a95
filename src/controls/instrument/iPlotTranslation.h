#pragma once
// The plot's table of text replacements: pairs of an English text the plot shows and the text
// to show in its place. The newest pair stands at index 0 and wins over older pairs with the
// same original text. The table is kept in a tab-separated UTF-8 file, oldest pair first, so a
// save and a load keep both the pairs and which of them wins.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/ui/Classes.h"
#include "platform/ui/TypInfo.h"

class TiPlotTranslationObject : public TPersistent {
  public:
    // Both texts "Unknown" until set; a pair read from a description starts empty instead, so a
    // text that was empty when written reads back empty.
    explicit TiPlotTranslationObject(bool unknownTexts = true);

    const std::string& OriginalString() const { return original_; }
    void SetOriginalString(const std::string& v) { original_ = v; }
    const std::string& ReplacementString() const { return replacement_; }
    void SetReplacementString(const std::string& v) { replacement_ = v; }

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    std::string original_, replacement_;
};

struct TiTranslationPair {
    std::string Original, Replacement;
    bool operator==(const TiTranslationPair&) const = default;
};

// The pairs of a translation file in line order, or the first fault: the line and what was
// expected there. Reads UTF-8 with or without a byte-order mark, and a file that is not UTF-8
// as the system code page. A file of any size is read whole; nothing is cut.
struct TiTranslationFileContents {
    std::vector<TiTranslationPair> Pairs;
    std::string Error;  // empty when the whole file is valid
    int ErrorLine = 0;  // 1-based
};
TiTranslationFileContents ParseTranslationFile(std::span<const uint8_t> bytes);
// The pairs in the given order as UTF-8 lines ended by CR LF; tabs, line breaks and "#" in a
// text are written as #9, #10, #13 and #35 so every text reads back as it was.
std::vector<uint8_t> BuildTranslationFile(const std::vector<TiTranslationPair>& pairs);

class TiPlotTranslationManager : public TItemListAccess {
  public:
    TiPlotTranslationManager() = default;
    ~TiPlotTranslationManager() override;

    int Count() const { return static_cast<int>(list_.size()); }
    void Clear() { list_.clear(); }
    // Raises the list's index error for an index outside the table; nothing changes then.
    void Delete(int index);
    TiPlotTranslationObject* GetItem(int index) const;
    // A new pair with both texts "Unknown", entered at index 0.
    TiPlotTranslationObject* CreateObject();
    // CreateObject; the index of the new pair, always 0.
    int Add();
    // The replacement of the newest pair whose original is text (whole, case-sensitive), else
    // the text itself.
    std::string FindReplacement(const std::string& text) const;
    std::string Translate(const std::string& text) const { return FindReplacement(text); }
    // Whether a description stores the table.
    bool DoWriteToStream() const { return Count() > 0; }

    // The pairs, oldest first.
    std::vector<TiTranslationPair> Pairs() const;
    // Replaces the whole table; the last pair becomes the newest.
    void SetPairs(const std::vector<TiTranslationPair>& pairs);

    // Raise "Error Saving Translation Data - " or "Error Loading Data - " followed by what went
    // wrong, naming the file (and the line). A load swaps the new table in only when the whole
    // file is valid; otherwise the table stays as it was.
    void SaveToFile(const std::string& fileName) const;
    void LoadFromFile(const std::string& fileName);

    // A description lists the pairs oldest first and reads them back in that order.
    void BeginItems() override { Clear(); }
    std::unique_ptr<TPersistent> NewItem() override;
    void AddItem(std::unique_ptr<TPersistent> item) override;
    int ItemCount() const override { return Count(); }
    TPersistent* ItemAt(int index) const override { return GetItem(Count() - 1 - index); }

  private:
    // Newest first.
    std::vector<std::unique_ptr<TiPlotTranslationObject>> list_;
};
