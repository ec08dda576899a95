#pragma once
// The colour, font, open and save dialogs of the editor windows: each keeps its settings and
// results as properties, and Execute runs the platform's dialog and returns whether the user
// confirmed it. Only a confirmed dialog changes the properties (the open dialog's Files is
// cleared either way).

#include <string>

#include "platform/ui/Classes.h"
#include "platform/ui/Graphics.h"

class TiColorDialog : public TComponent {
  public:
    explicit TiColorDialog(TComponent* owner = nullptr) : TComponent(owner) {}
    TColor Color() const { return color_; }
    void SetColor(TColor v) { color_ = v; }
    bool Execute();

  private:
    TColor color_ = 0;
};

class TiFontDialog : public TComponent {
  public:
    explicit TiFontDialog(TComponent* owner = nullptr) : TComponent(owner) {}
    TFont* Font() { return &font_; }
    void SetFont(const TFont& f) { font_.Assign(f); }
    bool Execute();

  private:
    TFont font_;
};

class TiOpenDialog : public TComponent {
  public:
    explicit TiOpenDialog(TComponent* owner = nullptr) : TComponent(owner) {}
    std::string FileName, Filter, DefaultExt, DefaultDir;
    bool FileMustExist = false;
    bool AllowMultiSelect = false;
    TStrings* Files() { return &files_; }
    // Shown only with a window up the owner chain; false without one.
    bool Execute();

  private:
    TStringList files_;
};

class TiSaveDialog : public TComponent {
  public:
    explicit TiSaveDialog(TComponent* owner = nullptr) : TComponent(owner) {}
    std::string FileName, Filter, DefaultExt, DefaultDir;
    int FilterIndex = 1;
    // The extension of the chosen filter's pattern ("*.txt" gives ".txt"), after Execute.
    const std::string& ReturnExt() const { return returnExt_; }
    // The name is completed by the chosen filter's extension before the overwrite question, so
    // the question is about the file that would really be replaced; refusing it shows the
    // dialog again.
    bool Execute();

  private:
    std::string returnExt_;
};

// The name a save dialog returns for the name the user chose, with filter number filterIndex
// (1-based) of filter: a name whose extension is not the chosen pattern's gets that extension
// appended; with a pattern "*.*", or none, the name stays. returnExt receives the pattern's
// extension.
std::string ApplySaveExtension(const std::string& name, const std::string& filter, int filterIndex,
                               std::string& returnExt);
