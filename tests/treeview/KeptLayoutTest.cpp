// The layout a paint keeps for the next one, against the full passes: random
// trees under random sequences of operations, paints and scroll steps, with
// every node's rectangle, the drawn height, the hit test and every pixel
// compared with a second view that lays out and draws everything each time.

#include "treeview/BranchPane.h"

#include "treeview/BranchPaneIds.h"
#include "platform/testing/DialogTesting.h"
#include "platform/testing/FixedTextMetrics.h"
#include "platform/testing/WindowTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// Runs the same random operations on two tree views and checks that they agree. One view paints
// through a real window; after each of those paints CMirroredPane has the other lay out and draw
// its whole tree on an off-screen surface, for the same client area and scroll position.
// KeptLayout holds both views and two parallel node lists, in which equal indices stand for the
// same node. RunSequences compares rectangles and hit tests after each step, and pixels only once
// the pending paints have run.
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The view under test; after each of its paints the reference view lays out
// and draws everything on a surface of the same size and scroll position.
class CMirroredPane : public CBranchPane {
public:
    // Not owned. OnPaint uses it without a null check, so it has to be set before the pane is
    // attached to a window.
    CBranchPane* reference = nullptr;
    int referenceHeight = 0;
    // Kept after the paint so that SamePicture can read its pixels later; null until the first
    // paint.
    std::unique_ptr<CDC> surface;
    std::unique_ptr<CBitmap> bitmap;
    // The bitmap the device context was created with. It goes back in before ours is destroyed,
    // because GDI does not delete a bitmap that is still selected.
    CBitmap* oldBitmap = nullptr;
    // The client size of the last paint, by which SamePicture recognises a window that has changed
    // size since.
    int width = 0, height = 0;

    ~CMirroredPane() override { Release(); }
    // Frees in a fixed order: the old bitmap back in, then the device context, then our bitmap.
    // With no surface it does nothing harmful, so it can run before the first paint and again in
    // the destructor.
    void Release() {
        if (surface) {
            if (oldBitmap)
                surface->SelectObject(oldBitmap);
            surface->DeleteDC();
        }
        surface.reset();
        bitmap.reset();
        oldBitmap = nullptr;
    }

    void OnPaint() {
        CRect client;
        GetClientRect(&client);
        // Position and client area are read before the base class paints, because that paint can
        // show or hide the bar and so change both. The reference has to start from the same values
        // the paint started from.
        const int scroll = GetScrollPos(SB_VERT);
        CBranchPane::OnPaint();
        Release();
        width = client.Width();
        height = client.Height();
        HDC screen = ::GetDC(nullptr);
        surface = std::make_unique<CDC>();
        surface->CreateCompatibleDC(CDC::FromHandle(screen));
        bitmap = std::make_unique<CBitmap>();
        // Made compatible with the screen and not with the new memory context, whose initial
        // bitmap is monochrome and would give a monochrome surface.
        bitmap->CreateCompatibleBitmap(CDC::FromHandle(screen), width, height);
        ::ReleaseDC(nullptr, screen);
        oldBitmap = surface->SelectObject(bitmap.get());
        surface->FillSolidRect(&client, kWhite);
        const int mode = surface->SetBkMode(TRANSPARENT);
        CFont* oldFont = surface->SelectObject(&reference->m_Font);
        referenceHeight = 0;
        // With an empty tree the height stays 0 and the picture is just the white ground and the
        // frame.
        if (CTreeNode* first = reference->m_pTopNode->pChild) {
            // This pass also sets the reference nodes' rectangles that Same compares. A scroll
            // position of 16 starts the first node 16 pixels higher. The lines come second because
            // they are given no position, only the nodes.
            referenceHeight = reference->DrawNodesRecursive(surface.get(), first, client.left + reference->m_iIndent, reference->m_iPadding - scroll, client);
            if (reference->m_bShowLines)
                reference->DrawLinesRecursive(surface.get(), first);
        }
        if (oldFont)
            surface->SelectObject(oldFont);
        surface->SetBkMode(mode);
        // Drawn last, so that the frame covers whatever the nodes left on the border pixels.
        surface->Draw3dRect(&client, RGB(0, 0, 0), RGB(0, 0, 0));
    }

