#pragma once
// Measuring and drawing text that holds UTF-8 sequences. The text is cut at
// its blanks into words. A word whose characters are each drawn by one glyph,
// left to right (Latin, Greek, Cyrillic, Chinese, Japanese kana, Hangul
// syllables, and bytes outside any sequence), measures the sum of its
// characters' advances, as text without sequences does. Any other word
// (joined or right-to-left scripts, combining marks, emoji sequences) goes
// through the toolkit's shaping as a whole, and its width is shared among
// its grapheme clusters. A line is drawn word by word at the widths it
// measures, right-to-left words in their visual order, so that what is drawn
// is exactly as wide as what is measured.

#include "platform/gdi/system/GdiHandles.h"
#include <QPainter>
#include <string_view>

namespace detail {

// Per byte of `text`: the advance of the grapheme cluster that starts there,
// or kClusterContinues for a byte inside a cluster. `advances` holds
// text.size() entries.
void ClusterAdvances(HFONT__* font, std::string_view text, int* advances);

// The text's grapheme clusters, as ClusterAdvances finds them: starts[k] is
// the first byte of cluster k and runs[k] the width of the clusters before
// it; after the last, starts[count] is text.size() and runs[count] the
// text's width. Both hold text.size() + 1 entries. Returns the count.
int ClusterRuns(HFONT__* font, std::string_view text, int* starts, long long* runs);

// The same text by its words: each blank that a line may break after (one
// no mark rides on) is an entry of its own, and so is all that lies between
// two of them, as wide as its clusters. Words come up again and again, and
// each is measured once, then found by its bytes. With clusterWidth >= 0,
// every cluster measures that much instead. Returns the count.
int WordRuns(HFONT__* font, std::string_view text, int* starts, long long* runs, int clusterWidth);

// When the text is characters of three bytes, each drawn alone and all as
// wide, as a text in Chinese often is: that advance, and their count in
// *pCount; else 0. Reads every character once, and nothing more.
int EvenAdvance(HFONT__* font, std::string_view text, int* pCount);

// The advances' sum: the text's width.
long long TextWidth(HFONT__* font, std::string_view text);

// Draws one line whose cluster advances are `advances`, starting at pen x
// with its baseline at `baseline`; words wholly outside [visibleLeft,
// visibleRight] are skipped.
void DrawShapedLine(QPainter& painter, HFONT__* font, std::string_view text, const int* advances, long long x,
                    int baseline, long long visibleLeft, long long visibleRight);

}  // namespace detail
