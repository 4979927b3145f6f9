/*
 * Swaps one shared override record and keeps its former three values, which the destructor writes
 * back, so nested instances must end in reverse order of their creation.
 */
#include "platform/testing/FixedTextMetrics.h"
#include "platform/gdi/system/GdiHandles.h"

ScopedFixedTextMetrics::ScopedFixedTextMetrics(int charWidth, int lineHeight) {
    detail::FixedMetrics& fixed = detail::FixedTextMetricsOverride();
    m_wasActive = fixed.active;
    m_previousWidth = fixed.charWidth;
    m_previousHeight = fixed.lineHeight;
    fixed = detail::FixedMetrics{true, charWidth, lineHeight};
}

ScopedFixedTextMetrics::~ScopedFixedTextMetrics() {
    detail::FixedTextMetricsOverride() = detail::FixedMetrics{m_wasActive, m_previousWidth, m_previousHeight};
}
