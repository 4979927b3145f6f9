#pragma once
// CBranchLayout: what the tree view keeps of its layout from one paint to the
// next, so that a paint lays out and draws only what meets the view, and
// keys, clicks and screen readers find shown nodes without walking the tree.
// Its work is split by job: BranchLayout.cpp reads the kept places (rows,
// positions, order, hit test); BranchLayoutChanges.cpp takes the reports of
// changes; BranchLayoutUpdate.cpp brings the layout up to date (wrapping,
// children's lists); BranchLayoutDrawing.cpp draws what meets the view.

#include "platform/gdi/DC.h"
#include "treeview/ChildList.h"
#include "treeview/LabelCharacters.h"
#include "treeview/LabelWords.h"
#include "treeview/LayoutMath.h"
#include "treeview/TreeNode.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The last layout: for every node shown then, the lines its label took and,
// through the child lists, its place in the document. The view's operations
// and callers' writes to a node's label and open flag report their changes
// here; they change nothing of the last layout, which callers still read
// through the nodes' rectangles, and the next Prepare (a paint's, or a key's
// or query's without drawing) brings it up to date in time that grows with
// what changed. Wrapping depends only on the label, the available width and
// the font, so a node's line count is kept for the width and font it was
// counted with.
// The invisible top node of a view, which knows the view's layout: a node's
// fields find it through their node's parents.
class CTopNode : public CTreeNode {
public:
    class CBranchLayout* pLayout = nullptr;
};

class CBranchLayout {
public:
    CBranchLayout() = default;
    CBranchLayout(const CBranchLayout&) = delete;
    CBranchLayout& operator=(const CBranchLayout&) = delete;
    ~CBranchLayout();

    void SetTop(CTopNode* pTop);

    // Notes the characters of a new node's label, before the node is made,
    // and returns whether its lines are counted from its length alone.
    bool NotesLabel(std::string_view label);
    // Whether a label not noted so is counted from its noted words.
    static bool NotesWordsOf(std::string_view label);
    // Reports of the view's operations, each before it changes the links; a
    // node inserted has its label's characters noted already, and its words
    // are noted here.
    void OnInsert(CTreeNode* pParent, CTreeNode* pAfter, CTreeNode* pNew);
    void OnDelete(CTreeNode* pNode);
    void OnDeleteAll();
    void OnToggle(CTreeNode* pNode);
    void OnRelabel(CTreeNode* pNode);
    // A caller wrote a node's links: the rectangles of the last layout are
    // kept in the nodes, and the next layout lays out everything.
    void OnLinksChanged();
    // Forgets the last paint's layout: the next paint lays out everything.
    void Forget();
    // Forgets the line counts of every node as well.
    void ForgetAll() {
        Forget();
        ForgetAllWraps();
    }

    struct Params {
        long long left;       // client left
        long long right;      // text right edge: client right - padding
        long long bottom;     // client bottom
        long long y0;         // where the document starts: padding - scroll position
        int lineHeight;
        int indent;
        long long viewRight;  // client right
        // The room a vertical scroll bar would take from the labels were it
        // shown (0 while it shows): a hint, used to count lines for both.
        int barWidth = 0;
    };
    // Brings the layout up to the tree as it is now, for a paint with these
    // measures and the font selected into pDC.
    void Prepare(CDC* pDC, const Params& params);
    // The height the full layout pass would return.
    int DocHeight() const;
    // The labels' lines that meet the view, in the nodes' colours.
    void DrawLabels(CDC* pDC, COLORREF crDefault);
    // The connector segments and markers that meet the view, in the order the
    // full connector pass draws them.
    void DrawConnectors(CDC* pDC, COLORREF crLine);
    // The node that FindNodeByPoint would find from the first top-level node,
    // or FALSE when the layout cannot tell (then the full search runs).
    bool HitTest(const CPoint& point, CTreeNode*& pHit) const;

    // Shown nodes found through the layout, for keys and queries: each costs
    // the depth of the tree at most, a search in a list of children at each
    // level. They hold while nothing has changed since the layout was
    // brought up to date (Prepare).
    // The document row at which a node shown in the layout starts.
    bool DocTopOf(const CTreeNode* pNode, long long& top) const;
    // The last shown node, in display order, that starts at or above row t.
    CTreeNode* LastStartingBy(long long t) const;
    // The first shown node that starts at or below row t.
    CTreeNode* FirstStartingFrom(long long t) const;
    // The shown node before pNode in display order; null for the first.
    CTreeNode* PreviousShown(const CTreeNode* pNode) const;
    // The last shown node of the whole tree.
    CTreeNode* LastShown() const;
    // The number of shown nodes, the node at a position in display order
    // (from 0), and the position of a node with its level (1 for the top
    // level), its place among its siblings (from 1) and their number.
    long long ShownCount() const { return SubtreeShown(m_pTop); }
    CTreeNode* ShownAt(long long index) const;
    struct ShownPlace {
        long long index;
        int level, position, siblings;
    };
    bool PlaceOf(const CTreeNode* pNode, ShownPlace& place) const;
    // The layout holds the tree as it is now.
    bool Valid() const { return m_bValid; }
    bool UpToDate() const { return m_bValid && !m_bFull && m_pending.empty() && !m_bFontChanged; }
    // The measures a layout brought up to date now would use.
    bool SameMeasures(const Params& params) const {
        return params.left == m_params.left && params.right == m_params.right && params.bottom == m_params.bottom &&
               params.y0 == m_params.y0 && params.lineHeight == m_params.lineHeight && params.indent == m_params.indent &&
               params.viewRight == m_params.viewRight;
    }
    // The view made a new font: its advances are compared at the next Prepare.
    void OnFontChanged() { m_bFontChanged = true; }

