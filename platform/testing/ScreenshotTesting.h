#pragma once
// The program's screenshot mode, as a test arms it, and comparing pictures.

#include "platform/base/Rect.h"

#include <memory>
#include <string>

namespace detail {
class AppScreenshot;
}

// While alive, the first top-level window shown is saved to `path` once it
// has painted, and then closed, as the program does without a display.
class ScopedScreenshotMode {
public:
    explicit ScopedScreenshotMode(const std::string& path);
    ~ScopedScreenshotMode();
    ScopedScreenshotMode(const ScopedScreenshotMode&) = delete;
    ScopedScreenshotMode& operator=(const ScopedScreenshotMode&) = delete;

    bool saved() const;

private:
    std::unique_ptr<detail::AppScreenshot> m_screenshot;
};

// The number of pixels in `area` (pixel coordinates of both pictures) that
// differ between two PNG files; -1 when either cannot be read or does not
// hold the whole area.
int PngDifference(const std::string& a, const std::string& b, const CRect& area);
