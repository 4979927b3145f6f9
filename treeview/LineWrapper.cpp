#include "treeview/LineWrapper.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

namespace {

// Small enough that four stops and the largest advance still fit an int.
constexpr int kLargestAdvance = 1 << 24;

// std::lower_bound over running widths, with no branch on the widths: the
// place where a line ends is different for every line, and a search that
// guesses it wrong at every step costs more than its comparisons.
const long long* FirstNotBelow(const long long* first, const long long* last, long long value) {
    std::size_t count = std::size_t(last - first);
    while (count > 1) {
        const std::size_t half = count / 2;
        first = first[half - 1] < value ? first + half : first;
        count -= half;
    }
    return first + (count == 1 && *first < value ? 1 : 0);
}

}  // namespace

CLineWrapper::CLineWrapper(CDC* pDC) {
    int advances[256];
    if (!pDC->GetCharWidth(0, 255, advances))
        std::memset(advances, 0, sizeof advances);
    Init(advances);
    SetDC(pDC);
}

CLineWrapper::CLineWrapper(const int (&advances)[256]) { Init(advances); }

void CLineWrapper::Init(const int* advances) {
    bool small = true;
    for (int i = 0; i < 256; ++i) {
        m_advance[i] = advances[i];
        m_scan[i] = MayLead(static_cast<unsigned char>(i)) ? kStop : advances[i];
        if (advances[i] < 0)
            m_bMonotonic = false;
        small = small && advances[i] < kLargestAdvance;
    }
    m_bScanStops = small;
    m_bScanFirst = m_bScanStops && m_bMonotonic && m_pDC;
}

void CLineWrapper::SetDC(CDC* pDC) {
    m_pDC = pDC;
    m_bScanFirst = m_bScanStops && m_bMonotonic && m_pDC;
}

int CLineWrapper::OtherLineLength(int iStart, int iAvailable) {
    if (iAvailable <= 0) {
        m_llLow = LLONG_MIN;
        m_llHigh = 0;
        return m_iLength - iStart;
    }
    if (m_reading >= Reading::Words)
        return ClusterLine(iStart, iAvailable);
    if (!m_bMonotonic || !m_pDC)
        return m_bMonotonic ? ScanLine(iStart, iAvailable, m_advance) : PrefixLine(iStart, iAvailable);
    if (m_reading == Reading::Bytes)
        return ScanLine(iStart, iAvailable, m_advance);
    return ReadsAsClusters() ? ClusterLine(iStart, iAvailable) : ScanLine(iStart, iAvailable, m_advance);
}

int CLineWrapper::LineAfterLead(int iStart, int iAvailable) {
    m_iNextStart = -1;
    return ReadsAsClusters() ? ClusterLine(iStart, iAvailable) : ScanLine(iStart, iAvailable, m_advance);
}

// Decides, once for the text, how it is read: a text with UTF-8 sequences
// by its words when it has blanks, else by its clusters, whose widths need
// not be kept when they are all alike.
bool CLineWrapper::ReadsAsClusters() {
    if (m_reading == Reading::Unknown) {
        m_reading = Reading::Bytes;
        int count = 0;
        // An even text has no blank.
        if (NextBlank(0) < m_iLength) {
            ReadWords();
        } else if (const int advance = m_pDC->GetEvenAdvance(m_pText, m_iLength, &count);
                   advance > 0 && count > 0 && count < m_iLength && m_iLength % count == 0) {
            m_reading = Reading::Even;
            m_iClusters = count;
            m_iEvenBytes = m_iLength / count;
            m_iEvenAdvance = advance;
        } else {
            ReadRuns();
        }
    }
    return m_reading >= Reading::Words;
}

void CLineWrapper::ReadWords() {
    if (m_start.size() < std::size_t(m_iLength) + 1) {
        m_start.resize(std::size_t(m_iLength) + 1);
        m_run.resize(std::size_t(m_iLength) + 1);
    }
    const int count = m_pDC->GetWordRuns(m_pText, m_iLength, m_start.data(), m_run.data());
    if (count < 0) {
        ReadRuns();
        return;
    }
    m_reading = Reading::Words;
    m_iClusters = count;
    m_iAt = 0;
    m_iBreakFrom = -1;
}

// Reads the text's clusters' starts and running widths; false, and the text
// is read by bytes, when it has no cluster of more than one byte.
bool CLineWrapper::ReadRuns() {
    // The buffers only grow, so that a text costs no clearing.
    if (m_start.size() < std::size_t(m_iLength) + 1) {
        m_start.resize(std::size_t(m_iLength) + 1);
        m_run.resize(std::size_t(m_iLength) + 1);
    }
    const int count = m_pDC->GetClusterRuns(m_pText, m_iLength, m_start.data(), m_run.data());
    m_reading = count >= 0 && count < m_iLength ? Reading::Clusters : Reading::Bytes;
    m_iClusters = count;
    m_iAt = 0;
    m_iBreakFrom = -1;
    return m_reading == Reading::Clusters;
}

