/*
 * Translates a file dialog request into the settings of a QFileDialog, runs it and hands back the
 * first selected path. Filters and the default extension are converted as text, while file names
 * go through the path conversions, because a path is the file system's own bytes. `path` is
 * written only when IDOK is returned.
 */
#include "platform/base/system/Codec.h"
#include "platform/dialog/FileDialog.h"
#include "platform/dialog/system/CommonDialogFilter.h"
#include "platform/dialog/system/CommonDialogHost.h"
#include "platform/dialog/system/CommonDialogs.h"

#include <QFileDialog>

namespace detail {

INT_PTR RunFileDialog(const FileDialogRequest& request, CString* path) {
    if (!CommonDialogsAvailable())
        return IDCANCEL;

    // Qt's own dialog rather than the desktop's, so that it behaves the same
    // everywhere (and offscreen). It has no read-only check box, so
    // OFN_HIDEREADONLY changes nothing.
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (request.openFileDialog) {
        dialog.setWindowTitle(QStringLiteral("Open"));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // Without OFN_FILEMUSTEXIST the user may type the name of a file that does not exist.
        dialog.setFileMode((request.flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    } else {
        dialog.setWindowTitle(QStringLiteral("Save As"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Qt's option is the reverse of the flag: it is switched on, silencing the question, when
        // OFN_OVERWRITEPROMPT is absent.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, (request.flags & OFN_OVERWRITEPROMPT) == 0);
    }
    if (request.hasFilter) {
        QStringList filters;
        for (const std::string& filter : FileDialogNameFilters(request.filter.view()))
            filters << ToQString(filter);
        // A filter such as "Text||" has no pattern and yields an empty list; Qt's own default
        // filter then stays.
        if (!filters.isEmpty())
            dialog.setNameFilters(filters);
    }
    // Qt adds this suffix to a typed name that has none.
    if (request.hasDefaultExtension && !request.defaultExtension.IsEmpty())
        dialog.setDefaultSuffix(ToQString(request.defaultExtension.view()));
    if (request.hasFileName && !request.fileName.IsEmpty())
        dialog.selectFile(PathToQString(request.fileName));

    if (RunCommonDialog(dialog, request.parent, true) != QDialog::Accepted)
        return IDCANCEL;
    const QStringList chosen = dialog.selectedFiles();
    // Guards first(), which must not be called on an empty list.
    if (chosen.isEmpty())
        return IDCANCEL;
    *path = PathFromQString(chosen.first());
    return IDOK;
}

}  // namespace detail