    DECLARE_MESSAGE_MAP()
};

// Messages reach handlers through this map. Without the entry the base class would paint alone and
// the reference would never be laid out.
BEGIN_MESSAGE_MAP(CMirroredPane, CBranchPane)
    ON_WM_PAINT()
END_MESSAGE_MAP()

// Words in English; in other scripts too (Chinese without blanks, Arabic,
// Hebrew, Thai, an emoji sequence, marks, Windows-1252 bytes); or East Asian
// wide characters without blanks (Chinese, Korean, kana, full-width forms,
// which fonts may draw at different widths), now and then with something
// else in them.
enum class Labels { Words, Scripts, Wide };

std::string RandomLabel(std::mt19937& rng, Labels labels = Labels::Words) {
    static const char* const words[] = {"a", "tree", "of", "Wide", "words,", "mmmmmmmmmmmmmmmmmmmmmm", "i", "x&y", "banks"};
    static const char* const scriptWords[] = {"a", "Wide", "你好世界欢迎光临你好世界", "Καλημέρα", "مرحبا", "בעולם", "สวัสดีชาวโลก",
                                              "👨‍👩‍👧👍🏽", "e\xCC\x81\xCC\x88", "caf\xE9", "नमस्ते"};
    static const char* const wideWords[] = {"你好世界", "欢迎光临，", "。", "한국어", "안녕하세요", "ひらがな", "カタカナ", "ＡＢＣ",
                                            "你好世界欢迎光临你好世界欢迎光临", "a", " ", "สวัสดี"};
    const bool wide = labels == Labels::Wide;
    const char* const* pool = labels == Labels::Words ? words : labels == Labels::Scripts ? scriptWords : wideWords;
    const std::size_t size = labels == Labels::Words ? std::size(words) : labels == Labels::Scripts ? std::size(scriptWords) : std::size(wideWords);
    std::uniform_int_distribution<int> count(0, 9), pick(0, int(size) - (wide ? 4 : 1)), other(0, 99);
    std::string text;
    const int n = count(rng) < 2 ? 0 : count(rng);
    for (int i = 0; i < n; ++i) {
        // Wide words go without blanks; one in twenty is anything of the pool.
        const int k = wide && other(rng) < 5 ? int(size) - 1 - other(rng) % 3 : pick(rng);
        text += std::string(i && !wide ? " " : "") + pool[k];
    }
    return text;
}

