// CAnchorDialog on real dialogs: children follow resizes by their anchors,
// the grip is drawn and hit-tested, the initial size is the minimum, and
// nothing is arranged before initialisation.
#include "layout/AnchorDialog.h"

#include "platform/dialog/DialogTemplate.h"
#include "platform/base/ResourceCounts.h"
#include "platform/testing/DeferredMoveRecorder.h"
#include "platform/testing/DialogTesting.h"
#include "platform/testing/FixedTextMetrics.h"
#include "platform/testing/WindowTesting.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr UINT IDD_ANCHOR = 9201;
constexpr UINT IDD_TINY = 9202;
constexpr int IDC_VIEW = 1000;
constexpr int IDC_ICON = 1003;
constexpr int IDC_LIST = 1004;
constexpr int IDC_PUSH = 1005;
constexpr int IDC_DEFAULT = 1006;
constexpr int IDC_GROUP = 1007;

// The tables are static, so the pointers handed to the registration stay valid after this function
// returns. SetUp calls it before each test, so the same ids are registered again with the same
// data.
void RegisterTemplates() {
    // Shaped like the main dialog: one static with 7-unit margins, plus
    // children of the other classes the anchors treat differently.
    static const DLGITEMTEMPLATEDATA items[] = {
        {IDC_VIEW, "STATIC", "Tree", 7, 7, 236, 144, 0x50020000, 0},
        {IDC_ICON, "STATIC", "#128", 200, 120, 20, 20, 0x50000003, 0},
        {IDC_LIST, "LISTBOX", "", 20, 20, 60, 40, WS_CHILD | WS_VISIBLE | WS_HSCROLL, 0},
        {IDC_PUSH, "BUTTON", "Push", 100, 20, 50, 14, 0x50010000, 0},
        {IDC_DEFAULT, "BUTTON", "Default", 100, 40, 50, 14, 0x50010001, 0},
        {IDC_GROUP, "BUTTON", "Group", 100, 60, 50, 30, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0},
    };
    // The last two values are the item table and its length. An item added to the table needs the
    // 6 raised with it.
    static const DLGTEMPLATEDATA main = {"CBranchPane", 0, 0, 250, 158, 0x92CF0040, 0x00040000,
                                         "MS Sans Serif", 8, 0, FALSE, 1, items, 6};
    AfxRegisterDialogTemplate(IDD_ANCHOR, &main);
    // At 6 x 13 pixels per 4 x 8 units this gives a client area of 6 * 6 / 4 = 9 by 4 * 13 / 8 =
    // 6.5, rounded to 7 pixels. It has no children, so just the dialog itself can answer a hit
    // test.
    static const DLGTEMPLATEDATA tiny = {"Tiny", 0, 0, 6, 4, 0x92CF0040, 0, "MS Sans Serif", 8, 0, FALSE, 1, nullptr, 0};
    AfxRegisterDialogTemplate(IDD_TINY, &tiny);
}