// ClusterLine for an even text: the rest, or its first cluster.
int CLineWrapper::EvenLine(int iStart, int iAvailable) {
    const long long rest = (long long)(m_iLength - iStart) / m_iEvenBytes * m_iEvenAdvance;
    if (rest <= iAvailable) {
        m_llLow = rest - 1;
        m_llHigh = LLONG_MAX;
        return m_iLength - iStart;
    }
    m_llLow = 0;
    m_llHigh = rest - 1;
    m_bFirstClusterOnly = true;
    return m_iEvenBytes;
}

// The cluster that holds the byte, found from cluster `from` on (which
// starts at or before it) in steps that double, then halve: near clusters
// are found in a few steps, far ones in as many as a search of all takes.
int CLineWrapper::ClusterOf(int byte, int from) const {
    const int* start = m_start.data();
    // Most searches end within a word.
    for (int k = from, end = std::min(from + 8, m_iClusters); k < end; ++k)
        if (start[k + 1] > byte)
            return k;
    int low = from, step = 1;
    while (low + step <= m_iClusters && start[low + step] <= byte) {
        low += step;
        step *= 2;
    }
    return int(std::upper_bound(start + low, start + std::min(low + step, m_iClusters + 1), byte) - start) - 1;
}

int CLineWrapper::ClusterOf(int byte) const { return ClusterOf(byte, m_start[std::size_t(m_iAt)] <= byte ? m_iAt : 0); }

// The first blank at or after iFrom that ends a cluster, so that a cluster
// starts after it (no marks ride on it), or the text's length; its cluster
// in *pCluster and the width before it in *pBefore. *pCluster starts at or
// before iFrom.
int CLineWrapper::NextBreak(int iFrom, int* pCluster, long long* pBefore) {
    // A search answers every later one that starts before what it found.
    if (m_iBreakFrom < 0 || iFrom < m_iBreakFrom || iFrom > m_iBreakFound) {
        int cluster = *pCluster;
        int found = m_iLength;
        for (int blank = NextBlank(iFrom); blank < m_iLength; blank = NextBlank(blank + 1)) {
            cluster = ClusterOf(blank, cluster);
            if (m_start[std::size_t(cluster) + 1] == blank + 1) {
                found = blank;
                break;
            }
        }
        if (found == m_iLength)
            cluster = m_iClusters;
        m_iBreakFrom = iFrom;
        m_iBreakFound = found;
        m_iBreakCluster = cluster;
        m_llBreakBefore = m_run[std::size_t(cluster) + (found < m_iLength && m_start[std::size_t(cluster)] != found ? 1 : 0)];
    }
    *pCluster = m_iBreakCluster;
    *pBefore = m_llBreakBefore;
    return m_iBreakFound;
}

int CLineWrapper::ClusterLine(int iStart, int iAvailable) {
    if (m_reading == Reading::Even) {
        if (iStart % m_iEvenBytes == 0)
            return EvenLine(iStart, iAvailable);
        // A line asked for from inside a cluster.
        if (!ReadRuns())
            return ScanLine(iStart, iAvailable, m_advance);
    }
    if (m_reading == Reading::Words) {
        // Words are whole clusters to the walk over the blanks, which gives
        // their lines unless a line holds only its first word, wider than
        // the line, which then breaks inside it: a line of one byte is one
        // cluster, any other is found again by clusters, as is a line asked
        // for from inside a word.
        const int at = ClusterOf(iStart);
        if (m_start[std::size_t(at)] == iStart) {
            const int line = RunLine(iStart, iAvailable, at);
            if (!m_bFirstClusterOnly || line == 1)
                return line;
        }
        if (!ReadRuns())
            return ScanLine(iStart, iAvailable, m_advance);
    }
    return RunLine(iStart, iAvailable, ClusterOf(iStart));
}

