/*
 * Shows Qt's colour picker starting at the requested colour and converts between COLORREF and
 * QColor one channel at a time.
 */
#include "platform/dialog/system/CommonDialogHost.h"
#include "platform/dialog/system/CommonDialogs.h"

#include <QColorDialog>

namespace detail {

// `chosen` is written only when IDOK is returned; a cancelled or unavailable dialog leaves the
// caller's value alone.
INT_PTR RunColorDialog(const ColorDialogRequest& request, COLORREF* chosen) {
    if (!CommonDialogsAvailable())
        return IDCANCEL;

    // Qt's dialog always shows the full picker, so CC_FULLOPEN needs nothing.
    COLORREF initial = request.initialColor;
    QColorDialog dialog;
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowTitle(QStringLiteral("Color"));
    dialog.setCurrentColor(QColor(GetRValue(initial), GetGValue(initial), GetBValue(initial)));
    if (RunCommonDialog(dialog, request.parent) != QDialog::Accepted)
        return IDCANCEL;
    QColor color = dialog.selectedColor().toRgb();
    *chosen = RGB(BYTE(color.red()), BYTE(color.green()), BYTE(color.blue()));
    return IDOK;
}

}  // namespace detail
