#include "treeview/LineWrapper.h"

#include <algorithm>
#include <climits>
#include <cstring>

CLineWrapper::CLineWrapper(CDC* pDC) {
    int advances[256];
    if (!pDC->GetCharWidth(0, 255, advances))
        std::memset(advances, 0, sizeof advances);
    Init(advances);
}

CLineWrapper::CLineWrapper(const int (&advances)[256]) { Init(advances); }

void CLineWrapper::Init(const int* advances) {
    for (int i = 0; i < 256; ++i) {
        m_advance[i] = advances[i];
        if (advances[i] < 0)
            m_bMonotonic = false;
    }
}

void CLineWrapper::SetText(const char* pText, int iLength) {
    m_pText = pText;
    m_iLength = iLength;
    m_iNextStart = -1;
    m_iBlankFrom = -1;
    m_prefix.clear();
}

int CLineWrapper::LineLength(int iStart, int iAvailable) {
    if (iAvailable <= 0) {
        m_llLow = LLONG_MIN;
        m_llHigh = 0;
        return m_iLength - iStart;
    }
    return m_bMonotonic ? ScanLine(iStart, iAvailable) : PrefixLine(iStart, iAvailable);
}

// With no negative advance the width of the text only grows along it. The
// plain walk over the blanks stops at the first blank with at least the
// line's width before it and ends the line at the blank before; so the line
// ends at the last blank (index 1 or later) with less than the line's width
// before it, among those before the first character that makes the text
// wider than the line. One pass forward sums the advances up to that
// character, with no test per character but the width; a short pass back
// from there finds the blank.
int CLineWrapper::ScanLine(int iStart, int iAvailable) {
    const unsigned char* text = reinterpret_cast<const unsigned char*>(m_pText);
    const long long available = iAvailable;
    long long width = 0;   // of the text from iStart to i
    int i = iStart;
    int low = iStart + 1;  // the pass back need not look below this
    if (iStart == m_iNextStart) {
        // The previous line measured past this line's start already, and
        // found no blank there after its first character.
        width = m_llCarried;
        i = m_iScanEnd;
        low = std::max(low, m_iScanEnd);
    }
    m_iNextStart = -1;

    // Four characters at a time while they fit, then one at a time.
    while (i + 4 <= m_iLength) {
        const long long next = width + ((m_advance[text[i]] + m_advance[text[i + 1]]) + (m_advance[text[i + 2]] + m_advance[text[i + 3]]));
        if (next > available)
            break;
        width = next;
        i += 4;
    }
    while (i < m_iLength && width <= available)
        width += m_advance[text[i++]];
    if (width <= available) {
        // The whole rest fits, and does in every line at least as wide.
        m_llLow = width - 1;
        m_llHigh = LLONG_MAX;
        return m_iLength - iStart;
    }

    // Every blank up to i - 1 has at most the line's width before it.
    long long before = width;  // width of the text from iStart to k
    int k = i;
    int lastFit = 0;
    bool tie = false;
    while (k > low) {
        --k;
        before -= m_advance[text[k]];
        if (text[k] == ' ') {
            if (before < available) {
                lastFit = k - iStart;
                break;
            }
            tie = true;  // exactly the line's width before it: no break
        }
    }

    // A wider line keeps this end while no later blank, and not the end of
    // the text, comes within it: the first candidate lies at i or later,
    // which measures `width`, unless a tie was passed. A narrower one keeps
    // it while the blank still has less before it.
    m_llLow = lastFit > 0 ? before : 0;
    m_llHigh = tie ? available : width - 1;

    // Hand on what was measured beyond the break: after its first character
    // it holds no blank, unless one was passed over for a tie.
    if (!tie) {
        const long long consumed = lastFit > 0 ? before + m_advance[text[k]] : m_advance[text[iStart]];
        m_iNextStart = iStart + lastFit + 1;
        m_iScanEnd = i;
        m_llCarried = width - consumed;
    }
    return lastFit + 1;
}

CLineWrapper::Count CLineWrapper::CountByLines(int iAvailable) {
    Count count;
    for (int start = 0; start < m_iLength; ++count.lines) {
        start += LineLength(start, iAvailable);
        count.low = std::max(count.low, m_llLow);
        count.high = std::min(count.high, m_llHigh);
    }
    return count;
}

CLineWrapper::Count CLineWrapper::CountLines(int iAvailable) {
    if (!m_bMonotonic || iAvailable <= 0)
        return CountByLines(iAvailable);
    Count count;
    CountMonotonic<1>(&iAvailable, &count);
    return count;
}

void CLineWrapper::CountLines(int iAvailableA, int iAvailableB, Count& a, Count& b) {
    if (!m_bMonotonic || iAvailableA <= 0 || iAvailableB <= 0) {
        a = CountByLines(iAvailableA);
        b = CountByLines(iAvailableB);
        return;
    }
    const int available[2] = {iAvailableA, iAvailableB};
    Count counts[2];
    CountMonotonic<2>(available, counts);
    a = counts[0];
    b = counts[1];
}