// The plain walk over the blanks, by clusters: a blank counts only where a
// cluster starts after it, and a line holds at least its first cluster.
// Clusters are never narrower than nothing, so the line ends in the same
// place for every width above what the chosen blank has before it, up to
// what the blank that stopped the walk has before it, below the rest.
int CLineWrapper::RunLine(int iStart, int iAvailable, int at) {
    m_iAt = at;
    const long long base = m_run[std::size_t(at) + (m_start[std::size_t(at)] == iStart ? 0 : 1)];
    const long long rest = m_run[std::size_t(m_iClusters)] - base;
    if (rest <= iAvailable) {
        m_llLow = rest - 1;
        m_llHigh = LLONG_MAX;
        m_iAt = m_iClusters;
        m_bFirstClusterOnly = false;
        return m_iLength - iStart;
    }
    const int first = m_start[std::size_t(at) + 1];
    int line = first - iStart, next = at + 1;
    const int* start = m_start.data();
    const long long* run = m_run.data();
    // The first cluster that starts as wide as the line or wider: every blank
    // before it has less than the line's width before it, none after it.
    const int wide = int(FirstNotBelow(run + at + 1, run + m_iClusters, base + iAvailable) - run);
    // The line ends with the last of those, found going back from there.
    long long chosen = 0;
    for (int k = wide - 1; k >= at; --k) {
        const int blank = start[k + 1] - 1;
        if (blank < iStart + 1)
            break;
        if (m_pText[blank] != ' ')
            continue;
        const long long before = run[k + (start[k] == blank ? 0 : 1)] - base;
        if (before < iAvailable) {
            chosen = before;
            line = blank + 1 - iStart;
            next = k + 1;
            break;
        }
    }
    // A wider line ends here up to the width before the next blank. Read by
    // words, the blanks that count are the entries of one blank; and every
    // one from `wide` on has the line's width before it.
    long long stop = LLONG_MAX;
    int cluster = std::max(at, wide - 1);
    if (m_reading == Reading::Words) {
        for (int k = cluster; k < m_iClusters; ++k) {
            if (start[k + 1] == start[k] + 1 && m_pText[start[k]] == ' ' && run[k] - base >= iAvailable) {
                stop = run[k] - base;
                break;
            }
        }
    } else {
        long long before;
        for (int blank = NextBreak(start[cluster], &cluster, &before); blank < m_iLength; blank = NextBreak(blank + 1, &cluster, &before)) {
            if (before - base >= iAvailable) {
                stop = before - base;
                break;
            }
        }
    }
    m_llLow = chosen;
    m_llHigh = std::min(stop, rest - 1);
    m_bFirstClusterOnly = line == first - iStart;
    m_iAt = next;
    return line;
}

// A line from a cluster start c holds only that cluster while the rest is
// wider than the line and so is the text from c to the first break after
// it. Both widths shrink as c moves on within a word, so the lines of one
// cluster are those of the clusters before the first that fails, all in
// the word the last line began: one search over the running widths finds
// it, and no line is walked on its own. Chinese, which has no blanks, is
// such a run from its first line to the one that holds the rest.
int CLineWrapper::OneClusterLines(int iStart, int iAvailable, int* pEnd) {
    *pEnd = iStart;
    if (!std::exchange(m_bFirstClusterOnly, false) || iStart >= m_iLength)
        return 0;
    // Lines of one cluster are counted by clusters, not words.
    if (m_reading == Reading::Words && !ReadRuns())
        return 0;
    if (m_reading == Reading::Even) {
        if (iStart % m_iEvenBytes != 0)
            return 0;
        // The clusters c from here on with c * advance <= limit, as below.
        const long long advance = m_iEvenAdvance, total = m_iClusters * advance;
        const long long from = iStart / m_iEvenBytes, limit = total - iAvailable - 1;
        if (from * advance > limit)
            return 0;
        const long long end = std::min<long long>(m_iClusters, limit / advance + 1);
        m_llLow = 0;
        m_llHigh = total - (end - 1) * advance - 1;
        *pEnd = int(end * m_iEvenBytes);
        return int(end - from);
    }
    const int at = ClusterOf(iStart);
    if (m_start[std::size_t(at)] != iStart)
        return 0;
    int wordCluster = at;
    long long wordBefore;
    const int wordEnd = NextBreak(iStart + 1, &wordCluster, &wordBefore);
    if (wordCluster <= at)
        return 0;
    const long long* run = m_run.data();
    const long long total = run[m_iClusters];
    // A cluster starting at c gets a line alone while run[c] <= limit.
    const long long limit = std::min(wordBefore - iAvailable, total - iAvailable - 1);
    if (run[at] > limit)
        return 0;
    const int end = int(std::upper_bound(run + at, run + wordCluster, limit) - run);
    const int last = end - 1;
    // Any width keeps these lines that keeps the last of them, whose
    // widths are the smallest.
    m_llLow = 0;
    m_llHigh = total - run[last] - 1;
    if (wordEnd < m_iLength)
        m_llHigh = std::min(m_llHigh, wordBefore - run[last]);
    m_iAt = end;
    *pEnd = m_start[std::size_t(end)];
    return end - at;
}

