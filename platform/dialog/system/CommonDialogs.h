#pragma once
// The toolkit's dialogs behind CColorDialog and CFileDialog, run in the
// program's own frame (CommonDialogHost.h), and whether a real common
// dialog can be shown at all.

#include "platform/dialog/system/CommonDialogSeam.h"

namespace detail {

// TRUE while the widget toolkit runs; without it every common dialog
// answers IDCANCEL without showing anything.
bool CommonDialogsAvailable();

// The colour dialog, starting at the request's colour: IDOK with *chosen
// set, or IDCANCEL.
INT_PTR RunColorDialog(const ColorDialogRequest& request, COLORREF* chosen);

// The open or save dialog the request describes: IDOK with *path set to the
// chosen file, or IDCANCEL.
INT_PTR RunFileDialog(const FileDialogRequest& request, CString* path);

}  // namespace detail