    // The rectangle of a node shown in the last paint, as that paint would
    // have left it; FALSE when the node was not shown then.
    bool RectOfLastPaint(const CTreeNode* pNode, CRect& rect) const;
    // Counts the view's paints: a node's rectangle stamped with the count of
    // the last one is current.
    std::uint32_t PaintStamp() const { return m_uPaintStamp; }
    // A caller assigned a node's rectangle, or may have written it through
    // its address: the hit test reads the rectangles until the next paint.
    void OnRectAssigned() { m_bRectAssigned = true; }
    void OnRectLent(const CNodeRect* pRect);
    // No caller has changed a rectangle since the last paint, so that the
    // layout's places are what the rectangles say.
    bool RectsAsPainted() const;
    // HitTest answers from the layout: nothing changed since the last paint.
    bool AnswersHitTests() const;

private:
    struct Visit {
        CTreeNode* node;
        int depth;
        long long docTop;
    };

    bool Shown(const CTreeNode* pNode, int* pDepth) const;
    long long DocTop(const CTreeNode* pNode) const;
    long long OwnHeight(const CTreeNode* pNode) const { return (long long)pNode->m_iLines * m_params.lineHeight; }
    long long SubtreeHeight(const CTreeNode* pNode) const;
    long long SubtreeShown(const CTreeNode* pNode) const;
    CRect RectAt(const CTreeNode* pNode, int depth, long long docTop) const;
    bool Opens(const CTreeNode* pNode) const;
    CTreeNode* LastShownIn(const CTreeNode* pNode) const;

    // Adds the node to the changes the next Prepare follows.
    void NoteChanged(CTreeNode* pNode);
    // Stores in the shown descendants of a node about to close the
    // rectangles the last paint gave them, while its layout is still there.
    void KeepLastPaintsRectsBelow(CTreeNode* pNode);
    // The width a label has at a depth: from its left edge to the text's
    // right edge (none or less for a label that starts past it).
    long long RoomAt(int depth) const { return m_params.right - (m_params.left + (long long)m_params.indent * depth); }
    // Gives the node the lines its label takes in that width; the test that
    // the kept count still holds is inlined where the walks call it, and only
    // a label whose count does not hold is broken into lines again.
    void Wrap(CTreeNode* pNode, long long room);
    void CountLines(CTreeNode* pNode, int available, int length);
    // Every other label: noted words or wide characters, UTF-8 text, other
    // fonts.
    void CountOtherLines(CTreeNode* pNode, int available, int length);
    // CountLines for a label whose words are noted, from their widths; false
    // when the label must be read instead (a word that joins the blank
    // before it, a line that holds only its first word).
    bool CountWordLines(CTreeNode* pNode, std::span<const std::uint16_t> words, int available);
    // The lines of the noted label in the first `entries` of m_wordRuns at
    // that width, counted while they are at most `most`, and the widths for
    // which they are the same; -1 when a line holds only its first word or
    // blank.
    int WordLinesAt(int entries, long long available, int most, long long* pLow, long long* pHigh) const;
    // Measures a noted word, and a blank, in this epoch's font; negative
    // when the word cannot be measured alone.
    long long MeasureWord(std::uint16_t number);
    long long BlankWidth();
    int LinesAt(int available, int length, int most, long long* pLow);
    // Keeps the line count just made, with the widths it holds for and the
    // line marks gathered in m_marks.
    void KeepLineCount(CTreeNode* pNode, int lines, long long fitLow, long long fitHigh);
    // Notes the characters of a label that may be counted by them alone.
    void NoteLabel(CTreeNode* pNode);
    // Notes the words of a label not noted by its characters.
    void NoteWords(CTreeNode* pNode);
    // Brings the advance that all noted characters share up to those noted
    // since, in the font selected into pDC.
    void CheckNotedCharacters(CDC* pDC);
    // The kept line count no longer holds for any width.
    void ForgetWrap(CTreeNode* pNode);
    // bLinkedIn: after a caller's links, which may have brought in nodes
    // from another view.
    void ForgetAllWraps(bool bLinkedIn = false);
    void LayOutSubtree(CTreeNode* pRoot, int depth);
    static struct CChildList* ListWithRoom(CTreeNode* pParent, int count);
    void FillChildList(CTreeNode* pParent);
    void SetList(CTreeNode* pParent, const std::vector<CChildEntry>& entries, long long total, long long totalShown);
    // What changed of a child's subtree since the last layout.
    struct ChildChange {
        CTreeNode* child;
        long long height;
        long long shown;
    };
    // Places a parent's children one below the other again, with the heights
    // that changed.
    void RestackChildren(CTreeNode* pParent, const std::vector<ChildChange>* pChanges);
    void FollowChanges();