bool CLineWrapper::ReadEven(int* pCount, int* pAdvance) {
    if (m_reading == Reading::Even) {
        *pCount = m_iClusters;
        *pAdvance = m_iEvenAdvance;
        return true;
    }
    if (m_reading != Reading::Clusters || m_iClusters == 0 || NextBlank(0) < m_iLength)
        return false;
    const long long* run = m_run.data();
    const long long advance = run[1];
    if (advance <= 0 || advance > INT_MAX)
        return false;
    bool even = true;
    for (int k = 1; k < m_iClusters; ++k)
        even &= run[k + 1] - run[k] == advance;
    *pCount = m_iClusters;
    *pAdvance = int(advance);
    return even;
}

int CLineWrapper::AfterClusters(int iFrom, int iCount) const {
    if (m_reading == Reading::Even)
        return int(std::min<long long>(iFrom + (long long)iCount * m_iEvenBytes, m_iLength));
    return m_start[std::size_t(std::min(ClusterOf(iFrom) + iCount, m_iClusters))];
}

// With no negative advance the width of the text only grows along it. The
// plain walk over the blanks stops at the first blank with at least the
// line's width before it and ends the line at the blank before; so the line
// ends at the last blank (index 1 or later) with less than the line's width
// before it, among those before the first character that makes the text
// wider than the line. One pass forward sums the advances up to that
// character, with no test per character but the width; a short pass back
// from there finds the blank.
inline int CLineWrapper::ScanLineHere(int iStart, int iAvailable, const int* advance) {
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

    // Four characters at a time while they fit, then one at a time. The
    // loop counts down what the line has left and walks a pointer, so that
    // each step is its eight loads and little else.
    const unsigned char* p = text + i;
    long long left = available - width;
    if (m_iLength >= 4) {
        for (const unsigned char* const last4 = text + (m_iLength - 4); p <= last4; p += 4) {
            const int four = (advance[p[0]] + advance[p[1]]) + (advance[p[2]] + advance[p[3]]);
            if (four > left)
                break;
            left -= four;
        }
    }
    for (const unsigned char* const end = text + m_iLength; p < end && left >= 0; ++p)
        left -= advance[*p];
    i = int(p - text);
    width = available - left;
    // A scan that stopped on a byte that may lead a UTF-8 sequence is
    // thrown away: the line is found again by clusters or words.
    if (width > available && advance[text[i - 1]] == kStop && advance != m_advance) {
        m_bStoppedOnLead = true;
        return 0;
    }
    if (width <= available) {
        // The whole rest fits, and does in every line at least as wide.
        m_llLow = width - 1;
        m_llHigh = LLONG_MAX;
        return m_iLength - iStart;
    }

    // Every blank up to i - 1 has at most the line's width before it.
    long long before = width;  // width of the text from iStart to q
    int lastFit = 0;
    bool tie = false;
    const unsigned char* q = text + i;
    for (const unsigned char* const stop = text + low; q > stop;) {
        --q;
        before -= advance[*q];
        if (*q == ' ') {
            if (before < available) {
                lastFit = int(q - text) - iStart;
                break;
            }
            tie = true;  // exactly the line's width before it: no break
        }
    }
    const int k = int(q - text);

    // A wider line keeps this end while no later blank, and not the end of
    // the text, comes within it: the first candidate lies at i or later,
    // which measures `width`, unless a tie was passed. A narrower one keeps
    // it while the blank still has less before it.
    m_llLow = lastFit > 0 ? before : 0;
    m_llHigh = tie ? available : width - 1;

    // Hand on what was measured beyond the break: after its first character
    // it holds no blank, unless one was passed over for a tie.
    if (!tie) {
        const long long consumed = lastFit > 0 ? before + advance[text[k]] : advance[text[iStart]];
        m_iNextStart = iStart + lastFit + 1;
        m_iScanEnd = i;
        m_llCarried = width - consumed;
    }
    return lastFit + 1;
}

int CLineWrapper::ScanLine(int iStart, int iAvailable, const int* advance) { return ScanLineHere(iStart, iAvailable, advance); }

int CLineWrapper::ByteLines(int iAvailable, int perMark, std::vector<int>& marks) {
    if (m_reading != Reading::Bytes || !m_bMonotonic || iAvailable <= 0)
        return -1;
    long long low = LLONG_MIN, high = LLONG_MAX;
    int lines = 0;
    for (int start = 0, nextMark = perMark; start < m_iLength; ++lines) {
        if (lines == nextMark) {
            marks.push_back(start);
            nextMark += perMark;
        }
        start += ScanLineHere(start, iAvailable, m_advance);
        low = std::max(low, m_llLow);
        high = std::min(high, m_llHigh);
    }
    m_llLow = low;
    m_llHigh = high;
    return lines;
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
    if (!m_bPrefix) {
        m_bPrefix = true;
        if (m_prefix.size() < std::size_t(m_iLength) + 1)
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
