// The main dialog as the user meets it: its system menu and the About box,
// its icons, resizing with the anchored tree view, the minimum size, the
// minimised picture, and a session that leaves nothing behind.

#include "app/AboutDlg.h"
#include "platform/testing/AccessTesting.h"
#include "app/Resource.h"
#include "app/Resources.h"
#include "app/WickmereDlg.h"
#include "platform/window/Icon.h"
#include "platform/menu/Menu.h"
#include "platform/base/ResourceCounts.h"
#include "platform/frame/SystemMenu.h"
#include "platform/testing/DialogTesting.h"
#include "platform/testing/FrameTesting.h"
#include "platform/testing/GdiTesting.h"
#include "platform/testing/KeyTesting.h"
#include "platform/testing/MenuTesting.h"
#include "platform/testing/WindowTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// The main dialog with a look at what it is sent and how initialisation
// leaves the tree view.
class CProbeDlg : public CWickmereDlg {
public:
    // Kept in order of arrival, as pairs of icon kind and icon handle, so a test can check order
    // and number together.
    std::vector<std::pair<WPARAM, LPARAM>> setIcons;
    std::vector<WPARAM> iconErases;
    int sizeMessages = 0;
    // Both are in the dialog's client coordinates, taken on either side of the base class's
    // initialisation.
    CRect treeBeforeInit, treeAfterInit;

    // Records first and then passes each message on unchanged, so the dialog behaves as it would
    // without the probe.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SETICON) setIcons.emplace_back(wParam, lParam);
        if (message == WM_ICONERASEBKGND) iconErases.push_back(wParam);
        if (message == WM_SIZE) ++sizeMessages;
        return CWickmereDlg::WindowProc(message, wParam, lParam);
    }

    BOOL OnInitDialog() override {
        // Must be read before the base class runs; afterwards any shift made by its initialisation
        // could no longer be seen.
        treeBeforeInit = TreeRect();
        BOOL result = CWickmereDlg::OnInitDialog();
        treeAfterInit = TreeRect();
        return result;
    }

    CRect TreeRect() const {
        CRect rect;
        if (CWnd* tree = GetDlgItem(IDC_TREE)) {
            // The window rectangle comes in screen coordinates. Converting it to the dialog's
            // client area makes results comparable even if the dialog itself moves.
            tree->GetWindowRect(&rect);
            ScreenToClient(&rect);
        }
        return rect;
    }
    HICON Icon() const { return m_hIcon; }
    CSize MinTrack() const { return m_sizeMinTrack; }
};

HICON MainIcon() {
    return LoadIconA(AfxFindResourceHandle(MAKEINTRESOURCE(IDR_MAINFRAME), RT_GROUP_ICON), MAKEINTRESOURCE(IDR_MAINFRAME));
}

