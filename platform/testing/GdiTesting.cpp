/*
 * Gives tests an image to draw on through a device context and to read back by device pixel, and
 * exposes the toolkit's font match and text conversions. The constructor sizes and fills the
 * image, then creates the context on its address; drawing through dc() lands in the same image
 * that DevicePixel and SavePng read. The text functions go through the shared codec, with separate
 * routines for text and for paths.
 */
#include "platform/testing/GdiTesting.h"
#include "platform/base/system/Codec.h"
#include "platform/gdi/system/GdiInternals.h"
#include <QFontInfo>
#include <QImage>
#include <cmath>

struct TestSurface::Impl {
    QImage image;
    HDC dc = nullptr;
};

TestSurface::TestSurface(int width, int height, double devicePixelRatio, COLORREF background)
    : m_impl(std::make_unique<Impl>()) {
    // lround rounds halves away from zero: 10 logical pixels at ratio 1.25 are 12.5, giving 13
    // device pixels.
    m_impl->image = QImage(int(std::lround(width * devicePixelRatio)), int(std::lround(height * devicePixelRatio)),
                           QImage::Format_RGB32);
    m_impl->image.setDevicePixelRatio(devicePixelRatio);
    m_impl->image.fill(QColor(GetRValue(background), GetGValue(background), GetBValue(background)));
    m_impl->dc = detail::CreateImageDC(&m_impl->image);
}

// The context draws into the image, so it goes first; m_impl frees the image after this body.
TestSurface::~TestSurface() { detail::DestroyDC(m_impl->dc); }

HDC TestSurface::dc() const { return m_impl->dc; }
int TestSurface::DeviceWidth() const { return m_impl->image.width(); }
int TestSurface::DeviceHeight() const { return m_impl->image.height(); }

COLORREF TestSurface::DevicePixel(int x, int y) const {
    if (!m_impl->image.valid(x, y))
        return CLR_INVALID;
    const QRgb p = m_impl->image.pixel(x, y);
    return RGB(BYTE(qRed(p)), BYTE(qGreen(p)), BYTE(qBlue(p)));
}

bool TestSurface::SavePng(const char* path) const { return m_impl->image.save(QString::fromLocal8Bit(path), "PNG"); }

CString ResolvedFontFamily(HFONT font) {
    return CString(detail::FromQString(QFontInfo(detail::FontOf(font)).family()));
}

namespace {
std::u16string ToU16(const QString& s) { return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), std::size_t(s.size())); }
QString FromU16(std::u16string_view s) { return QString(reinterpret_cast<const QChar*>(s.data()), qsizetype(s.size())); }
}  // namespace

std::u16string TextToUnicode(const CString& text) { return ToU16(detail::ToQString(text.view())); }
CString TextFromUnicode(std::u16string_view text) { return CString(detail::FromQString(FromU16(text))); }
std::u16string PathToUnicode(const CString& path) { return ToU16(detail::PathToQString(path)); }
CString PathFromUnicode(std::u16string_view path) { return detail::PathFromQString(FromU16(path)); }
