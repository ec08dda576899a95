#pragma once
// The desktop's icons for files and folders, as pictures of the small (16 x 16) or large
// (32 x 32) icon size. A source is a path or an icon number; a path that does not exist is
// taken by its name alone, so "x.txt" still gives a text file's icon.

#include <string>

class TBitmap;

enum class TShellIconSize { Small, Large };

// The icon size in pixels for a size class.
int ShellIconPixels(TShellIconSize size);

// Fills icon (32 bits with alpha) with the icon of source: an integer is an icon number (3 and
// 4 are the folder, any other number a plain file), an empty text the plain file, anything else
// a path. Where the desktop names no icon, a drawn file or folder stands in, so the answer is
// always a picture of the asked size.
void GetShellIcon(const std::string& source, TShellIconSize size, TBitmap& icon);
