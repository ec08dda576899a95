/*
 * Keeps a table of text replacements whose newest pair sits at index 0, so FindReplacement's
 * front-to-back scan lets newer pairs win over older ones with the same original.
 * ParseTranslationFile and BuildTranslationFile turn pairs into tab-separated lines and back.
 * Pairs and SetPairs reverse the order so files and descriptions list the oldest pair first and
 * read it back into the same order. LoadFromFile parses the whole file before SetPairs replaces
 * the table, so a bad file leaves the table unchanged.
 */
#include "controls/instrument/iPlotTranslation.h"

#include <algorithm>

#include "controls/instrument/iPlotFileText.h"
#include "controls/instrument/iPropText.h"
#include "controls/instrument/iTypes.h"

TiPlotTranslationObject::TiPlotTranslationObject(bool unknownTexts) {
    // The chained assignment gives both texts "Unknown"; with false both stay empty.
    if (unknownTexts) original_ = replacement_ = "Unknown";
}

const TClassInfo& TiPlotTranslationObject::StaticClassInfo() {
    using T = TiPlotTranslationObject;
    // Built once on first call; every instance shares this table of the two string properties.
    static const TClassInfo info =
        TClassBuilder<T>("TiPlotTranslationObject")
            .Str("OriginalString", &T::OriginalString, &T::SetOriginalString)
            .Str("ReplacementString", &T::ReplacementString, &T::SetReplacementString)
            .Build();
    return info;
}
const TClassInfo& TiPlotTranslationObject::ClassInfo() const { return StaticClassInfo(); }

TiTranslationFileContents ParseTranslationFile(std::span<const uint8_t> bytes) {
    TiTranslationFileContents out;
    // A line at a time: a list of them all would take some thirty bytes a line however short,
    // and a file of empty lines is refused at its first.
    const std::string text = DecodeFileText(bytes);
    TTextLineReader lines(text);
    for (std::string line; lines.Next(line);) {
        const size_t tab = line.find('\t');
        // A line with no tab ends the parse and drops the pairs read so far, so a caller never
        // gets a partial table, only the error and its 1-based line.
        if (tab == std::string::npos) {
            out.Pairs.clear();
            out.Error = "Invalid Format - Tab Deliminator Missing";
            out.ErrorLine = lines.LineNo();
            return out;
        }
        // Everything after the first tab is the replacement, further tabs included.
        out.Pairs.push_back(
            {UnescapeLineBreaks(line.substr(0, tab)), UnescapeLineBreaks(line.substr(tab + 1))});
    }
    return out;
}

std::vector<uint8_t> BuildTranslationFile(const std::vector<TiTranslationPair>& pairs) {
    std::vector<std::string> lines;
    lines.reserve(pairs.size());
    for (const TiTranslationPair& p : pairs)
        lines.push_back(EscapeLineBreaks(p.Original, true) + "\t" +
                        EscapeLineBreaks(p.Replacement, true));
    std::vector<uint8_t> bytes = JoinTextLines(lines);
    // A text that itself begins with a byte-order mark keeps it only behind a mark of the file.
    static const uint8_t kMark[] = {0xEF, 0xBB, 0xBF};
    if (bytes.size() >= 3 && std::equal(kMark, kMark + 3, bytes.begin()))
        bytes.insert(bytes.begin(), kMark, kMark + 3);
    return bytes;
}

TiPlotTranslationManager::~TiPlotTranslationManager() = default;

void TiPlotTranslationManager::Delete(int index) {
    // Called only for its range check, so a bad index throws before erase can touch the vector.
    GetItem(index);
    list_.erase(list_.begin() + index);
}

TiPlotTranslationObject* TiPlotTranslationManager::GetItem(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return list_[static_cast<size_t>(index)].get();
}

TiPlotTranslationObject* TiPlotTranslationManager::CreateObject() {
    // Inserting at the front shifts every older pair up by one; index 0 is always the newest.
    list_.insert(list_.begin(), std::make_unique<TiPlotTranslationObject>());
    return list_.front().get();
}

int TiPlotTranslationManager::Add() {
    CreateObject();
    return 0;
}

std::string TiPlotTranslationManager::FindReplacement(const std::string& text) const {
    // The first match is the newest pair, so with [B:"x"->"z", A:"x"->"y"] the text "x" gives "z".
    for (const auto& p : list_)
        if (p->OriginalString() == text) return p->ReplacementString();
    return text;
}

std::vector<TiTranslationPair> TiPlotTranslationManager::Pairs() const {
    std::vector<TiTranslationPair> out;
    // Walking backwards lists the oldest first, so list [C, B, A] gives A, B, C.
    for (auto it = list_.rbegin(); it != list_.rend(); ++it)
        out.push_back({(*it)->OriginalString(), (*it)->ReplacementString()});
    return out;
}

void TiPlotTranslationManager::SetPairs(const std::vector<TiTranslationPair>& pairs) {
    std::vector<std::unique_ptr<TiPlotTranslationObject>> fresh;
    fresh.reserve(pairs.size());
    // Reversed again so the last pair given ends at index 0. The table is built aside and swapped
    // in, so list_ stays as it was if building throws.
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
        auto p = std::make_unique<TiPlotTranslationObject>();
        p->SetOriginalString(it->Original);
        p->SetReplacementString(it->Replacement);
        fresh.push_back(std::move(p));
    }
    list_.swap(fresh);
}

void TiPlotTranslationManager::SaveToFile(const std::string& fileName) const {
    try {
        SaveFileBytes(fileName, BuildTranslationFile(Pairs()));
    } catch (const std::exception& e) {
        throw EiError(std::string("Error Saving Translation Data - ") + e.what());
    }
}

void TiPlotTranslationManager::LoadFromFile(const std::string& fileName) {
    try {
        const TiTranslationFileContents file =
            ParseTranslationFile(ReadFileBytes(fileName, kMaxSettingsFileBytes));
        // SetPairs is reached only when the parse reported no fault.
        if (!file.Error.empty()) throw EiError(FileFault(fileName, file.ErrorLine, file.Error));
        SetPairs(file.Pairs);
    } catch (const std::exception& e) {
        throw EiError(std::string("Error Loading Data - ") + e.what());
    }
}

std::unique_ptr<TPersistent> TiPlotTranslationManager::NewItem() {
    // Empty texts, so a text written empty reads back empty rather than "Unknown".
    return std::make_unique<TiPlotTranslationObject>(false);
}

void TiPlotTranslationManager::AddItem(std::unique_ptr<TPersistent> item) {
    auto* pair = dynamic_cast<TiPlotTranslationObject*>(item.get());
    // An item of any other class is not kept; item still owns it and destroys it on return.
    if (!pair) return;
    // Ownership moves from item to the new unique_ptr without a double delete. Entering at the
    // front while items arrive oldest first leaves the last one read as the newest.
    item.release();
    list_.insert(list_.begin(), std::unique_ptr<TiPlotTranslationObject>(pair));
}
