#pragma once
// CLineWrapper: breaks label text into lines at blanks for the layout pass.

#include "platform/gdi/DC.h"

#include <vector>

// Gives the same lines as measuring the remaining text and every prefix up
// to a blank with the surface's text extent (the extent of a text is the sum
// of its characters' advances), but reads the font's 256 advances once and
// sums each character about once, so that breaking a text takes time linear
// in its length, however long the text or its words are.
//
// Text is UTF-8. A text without UTF-8 sequences is measured byte by byte
// from the table, as it always was; one with them is measured by grapheme
// grapheme clusters, so that a line never ends
// inside a character or a cluster, and "the first character" of a line is
// its first cluster. Such a text is measured once, into the starts and
// running widths of its words and the blanks between them (the surface's
// GetWordRuns), on which every line after that is a few steps: a line ends
// only at such a blank unless its first word is wider than the line, and
// only then is the text measured into its clusters (GetClusterRuns).
class CLineWrapper {
public:
    // Reads the advances of the font selected into pDC; that font measures
    // every text given to this wrapper.
    explicit CLineWrapper(CDC* pDC);
    // Measures with the given advances, one per byte value. Texts with UTF-8
    // sequences are measured by clusters once SetDC has given a surface
    // whose font has these advances; until then, byte by byte.
    explicit CLineWrapper(const int (&advances)[256]);

    // The surface that measures texts with UTF-8 sequences.
    void SetDC(CDC* pDC);

    // Starts on a new text. It must stay unchanged while it is broken.
    // bAscii: the caller knows that no byte of it is 0x80 or above, so that
    // its lines need no look for UTF-8 sequences.
    void SetText(const char* pText, int iLength, bool bAscii = false) {
        m_pText = pText;
        m_iLength = iLength;
        m_iNextStart = -1;
        m_iBlankFrom = -1;
        m_bPrefix = false;
        m_reading = bAscii ? Reading::Bytes : Reading::Unknown;
        m_bFirstClusterOnly = false;
        m_iAt = 0;
        m_iBreakFrom = -1;
    }
    // The caller expects the text to hold UTF-8 sequences: it is measured at
    // once, by words or clusters, without a first scan of its bytes for them.
    void ExpectSequences() {
        if (m_bScanFirst && m_reading == Reading::Unknown)
            ReadsAsClusters();
    }

    // Length of the line that begins at iStart, in a line iAvailable pixels
    // wide. The whole rest of the text goes on the line when it is at most
    // iAvailable wide; otherwise the line ends with the last blank (at index
    // 1 or later of the rest) before which the rest is narrower than
    // iAvailable, or after the first character when there is none.
    // iAvailable <= 0 puts the whole rest on the line.
    int LineLength(int iStart, int iAvailable) {
        // The lines of a text read by bytes, such as an ASCII label, are
        // the byte scan's.
        if (m_reading == Reading::Bytes && m_bMonotonic && iAvailable > 0)
            return ScanLine(iStart, iAvailable, m_advance);
        // Nearly every line of a tree is one of a text not yet found to need
        // its clusters, in a width below the stop advance. A line that neither
        // sums a byte that may lead a UTF-8 sequence nor ends right before one
        // is the same whether the text is read by bytes or by clusters.
        if (m_bScanFirst && m_reading == Reading::Unknown && unsigned(iAvailable) - 1u < unsigned(kStop) - 1u) {
            m_bStoppedOnLead = false;
            const int length = ScanLine(iStart, iAvailable, m_scan);
            const int end = iStart + length;
            if (!m_bStoppedOnLead && !(end < m_iLength && MayLead(static_cast<unsigned char>(m_pText[end]))))
                return length;
            return LineAfterLead(iStart, iAvailable);
        }
        return OtherLineLength(iStart, iAvailable);
    }

    // The lines of a text read by its bytes alone (one SetText noted as
    // ASCII, in a font whose advances never shrink a width) in a line
    // iAvailable > 0 wide, as LineLength gives them one after another, in one
    // pass; the start of every perMark-th line is added to marks, and
    // LowWidth and HighWidth give the widths for which all of the lines are
    // the same. -1, and nothing counted, for any other text.
    int ByteLines(int iAvailable, int perMark, std::vector<int>& marks);

    // Whether the last line held only its first cluster because its first
    // word is at least as wide as the line.
    bool HeldFirstClusterOnly() const { return m_bFirstClusterOnly; }
    // After such a line: how many lines of one cluster each follow it from
    // iStart on, at the same width, counted at once; *pEnd receives where the
    // line after them starts, and LowWidth and HighWidth the widths for which
    // all of them are the same. 0 after any other line.
    int OneClusterLines(int iStart, int iAvailable, int* pEnd);
    // Where the line that starts iCount clusters after iFrom starts, in a
    // run OneClusterLines counted.
    int AfterClusters(int iFrom, int iCount) const;