    bool Descend(long long t, std::vector<Visit>& path) const;
    bool Next(std::vector<Visit>& path, std::vector<Visit>* pLeft, bool enterChildren = true) const;
    // A node's connector segments and marker.
    void DrawConnectorOf(CDC* pDC, const Visit& node, const Visit* pParent, COLORREF crLine) const;

    CTreeNode* m_pTop = nullptr;
    bool m_bValid = false;   // a paint has laid the tree out and nothing forgot it since
    bool m_bFull = true;     // the next paint lays out everything
    bool m_bFontChanged = false;
    bool m_bForgetWraps = false;  // a caller's links may have brought in labels changed while out of the tree
    int m_iMaxDepth = 0;     // at least the depth of every node laid out since the last full layout
    std::uint32_t m_uPaintStamp = 2;  // never one of CNodeRect's stamps that name no paint
    bool m_bRectAssigned = false;
    // Rectangles whose address was handed out since the last paint, with the
    // values they had then.
    struct LentRect {
        const CNodeRect* rect;
        CRect values;
    };
    std::vector<LentRect> m_lent;
    std::uint32_t m_uEpoch = 1;  // advances with every change of the font's advances
    Params m_params{};
    int m_advance[256] = {};
    bool m_bHaveAdvances = false;
    std::unordered_set<CTreeNode*> m_pending;
    std::vector<std::vector<CTreeNode*>> m_byDepth;
    std::unordered_map<CTreeNode*, std::vector<ChildChange>> m_changes;
    std::vector<CTreeNode*> m_stack;
    // Per level of the layout walk, the children's entries gathered so far.
    struct Level {
        std::vector<CChildEntry> entries;
        long long run = 0;
        long long shown = 0;
        int count = 0;  // entries so far, counted beside the vector so that an index costs no division
    };
    std::vector<Level> m_levels;
    // The changed children of the list being restacked.
    struct Restacked {
        int index;
        long long height;
        long long shown;
    };
    std::vector<Restacked> m_restacked;
    // The line marks of the label being broken into lines.
    std::vector<int> m_marks;
    // Where every kLinesPerMark-th line starts, for the labels with more
    // lines than that, as last counted: a paint that shows the end of a huge
    // label starts breaking it near the view. Breaking that many lines above
    // the view takes a fraction of a millisecond, and the labels of an
    // ordinary tree, even a Chinese one at one character a line, keep none.
    static constexpr int kLinesPerMark = 1024;
    std::unordered_map<const CTreeNode*, std::vector<int>> m_lineMarks;
    // The characters of the labels made of East Asian wide characters alone,
    // and, in this epoch's font, how many bytes of them were looked at and
    // the advance every one of those has (0: none looked at, -1: not all
    // alike). A noted label's lines follow from its length and that advance.
    CLabelCharacters m_labelCharacters;
    std::size_t m_uNotedChecked = 0;
    int m_iNotedAdvance = 0;
    // Read for every label the walk counts: it stays among the members read
    // with it, ahead of the word tables (further down it slowed the first
    // paint of an English tree by 4%).
    class CLineWrapper* m_pWrapper = nullptr;
    // The words of the labels with UTF-8 sequences between blanks, and in
    // this epoch's font each word's width by its number (kUnmeasured until
    // it is measured) and a blank's (-1 until measured).
    CLabelWords m_labelWords;
    static constexpr long long kUnmeasured = -2;
    std::vector<long long> m_wordWidths;
    long long m_llBlankWidth = -1;
    // The surface the layout being brought up to date measures with.
    CDC* m_pMeasureDC = nullptr;
    // The entries of the noted label being counted: the width before each
    // word or blank and the label's width after them, and which are blanks.
    std::vector<long long> m_wordRuns;
    std::vector<std::uint8_t> m_wordBlanks;
    std::string m_measured;
    std::vector<int> m_measuredStarts;
    std::vector<long long> m_measuredRuns;
};

// Asked of every node a layout walks, so written where every pass inlines them.
inline bool CBranchLayout::Opens(const CTreeNode* pNode) const { return (pNode == m_pTop || pNode->bOpen) && pNode->pChild; }

inline long long CBranchLayout::SubtreeShown(const CTreeNode* pNode) const {
    long long shown = pNode == m_pTop ? 0 : 1;
    if ((pNode == m_pTop || pNode->m_bLaidOutOpen) && pNode->pChild && pNode->m_pLayoutChildren)
        shown += pNode->m_pLayoutChildren->totalShown;
    return shown;
}

inline long long CBranchLayout::SubtreeHeight(const CTreeNode* pNode) const {
    long long height = pNode == m_pTop ? 0 : OwnHeight(pNode);
    if ((pNode == m_pTop || pNode->m_bLaidOutOpen) && pNode->pChild && pNode->m_pLayoutChildren)
        height = layoutmath::AddHeights(height, pNode->m_pLayoutChildren->total);
    return height;
}
