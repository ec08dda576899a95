#pragma once
// Connects the main window's menu items and panel buttons to the windows they open, once every
// window exists: until then the main window's commands open nothing.

void BindDialogWindows();
