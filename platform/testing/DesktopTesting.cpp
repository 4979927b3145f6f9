/*
 * Changes the look and window-system behaviour of the whole application for an object's lifetime,
 * and reads back the colours a window really draws. A test sets up a look, takes pixels with
 * ShownPixels and can judge two of them with ContrastRatio.
 */
#include "platform/testing/DesktopTesting.h"

#include "platform/window/Window.h"
#include "platform/window/system/WindowObject.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// A dark palette as dark desktop themes give it: light text on dark grey,
// a blue highlight.
QPalette DarkPalette() {
    QPalette p;
    const QColor window(0x35, 0x35, 0x35), base(0x23, 0x23, 0x23), text(0xEE, 0xEE, 0xEE);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    p.setColor(QPalette::HighlightedText, Qt::white);
    // The bevel shades derive from the window grey: 0x35 is 53, so lighter(150) gives about 80 and
    // darker(200) about 26.
    p.setColor(QPalette::Light, window.lighter(150));
    p.setColor(QPalette::Midlight, window.lighter(125));
    p.setColor(QPalette::Mid, window.darker(150));
    p.setColor(QPalette::Dark, window.darker(200));
    p.setColor(QPalette::Shadow, Qt::black);
    // These must follow the calls above, since setColor without a group sets the role for the
    // disabled group too.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    return p;
}

// Undoes the gamma curve of each channel before weighting, so 128 counts as about 0.22, not 0.5.
// The weights add up to 1: white gives 1, black 0.
double Luminance(COLORREF c) {
    auto channel = [](int v) {
        double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
}

}  // namespace

ScopedLook::ScopedLook(const char* style, TestPalette palette) {
    // The name is read first because setStyle deletes the old style object; the destructor builds
    // a new one from it.
    m_style = QApplication::style()->name().toStdString();
    QApplication::setStyle(QStyleFactory::create(QString::fromLatin1(style)));
    // The light palette comes from the style just set, so the style has to be changed first.
    QApplication::setPalette(palette == TestPalette::Dark ? DarkPalette() : QApplication::style()->standardPalette());
}

ScopedLook::~ScopedLook() {
    QApplication::setStyle(QStyleFactory::create(QString::fromStdString(m_style)));
    QApplication::setPalette(QApplication::style()->standardPalette());
}

ScopedWindowSystem::ScopedWindowSystem(bool windowManager, bool programPlacesWindows) {
    const detail::WindowSystemTraits traits{windowManager, programPlacesWindows};
    detail::OverrideWindowSystem(&traits);
}

ScopedWindowSystem::~ScopedWindowSystem() { detail::OverrideWindowSystem(nullptr); }

std::vector<COLORREF> ShownPixels(HWND window, const CRect& area) {
    // Prefilled with the outside marker, which no real pixel can equal because RGB leaves the top
    // byte zero. Negative sizes count as 0 and give an empty result.
    std::vector<COLORREF> pixels(std::size_t(std::max(0, area.Width()) * std::max(0, area.Height())), 0xFFFFFFFF);
    HWND live = detail::LiveWindow(window);
    if (!live || !live->widget || pixels.empty()) return pixels;
    UpdateWindow(window);
    // The grab covers the whole widget, frame included, so client coordinates are shifted by the
    // client area's origin; negative ones can then land in the frame.
    const QPoint origin = detail::ClientRectInWidget(live).topLeft();
    const QImage shot = live->widget->grab().toImage();
    const qreal dpr = shot.devicePixelRatio();
    for (int y = 0; y < area.Height(); ++y)
        for (int x = 0; x < area.Width(); ++x) {
            const QPoint at = QPoint(area.left + x, area.top + y) + origin;
            if (!live->widget->rect().contains(at)) continue;
            // The image is in device pixels: at a ratio of 2, logical x 10 is read at 20, one
            // sample per logical pixel.
            const QRgb rgb = shot.pixel(int(at.x() * dpr), int(at.y() * dpr));
            pixels[std::size_t(y * area.Width() + x)] = RGB(BYTE(qRed(rgb)), BYTE(qGreen(rgb)), BYTE(qBlue(rgb)));
        }
    return pixels;
}

double ContrastRatio(COLORREF a, COLORREF b) {
    const double la = Luminance(a), lb = Luminance(b);
    // The lighter colour goes on top, so the argument order does not matter; white and black give
    // 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
