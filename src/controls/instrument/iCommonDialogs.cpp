/*
 * Runs the editor's dialogs through DialogProvider. Each Execute fills a request from its
 * properties, shows the dialog, and copies the answer back. The save dialog loops: it completes
 * the chosen name with ApplySaveExtension and asks itself about overwriting that completed name.
 * If the user refuses, it shows the dialog again with the name as typed and the filter they chose.
 */
#include "controls/instrument/iCommonDialogs.h"

#include <filesystem>

#include "controls/instrument/iGeometry.h"
#include "platform/ui/Dialogs.h"

namespace {
bool HasOwnerWindow(TComponent* dialog) { return GetOwnerForm(dialog) != nullptr; }

// Only the patterns of a filter, in order ("Text|*.txt|All|*.*" gives *.txt and *.*).
std::vector<std::string> FilterPatterns(const std::string& filter) {
    std::vector<std::string> patterns;
    size_t start = 0;
    // The loop runs through the end of the string, so the part after the last bar is visited as
    // well. Descriptions are dropped by the leading '*' test. An empty filter gives no patterns.
    while (start <= filter.size()) {
        size_t bar = filter.find('|', start);
        if (bar == std::string::npos) bar = filter.size();
        const std::string part = filter.substr(start, bar - start);
        if (!part.empty() && part.front() == '*') patterns.push_back(part);
        start = bar + 1;
    }
    return patterns;
}

// The extension of the file part of a name, with its dot; empty when it has none.
std::string ExtensionOf(const std::string& name) {
    // A dot before the last slash or backslash belongs to a folder, so "dir.v2/file" has no
    // extension. "file." gives ".".
    const size_t slash = name.find_last_of("/\\");
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return name.substr(dot);
}
}  // namespace

// Filter indices count patterns only, so index 2 of "Text|*.txt|All|*.*" is *.*. An index out of
// range leaves returnExt empty and the name unchanged. The comparison ignores case: "report.TXT"
// with *.txt stays as it is, while "report.csv" becomes "report.csv.txt".
std::string ApplySaveExtension(const std::string& name, const std::string& filter, int filterIndex,
                               std::string& returnExt) {
    const std::vector<std::string> patterns = FilterPatterns(filter);
    returnExt.clear();
    if (filterIndex >= 1 && filterIndex <= static_cast<int>(patterns.size()))
        returnExt = patterns[filterIndex - 1].substr(1);
    if (returnExt.empty() || returnExt == ".*") return name;
    const std::string ext = ExtensionOf(name);
    if (!ext.empty() && SameText("*" + ext, patterns[filterIndex - 1])) return name;
    return name + returnExt;
}

bool TiColorDialog::Execute() {
    TColorDialogRequest r;
    // The colour is sent as RGB, so a system colour reaches the dialog resolved. The answer is
    // stored as the dialog gives it.
    r.Color = ColorToRGB(color_);
    const TColorDialogAnswer a = DialogProvider().ColorDialog(r);
    if (!a.Accepted) return false;
    color_ = a.Color;
    return true;
}

bool TiFontDialog::Execute() {
    TFontDialogRequest r;
    r.Name = font_.Name();
    r.Height = font_.Height();
    r.Color = font_.Color();
    r.Style = font_.Style();
    r.Charset = font_.Charset();
    const TFontDialogAnswer a = DialogProvider().FontDialog(r);
    if (!a.Accepted) return false;
    // The charset is taken from the answer only when the face name changed, compared without case.
    // A face that is kept keeps its charset.
    const bool sameFace = SameText(a.Name, font_.Name());
    font_.SetColor(a.Color);
    font_.SetName(a.Name);
    font_.SetHeight(a.Height);
    if (!sameFace) font_.SetCharset(a.Charset);
    font_.SetStyle(a.Style);
    return true;
}

bool TiOpenDialog::Execute() {
    // Files is cleared before the owner check, so a dialog that is not shown, or is cancelled,
    // leaves it empty. The dialog always opens on the first filter. Without multi-select only the
    // first returned file is kept. FileName becomes the first file.
    files_.Clear();
    if (!HasOwnerWindow(this)) return false;
    TFileDialogRequest r;
    r.Save = false;
    r.Filter = Filter;
    r.FilterIndex = 1;
    r.DefaultExt = DefaultExt;
    r.InitialDir = DefaultDir.empty() ? "." : DefaultDir;
    r.FileName = FileName;
    r.Options = OpenOption(ofHideReadOnly) | OpenOption(ofPathMustExist);
    if (FileMustExist) r.Options |= OpenOption(ofFileMustExist);
    if (AllowMultiSelect) r.Options |= OpenOption(ofAllowMultiSelect);
    const TFileDialogAnswer a = DialogProvider().FileDialog(r);
    if (!a.Accepted || a.Files.empty()) return false;
    for (const std::string& f : a.Files) {
        files_.Add(f);
        if (!AllowMultiSelect) break;
    }
    FileName = files_.Get(0);
    return true;
}

bool TiSaveDialog::Execute() {
    // FileName, FilterIndex and the returned extension change only on the final accepted answer,
    // never on a cancel or a refused overwrite.
    if (!HasOwnerWindow(this)) return false;
    TFileDialogRequest r;
    r.Save = true;
    r.Filter = Filter;
    r.FilterIndex = FilterIndex;
    r.DefaultExt = DefaultExt;
    r.InitialDir = DefaultDir.empty() ? "." : DefaultDir;
    r.FileName = FileName;
    // The overwrite question is asked here, on the completed name, not by the dialog.
    r.Options = OpenOption(ofHideReadOnly) | OpenOption(ofPathMustExist);
    for (;;) {
        const TFileDialogAnswer a = DialogProvider().FileDialog(r);
        if (!a.Accepted || a.Files.empty()) return false;
        std::string ext;
        const std::string name = ApplySaveExtension(a.Files.front(), Filter, a.FilterIndex, ext);
        std::error_code ec;
        // An error while checking counts as the file not existing, so the name is accepted without
        // the question.
        if (std::filesystem::exists(name, ec)) {
            // The question shows only the file's name, not its folder.
            const std::string shown = std::filesystem::path(name).filename().string();
            if (DialogProvider().MessageBox(shown + " already exists.\nDo you want to replace it?",
                                            "Save As", MB_YESNO | MB_ICONWARNING) != IDYES) {
                r.FileName = a.Files.front();
                r.FilterIndex = a.FilterIndex;
                continue;
            }
        }
        FileName = name;
        FilterIndex = a.FilterIndex;
        returnExt_ = ext;
        return true;
    }
}
