#pragma once
// The point where tests take the place of the user: while an answerer is
// installed, the common dialogs ask it instead of opening a window. The
// records carry what each dialog was constructed with.

#include "platform/gdi/Gdi.h"
#include "platform/base/Messages.h"
#include "platform/base/String.h"

namespace detail {

struct FileDialogRequest {
    BOOL openFileDialog = TRUE;
    bool hasDefaultExtension = false;  // false: the argument was nullptr
    CString defaultExtension;
    bool hasFileName = false;
    CString fileName;
    DWORD flags = 0;
    bool hasFilter = false;
    CString filter;  // as given, e.g. "Bitmap Files (*.bmp)|*.bmp||"
    HWND parent = nullptr;
};

struct ColorDialogRequest {
    COLORREF initialColor = 0;
    DWORD flags = 0;
    HWND parent = nullptr;
};

struct FontDialogRequest {
    bool hasInitialFont = false;  // false: no LOGFONT was given
    LOGFONTA initialFont{};
    DWORD flags = 0;
    bool hasPrinterDC = false;
    HWND parent = nullptr;
};

struct FileDialogAnswer {
    INT_PTR result = IDCANCEL;
    CString path;
};

struct ColorDialogAnswer {
    INT_PTR result = IDCANCEL;
    COLORREF color = 0;
};

struct FontDialogAnswer {
    INT_PTR result = IDCANCEL;
    LOGFONTA font{};
    int pointSizeTenths = 0;  // 0: derived from font.lfHeight at the screen resolution
};

class CommonDialogAnswerer {
public:
    virtual ~CommonDialogAnswerer() = default;
    virtual FileDialogAnswer AnswerFileDialog(const FileDialogRequest& request) = 0;
    virtual ColorDialogAnswer AnswerColorDialog(const ColorDialogRequest& request) = 0;
    virtual FontDialogAnswer AnswerFontDialog(const FontDialogRequest& request) = 0;
};

// Installs an answerer (nullptr: real dialogs again) and returns the one
// installed before, so that answerers can nest.
CommonDialogAnswerer* SetCommonDialogAnswerer(CommonDialogAnswerer* answerer);
CommonDialogAnswerer* GetCommonDialogAnswerer();

// The point size in tenths that a LOGFONT stands for at the screen's
// resolution (a whole size when the height was made from one), and the
// LOGFONT height (a negative em height in pixels) of a point size in tenths.
int PointTenthsOf(const LOGFONTA& font);
LONG HeightFromPointTenths(int tenths);

}  // namespace detail