// Counts the paints a child receives; attached by data exchange.
class CPaintCounter : public CWnd {
public:
    int paints = 0;
    // Default() passes the message on to the static's own window procedure, which draws it and
    // validates its update region. Without that call the region would stay invalid and WM_PAINT
    // would keep coming, so the count would mean nothing.
    void OnPaint() {
        ++paints;
        Default();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintCounter, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

class CTestAnchorDlg : public CAnchorDialog {
public:
    explicit CTestAnchorDlg(UINT id = IDD_ANCHOR) : CAnchorDialog(id) {}

    // What a derived dialog registers after the base initialisation.
    std::function<void(CTestAnchorDlg&)> registerAnchors;
    CPaintCounter m_view, m_icon;
    // This and the flag below start with values the base class should not have before
    // initialisation. A null rectangle and FALSE seen later therefore prove that OnInitDialog
    // really took the snapshot.
    CRect gripBeforeInit{-1, -1, -1, -1};
    BOOL readyBeforeInit = TRUE;
    int sizesBeforeInit = 0;
    // Set once the base initialisation has returned. OnSize reads it to tell the size messages of
    // window creation from later ones.
    bool initialised = false;

    // Returns the live vector, which is emptied when the window goes. A test that needs the
    // entries after DoModal has to copy them while the dialog is up.
    const std::vector<LayoutEntry>& Entries() const { return m_layout; }
    CRect Grip() const { return m_rectGrip; }
    // Lets a test plant a grip rectangle that does not match the current client area, as if it
    // were left over from an earlier size.
    void SetGrip(const CRect& grip) { m_rectGrip = grip; }
    CSize MinTrack() const { return m_sizeMinTrack; }
    CSize GripSize() const { return m_sizeGrip; }
    BOOL GripVisible() const { return m_bGripVisible; }
    BOOL LayoutReady() const { return m_bLayoutReady; }
    // Calls the handler directly, so it can be tried on a dialog object that has no window yet.
    void GetMinMaxInfo(MINMAXINFO* info) { OnGetMinMaxInfo(info); }
    // Uses the overload that fills in a raw handle. The handle starts as null, so a lookup that
    // writes nothing yields null and not a stray value.
    HWND Item(int id) const {
        HWND item = nullptr;
        GetDlgItem(id, &item);
        return item;
    }

protected:
    // DDX_Control subclasses the two statics, so their WM_PAINT messages reach CPaintCounter
    // before the control's own procedure.
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Control(dx, IDC_VIEW, m_view);
        DDX_Control(dx, IDC_ICON, m_icon);
    }
    // The order matters. The snapshot must be read before the base call, since that call is what
    // changes the state, and the anchors are registered after it, when the base class is ready to
    // take them. Returning TRUE leaves the initial focus to the dialog manager.
    BOOL OnInitDialog() override {
        gripBeforeInit = m_rectGrip;
        readyBeforeInit = m_bLayoutReady;
        CAnchorDialog::OnInitDialog();
        initialised = true;
        if (registerAnchors) registerAnchors(*this);
        return TRUE;
    }
    // The entry in this class's message map takes WM_SIZE away from the base class, so the message
    // has to be forwarded by hand. Without the call no resize would arrange anything.
    void OnSize(UINT type, int cx, int cy) {
        if (!initialised) ++sizesBeforeInit;
        CAnchorDialog::OnSize(type, cx, cy);
    }
    DECLARE_MESSAGE_MAP()
};

// OnSize is found through this map. Without the entry the message would go to the base class
// handler directly and sizesBeforeInit would stay at zero.
BEGIN_MESSAGE_MAP(CTestAnchorDlg, CAnchorDialog)
    ON_WM_SIZE()
END_MESSAGE_MAP()

class AnchorDialogTest : public ::testing::Test {
protected:
    // The templates are registered before the counts are taken, so whatever the registration
    // itself holds is not mistaken for a leak of the test.
    void SetUp() override {
        RegisterTemplates();
        m_before = GetResourceCounts();
    }
    // Runs after the test body, when its local dialogs and hooks are already destroyed. Pending
    // events are pumped first so that work still queued is finished before the counts are compared
    // with those from SetUp.
    void TearDown() override {
        PumpEvents();
        EXPECT_EQ(GetResourceCounts(), m_before);
    }
    ResourceCounts m_before;
};

// Gives the child's rectangle in the dialog's client coordinates, the system the anchors work in.
// GetWindowRect answers in screen coordinates, so both corners are converted. With the client
// origin at screen (100, 200), a child at screen (111, 211) comes out at (11, 11).
CRect ChildRect(HWND dialog, HWND child) {
    CRect r;
    GetWindowRect(child, &r);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ScreenToClient(dialog, &a);
    ScreenToClient(dialog, &b);
    return CRect(a.x, a.y, b.x, b.y);
}

CRect WindowRectOf(HWND window) {
    CRect r;
    GetWindowRect(window, &r);
    return r;
}

CSize ClientSize(HWND window) {
    CRect r;
    GetClientRect(window, &r);
    return CSize(r.Width(), r.Height());
}

// Resizes the dialog so that its client area has the given size.
void SetClientSize(HWND dialog, int width, int height) {
    // MoveWindow takes the outer size, so the frame's share, outer minus client, is added to the
    // wanted client size. With an outer width of 383 and a client width of 375, asking for 475
    // gives 383 - 375 + 475 = 483. A request below the dialog's minimum tracking size is raised to
    // that minimum, so these tests only use sizes at or above the initial one.
    CRect outer = WindowRectOf(dialog);
    CSize client = ClientSize(dialog);
    MoveWindow(dialog, outer.left, outer.top, outer.Width() - client.cx + width, outer.Height() - client.cy + height, TRUE);
}

// Paints the window until it has nothing left to paint.
void PaintUntilValid(HWND window) {
    // The limit of five rounds turns a window that keeps invalidating itself into a failed
    // assertion instead of an endless loop. The assertion leaves just this helper; the calling
    // test goes on.
    for (int i = 0; i < 5 && WindowHasUpdateRegion(window); ++i)
        PaintNow(window);
    ASSERT_FALSE(WindowHasUpdateRegion(window));
}

// Whether the window's update region is exactly the union of a and b.
bool UpdateRegionIs(HWND window, const CRect& a, const CRect& b) {
    // Two checks together prove equality: each pixel of the region lies in a or b, and the
    // region's area equals that of the union. Containment alone would accept a region that misses
    // a part. The sum relies on the rectangles of a region not overlapping each other.
    long long area = 0;
    for (const CRect& r : WindowUpdateRects(window)) {
        area += (long long)r.Width() * r.Height();
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (!a.PtInRect(CPoint(x, y)) && !b.PtInRect(CPoint(x, y)))
                    return false;
    }
    CRect both;
    // The overlap is subtracted because the two areas count it twice. Two separate 17 x 17 squares
    // give 289 + 289 = 578, while the same square passed twice gives 289 + 289 - 289 = 289.
    const long long overlap = both.IntersectRect(&a, &b) ? (long long)both.Width() * both.Height() : 0;
    return area == (long long)a.Width() * a.Height() + (long long)b.Width() * b.Height() - overlap;
}

// WM_NCHITTEST carries screen coordinates packed into two 16-bit words, so the client point is
// converted first. Negative client points are allowed and fall on the frame or beyond it.
LRESULT HitTest(HWND dialog, int clientX, int clientY) {
    POINT p{clientX, clientY};
    ClientToScreen(dialog, &p);
    return SendMessageA(dialog, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
}

}  // namespace

TEST_F(AnchorDialogTest, ResizingKeepsTheMarginsAndReturnsExactly) {
    // The dialog's pixel size follows from the font metrics, so they must be fixed before the
    // dialog is created for the exact numbers below to hold.
    ScopedFixedTextMetrics metrics(6, 13);
    CTestAnchorDlg dlg;
    dlg.registerAnchors = [](CTestAnchorDlg& d) { d.AddAnchor(d.Item(IDC_VIEW), ANCHOR_TOP_LEFT, ANCHOR_BOTTOM_RIGHT); };
    // The rectangles are read inside the hook, while the windows exist, and checked after DoModal
    // has returned, when the windows are gone.
    CSize client;
    CRect atStart, grown, shrunk, back;
    ScopedDialogHook hook([&](DialogDriver& d) {
        HWND view = d.Control(IDC_VIEW);
        client = ClientSize(d.Hwnd());
        // Initialisation itself arranges nothing.
        atStart = ChildRect(d.Hwnd(), view);
        SetClientSize(d.Hwnd(), client.cx + 100, client.cy + 100);
        grown = ChildRect(d.Hwnd(), view);
        // Shrinks from the enlarged size without going back to the start first. The result must
        // depend on the registered offsets and the new client size alone, not on the previous
        // arrangement.
        SetClientSize(d.Hwnd(), client.cx + 33, client.cy + 7);
        shrunk = ChildRect(d.Hwnd(), view);
        SetClientSize(d.Hwnd(), client.cx, client.cy);
        back = ChildRect(d.Hwnd(), view);
    });
    dlg.DoModal();
    // 250 x 158 units at 6 x 13 pixels per 4 x 8 units.
    EXPECT_EQ(client, CSize(375, 257));
    // 7 units are 10.5 pixels across and 11.375 down, and both round to 11. The view's 236 x 144
    // units are 354 x 234 pixels, which puts its far corner at (365, 245).
    EXPECT_EQ(atStart, CRect(11, 11, 365, 245));
    EXPECT_EQ(grown, CRect(11, 11, 465, 345));
    // The top-left corner is tied to 0 percent and stays, while the bottom-right corner follows
    // the full growth: 365 + 33 = 398 and 245 + 7 = 252.
    EXPECT_EQ(shrunk, CRect(11, 11, 398, 252));
    EXPECT_EQ(back, atStart);
}

TEST_F(AnchorDialogTest, InitialSizeIsTheMinimumTrackingSize) {
    CTestAnchorDlg dlg;
    CRect initial, afterShrink;
    MINMAXINFO info{};
    ScopedDialogHook hook([&](DialogDriver& d) {
        initial = WindowRectOf(d.Hwnd());
        // Each field gets its own odd value, so a handler that writes a field it should leave
        // alone is caught.
        info.ptMaxSize = {111, 222};
        info.ptMaxPosition = {3, 4};
        info.ptMinTrackSize = {1, 2};
        info.ptMaxTrackSize = {5555, 6666};
        SendMessageA(d.Hwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        // Half the size is requested, but the system asks the dialog for its tracking limits and
        // raises the request to the minimum. The window therefore keeps its initial size.
        MoveWindow(d.Hwnd(), initial.left, initial.top, initial.Width() / 2, initial.Height() / 2, TRUE);
        afterShrink = WindowRectOf(d.Hwnd());
    });
    dlg.DoModal();
    // The minimum is the outer window size, frame included, because that is what ptMinTrackSize
    // means. The member can still be read after the window is gone.
    EXPECT_EQ(dlg.MinTrack(), CSize(initial.Width(), initial.Height()));
    EXPECT_EQ(info.ptMinTrackSize.x, initial.Width());
    EXPECT_EQ(info.ptMinTrackSize.y, initial.Height());
    // Nothing else of the record changes: no maximum is imposed.
    EXPECT_EQ(info.ptMaxSize.x, 111);
    EXPECT_EQ(info.ptMaxSize.y, 222);
    EXPECT_EQ(info.ptMaxPosition.x, 3);
    EXPECT_EQ(info.ptMaxTrackSize.x, 5555);
    EXPECT_EQ(info.ptMaxTrackSize.y, 6666);
    EXPECT_EQ(afterShrink.Width(), initial.Width());
    EXPECT_EQ(afterShrink.Height(), initial.Height());
}

TEST_F(AnchorDialogTest, NothingHappensBeforeInitialisation) {
    // This dialog object never gets a window. It shows the state straight after construction and
    // that the minimum of a WM_GETMINMAXINFO record stays as it came, 12 by 34, until
    // initialisation has set one.
    CTestAnchorDlg idle;
    EXPECT_TRUE(idle.GripVisible());
    EXPECT_FALSE(idle.LayoutReady());
    EXPECT_EQ(idle.GripSize(), CSize(GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)));
    MINMAXINFO info{};
    info.ptMinTrackSize = {12, 34};
    idle.GetMinMaxInfo(&info);
    EXPECT_EQ(info.ptMinTrackSize.x, 12);
    EXPECT_EQ(info.ptMinTrackSize.y, 34);

    CTestAnchorDlg dlg;
    // The hook does nothing: the values of interest are collected during creation by OnSize and
    // OnInitDialog. At least one early size message is required below, otherwise the check that
    // nothing was arranged would pass without having tested anything.
    ScopedDialogHook hook([](DialogDriver&) {});
    dlg.DoModal();
    // The dialog was sized while it was made, before initialisation; those
    // size messages arranged nothing, not even the grip.
    EXPECT_GE(dlg.sizesBeforeInit, 1);
    EXPECT_FALSE(dlg.readyBeforeInit);
    EXPECT_TRUE(dlg.gripBeforeInit.IsRectNull());
}

TEST_F(AnchorDialogTest, GripAnswersAsTheSizingCorner) {
    CTestAnchorDlg dlg;
    struct Seen {
        CRect grip;
        CSize client;
        LRESULT corner, insideEdge, besideGrip, aboveGrip, hiddenCorner, maximisedCorner;
        BOOL zoomed;
        COLORREF background, maximisedPixel;
        bool gripDrawn;
    } seen{};
    // No anchors are registered here, so the children stay where they are when the window is
    // maximised and do not follow the corner being examined.
    ScopedDialogHook hook([&](DialogDriver& d) {
        HWND w = d.Hwnd();
        seen.grip = dlg.Grip();
        seen.client = ClientSize(w);
        CSize g = dlg.GripSize();
        int W = seen.client.cx, H = seen.client.cy;
        // Right and bottom edges are exclusive, so the last client pixel is at (W - 1, H - 1).
        // With a 17-pixel grip in a client area 375 wide, columns 358 to 374 belong to the grip
        // and column 357 does not. The four points probe both ends of that range and one step
        // outside it in each direction.
        seen.corner = HitTest(w, W - 1, H - 1);
        seen.insideEdge = HitTest(w, W - g.cx, H - g.cy);
        seen.besideGrip = HitTest(w, W - g.cx - 1, H - 1);
        seen.aboveGrip = HitTest(w, W - 1, H - g.cy - 1);

        PaintNow(w);
        // The point (2, 2) lies in the margin outside the children, so it shows the plain dialog
        // background that the grip's pixels are compared with.
        seen.background = WindowPixel(w, 2, 2);
        seen.gripDrawn = false;
        for (int y = H - g.cy; y < H; ++y)
            for (int x = W - g.cx; x < W; ++x)
                if (WindowPixel(w, x, y) != seen.background) seen.gripDrawn = true;

        // With the grip hidden its square answers as ordinary client area. It is shown again
        // before maximising, because the maximised hit test below expects the sizing corner.
        dlg.ShowSizeGrip(FALSE);
        seen.hiddenCorner = HitTest(w, W - 1, H - 1);
        dlg.ShowSizeGrip(TRUE);

        ShowWindow(w, SW_MAXIMIZE);
        d.Pump();
        seen.zoomed = IsZoomed(w);
        CSize big = ClientSize(w);
        // Maximising stops the drawing but not the hit test: the corner still answers
        // HTBOTTOMRIGHT as long as the grip is switched on.
        seen.maximisedCorner = HitTest(w, big.cx - 1, big.cy - 1);
        // The whole window is invalidated with erasing, so that no pixels from an earlier paint
        // are left to be taken for a grip.
        InvalidateRect(w, nullptr, TRUE);
        PaintNow(w);
        seen.maximisedPixel = WindowPixel(w, big.cx - 4, big.cy - 4);
        bool anyDrawn = false;
        for (int y = big.cy - g.cy; y < big.cy; ++y)
            for (int x = big.cx - g.cx; x < big.cx; ++x)
                if (WindowPixel(w, x, y) != seen.background) anyDrawn = true;
        EXPECT_FALSE(anyDrawn) << "the grip is not drawn while maximised";
    });
    dlg.DoModal();
    CSize g = dlg.GripSize();
    EXPECT_EQ(seen.grip, CRect(seen.client.cx - g.cx, seen.client.cy - g.cy, seen.client.cx, seen.client.cy));
    EXPECT_EQ(seen.corner, HTBOTTOMRIGHT);
    EXPECT_EQ(seen.insideEdge, HTBOTTOMRIGHT);
    EXPECT_EQ(seen.besideGrip, HTCLIENT);
    EXPECT_EQ(seen.aboveGrip, HTCLIENT);
    EXPECT_TRUE(seen.gripDrawn);
    EXPECT_EQ(seen.hiddenCorner, HTCLIENT);
    EXPECT_TRUE(seen.zoomed);
    EXPECT_EQ(seen.maximisedCorner, HTBOTTOMRIGHT);
    EXPECT_EQ(seen.maximisedPixel, seen.background);
}

// When the client area is smaller than the grip, the grip rectangle begins at negative
// coordinates: a 17-pixel grip in a 9 x 7 area starts at (-8, -10). The points (-1, 2) and (2, -1)
// then lie inside the rectangle but outside the client area, and the frame has to answer for them.
TEST_F(AnchorDialogTest, NegativeClientPointsAreNotTheGrip) {
    ScopedFixedTextMetrics metrics(6, 13);
    CTestAnchorDlg dlg(IDD_TINY);
    CRect grip;
    LRESULT origin = 0, left = 0, above = 0;
    ScopedDialogHook hook([&](DialogDriver& d) {
        grip = dlg.Grip();
        origin = HitTest(d.Hwnd(), 0, 0);
        left = HitTest(d.Hwnd(), -1, 2);
        above = HitTest(d.Hwnd(), 2, -1);
    });
    dlg.DoModal();
    // A 9 x 7 client area is smaller than the grip square.
    ASSERT_LT(grip.left, 0);
    // Both assertions are preconditions. If the rectangle did not reach below zero, the two
    // outside points would miss it anyway and the test would prove nothing. The frame's exact
    // answer is left open and only HTBOTTOMRIGHT is ruled out.
    ASSERT_LT(grip.top, 0);
    EXPECT_EQ(origin, HTBOTTOMRIGHT);
    EXPECT_NE(left, HTBOTTOMRIGHT);
    EXPECT_NE(above, HTBOTTOMRIGHT);
}

TEST_F(AnchorDialogTest, ClassRulesOnRealChildren) {
    CTestAnchorDlg dlg;
    dlg.registerAnchors = [](CTestAnchorDlg& d) {
        // Entries are stored in the order of registration, so the indices used below are 0 view, 1
        // icon, 2 list, 3 push, 4 default and 5 group.
        for (int id : {IDC_VIEW, IDC_ICON, IDC_LIST, IDC_PUSH, IDC_DEFAULT, IDC_GROUP})
            d.AddAnchor(d.Item(id), ANCHOR_TOP_LEFT, ANCHOR_NONE);
    };
    DWORD push = 0, def = 0, group = 0;
    std::vector<LayoutEntry> entries;
    ScopedDialogHook hook([&](DialogDriver& d) {
        // The styles are read back from the real windows, which shows that AddAnchor applies the
        // changed style to the child and does not just work it out.
        push = DWORD(GetWindowLongA(d.Control(IDC_PUSH), GWL_STYLE));
        def = DWORD(GetWindowLongA(d.Control(IDC_DEFAULT), GWL_STYLE));
        group = DWORD(GetWindowLongA(d.Control(IDC_GROUP), GWL_STYLE));
        // This is a copy, since the dialog's own vector is emptied when its window is destroyed.
        entries = dlg.Entries();
    });
    dlg.DoModal();
    EXPECT_EQ(push, 0x50010000u);
    EXPECT_EQ(def, 0x50010001u | WS_CLIPSIBLINGS);
    EXPECT_EQ(group, WS_CHILD | WS_VISIBLE | BS_GROUPBOX | WS_CLIPSIBLINGS);
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_TRUE(entries[0].bRepaint);       // SS_LEFT
    EXPECT_FALSE(entries[1].bRepaint);      // SS_ICON
    EXPECT_TRUE(entries[2].bTrackHScroll);  // LISTBOX
    for (std::size_t i : {0u, 1u, 3u, 4u, 5u}) EXPECT_FALSE(entries[i].bTrackHScroll) << i;
    for (std::size_t i : {2u, 3u, 4u, 5u}) EXPECT_FALSE(entries[i].bRepaint) << i;
    // The entries went with the window.
    EXPECT_TRUE(dlg.Entries().empty());
    // A capacity of zero means that the storage was released too; clear() alone would normally
    // keep it.
    EXPECT_EQ(dlg.Entries().capacity(), 0u);
}

TEST_F(AnchorDialogTest, TextStaticsRepaintAfterEveryArrangementIconsDoNot) {
    CTestAnchorDlg dlg;
    dlg.registerAnchors = [](CTestAnchorDlg& d) {
        // The view does not move at all; the icon moves with the corner.
        d.AddAnchor(d.Item(IDC_VIEW), ANCHOR_TOP_LEFT, ANCHOR_NONE);
        d.AddAnchor(d.Item(IDC_ICON), ANCHOR_BOTTOM_RIGHT, ANCHOR_NONE);
    };
    int viewBefore = 0, viewAfter = 0, iconBefore = 0, iconAfter = 0;
    CRect iconMoved, viewRect, viewAfterRect;
    ScopedDialogHook hook([&](DialogDriver& d) {
        // Lets the first paints happen now, so that they are already contained in the counts taken
        // before the resize.
        d.Pump();
        viewRect = ChildRect(d.Hwnd(), d.Control(IDC_VIEW));
        CRect icon = ChildRect(d.Hwnd(), d.Control(IDC_ICON));
        viewBefore = dlg.m_view.paints;
        iconBefore = dlg.m_icon.paints;
        CSize client = ClientSize(d.Hwnd());
        SetClientSize(d.Hwnd(), client.cx + 40, client.cy + 30);
        // Counted before the event loop runs again: only what the
        // arrangement painted at once.
        viewAfter = dlg.m_view.paints;
        iconAfter = dlg.m_icon.paints;
        viewAfterRect = ChildRect(d.Hwnd(), d.Control(IDC_VIEW));
        iconMoved = ChildRect(d.Hwnd(), d.Control(IDC_ICON));
        // Subtracting the old position leaves the displacement, which must equal the growth of
        // (40, 30) for a child tied to the bottom-right corner.
        iconMoved.OffsetRect(-icon.left, -icon.top);
    });
    dlg.DoModal();
    EXPECT_EQ(viewAfterRect, viewRect);
    // The view kept its rectangle and was painted all the same, so the repaint of text statics
    // does not depend on a move. The icon did move, yet its painting is left to the event loop.
    EXPECT_GT(viewAfter, viewBefore);
    EXPECT_EQ(iconAfter, iconBefore);
    EXPECT_EQ(iconMoved.TopLeft(), CPoint(40, 30));
}

TEST_F(AnchorDialogTest, ListBoxRepaintFollowsItsHorizontalScroll) {
    CTestAnchorDlg dlg;
    dlg.registerAnchors = [](CTestAnchorDlg& d) { d.AddAnchor(d.Item(IDC_LIST), ANCHOR_TOP_LEFT, ANCHOR_BOTTOM_RIGHT); };
    // The scroll limit is the highest reachable position, rangeMax - page + 1: 199 - 100 + 1 = 100
    // for the first two steps and 99 - 100 + 1 = 0 for the last.
    struct Step { int rangeMax, page, pos; BOOL repaint; } steps[] = {
        {199, 100, 60, TRUE},   // limit 100, widened by 50: 60 > 50
        {199, 100, 40, FALSE},  // 40 > 50 fails
        {99, 100, 0, FALSE},    // limit 0: never
    };
    std::vector<BOOL> got;
    ScopedDialogHook hook([&](DialogDriver& d) {
        HWND list = d.Control(IDC_LIST);
        for (const Step& s : steps) {
            SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, s.rangeMax, UINT(s.page), s.pos, 0};
            SetScrollInfo(list, SB_HORZ, &info, TRUE);
            // The client size is read afresh in each step, so each one widens the dialog, and with
            // it the list box anchored on both sides, by another 50 pixels.
            CSize client = ClientSize(d.Hwnd());
            SetClientSize(d.Hwnd(), client.cx + 50, client.cy);
            // The flag is worked out anew by each arrangement: the second step must find FALSE
            // although the first one left TRUE.
            got.push_back(dlg.Entries()[0].bRepaint);
        }
    });
    dlg.DoModal();
    ASSERT_EQ(got.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(got[i], steps[i].repaint) << i;
}

TEST_F(AnchorDialogTest, MinimisingAndRestoringPutsChildrenBack) {
    CTestAnchorDlg dlg;
    dlg.registerAnchors = [](CTestAnchorDlg& d) { d.AddAnchor(d.Item(IDC_VIEW), ANCHOR_TOP_LEFT, ANCHOR_BOTTOM_RIGHT); };
    CRect before, minimised, restored;
    BOOL iconic = FALSE;
    ScopedDialogHook hook([&](DialogDriver& d) {
        HWND view = d.Control(IDC_VIEW);
        before = ChildRect(d.Hwnd(), view);
        // Minimising leaves no client area, so the bottom-right anchor point falls to (0, 0) and
        // the view is arranged against that. The way back works because the offsets come from
        // registration and not from where the child happens to be.
        ShowWindow(d.Hwnd(), SW_MINIMIZE);
        d.Pump();
        iconic = IsIconic(d.Hwnd());
        minimised = ChildRect(d.Hwnd(), view);
        ShowWindow(d.Hwnd(), SW_RESTORE);
        d.Pump();
        restored = ChildRect(d.Hwnd(), view);
    });
    dlg.DoModal();
    EXPECT_TRUE(iconic);
    // Against an empty client area the view's size would be negative; the
    // window keeps no negative size, but it did move.
    EXPECT_NE(minimised, before);
    EXPECT_EQ(restored, before);
}

TEST_F(AnchorDialogTest, SizeTypesArrangeExceptMaxShowAndMaxHide) {
    CTestAnchorDlg dlg;
    dlg.registerAnchors = [](CTestAnchorDlg& d) { d.AddAnchor(d.Item(IDC_VIEW), ANCHOR_TOP_LEFT, ANCHOR_BOTTOM_RIGHT); };
    struct Case {
        UINT type;
        bool arranges;
    };
    const Case cases[] = {
        {SIZE_RESTORED, true}, {SIZE_MINIMIZED, true}, {SIZE_MAXIMIZED, true}, {SIZE_MAXSHOW, false}, {SIZE_MAXHIDE, false},
    };
    // Any place other than the anchored one would do. If the view is still here afterwards, the
    // message arranged nothing.
    const CRect aside(1, 2, 51, 42);
    std::vector<CRect> after;
    std::vector<std::size_t> batches;
    CRect anchored;
    ScopedDialogHook hook([&](DialogDriver& d) {
        HWND view = d.Control(IDC_VIEW);
        anchored = ChildRect(d.Hwnd(), view);
        const CSize client = ClientSize(d.Hwnd());
        for (const Case& c : cases) {
            // The view is put out of place; an arrangement puts it back.
            MoveWindow(view, aside.left, aside.top, aside.Width(), aside.Height(), FALSE);
            // Created after the view has been put aside and anew for each case, so it records just
            // the batches started by this one message.
            ScopedDeferredMoveRecorder recorder;
            // Only the type in the message varies; the window itself stays restored. As the true
            // client size goes with it, an arrangement for SIZE_MINIMIZED also ends at the
            // anchored rectangle.
            SendMessageA(d.Hwnd(), WM_SIZE, c.type, MAKELPARAM(client.cx, client.cy));
            after.push_back(ChildRect(d.Hwnd(), view));
            batches.push_back(recorder.batches().size());
        }
    });
    dlg.DoModal();
    ASSERT_EQ(after.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].type);
        EXPECT_EQ(after[i], cases[i].arranges ? anchored : aside);
        EXPECT_EQ(batches[i], cases[i].arranges ? 1u : 0u);
    }
}