class KeptLayout {
public:
    // With fineWidths, a resize moves the width by a few pixels only, so that
    // most labels keep their lines and some change them. With directWrites,
    // labels, open flags, colours and the view's measures are written in the
    // nodes' and the view's fields instead of through the view's operations.
    KeptLayout(int width, int height, unsigned seed, bool fineWidths = false, bool directWrites = false, Labels labels = Labels::Words)
        : m_host(width, height), m_rng(seed), m_fineWidths(fineWidths), m_directWrites(directWrites), m_labels(labels) {
        m_window = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, width, height, m_host, nullptr, nullptr, nullptr);
        m_pane.reference = &m_reference;
        m_pane.SubclassWindow(m_window);
    }
    ~KeptLayout() {
        m_pane.UnsubclassWindow();
        DestroyWindow(m_window);
    }

    // One random operation on both views, the same on each.
    void Step() {
        std::uniform_int_distribution<int> roll(0, 99);
        const int what = roll(m_rng);
        const std::size_t count = m_nodes.size();
        auto pick = [&] { return std::uniform_int_distribution<std::size_t>(0, count - 1)(m_rng); };
        if (what < 30 || count == 0) {
            Insert();
        } else if (what < 40 && m_directWrites && roll(m_rng) < 40) {
            // A node moved under another through its links, as a caller may.
            const std::size_t i = pick(), j = pick();
            MoveByLinks(m_nodes[i], m_nodes[j]);
            MoveByLinks(m_mirror[i], m_mirror[j]);
        } else if (what < 40) {
            const std::size_t i = pick();
            Forget(m_nodes[i], m_mirror[i]);
        } else if (what < 60 && m_directWrites) {
            const std::size_t i = pick();
            m_nodes[i]->bOpen = !m_nodes[i]->bOpen;
            m_mirror[i]->bOpen = m_nodes[i]->bOpen;
        } else if (what < 60) {
            const std::size_t i = pick();
            m_pane.ToggleNode(m_nodes[i], FALSE);
            m_reference.ToggleNode(m_mirror[i], FALSE);
        } else if (what < 66 && m_directWrites) {
            const std::size_t i = pick();
            const std::string label = RandomLabel(m_rng, m_labels);
            if (roll(m_rng) < 50) {
                m_nodes[i]->csLabel = CString(label);
                m_mirror[i]->csLabel = CString(label);
            } else {
                m_nodes[i]->csLabel += label.c_str();
                m_mirror[i]->csLabel += label.c_str();
            }
        } else if (what < 66) {
            const std::size_t i = pick();
            const std::string label = RandomLabel(m_rng, m_labels);
            ScopedDialogHook hook([&](DialogDriver& dialog) {
                SetWindowTextA(dialog.Control(IDC_NODE_TEXT), label.c_str());
                dialog.PressKey(DialogKey::Enter);
            });
            m_pane.m_pSelected = m_nodes[i];
            m_pane.OnModifyNodeText();
            m_mirror[i]->csLabel = CString(label);
        } else if (what < 70 && m_directWrites) {
            const std::size_t i = pick();
            const COLORREF colour = RGB(200, roll(m_rng), 0);
            const BOOL own = roll(m_rng) < 70;
            m_nodes[i]->crText = m_mirror[i]->crText = colour;
            m_nodes[i]->bUseDefaultTextColor = m_mirror[i]->bUseDefaultTextColor = !own;
        } else if (what < 70) {
            const std::size_t i = pick();
            const COLORREF colour = RGB(200, roll(m_rng), 0);
            m_pane.SetNodeColor(m_nodes[i], colour, FALSE);
            m_reference.SetNodeColor(m_mirror[i], colour, FALSE);
        } else if (what < 73) {
            const int size = 6 + roll(m_rng) % 8;
            const BOOL bold = roll(m_rng) < 50;
            m_pane.SetTextFont(size, bold, FALSE, "Liberation Sans");
            m_reference.SetTextFont(size, bold, FALSE, "Liberation Sans");
        } else if (what < 77) {
            RECT r;
            GetClientRect(m_host, &r);
            RECT now;
            GetWindowRect(m_window, &now);
            const int w = m_fineWidths ? std::max<int>(20, int(now.right - now.left) + roll(m_rng) % 7 - 3) : 40 + roll(m_rng) * 2;
            const int h = m_fineWidths ? int(now.bottom - now.top) : 60 + roll(m_rng);
            MoveWindow(m_window, 0, 0, std::min<int>(w, r.right), std::min<int>(h, r.bottom), TRUE);
        } else if (what < 80 && m_directWrites && roll(m_rng) < 60) {
            // The view's measures and colours, as a caller may set them.
            const int which = roll(m_rng) % 4;
            const int value = 1 + roll(m_rng) % 24;
            if (which == 0)
                m_pane.m_iIndent = m_reference.m_iIndent = value;
            else if (which == 1)
                m_pane.m_iPadding = m_reference.m_iPadding = value / 3;
            else if (which == 2)
                m_pane.m_iLineHeight = m_reference.m_iLineHeight = 8 + value;
            else
                m_pane.m_crDefaultTextColor = m_reference.m_crDefaultTextColor = RGB(value * 10, 0, 0);
        } else if (what < 80) {
            m_pane.m_bShowLines = !m_pane.m_bShowLines;
            m_reference.m_bShowLines = m_pane.m_bShowLines;
        } else if (what < 92) {
            static const UINT codes[] = {SB_LINEDOWN, SB_LINEDOWN, SB_LINEUP, SB_PAGEDOWN, SB_PAGEUP};
            SendMessageA(m_window, WM_VSCROLL, MAKEWPARAM(codes[roll(m_rng) % 5], 0), 0);
        } else {
            // A click toggles what the hit test finds, before or after a paint.
            const CPoint at(roll(m_rng) * 2, roll(m_rng) * 2);
            SendMessageA(m_window, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
            if (CTreeNode* hit = m_reference.m_pTopNode->pChild ? m_reference.FindNodeByPoint(at, m_reference.m_pTopNode->pChild) : nullptr)
                m_reference.ToggleNode(hit, FALSE);
        }
        m_pane.InvalidateRect(nullptr, TRUE);
        if (roll(m_rng) < 60)
            UpdateWindow(m_window);
    }

    // Inserts a child of a random node (or of the top), or a sibling.
    void Insert() {
        std::uniform_int_distribution<int> roll(0, 99);
        const std::size_t count = m_nodes.size();
        auto pick = [&] { return std::uniform_int_distribution<std::size_t>(0, count - 1)(m_rng); };
            const std::string label = RandomLabel(m_rng, m_labels);
        const bool sibling = count > 0 && roll(m_rng) < 40;
        const bool own = roll(m_rng) < 20;
        const COLORREF colour = RGB(roll(m_rng), 0, 120);
        if (sibling) {
            const std::size_t i = pick();
            m_nodes.push_back(m_pane.InsertSibling(m_nodes[i], CString(label), colour, !own, FALSE));
            m_mirror.push_back(m_reference.InsertSibling(m_mirror[i], CString(label), colour, !own, FALSE));
        } else {
            const bool top = count == 0 || roll(m_rng) < 25;
            const std::size_t i = top ? 0 : pick();
            m_nodes.push_back(m_pane.InsertChild(top ? HTOPNODE : m_nodes[i], CString(label), colour, !own, FALSE));
            m_mirror.push_back(m_reference.InsertChild(top ? HTOPNODE : m_mirror[i], CString(label), colour, !own, FALSE));
        }
    }

    // A top-level node with this label in both views.
    CTreeNode* InsertLabel(const std::string& label) {
        m_nodes.push_back(m_pane.InsertChild(HTOPNODE, CString(label), 0, TRUE, FALSE));
        m_mirror.push_back(m_reference.InsertChild(HTOPNODE, CString(label), 0, TRUE, FALSE));
        return m_nodes.back();
    }
    // A node of another view made the first top-level node by writing the
    // links, as a caller may, and a node with its label in the reference.
    void AdoptByLinks(CTreeNode* node) {
        MoveByLinks(node, m_pane.m_pTopNode);
        m_nodes.push_back(node);
        m_mirror.push_back(m_reference.InsertChild(HTOPNODE, CString(node->csLabel), 0, TRUE, FALSE));
        m_pane.InvalidateRect(nullptr, TRUE);
    }
    void ScrollTo(int position) {
        SetScrollPos(m_window, SB_VERT, position, TRUE);
        m_pane.InvalidateRect(nullptr, TRUE);
        Settle();
    }
    int ScrollLimit() { return m_pane.GetScrollLimit(SB_VERT); }
    void Resize(int width, int height) {
        MoveWindow(m_window, 0, 0, width, height, TRUE);
        m_pane.InvalidateRect(nullptr, TRUE);
    }

    bool BarShown() const { return (GetWindowLongA(m_window, GWL_STYLE) & WS_VSCROLL) != 0; }
    void Paint() { UpdateWindow(m_window); }

    // Everything callers can see, against the reference.
    ::testing::AssertionResult Same() {
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            const CRect ours = m_nodes[i]->rNode, theirs = m_mirror[i]->rNode;
            if (!EqualRect(&ours, &theirs))
                return ::testing::AssertionFailure() << "node " << i << " \"" << m_nodes[i]->csLabel.str() << "\" at (" << ours.left << ","
                                                     << ours.top << "," << ours.right << "," << ours.bottom << ") not (" << theirs.left << ","
                                                     << theirs.top << "," << theirs.right << "," << theirs.bottom << ")";
        }
        // Shown nodes by position, and the position, level and place among
        // siblings of each, against a walk in display order.
        const CBranchLayout& layout = m_pane.Layout();
        if (layout.UpToDate()) {
            std::vector<CTreeNode*> shown;
            std::vector<int> levels;
            if (m_pane.m_pTopNode->pChild)
                WalkShownNodes(m_pane.m_pTopNode->pChild, [&](CTreeNode* node, int depth) {
                    shown.push_back(node);
                    levels.push_back(depth + 1);
                    return true;
                });
            if (layout.ShownCount() != (long long)shown.size())
                return ::testing::AssertionFailure() << layout.ShownCount() << " shown nodes counted, not " << shown.size();
            for (std::size_t i = 0; i < shown.size(); ++i) {
                int position = 1, siblings = 0;
                for (CTreeNode* c = shown[i]->pParent->pChild; c; c = c->pSibling) {
                    ++siblings;
                    if (c == shown[i])
                        position = siblings;
                }
                CBranchLayout::ShownPlace place{};
                if (layout.ShownAt((long long)i) != shown[i] || !layout.PlaceOf(shown[i], place) || place.index != (long long)i ||
                    place.level != levels[i] || place.position != position || place.siblings != siblings)
                    return ::testing::AssertionFailure() << "shown node " << i << " found at " << place.index << ", level " << place.level
                                                         << ", " << place.position << " of " << place.siblings;
            }
            if (layout.ShownAt((long long)shown.size()) || layout.ShownAt(-1))
                return ::testing::AssertionFailure() << "a node past the shown ones";
        }
        std::uniform_int_distribution<int> x(-4, 220), y(-20, 240);
        for (int k = 0; k < 40 && m_pane.m_pTopNode->pChild; ++k) {
            const CPoint at(x(m_rng), y(m_rng));
            CTreeNode* ours = m_pane.FindNodeByPoint(at, m_pane.m_pTopNode->pChild);
            CTreeNode* theirs = m_reference.FindNodeByPoint(at, m_reference.m_pTopNode->pChild);
            const auto index = [](const std::vector<CTreeNode*>& v, CTreeNode* n) { return n ? int(std::find(v.begin(), v.end(), n) - v.begin()) : -1; };
            if (index(m_nodes, ours) != index(m_mirror, theirs))
                return ::testing::AssertionFailure() << "hit at " << at.x << "," << at.y << ": node " << index(m_nodes, ours) << " not "
                                                     << index(m_mirror, theirs);
        }
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult SamePicture() {
        // A bar that shows or hides after the last paint leaves a client
        // area of another size that no paint has covered yet.
        RECT client;
        GetClientRect(m_window, &client);
        if (!m_pane.surface || client.right != m_pane.width || client.bottom != m_pane.height)
            return ::testing::AssertionSuccess();
        if (m_pane.m_iDocHeight != m_pane.referenceHeight)
            return ::testing::AssertionFailure() << "height " << m_pane.m_iDocHeight << " not " << m_pane.referenceHeight;
        for (int y = 0; y < m_pane.height; ++y)
            for (int x = 0; x < m_pane.width; ++x)
                if (WindowPixel(m_window, x, y) != m_pane.surface->GetPixel(x, y))
                    return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is 0x" << std::hex << WindowPixel(m_window, x, y)
                                                         << " not 0x" << m_pane.surface->GetPixel(x, y);
        return ::testing::AssertionSuccess();
    }

    void Settle() {
        // A paint that shows or hides the bar can call for another one. UpdateWindow does nothing
        // when no area is invalid, so spare rounds are harmless.
        for (int i = 0; i < 4; ++i)
            UpdateWindow(m_window);
    }

private:
    // Makes node the first child of parent by writing the links, unless
    // parent lies in node's subtree.
    static void MoveByLinks(CTreeNode* node, CTreeNode* parent) {
        for (CTreeNode* p = parent; p; p = p->pParent)
            if (p == node)
                return;
        CTreeNode* old = node->pParent;
        if (old->pChild == node) {
            old->pChild = node->pSibling;
        } else {
            CTreeNode* before = old->pChild;
            while (before->pSibling != node)
                before = before->pSibling;
            before->pSibling = node->pSibling;
        }
        node->pParent = parent;
        node->pSibling = parent->pChild;
        parent->pChild = node;
    }

    // Deletes the node from both views and forgets its subtree.
    void Forget(CTreeNode* node, CTreeNode* mirror) {
        std::vector<CTreeNode*> keep, keepMirror;
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            bool inside = false;
            // Walks from each node up to the root; a node whose path meets the deleted one goes
            // with it. This has to happen before DeleteNode, while the parent pointers can still
            // be read.
            for (CTreeNode* p = m_nodes[i]; p; p = p->pParent)
                inside |= p == node;
            if (!inside) {
                keep.push_back(m_nodes[i]);
                keepMirror.push_back(m_mirror[i]);
            }
        }
        m_pane.DeleteNode(node, FALSE);
        m_reference.DeleteNode(mirror, FALSE);
        m_nodes = keep;
        m_mirror = keepMirror;
    }

    ScopedHostWindow m_host;
    HWND m_window = nullptr;
    CBranchPane m_reference;
    CMirroredPane m_pane;
    std::mt19937 m_rng;
    bool m_fineWidths;
    bool m_directWrites;
    Labels m_labels;
    std::vector<CTreeNode*> m_nodes, m_mirror;
};

