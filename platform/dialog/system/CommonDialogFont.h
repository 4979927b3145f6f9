#pragma once
// The real font dialog behind CFontDialog. Qt's font dialog keeps whole
// point sizes and guesses a style from weight and slant; this wrapper hands
// it the exact family, style and (fractional) size that a LOGFONT describes,
// so that what the user sees is what the LOGFONT says.

#include "platform/gdi/Gdi.h"
#include "platform/base/WinTypes.h"

class QFontDialog;
class QString;
class QLineEdit;
class QListView;
class QWidget;

namespace detail {

struct FontChoice {
    LOGFONTA font{};
    int pointSizeTenths = 0;
};

// Runs the dialog; true and *choice filled when the user pressed OK.
// `initial` may be nullptr (the dialog starts at its default font). The
// dialog is modal over the owner's top-level window.
bool RunFontDialog(const LOGFONTA* initial, bool showEffects, HWND owner, FontChoice* choice);

// The fields of a Qt font dialog as the user sees them; members that the
// dialog does not have are nullptr.
struct FontDialogFields {
    QLineEdit* family = nullptr;
    QLineEdit* style = nullptr;
    QLineEdit* size = nullptr;
    QListView* families = nullptr;
    QListView* styles = nullptr;
    QListView* sizes = nullptr;
    QWidget* effects = nullptr;  // the group with underline and strike-out
};
FontDialogFields FindFontDialogFields(QFontDialog& dialog);

// Makes the row showing `text` the list's current one, as a click would;
// false when no row shows it.
bool SelectListItem(QListView* list, const QString& text);

}  // namespace detail
