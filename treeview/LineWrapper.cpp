#include "treeview/LineWrapper.h"

#include <cstring>

CLineWrapper::CLineWrapper(CDC* pDC) {
    if (!pDC->GetCharWidth(0, 255, m_advance))
        std::memset(m_advance, 0, sizeof m_advance);
}

void CLineWrapper::SetText(const char* pText, int iLength) {
    m_pText = pText;
    m_iLength = iLength;
    m_bPrefixReady = false;
    m_iBlankFrom = 0;
    m_iBlank = -1;
}

long long CLineWrapper::WidthBefore(int iIndex) {
    if (!m_bPrefixReady) {
        m_prefix.resize(std::size_t(m_iLength) + 1);
        long long sum = 0;
        m_prefix[0] = 0;
        const unsigned char* text = reinterpret_cast<const unsigned char*>(m_pText);
        for (int i = 0; i < m_iLength; ++i) {
            sum += m_advance[text[i]];
            m_prefix[std::size_t(i) + 1] = sum;
        }
        m_bPrefixReady = true;
    }
    return m_prefix[std::size_t(iIndex)];
}

int CLineWrapper::NextBlank(int iFrom) {
    // The layout asks with ever larger positions, so the last answer usually
    // still holds and every character is searched once.
    if (iFrom >= m_iBlankFrom && iFrom <= m_iBlank)
        return m_iBlank;
    m_iBlankFrom = iFrom;
    const void* found = iFrom < m_iLength ? std::memchr(m_pText + iFrom, ' ', std::size_t(m_iLength - iFrom)) : nullptr;
    m_iBlank = found ? int(static_cast<const char*>(found) - m_pText) : m_iLength;
    return m_iBlank;
}

int CLineWrapper::LineLength(int iStart, int iAvailable) {
    const int rest = m_iLength - iStart;
    if (iAvailable <= 0)
        return rest;
    const long long base = WidthBefore(iStart);
    if (WidthBefore(m_iLength) - base <= iAvailable)
        return rest;
    // Walk the blanks from index 1 of the rest; stop at the first one (or
    // the end) before which the rest is iAvailable or wider, and end the line
    // at the blank reached one step earlier.
    int lastFit = 0;
    int blank = 0;
    long long width = 0;
    while (width < iAvailable) {
        lastFit = blank;
        blank = NextBlank(iStart + blank + 1) - iStart;
        width = WidthBefore(iStart + blank) - base;
    }
    return lastFit + 1;
}