// A label of thousands of lines, with blanks and without, drawn at scroll
// positions all through it: the paint starts breaking it near the view, and
// every pixel is what the full pass draws.
TEST(KeptLayout, SameAsTheFullPassesAllThroughAHugeLabel) {
    ScopedFixedTextMetrics metrics(7, 14);
    // Chinese goes one cluster a line up to the rest that fits, in words
    // wider than the line between blanks too.
    const struct {
        const char* what;
        const char* piece;
        const char* third;  // every third piece
    } kinds[] = {{"with blanks", "word ", "longer words "},
                 {"without blanks", "w", "w"},
                 {"in Chinese without blanks", "你", "好"},
                 {"in Chinese words wider than the line", "你好世界欢迎光临你好世界欢迎光临你好世界欢迎光临你好世界欢迎光临你好 ", "世界 "},
                 {"in Greek words of two lengths", "κήπος ", "γράμματα μέλισσες "}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.what);
        KeptLayout run(240, 200, 1u);
        std::string label;
        for (int i = 0; label.size() < 120000; ++i)
            label += i % 3 ? kind.piece : kind.third;
        run.InsertLabel("before");
        run.InsertLabel(label);
        run.InsertLabel("after");
        run.Settle();
        const int limit = run.ScrollLimit();
        ASSERT_GT(limit, 18 * 2000);
        for (int position : {0, 1, 17, 18 * 64 - 3, 18 * 64, 18 * 640 + 5, 18 * 1024 - 3, 18 * 1024, 18 * 1024 * 2 + 5, limit / 3, limit / 2 + 1, limit - 300, limit}) {
            SCOPED_TRACE(::testing::Message() << "scrolled to " << position);
            run.ScrollTo(position);
            ASSERT_TRUE(run.Same());
            ASSERT_TRUE(run.SamePicture());
        }
    }
}