TEST_F(AnchorDialogTest, ShowSizeGripInvalidatesTheGripOnlyWhenItChanges) {
    CTestAnchorDlg dlg;
    struct Step {
        BOOL show;
        bool invalidates;
    };
    // The grip is visible from the start, so the first TRUE changes nothing. The sequence covers
    // both changes and both repetitions.
    const Step steps[] = {{TRUE, false}, {FALSE, true}, {FALSE, false}, {TRUE, true}};
    std::vector<std::vector<CRect>> regions;
    std::vector<BOOL> erases;
    CRect grip;
    ScopedDialogHook hook([&](DialogDriver& d) {
        grip = dlg.Grip();
        for (const Step& step : steps) {
            // Starts each step with an empty update region, so whatever is found afterwards was
            // added by ShowSizeGrip.
            PaintUntilValid(d.Hwnd());
            dlg.ShowSizeGrip(step.show);
            regions.push_back(WindowUpdateRects(d.Hwnd()));
            // Erasing matters when the grip is hidden: without it the old grip would stay on the
            // screen.
            erases.push_back(WindowErasePending(d.Hwnd()));
        }
    });
    dlg.DoModal();
    ASSERT_EQ(regions.size(), std::size(steps));
    ASSERT_FALSE(grip.IsRectEmpty());
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        if (steps[i].invalidates) {
            EXPECT_EQ(regions[i], std::vector<CRect>{grip});
            EXPECT_TRUE(erases[i]);
        } else {
            EXPECT_TRUE(regions[i].empty());
        }
    }
}

