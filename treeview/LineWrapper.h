#pragma once
// CLineWrapper: breaks label text into lines at blanks for the layout pass.

#include "platform/DC.h"

#include <vector>

// Gives the same lines as measuring the remaining text and every prefix up
// to a blank with the surface's text extent, but reads the font's 256
// character advances once and keeps running sums, so that breaking a text
// costs time linear in its length, however long the text or its words are.
class CLineWrapper {
public:
    // Reads the advances of the font selected into pDC; that font measures
    // every text given to this wrapper.
    explicit CLineWrapper(CDC* pDC);

    // Starts on a new text. It must stay unchanged while it is broken.
    void SetText(const char* pText, int iLength);

    // Length of the line that begins at iStart, in a line iAvailable pixels
    // wide. A whole remaining text goes on the line when it is at most
    // iAvailable wide; otherwise the line ends at the last blank (at index 1
    // or later of the rest) before which the rest is narrower than
    // iAvailable, blank included, or after the first character when there is
    // none. iAvailable <= 0 puts the whole rest on the line.
    int LineLength(int iStart, int iAvailable);

private:
    long long WidthBefore(int iIndex);
    int NextBlank(int iFrom);

    int m_advance[256];
    const char* m_pText = nullptr;
    int m_iLength = 0;
    // m_prefix[i] is the width of the first i characters; filled when first needed.
    std::vector<long long> m_prefix;
    bool m_bPrefixReady = false;
    // No blank lies in [m_iBlankFrom, m_iBlank); m_iBlank is a blank or the end.
    int m_iBlankFrom = 0;
    int m_iBlank = -1;
};