// Labels whose lines the view counts from the widths of their words, many of
// each: from the first paint, which shows the bar, through widths narrower
// than a word and wider than the label, in the font's own widths and in
// fixed ones, every rectangle and pixel is what the full pass draws.
TEST(KeptLayout, SameAsTheFullPassesForLabelsCountedByTheirWords) {
    const struct {
        const char* what;
        std::string label;
    } kinds[] = {
        {"words in many scripts", "the 花园 الحديقة κήπος сад 🌸 बगीचा tomorrow's spring; 蜜蜂 מכתב"},
        {"blanks at both ends and several in a row", " сад  письмо   κήπος "},
        {"a mark after a blank", "κήπος \xCC\x81сад γράμμα"},
        {"a word wider than the line", "κ 花园一封信花园一封信花园一封信花园一封信 κήπος"},
        {"a word too long to note", "κ " + std::string(300, 'w') + "é"},
    };
    for (bool fixed : {false, true}) {
        std::optional<ScopedFixedTextMetrics> metrics;
        if (fixed)
            metrics.emplace(7, 14);
        for (const auto& kind : kinds) {
            SCOPED_TRACE(::testing::Message() << kind.what << (fixed ? ", fixed widths" : ""));
            KeptLayout run(480, 200, 1u);
            for (int i = 0; i < 30; ++i)
                run.InsertLabel(kind.label);
            for (int width : {480, 31, 64, 97, 150, 233, 300}) {
                run.Resize(width, 200);
                run.Settle();
                ASSERT_TRUE(run.Same()) << "at " << width;
                ASSERT_TRUE(run.SamePicture()) << "at " << width;
            }
        }
    }
}