RECT Outer(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

CRect Client(HWND window) {
    CRect r;
    GetClientRect(window, &r);
    return r;
}

// A drag with the left button from a client point, by a screen distance.
void Drag(HWND window, CPoint from, int dx, int dy) {
    // The start is kept in screen coordinates because the drag may move or resize the window,
    // which would shift the meaning of a client point.
    POINT start = from;
    ClientToScreen(window, &start);
    MousePress(window, from.x, from.y);
    for (int step = 1; step <= 4; ++step) {
        // Four moves, each measured from the start so that rounding does not add up: a distance of
        // 60 goes to 15, 30, 45 and 60. Each point is converted again for where the window is at
        // that moment.
        POINT now{start.x + dx * step / 4, start.y + dy * step / 4};
        ScreenToClient(window, &now);
        MouseMove(window, now.x, now.y);
    }
    POINT end{start.x + dx, start.y + dy};
    ScreenToClient(window, &end);
    MouseRelease(window, end.x, end.y);
    PumpEvents();
}

class MainDialog : public ::testing::Test {
protected:
    void SetUp() override { RegisterWickmereResources(); }

    // Runs the main dialog with `body` while it is shown; dialogs opened
    // from it (the About box) go to `nested`, which by default presses OK.
    void Run(CProbeDlg& dlg, std::function<void(DialogDriver&)> body,
             std::function<void(DialogDriver&)> nested = [](DialogDriver& d) { d.PressKey(DialogKey::Enter); }) {
        // The hook is called for each dialog shown, and the template id tells them apart. When the
        // body opens the About box, this same function is entered again while the body is still
        // running.
        ScopedDialogHook hook([&](DialogDriver& d) {
            if (d.TemplateId() == IDD_MAIN_DIALOG) {
                body(d);
                // Closes the dialog after the body, even when a failed ASSERT has left the body
                // early, so that DoModal below returns.
                d.Dialog().EndDialog(IDCANCEL);
            } else {
                aboutCaptions.push_back(d.Caption().GetString());
                nested(d);
            }
        });
        dlg.DoModal();
    }

    // Gains one caption for each dialog opened from the main one, in order, over the whole test.
    std::vector<std::string> aboutCaptions;
};

TEST_F(MainDialog, SystemMenuEndsWithSeparatorAndAboutAndChoosingItOpensTheAboutBox) {
    CProbeDlg dlg;
    Run(dlg, [&](DialogDriver& d) {
        HMENU menu = GetSystemMenu(d.Hwnd(), FALSE);
        ASSERT_NE(menu, nullptr);
        int n = GetMenuItemCount(menu);
        ASSERT_GE(n, 2);
        // The flags are masked here because a separator may carry others too, whereas the About
        // item below must match exactly.
        EXPECT_EQ(MenuItemFlags(menu, n - 2) & MF_SEPARATOR, MF_SEPARATOR);
        EXPECT_EQ(MenuItemText(menu, n - 1), "&About Wickmere...");
        EXPECT_EQ(MenuItemId(menu, n - 1), IDM_ABOUTBOX);
        // MF_STRING is zero, so equality means that the item has no other flag: not greyed, not
        // checked.
        EXPECT_EQ(MenuItemFlags(menu, n - 1), MF_STRING);
        // The standard items come first.
        EXPECT_EQ(MenuItemId(menu, 0), SC_RESTORE);
        EXPECT_EQ(MenuItemId(menu, n - 3), SC_CLOSE);

        // Chosen from the menu as the keyboard opens it.
        ScopedMenuHook menuHook([](MenuPopupDriver& popup) { popup.Click(popup.IndexOfId(IDM_ABOUTBOX)); });
        SendTestKey(d.Hwnd(), TestKey::AltSpace);
        d.Pump();
        EXPECT_EQ(menuHook.shownCount(), 1);
    });
    EXPECT_EQ(aboutCaptions, (std::vector<std::string>{"About Wickmere"}));
}

// GNOME keeps Alt+Space for its own window menu; F1 reaches the About box
// on every desktop, from the tree and from the dialog alike, and only F1
// alone does.
TEST_F(MainDialog, F1OpensTheAboutBox) {
    CProbeDlg dlg;
    Run(dlg, [&](DialogDriver& d) {
        HWND tree = GetDlgItem(d.Hwnd(), IDC_TREE);
        ASSERT_NE(tree, nullptr);
        SetFocus(tree);
        KeyClick(tree, VK_F1);
        // The first press goes to the tree, not the dialog, so the key has to find its way up from
        // the focused control.
        d.Pump();
        EXPECT_EQ(aboutCaptions.size(), 1u);
        KeyClick(tree, VK_F1, TEST_SHIFT);
        KeyClick(tree, VK_F1, TEST_CONTROL);
        d.Pump();
        EXPECT_EQ(aboutCaptions.size(), 1u);
        // Closing the About box must hand the focus back to the tree it was opened from.
        EXPECT_EQ(GetFocus(), tree);
        SetFocus(d.Hwnd());
        KeyClick(d.Hwnd(), VK_F1);
        d.Pump();
    });
    EXPECT_EQ(aboutCaptions, (std::vector<std::string>{"About Wickmere", "About Wickmere"}));
}

TEST_F(MainDialog, AScreenReaderHearsTheTreeNamedForWhatItHoldsAndTheAboutIconAsAPicture) {
    CProbeDlg dlg;
    // Filled while the dialogs are open and checked after both have closed, so these hold
    // descriptions and not live windows.
    AccessibleView tree;
    std::vector<AccessibleView> about;
    Run(
        dlg,
        [&](DialogDriver& d) {
            tree = DescribeWindow(GetDlgItem(d.Hwnd(), IDC_TREE));
            // The About box runs inside this call, so the second function fills the list before
            // the call returns.
            SendMessageA(d.Hwnd(), WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
        },
        [&](DialogDriver& d) {
            about = DescribeChildren(d.Hwnd());
            d.Click(IDOK);
        });
    EXPECT_EQ(tree.role, "tree");
    EXPECT_EQ(tree.name, "Writers and their works");
    std::vector<std::string> pictures;
    for (const AccessibleView& child : about) {
        // "#128" is the icon control's text in the template, a resource reference that must not be
        // read out as a name.
        EXPECT_NE(child.name, "#128");
        if (child.role == "picture") pictures.push_back(child.name);
    }
    // The program's icon, unnamed: the text beside it names the program.
    EXPECT_EQ(pictures, std::vector<std::string>{""});
}

TEST_F(MainDialog, SystemCommandsThatDifferOnlyInTheLowFourBitsOpenTheAboutBox) {
    CProbeDlg dlg;
    std::vector<UINT> opened;
    UINT current = 0;
    Run(
        dlg,
        [&](DialogDriver& d) {
            // Windows keeps the low four bits of a system command for itself, so a handler
            // compares the id without them. Of the 34 ids sent, 0x10 to 0x1F reduce to 0x10 and
            // open the box; 0x0F reduces to 0 and 0x20 to 0x20, and they do not.
            for (UINT id = 0x0000; id <= 0x0021; ++id) {
                // Set before the message is sent, because the About box opens during the send and
                // its function records this value.
                current = id;
                SendMessageA(d.Hwnd(), WM_SYSCOMMAND, id, 0);
            }
            // The ids that open nothing must not close the main dialog either.
            EXPECT_TRUE(d.IsOpen());
        },
        [&](DialogDriver& about) {
            EXPECT_EQ(about.TemplateId(), IDD_ABOUTBOX);
            EXPECT_EQ(about.ControlText(IDOK), "OK");
            opened.push_back(current);
            about.Click(IDOK);
        });
    std::vector<UINT> expected;
    for (UINT id = 0x10; id <= 0x1F; ++id) expected.push_back(id);
    EXPECT_EQ(opened, expected);
}

TEST_F(MainDialog, IconsAreSetBigThenSmallWithTheApplicationIcon) {
    CProbeDlg dlg;
    // The icon is already there after construction, before any window exists.
    ASSERT_NE(dlg.Icon(), nullptr);
    EXPECT_EQ(dlg.Icon(), MainIcon());
    Run(dlg, [&](DialogDriver& d) {
        EXPECT_EQ(SendMessageA(d.Hwnd(), WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(MainIcon()));
        EXPECT_EQ(SendMessageA(d.Hwnd(), WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(MainIcon()));
        EXPECT_EQ(SendMessageA(d.Hwnd(), WM_QUERYDRAGICON, 0, 0), reinterpret_cast<LRESULT>(MainIcon()));
    });
    const LPARAM icon = reinterpret_cast<LPARAM>(MainIcon());
    // The whole list is compared, so a third WM_SETICON or the reverse order would fail as well.
    EXPECT_EQ(dlg.setIcons, (std::vector<std::pair<WPARAM, LPARAM>>{{ICON_BIG, icon}, {ICON_SMALL, icon}}));
}

TEST_F(MainDialog, InitialisationLeavesTheTreeViewWhereTheTemplatePutsIt) {
    CProbeDlg dlg;
    Run(dlg, [&](DialogDriver& d) {
        EXPECT_FALSE(dlg.treeBeforeInit.IsRectEmpty());
        // Checked twice: straight after initialisation, and again once the dialog is shown, when
        // later sizing could still have moved the view.
        EXPECT_EQ(dlg.treeAfterInit, dlg.treeBeforeInit);
        EXPECT_EQ(dlg.TreeRect(), dlg.treeBeforeInit);
        // The view is the tree view, filled with the sample.
        auto* tree = dynamic_cast<CBranchPane*>(CWnd::FromHandlePermanent(d.Control(IDC_TREE)));
        ASSERT_NE(tree, nullptr);
        ASSERT_NE(tree->m_pTopNode, nullptr);
        EXPECT_NE(tree->m_pTopNode->pChild, nullptr);
    });
}

TEST_F(MainDialog, ResizingKeepsTheMarginsAndRepaintsTheViewAtOnce) {
    CProbeDlg dlg;
    Run(dlg, [&](DialogDriver& d) {
        HWND window = d.Hwnd();
        PumpEvents();
        CRect client = Client(window);
        CRect tree = dlg.TreeRect();
        // The four margins to be kept: left and top are the view's own position, right and bottom
        // the distance to the client area's far edges.
        int left = tree.left, top = tree.top, right = client.right - tree.right, bottom = client.bottom - tree.bottom;

        RECT outer = Outer(window);
        // Grows the window by 120 and 70 pixels with its top left corner fixed, so only the right
        // and bottom edges move.
        SetWindowPos(window, nullptr, outer.left, outer.top, outer.right - outer.left + 120, outer.bottom - outer.top + 70, SWP_NOZORDER);
        // No events processed: the view has painted already, frame included.
        HWND view = d.Control(IDC_TREE);
        CRect viewClient = Client(view);
        // Black at the new right and bottom edges shows that the frame was drawn for the new size,
        // not left over from the old one.
        EXPECT_EQ(WindowPixel(view, viewClient.right - 1, viewClient.bottom / 2), RGB(0, 0, 0));
        EXPECT_EQ(WindowPixel(view, 0, viewClient.bottom - 1), RGB(0, 0, 0));

        client = Client(window);
        tree = dlg.TreeRect();
        EXPECT_EQ(tree.left, left);
        EXPECT_EQ(tree.top, top);
        EXPECT_EQ(client.right - tree.right, right);
        EXPECT_EQ(client.bottom - tree.bottom, bottom);

        // Back to the first size: back to the first place.
        SetWindowPos(window, nullptr, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top, SWP_NOZORDER);
        // Returning to the same size must give the very same rectangle, so resizing may not build
        // up rounding errors.
        EXPECT_EQ(dlg.TreeRect(), dlg.treeBeforeInit);
    });
}

TEST_F(MainDialog, TheGripSizesTheDialogButNeverBelowItsInitialOuterSize) {
    CProbeDlg dlg;
    Run(dlg, [&](DialogDriver& d) {
        HWND window = d.Hwnd();
        PumpEvents();
        RECT initial = Outer(window);
        // The limit is the outer size, title bar and borders included, not the client size.
        EXPECT_EQ(dlg.MinTrack(), CSize(initial.right - initial.left, initial.bottom - initial.top));

        CRect client = Client(window);
        CPoint grip(client.right - 3, client.bottom - 3);
        // WM_NCHITTEST takes a screen position, while the grip is found from the client area's
        // corner.
        POINT screen = grip;
        ClientToScreen(window, &screen);
        EXPECT_EQ(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)), HTBOTTOMRIGHT);

        Drag(window, grip, 60, 40);
        RECT grown = Outer(window);
        EXPECT_EQ(grown.right - grown.left, initial.right - initial.left + 60);
        EXPECT_EQ(grown.bottom - grown.top, initial.bottom - initial.top + 40);

        // Read again because the grip has moved with the corner; the old point would now miss it.
        client = Client(window);
        // Asks for 300 less than a size only 60 and 40 above the smallest, so both directions must
        // stop at the limit.
        Drag(window, CPoint(client.right - 3, client.bottom - 3), -300, -300);
        RECT shrunk = Outer(window);
        EXPECT_EQ(shrunk.right - shrunk.left, initial.right - initial.left);
        EXPECT_EQ(shrunk.bottom - shrunk.top, initial.bottom - initial.top);
        EXPECT_EQ(dlg.TreeRect(), dlg.treeBeforeInit);

        // The frame's own border stops there too.
        CPoint left = FramePartPoint(window, HTLEFT);
        // Dragging the left border to the right would narrow the window by 200, from a size that
        // is already the smallest.
        Drag(window, left, 200, 0);
        EXPECT_EQ(Outer(window).right - Outer(window).left, initial.right - initial.left);
    });
}

TEST_F(MainDialog, MinimisedIconIsCentredWithDivisionsTruncatingTowardZero) {
    // Each axis is (extent - 32 + 1) / 2 in integers. A height of 100 gives 69 / 2 = 34, a width
    // of 160 gives 129 / 2 = 64, and 0 gives -31 / 2 = -15, where rounding down would give -16.
    struct Case {
        int width, height;
        CPoint origin;
    };
    const Case cases[] = {
        {30, 30, CPoint(0, 0)},    // (30 - 32 + 1) / 2 = -0.5, truncated to 0
        {20, 20, CPoint(-5, -5)},  // (20 - 32 + 1) / 2 = -5.5, truncated to -5
        {0, 0, CPoint(-15, -15)},
        {32, 31, CPoint(0, 0)},
        {33, 100, CPoint(1, 34)},
        {160, 31, CPoint(64, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CWickmereDlg::IconOrigin(CRect(0, 0, c.width, c.height), 32, 32), c.origin) << c.width << " x " << c.height;
}

TEST_F(MainDialog, MinimisedPaintErasesTheIconBackgroundAndNormalPaintDoesNot) {
    CProbeDlg dlg;
    Run(dlg, [&](DialogDriver& d) {
        HWND window = d.Hwnd();
        PumpEvents();
        // Nothing may have been recorded by ordinary painting before the dialog is minimised.
        EXPECT_TRUE(dlg.iconErases.empty());
        SendMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        ASSERT_TRUE(IsIconic(window));
        // UpdateWindow paints at once if something is invalid, so the pair forces a paint without
        // waiting for events.
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
        ASSERT_EQ(dlg.iconErases.size(), 1u);
        EXPECT_NE(dlg.iconErases[0], 0u);  // the paint context's handle
        SendMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
        EXPECT_FALSE(IsIconic(window));
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
        // Still one after a forced paint at normal size, so only the minimised paint sent the
        // message.
        EXPECT_EQ(dlg.iconErases.size(), 1u);
    });
}

// Offscreen there is no window manager: the platform shows the minimised
// dialog itself.
TEST_F(MainDialog, MinimisedItShowsTheIconCentredInASmallWindowAndAClickOrTheSystemMenuRestoresIt) {
    struct Way {
        const char* how;
        // A plain function pointer is enough because the functions below capture nothing; each
        // gets the window as its argument.
        void (*restore)(HWND);
    } ways[] = {
        {"a click in its lower-right corner", [](HWND w) {
             CRect client = Client(w);
             // Two pixels in from the corner, well away from the centred icon, so the whole small
             // window has to respond and not just the picture.
             MouseClick(w, client.right - 2, client.bottom - 2);
         }},
        {"Restore from the system menu", [](HWND w) {
             ScopedMenuHook menuHook([](MenuPopupDriver& popup) { popup.Click(popup.IndexOfId(SC_RESTORE)); });
             SendTestKey(w, TestKey::AltSpace);
             PumpEvents();
             EXPECT_EQ(menuHook.shownCount(), 1);
         }},
    };
    CProbeDlg dlg;
    Run(dlg, [&](DialogDriver& d) {
        HWND window = d.Hwnd();
        PumpEvents();
        const CRect normal(Outer(window));
        // Both ways run on the same dialog, so the second also depends on the first having
        // restored it fully.
        for (const Way& way : ways) {
            SCOPED_TRACE(way.how);
            SendMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            PumpEvents();
            ASSERT_TRUE(IsIconic(window));
            const CRect client = Client(window);
            const int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
            ASSERT_GE(client.Width(), cx);
            ASSERT_GE(client.Height(), cy);
            EXPECT_LT(CRect(Outer(window)).Width(), normal.Width());

            // It shows its erased background with the icon centred on it,
            // pixel for pixel; nothing of the tree view shows.
            InvalidateRect(window, nullptr, TRUE);
            UpdateWindow(window);
            // The corner pixel stands for the background. That holds only if the icon does not
            // reach the corner, which the checks that the origin is above zero make sure of.
            const COLORREF background = WindowPixel(window, 0, 0);
            // Builds the expected picture separately: a surface of the same size filled with the
            // background, with the icon drawn where IconOrigin puts it.
            TestSurface expected(client.Width(), client.Height(), 1.0, background);
            const CPoint origin = CWickmereDlg::IconOrigin(client, cx, cy);
            ASSERT_GT(origin.x, 0);
            ASSERT_GT(origin.y, 0);
            DrawIcon(expected.dc(), origin.x, origin.y, dlg.Icon());
            int differing = 0, iconPixels = 0;
            for (int y = 0; y < client.Height(); ++y)
                for (int x = 0; x < client.Width(); ++x) {
                    if (WindowPixel(window, x, y) != expected.DevicePixel(x, y)) ++differing;
                    if (expected.DevicePixel(x, y) != background) ++iconPixels;
                }
            EXPECT_EQ(differing, 0);
            // Guards against two blank pictures agreeing: with a 32 by 32 icon, more than 256
            // pixels must differ from the background.
            EXPECT_GT(iconPixels, cx * cy / 4);

            way.restore(window);
            PumpEvents();
            EXPECT_FALSE(IsIconic(window));
            // Restoring must bring back both position and size, and the view must be in its first
            // place again.
            EXPECT_EQ(CRect(Outer(window)), normal);
            EXPECT_EQ(dlg.TreeRect(), dlg.treeBeforeInit);
        }
    });
}

TEST_F(MainDialog, GripIsDrawnUnlessMaximised) {
    CProbeDlg dlg;
    Run(dlg, [&](DialogDriver& d) {
        HWND window = d.Hwnd();
        // Forces a repaint, then counts the pixels in the bottom right corner, an area as wide and
        // high as the scroll bars, that differ from a background pixel near the top left. Zero
        // means that no grip is drawn.
        auto gripPixels = [&] {
            InvalidateRect(window, nullptr, TRUE);
            UpdateWindow(window);
            CRect client = Client(window);
            COLORREF background = WindowPixel(window, 2, 2);
            int differing = 0;
            int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
            for (int y = client.bottom - cy; y < client.bottom; ++y)
                for (int x = client.right - cx; x < client.right; ++x)
                    if (WindowPixel(window, x, y) != background) ++differing;
            return differing;
        };
        EXPECT_GT(gripPixels(), 0);
        SendMessageA(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        ASSERT_TRUE(IsZoomed(window));
        EXPECT_EQ(gripPixels(), 0);
        SendMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
        // Restoring must bring the grip back, so hiding it may not be permanent.
        EXPECT_GT(gripPixels(), 0);
    });
}

TEST_F(MainDialog, ASessionLeavesNothingBehind) {
    // Lets work left by earlier tests finish first, so that it does not count as a difference
    // later.
    PumpEvents();
    ResourceCounts before = GetResourceCounts();
    {
        // The inner block destroys the dialog object before the second count, so whatever it owns
        // must be gone by then.
        CProbeDlg dlg;
        Run(dlg, [&](DialogDriver& d) {
            SendMessageA(d.Hwnd(), WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
            PumpEvents();
            // Shows that the counts do notice open windows; without this, equal counts at the end
            // would prove little.
            EXPECT_GT(GetResourceCounts().windows, before.windows);
        });
    }
    PumpEvents();
    // Confirms that the About box really opened, so the session measured includes it.
    EXPECT_EQ(aboutCaptions.size(), 1u);
    EXPECT_EQ(GetResourceCounts(), before);
}

}  // namespace
