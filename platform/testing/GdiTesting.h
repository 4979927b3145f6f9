#pragma once
// Test support for the drawing surface: a device context onto an image of a
// chosen size and device pixel ratio, read back pixel by pixel, and the face
// the toolkit really uses for a font.

#include "platform/gdi/Gdi.h"
#include "platform/base/String.h"
#include <memory>
#include <string>
#include <string_view>

class TestSurface {
public:
    // An image of width x height logical pixels at `devicePixelRatio`,
    // filled with `background`, and a context drawing onto it.
    TestSurface(int width, int height, double devicePixelRatio = 1.0, COLORREF background = RGB(255, 255, 255));
    ~TestSurface();
    TestSurface(const TestSurface&) = delete;
    TestSurface& operator=(const TestSurface&) = delete;

    HDC dc() const;
    int DeviceWidth() const;
    int DeviceHeight() const;
    // A pixel of the image in device pixels; CLR_INVALID outside it.
    COLORREF DevicePixel(int x, int y) const;
    // Writes the image as PNG, for looking at a failure.
    bool SavePng(const char* path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The family of the font the toolkit matched for `font`.
CString ResolvedFontFamily(HFONT font);

// The toolkit-side text conversions, seen as UTF-16: the program's text
// (UTF-8, stray bytes as Windows-1252) to Unicode and back, and file-system path bytes to Unicode and back.
std::u16string TextToUnicode(const CString& text);
CString TextFromUnicode(std::u16string_view text);
std::u16string PathToUnicode(const CString& path);
CString PathFromUnicode(std::u16string_view path);