// A label of wide characters moved in from another view, which noted its
// characters, keeps the lines of its characters' own widths, however wide
// this view's labels are (Korean beside Chinese, in some fonts).
TEST(KeptLayout, SameAsTheFullPassesForALabelFromAnotherView) {
    std::string chinese, korean;
    while (chinese.size() < 3 * 40)
        chinese += "花园一封信写季节";
    while (korean.size() < 3 * 30)
        korean += "안녕하세요";
    KeptLayout run(240, 200, 1u), other(240, 200, 2u);
    for (int i = 0; i < 3; ++i)
        run.InsertLabel(chinese);
    run.Settle();
    CTreeNode* moved = other.InsertLabel(korean);
    other.Settle();
    run.AdoptByLinks(moved);
    run.Settle();
    ASSERT_TRUE(run.Same());
    ASSERT_TRUE(run.SamePicture());
}

// One block of the random sequences of a seed: sequences first to
// first + count - 1, each of `steps` steps. The blocks of a seed together run
// every sequence of it, each block in a test of its own so that they run in
// parallel.
struct SequenceBlock {
    const char* name;
    unsigned seed;
    int first, count, steps;
    bool fixedMetrics;  // every character 7 pixels wide, else the font's own widths
    bool fineWidths;
    bool directWrites;
    Labels labels;
};

