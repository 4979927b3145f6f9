/*
 * Holds an armed screenshot object for the length of a scope, and counts the pixels that differ
 * between two PNG files within a rectangle.
 */
#include "platform/testing/ScreenshotTesting.h"

#include "platform/startup/system/AppScreenshot.h"

#include <QImage>
#include <QString>

ScopedScreenshotMode::ScopedScreenshotMode(const std::string& path) : m_screenshot(std::make_unique<detail::AppScreenshot>()) {
    m_screenshot->Arm(path);
}

// Defined here because unique_ptr needs the complete AppScreenshot type to delete it.
ScopedScreenshotMode::~ScopedScreenshotMode() = default;

bool ScopedScreenshotMode::saved() const { return m_screenshot->Saved(); }

int PngDifference(const std::string& a, const std::string& b, const CRect& area) {
    QImage first(QString::fromLocal8Bit(a.c_str()), "PNG");
    QImage second(QString::fromLocal8Bit(b.c_str()), "PNG");
    QRect rect(area.left, area.top, area.Width(), area.Height());
    if (first.isNull() || second.isNull() || !first.rect().contains(rect) || !second.rect().contains(rect)) return -1;
    int differing = 0;
    // QRect's bottom() and right() are inclusive, hence the <=: top 10 with height 5 ends at row
    // 14.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (first.pixel(x, y) != second.pixel(x, y)) ++differing;
    return differing;
}