    // Whether the text, read by clusters, holds no blank and all its
    // clusters are as wide, *pAdvance > 0 pixels each: its lines at any
    // width then follow from *pCount and *pAdvance alone (EvenLines).
    bool Even(int* pCount, int* pAdvance) { return m_reading >= Reading::Clusters && ReadEven(pCount, pAdvance); }
    // The lines of such a text, `count` clusters of `advance` pixels each, in
    // a line iAvailable > 0 wide: as many lines as the wrapper gives it.
    static int EvenLines(int count, int advance, int iAvailable) {
        if ((long long)count * advance <= iAvailable)
            return 1;
        // One cluster a line while the rest is wider than the line, then the
        // rest, unless even one cluster is wider than the line.
        const int fit = iAvailable / advance;
        return fit == 0 ? count : count - fit + 1;
    }

    // Whether a text with UTF-8 sequences and blanks is read by its words
    // (the surface's GetWordRuns), which needs a surface and advances that
    // never make a text narrower as it grows.
    bool ReadsWords() const { return m_bMonotonic && m_pDC; }

    // Whether the text's widths are kept, so that its lines at another
    // width cost no measuring.
    bool Measured() const { return m_reading >= Reading::Words; }

    // The widths for which the last LineLength call would have ended its
    // line in the same place: every width above LowWidth() and at most
    // HighWidth(). The range may be narrower than the true one, never wider.
    long long LowWidth() const { return m_llLow; }
    long long HighWidth() const { return m_llHigh; }

private:
    void Init(const int* advances);
    int ScanLine(int iStart, int iAvailable, const int* advance);
    // ScanLine's body, inlined where a loop runs it line after line.
    [[gnu::always_inline]] inline int ScanLineHere(int iStart, int iAvailable, const int* advance);
    int OtherLineLength(int iStart, int iAvailable);
    int LineAfterLead(int iStart, int iAvailable);
    // Wider than any line the stopping scan is used for.
    static constexpr int kStop = 1 << 28;
    static bool MayLead(unsigned char byte) { return byte >= 0xC2 && byte <= 0xF4; }
    int PrefixLine(int iStart, int iAvailable);
    int NextBlank(int iFrom);
    bool ReadsAsClusters();
    int ClusterLine(int iStart, int iAvailable);
    int RunLine(int iStart, int iAvailable, int at);
    void ReadWords();
    bool ReadRuns();
    bool ReadEven(int* pCount, int* pAdvance);
    int EvenLine(int iStart, int iAvailable);
    int NextBreak(int iFrom, int* pCluster, long long* pBefore);
    int ClusterOf(int byte, int from) const;
    int ClusterOf(int byte) const;

    int m_advance[256];
    // The advances, with every byte that may lead a UTF-8 sequence made wider
    // than any line: the scan stops on the first such byte it would sum, and
    // a text without one costs nothing more to break.
    int m_scan[256];
    bool m_bScanStops = false;  // m_scan may be used: a surface is known and the advances are small
    bool m_bScanFirst = false;  // m_bScanStops, monotonic advances and a surface
    bool m_bStoppedOnLead = false;
    // The last line held its first cluster for a wide word. Only lines read
    // by clusters set it, and a text read by clusters is read so to its end.
    bool m_bFirstClusterOnly = false;
    bool m_bMonotonic = true;  // no advance is negative, so widths only grow
    CDC* m_pDC = nullptr;

    // Words: by the running widths of its words and the blanks a line may
    // end after, each word taken as one cluster. Clusters: by the running
    // widths of its clusters. Even: all its clusters have m_iEvenBytes bytes
    // and m_iEvenAdvance pixels, and none is a blank, so that no widths are
    // kept at all.
    enum class Reading { Unknown, Bytes, Words, Clusters, Even };
    Reading m_reading = Reading::Unknown;
    // For a text read by words or clusters: where each starts, and the width
    // before it; the entries after the last are the text's length and width.
    std::vector<int> m_start;
    std::vector<long long> m_run;
    int m_iClusters = 0;
    int m_iAt = 0;  // the cluster the last line ended before, where the next search starts
    // The last break search started here (-1: none yet) and found this
    // blank, in this cluster, with this width before it.
    int m_iBreakFrom = -1;
    int m_iBreakFound = 0;
    int m_iBreakCluster = 0;
    long long m_llBreakBefore = 0;
    int m_iEvenBytes = 1;
    int m_iEvenAdvance = 0;
    const char* m_pText = nullptr;
    int m_iLength = 0;

    // What the last scan learnt, for the line that follows it: the text from
    // m_iNextStart to m_iScanEnd measures m_llCarried and has no blank after
    // its first character. -1: nothing carried.
    int m_iNextStart = -1;
    int m_iScanEnd = 0;
    long long m_llCarried = 0;

    long long m_llLow = 0;
    long long m_llHigh = 0;

    // Widths of all prefixes, used only with negative advances.
    std::vector<long long> m_prefix;
    bool m_bPrefix = false;  // m_prefix holds the text's sums
    int m_iBlankFrom = -1;  // the last blank search started here (-1: none yet)
    int m_iBlankFound = 0;  // and found this
};
