#pragma once
// Test seam: while an instance is alive, every character measures
// `charWidth` pixels wide and every text `lineHeight` pixels high
// (GetTextExtentPoint32A and GetCharWidth32A). Drawing still uses the real
// font. Instances nest; the innermost wins and the outer one returns when it
// goes.

class ScopedFixedTextMetrics {
public:
    ScopedFixedTextMetrics(int charWidth, int lineHeight);
    ~ScopedFixedTextMetrics();
    ScopedFixedTextMetrics(const ScopedFixedTextMetrics&) = delete;
    ScopedFixedTextMetrics& operator=(const ScopedFixedTextMetrics&) = delete;

private:
    bool m_wasActive;
    int m_previousWidth;
    int m_previousHeight;
};
