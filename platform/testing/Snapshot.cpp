/*
 * Looks up the image behind a device context or a bitmap and writes it through one shared helper.
 */
#include "platform/testing/Snapshot.h"

#include "platform/gdi/system/GdiInternals.h"

#include <QFile>

namespace {

BOOL Save(const QImage* image, const char* path) {
    // Returns FALSE before a file is touched.
    if (!image || image->isNull() || !path)
        return FALSE;
    return image->save(QFile::decodeName(path), "PNG") ? TRUE : FALSE;
}

}  // namespace

BOOL SaveDCToPng(HDC dc, const char* path) { return Save(detail::TargetImage(dc), path); }

BOOL SaveBitmapToPng(HBITMAP bitmap, const char* path) { return Save(detail::BitmapImage(bitmap), path); }