void PrintTo(const SequenceBlock& block, std::ostream* out) { *out << block.name << ", sequences from " << block.first; }

class KeptLayoutSequences : public ::testing::TestWithParam<SequenceBlock> {};

TEST_P(KeptLayoutSequences, SameAsTheFullPasses) {
    const SequenceBlock& block = GetParam();
    std::optional<ScopedFixedTextMetrics> metrics;
    if (block.fixedMetrics)
        metrics.emplace(7, 14);
    for (int s = block.first; s < block.first + block.count; ++s) {
        KeptLayout run(240, 200, block.seed * 1000u + unsigned(s), block.fineWidths, block.directWrites, block.labels);
        for (int i = 0; i < block.steps; ++i) {
            SCOPED_TRACE(::testing::Message() << "sequence " << s << " step " << i);
            run.Step();
            ASSERT_TRUE(run.Same());
        }
        run.Settle();
        SCOPED_TRACE(::testing::Message() << "sequence " << s << " settled");
        ASSERT_TRUE(run.Same());
        ASSERT_TRUE(run.SamePicture());
    }
}

// Blocks of `size` sequences covering sequences 0 to total - 1 of a seed.
void AddBlocks(std::vector<SequenceBlock>& blocks, const char* name, unsigned seed, int total, int size, bool fixedMetrics,
               bool fineWidths = false, bool directWrites = false, Labels labels = Labels::Words) {
    for (int first = 0; first < total; first += size)
        blocks.push_back({name, seed, first, std::min(size, total - first), 40, fixedMetrics, fineWidths, directWrites, labels});
}

