/*
 * Renders an icon through one shared image routine, then either writes it as PNG or compares it
 * pixel by pixel with a PNG file.
 */
#include "platform/testing/IconTesting.h"
#include "platform/window/system/IconObject.h"

#include <QFile>
#include <QImage>

bool SaveIconPng(HICON icon, int size, const char* path) {
    QImage image = detail::IconImage(icon, size);
    if (image.isNull() || !path)
        return false;
    return image.convertToFormat(QImage::Format_ARGB32).save(QFile::decodeName(path), "PNG");
}

bool IconMatchesPng(HICON icon, int size, const char* path) {
    QImage expected = detail::IconImage(icon, size);
    QImage actual;
    if (expected.isNull() || !path || !actual.load(QFile::decodeName(path), "PNG"))
        return false;
    // Sizes must agree before the loop, which reads both images with one pair of coordinates.
    if (actual.size() != expected.size())
        return false;
    // Both sides are brought to unpremultiplied ARGB first, so that pixel values compare exactly
    // whatever format each image came in.
    expected = expected.convertToFormat(QImage::Format_ARGB32);
    actual = actual.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            QRgb a = actual.pixel(x, y), e = expected.pixel(x, y);
            // Fully transparent pixels match whatever colour they carry.
            if (qAlpha(a) == 0 && qAlpha(e) == 0)
                continue;
            if (a != e)
                return false;
        }
    }
    return true;
}