TEST_F(AnchorDialogTest, ArrangingInvalidatesTheOldAndNewGripSquaresOnly) {
    CTestAnchorDlg dlg;
    dlg.registerAnchors = [](CTestAnchorDlg& d) {
        d.AddAnchor(d.Item(IDC_VIEW), ANCHOR_TOP_LEFT, ANCHOR_BOTTOM_RIGHT);
        d.AddAnchor(d.Item(IDC_ICON), ANCHOR_BOTTOM_RIGHT, ANCHOR_NONE);
    };
    const CRect stale(20, 30, 37, 47);
    CRect grip, viewBack, viewAnchored;
    bool exact = false;
    bool dialogWhole = false;
    ScopedDialogHook hook([&](DialogDriver& d) {
        HWND w = d.Hwnd();
        HWND view = d.Control(IDC_VIEW);
        viewAnchored = ChildRect(w, view);
        // The view is out of place, so the arrangement moves a child too,
        // and the grip rectangle is one of an earlier size.
        MoveWindow(view, 1, 2, 50, 40, FALSE);
        // ArrangeLayout takes this rectangle for the old grip. Lying far from the true corner, it
        // shows that the old square is invalidated as well as the new one.
        dlg.SetGrip(stale);
        // Must come after the view was moved and before the arrangement, so that the region
        // checked below holds nothing but what ArrangeLayout adds.
        PaintUntilValid(w);
        dlg.ArrangeLayout();
        grip = dlg.Grip();
        viewBack = ChildRect(w, view);
        exact = UpdateRegionIs(w, stale, grip);
        CRect client;
        GetClientRect(w, &client);
        // Kept apart from the exact comparison so that a failure tells whether the whole client
        // area was invalidated or just a wrong part of it.
        dialogWhole = WindowUpdateRects(w) == std::vector<CRect>{client};
    });
    dlg.DoModal();
    EXPECT_EQ(viewBack, viewAnchored);
    EXPECT_NE(grip, stale);
    EXPECT_TRUE(exact);
    EXPECT_FALSE(dialogWhole);
}