std::vector<SequenceBlock> AllBlocks() {
    std::vector<SequenceBlock> blocks;
    AddBlocks(blocks, "FixedWidths", 1, 1500, 250, true);
    AddBlocks(blocks, "TheFontsOwnWidths", 2, 500, 125, false);
    AddBlocks(blocks, "DirectWritesToTheFields", 6, 600, 150, true, false, true);
    AddBlocks(blocks, "WidthMovingByAFewPixels", 3, 400, 100, true, true);
    AddBlocks(blocks, "WidthMovingByAFewPixelsWithTheFontsOwnWidths", 4, 300, 75, false, true);
    AddBlocks(blocks, "LabelsInManyScripts", 7, 300, 75, false, true, false, Labels::Scripts);
    AddBlocks(blocks, "LabelsInManyScriptsWithFixedWidths", 8, 300, 75, true, false, false, Labels::Scripts);
    AddBlocks(blocks, "LabelsOfWideCharacters", 9, 300, 75, false, true, true, Labels::Wide);
    AddBlocks(blocks, "LabelsOfWideCharactersWithFixedWidths", 10, 300, 75, true, false, true, Labels::Wide);
    return blocks;
}

INSTANTIATE_TEST_SUITE_P(RandomOperations, KeptLayoutSequences, ::testing::ValuesIn(AllBlocks()),
                         [](const ::testing::TestParamInfo<SequenceBlock>& info) {
                             return std::string(info.param.name) + "_from_" + std::to_string(info.param.first);
                         });

// The first paint lays out at the width without the bar; what it leaves
// must be that width's layout until the paint that follows at the narrower
// width. Each block runs 15 seeds.
class KeptLayoutFirstPaints : public ::testing::TestWithParam<unsigned> {};

TEST_P(KeptLayoutFirstPaints, SameAsTheFullPassesOnTheFirstPaintThatShowsTheBarAndTheOneAfter) {
    ScopedFixedTextMetrics metrics(7, 14);
    int shown = 0;
    for (unsigned seed = GetParam(); seed < GetParam() + 15; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        KeptLayout run(240, 200, 5000u + seed);
        for (int i = 0; i < 30; ++i)
            run.Insert();
        run.Paint();
        ASSERT_TRUE(run.Same());
        shown += run.BarShown();
        run.Paint();
        ASSERT_TRUE(run.Same());
        ASSERT_TRUE(run.SamePicture());
        for (int i = 0; i < 10; ++i) {
            run.Step();
            ASSERT_TRUE(run.Same());
        }
        run.Settle();
        ASSERT_TRUE(run.Same());
        ASSERT_TRUE(run.SamePicture());
    }
    // A third of the seeds or more show the bar at the first paint.
    EXPECT_GT(shown, 5);
}

INSTANTIATE_TEST_SUITE_P(Seeds, KeptLayoutFirstPaints, ::testing::Values(0u, 15u, 30u, 45u),
                         [](const ::testing::TestParamInfo<unsigned>& info) { return "from_" + std::to_string(info.param); });

}  // namespace
