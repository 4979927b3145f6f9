/*
 * Fills a tree view with a fixed outline of 35 nodes on three levels: an entry, its facts and
 * groups, and the lines inside each group. The text sits in compile-time constants, most of them
 * with a checked size, and the loader turns them into nodes one at a time. The pointer returned
 * for a node serves as the parent of the nodes below it, so a parent must be inserted before its
 * children. Nothing is sorted: the order of the insert calls alone decides what stands on top.
 */
#include "app/SampleContent.h"

#include "treeview/BranchPane.h"

#include <string_view>

namespace {

// Every label's length is pinned, so that an edit that changes how the
// sample wraps is noticed.
constexpr std::string_view kQuotes = "Personal Quotes:";
// All three entries share this heading; their groups are told apart by node pointer, not by label.
constexpr std::string_view kWorks = "Popular works:";

// The first fact holds one accented letter, e with acute accent, in UTF-8.
constexpr std::string_view kName1 = "Ada Wren";
static_assert(kName1.size() == 8);
// The size counts bytes, so the accented letter adds two: 32 characters give 33. A hex escape runs
// on through every hex digit after it; it ends here only because "l" is not one.
constexpr std::string_view kFact1 = "Born Ad\xC3\xA9lie Constance Wrenfield.";
static_assert(kFact1.size() == 33);
constexpr std::string_view kLife1 = "Born April 2, 1811; died September 30, 1874.";
static_assert(kLife1.size() == 44);
constexpr std::string_view kTitle1a = "Moss (1840).";
static_assert(kTitle1a.size() == 12);
constexpr std::string_view kTitle1b = "Harbor (1852).";
static_assert(kTitle1b.size() == 14);
constexpr std::string_view kQuote1a = "A garden is a letter written to the seasons; it's never quite finished, and it is answered each spring without fail.";
// The apostrophe is plain ASCII, one byte. A typographic one takes three in UTF-8 and would make
// this 118, failing the build.
static_assert(kQuote1a.size() == 116);
constexpr std::string_view kQuote1b = "I have kept bees for eighty years, and they have taught me patience: a hive is never hurried.";
static_assert(kQuote1b.size() == 93);
constexpr std::string_view kQuote1c = "Rain is the sky writing to us.";
static_assert(kQuote1c.size() == 30);
// The opening dots are three ASCII characters. A single ellipsis character also takes three bytes
// in UTF-8, so the size check would not notice that swap.
constexpr std::string_view kQuote1d = "...and so I learned that the quiet hours are not empty ones; they are where the 'real' work of a life is done, stitch by stitch.";
static_assert(kQuote1d.size() == 128);

constexpr std::string_view kName2 = "Tobias Hurst";
static_assert(kName2.size() == 12);
constexpr std::string_view kFact2 = "He wrote 14 novels and more than 300 letters to his only brother.";
static_assert(kFact2.size() == 65);
constexpr std::string_view kLife2 = "Born June 19, 1832; died February 11, 1901.";
static_assert(kLife2.size() == 43);
constexpr std::string_view kTitle2a = "The Mill (1858).";
static_assert(kTitle2a.size() == 16);
constexpr std::string_view kTitle2b = "Grey Fens (1863).";
static_assert(kTitle2b.size() == 17);
constexpr std::string_view kTitle2c = "Letters from Kettle (1879).";
static_assert(kTitle2c.size() == 27);
constexpr std::string_view kQuote2a = "A story is a bridge we build from both banks at once; if the two halves meet in the middle, the reader never notices the joints.";
static_assert(kQuote2a.size() == 128);
constexpr std::string_view kQuote2b = "Every town has one honest clock, and nobody in town trusts it: that is life.";
static_assert(kQuote2b.size() == 76);
constexpr std::string_view kQuote2c = "Write the sentence you are afraid of first (the rest will follow it like ducklings), and never, ever apologise for a paragraph's length!";
static_assert(kQuote2c.size() == 136);

constexpr std::string_view kName3 = "Mirela Castor";
static_assert(kName3.size() == 13);
constexpr std::string_view kFact3 = "She earned the Amberlane Medal in 1936.";
static_assert(kFact3.size() == 39);
constexpr std::string_view kLife3 = "Born May 11, 1890; died October 8, 1961.";
static_assert(kLife3.size() == 40);
constexpr std::string_view kTitle3a = "Saltlines (1921).";
static_assert(kTitle3a.size() == 17);
constexpr std::string_view kTitle3b = "The Glass Road (1934).";
static_assert(kTitle3b.size() == 22);
constexpr std::string_view kTitle3c = "Night Ferry to Rye (1950).";
static_assert(kTitle3c.size() == 26);
constexpr std::string_view kQuote3a = "A map is only a promise that someone once came back; I've spent my life collecting such promises, and I have broken a handful of them myself, along the way.";
static_assert(kQuote3a.size() == 156);
constexpr std::string_view kQuote3b = "The sea doesn't keep secrets; it just never bothers to tell them to us.";
static_assert(kQuote3b.size() == 71);
// The longest label of the sample, 167 bytes against 8 for the shortest, kName1.
constexpr std::string_view kQuote3c = "When my teacher said 'paint what you see', I asked her what I should do about the things I only half see; she laughed and said that was the whole of the job, and more.";
static_assert(kQuote3c.size() == 167);
constexpr std::string_view kQuote3d = "Courage is mostly a matter of packing the night before.";
static_assert(kQuote3d.size() == 55);
constexpr std::string_view kQuote3e = "I travel light: two brushes, one coat, a notebook, and the stubborn belief that tomorrow's light is better.";
static_assert(kQuote3e.size() == 107);

CString Text(std::string_view text) { return CString(text); }

}  // namespace