// ScanLine's lines for N widths at once. The text is summed forward once, on
// a running width from its start; each width keeps its own line start and
// stops the walk at the first character that makes its line too wide, where
// it looks back for its blank as ScanLine does and starts its next line.
template <int N>
void CLineWrapper::CountMonotonic(const int* available, Count* counts) {
    const unsigned char* text = reinterpret_cast<const unsigned char*>(m_pText);
    const int length = m_iLength;
    struct Track {
        long long available;
        long long startWidth;  // running width at the line's start
        long long limit;       // startWidth + available; LLONG_MAX once the text is done
        int start;
        int low;               // the look back need not go below this
    } tracks[N];
    for (int t = 0; t < N; ++t) {
        counts[t] = Count{};
        tracks[t] = Track{available[t], 0, length > 0 ? available[t] : LLONG_MAX, 0, 1};
    }
    long long width = 0;  // of the text before i
    int i = 0;
    for (;;) {
        long long limit = tracks[0].limit;
        for (int t = 1; t < N; ++t)
            limit = std::min(limit, tracks[t].limit);
        while (i + 4 <= length) {
            const long long next = width + ((m_advance[text[i]] + m_advance[text[i + 1]]) + (m_advance[text[i + 2]] + m_advance[text[i + 3]]));
            if (next > limit)
                break;
            width = next;
            i += 4;
        }
        while (i < length && width <= limit)
            width += m_advance[text[i++]];
        if (width <= limit)
            break;
        // The text before i is too wide for at least one line.
        for (int t = 0; t < N; ++t) {
            Track& track = tracks[t];
            Count& count = counts[t];
            while (track.limit < width) {
                long long before = width;  // running width at k
                int k = i;
                int lastFit = 0;
                bool tie = false;
                while (k > track.low) {
                    --k;
                    before -= m_advance[text[k]];
                    if (text[k] == ' ') {
                        if (before - track.startWidth < track.available) {
                            lastFit = k - track.start;
                            break;
                        }
                        tie = true;
                    }
                }
                ++count.lines;
                count.low = std::max(count.low, lastFit > 0 ? before - track.startWidth : 0);
                count.high = std::min(count.high, tie ? track.available : width - track.startWidth - 1);
                const long long startWidth = lastFit > 0 ? before + m_advance[text[k]] : track.startWidth + m_advance[text[track.start]];
                track.start += lastFit + 1;
                track.startWidth = startWidth;
                // Past i nothing is known yet; before it, the text after the
                // new start holds no blank unless one was passed for a tie.
                track.low = tie ? track.start + 1 : std::max(track.start + 1, i);
                track.limit = track.start < length ? startWidth + track.available : LLONG_MAX;
            }
        }
    }
    // What is left of each line's text fits.
    for (int t = 0; t < N; ++t)
        if (tracks[t].start < length) {
            ++counts[t].lines;
            counts[t].low = std::max(counts[t].low, width - tracks[t].startWidth - 1);
        }
}

// The first blank at or after iFrom, or the text's length. A search answers
// every later one that starts before what it found, so that a text without
// blanks is searched once, not once per line.
int CLineWrapper::NextBlank(int iFrom) {
    if (iFrom >= m_iLength)
        return m_iLength;
    if (m_iBlankFrom < 0 || iFrom < m_iBlankFrom || iFrom > m_iBlankFound) {
        const void* found = std::memchr(m_pText + iFrom, ' ', std::size_t(m_iLength - iFrom));
        m_iBlankFrom = iFrom;
        m_iBlankFound = found ? int(static_cast<const char*>(found) - m_pText) : m_iLength;
    }
    return m_iBlankFound;
}

// The plain walk over the blanks, on running sums of all prefixes; needed
// only when a negative advance lets a text grow narrower along its length.
int CLineWrapper::PrefixLine(int iStart, int iAvailable) {
    if (m_prefix.empty()) {
        m_prefix.resize(std::size_t(m_iLength) + 1);
        const unsigned char* text = reinterpret_cast<const unsigned char*>(m_pText);
        long long sum = 0;
        for (int i = 0; i < m_iLength; ++i) {
            m_prefix[std::size_t(i)] = sum;
            sum += m_advance[text[i]];
        }
        m_prefix[std::size_t(m_iLength)] = sum;
    }
    const long long base = m_prefix[std::size_t(iStart)];
    // Only this width is known to give these lines.
    m_llLow = iAvailable - 1;
    m_llHigh = iAvailable;
    if (m_prefix[std::size_t(m_iLength)] - base <= iAvailable)
        return m_iLength - iStart;
    int lastFit = 0;
    int blank = iStart;
    long long width = 0;
    while (width < iAvailable) {
        lastFit = blank - iStart;
        blank = NextBlank(blank + 1);
        width = m_prefix[std::size_t(blank)] - base;
    }
    return lastFit + 1;
}