TEST_F(AnchorDialogTest, OneBatchForAllEntriesWithTheMovesThatChangeSomethingAndTheirFlags) {
    CTestAnchorDlg dlg;
    dlg.registerAnchors = [](CTestAnchorDlg& d) {
        d.AddAnchor(d.Item(IDC_VIEW), ANCHOR_TOP_LEFT, ANCHOR_BOTTOM_RIGHT);    // grows in place
        d.AddAnchor(d.Item(IDC_PUSH), ANCHOR_TOP_LEFT, ANCHOR_NONE);            // stays
        d.AddAnchor(d.Item(IDC_ICON), ANCHOR_BOTTOM_RIGHT, ANCHOR_NONE);        // moves, same size
        d.AddAnchor(d.Item(IDC_DEFAULT), ANCHOR_TOP_CENTER, ANCHOR_BOTTOM_RIGHT);  // moves and grows
    };
    std::vector<DeferredBatchCall> batches;
    HWND view = nullptr, icon = nullptr, def = nullptr;
    CRect viewRect, iconRect, defRect, viewAfter, iconAfter, defAfter;
    ScopedDialogHook hook([&](DialogDriver& d) {
        HWND w = d.Hwnd();
        view = d.Control(IDC_VIEW);
        icon = d.Control(IDC_ICON);
        def = d.Control(IDC_DEFAULT);
        viewRect = ChildRect(w, view);
        iconRect = ChildRect(w, icon);
        defRect = ChildRect(w, def);
        const CSize client = ClientSize(w);
        // Recording starts after the rectangles are read and just before the resize, so the first
        // batch belongs to the arrangement under test.
        ScopedDeferredMoveRecorder recorder;
        SetClientSize(w, client.cx + 40, client.cy + 30);
        batches = recorder.batches();
        viewAfter = ChildRect(w, view);
        iconAfter = ChildRect(w, icon);
        defAfter = ChildRect(w, def);
    });
    dlg.DoModal();
    constexpr UINT kBase = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    // Ties the named flags to the number 0x214 (0x4 + 0x10 + 0x200), the value the layout tests
    // write out.
    ASSERT_EQ(kBase, 0x214u);
    ASSERT_FALSE(batches.empty());
    // The resize arranges once; any later size message with nothing to
    // change begins a batch that stays empty.
    const DeferredBatchCall& batch = batches.front();
    // The batch is opened for all four entries, although the push button keeps its rectangle and
    // so contributes no move.
    EXPECT_EQ(batch.count, 4);
    EXPECT_TRUE(batch.ended);
    // The moves come in the order of registration. For the default button the left edge is tied to
    // 50 percent and moves 40 / 2 = 20, while the right edge moves the full 40, so the width grows
    // by 20. Its top is tied to 0 percent and its bottom to 100, so the height grows by 30.
    const std::vector<DeferredMoveCall> expected = {
        {view, viewRect.left, viewRect.top, viewRect.Width() + 40, viewRect.Height() + 30, kBase | SWP_NOMOVE},
        {icon, iconRect.left + 40, iconRect.top + 30, iconRect.Width(), iconRect.Height(), kBase | SWP_NOSIZE},
        {def, defRect.left + 20, defRect.top, defRect.Width() + 20, defRect.Height() + 30, kBase},
    };
    EXPECT_EQ(batch.moves, expected);
    for (std::size_t i = 1; i < batches.size(); ++i) {
        EXPECT_EQ(batches[i].count, 4);
        EXPECT_TRUE(batches[i].moves.empty()) << i;
    }
    // The recorded calls show what was requested; these rectangles show that the batch was really
    // carried out.
    EXPECT_EQ(viewAfter, CRect(viewRect.left, viewRect.top, viewRect.right + 40, viewRect.bottom + 30));
    EXPECT_EQ(iconAfter, CRect(iconRect.left + 40, iconRect.top + 30, iconRect.right + 40, iconRect.bottom + 30));
    EXPECT_EQ(defAfter, CRect(defRect.left + 20, defRect.top, defRect.right + 40, defRect.bottom + 30));
}