void LoadSampleContent(CBranchPane& tree) {
    tree.SetTextFont(8, FALSE, FALSE, "Arial Unicode MS").SetDefaultTextColor(RGB(0, 64, 128));

    // Every node becomes its parent's first child, so each list shows in the
    // reverse of the order below: the works newest first, the last entry on top.
    auto add = [&tree](CTreeNode* parent, std::string_view label) {
        // The new node is handed back so that it can be a parent in later calls; for leaves the
        // result is dropped.
        return tree.InsertChild(parent, Text(label), 0, TRUE, FALSE);
    };

    // The four children go in as quotes, fact, works, life dates, and so show as life dates,
    // works, fact, quotes.
    CTreeNode* entry1 = add(HTOPNODE, kName1);
    CTreeNode* quotes1 = add(entry1, kQuotes);
    add(entry1, kFact1);
    CTreeNode* works1 = add(entry1, kWorks);
    add(entry1, kLife1);
    // Filling a group after its siblings exist is fine, since inserting into it moves only its own
    // children.
    add(works1, kTitle1a);
    add(works1, kTitle1b);
    add(quotes1, kQuote1a);
    add(quotes1, kQuote1b);
    add(quotes1, kQuote1c);
    add(quotes1, kQuote1d);

    CTreeNode* entry2 = add(HTOPNODE, kName2);
    CTreeNode* quotes2 = add(entry2, kQuotes);
    add(entry2, kFact2);
    CTreeNode* works2 = add(entry2, kWorks);
    add(entry2, kLife2);
    // Titles must be added oldest first: 1858, 1863, 1879 here shows as 1879, 1863, 1858.
    add(works2, kTitle2a);
    add(works2, kTitle2b);
    add(works2, kTitle2c);
    add(quotes2, kQuote2a);
    add(quotes2, kQuote2b);
    add(quotes2, kQuote2c);

    // Added last, this entry heads the tree, above entry2 and then entry1.
    CTreeNode* entry3 = add(HTOPNODE, kName3);
    CTreeNode* quotes3 = add(entry3, kQuotes);
    add(entry3, kFact3);
    CTreeNode* works3 = add(entry3, kWorks);
    add(entry3, kLife3);
    add(works3, kTitle3a);
    add(works3, kTitle3b);
    add(works3, kTitle3c);
    add(quotes3, kQuote3a);
    add(quotes3, kQuote3b);
    add(quotes3, kQuote3c);
    add(quotes3, kQuote3d);
    add(quotes3, kQuote3e);
}
