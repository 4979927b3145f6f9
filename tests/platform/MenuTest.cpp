// Menu handles, CMenu, and tracking a popup menu: the measure and draw
// requests it makes, keyboard and mouse choice, and how a choice reaches the
// owner window.

#include "platform/menu/Menu.h"

#include "platform/gdi/DC.h"
#include "platform/base/ResourceCounts.h"
#include "platform/window/Window.h"
#include "platform/window/Wnd.h"
#include "platform/testing/MenuTesting.h"
#include "platform/testing/MessageRecorder.h"
#include "platform/testing/WindowTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Ids shared by the tests that Fill a menu. Their remainders by 3 matter, because RecordingMenu
// adds them to the width: 101 gives 2, 102 gives 0, 103 gives 1 and 104 gives 2, so the items
// measure 82, 80, 81 and 82. Changing an id can therefore change the expected popup sizes.
constexpr UINT kOne = 101, kTwo = 102, kGreyed = 103, kThree = 104;
// DrawItem fills items with these, and tests read them back through Pixel to see which item was
// painted as selected.
constexpr COLORREF kPlain = RGB(0, 0, 255), kSelected = RGB(255, 0, 0);

TEST(MenuHandleTest, GetMenuStateGivesTheFlagsOfTheFirstItemWithTheId) {
    HMENU menu = CreatePopupMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(GetMenuItemCount(menu), 0);
    EXPECT_TRUE(AppendMenuA(menu, MF_STRING, kOne, "One"));
    EXPECT_TRUE(AppendMenuA(menu, MF_SEPARATOR, 0, nullptr));
    // With MF_OWNERDRAW the last argument is the application's own data and not a string, so this
    // made-up address is never read as text.
    EXPECT_TRUE(AppendMenuA(menu, MF_GRAYED | MF_OWNERDRAW, kTwo, reinterpret_cast<LPCSTR>(0x1234)));
    EXPECT_TRUE(AppendMenuA(menu, MF_DISABLED, kTwo, "Second with the same id"));
    EXPECT_EQ(GetMenuItemCount(menu), 4);

    EXPECT_EQ(GetMenuState(menu, kOne, MF_BYCOMMAND), MF_STRING);
    EXPECT_EQ(GetMenuState(menu, 0, MF_BYCOMMAND), MF_SEPARATOR);
    // Two items carry kTwo; the flags of the first are reported and the MF_DISABLED one stays
    // hidden behind it.
    EXPECT_EQ(GetMenuState(menu, kTwo, MF_BYCOMMAND), MF_GRAYED | MF_OWNERDRAW);
    // An unknown id gives all bits set, which cannot be mistaken for MF_STRING, whose value is 0.
    EXPECT_EQ(GetMenuState(menu, 999, MF_BYCOMMAND), 0xFFFFFFFFu);
    EXPECT_TRUE(DestroyMenu(menu));
}

TEST(MenuHandleTest, CallsWithADestroyedOrNullHandleFail) {
    HMENU menu = CreatePopupMenu();
    ASSERT_TRUE(DestroyMenu(menu));
    // A stale handle and a null one must fail alike. Failure looks different per function: FALSE
    // for most, all bits set for GetMenuState and -1 for GetMenuItemCount, where 0 would mean an
    // empty menu.
    for (HMENU bad : {menu, HMENU(nullptr)}) {
        EXPECT_FALSE(IsMenu(bad));
        EXPECT_FALSE(DestroyMenu(bad));
        EXPECT_FALSE(AppendMenuA(bad, MF_STRING, kOne, "One"));
        EXPECT_EQ(GetMenuState(bad, kOne, MF_BYCOMMAND), 0xFFFFFFFFu);
        EXPECT_EQ(GetMenuItemCount(bad), -1);
        EXPECT_FALSE(TrackPopupMenu(bad, TPM_RETURNCMD, 0, 0, 0, nullptr, nullptr));
    }
}

TEST(MenuHandleTest, CountsReturnToTheStartAfterAHundredMenus) {
    const ResourceCounts before = GetResourceCounts();
    std::vector<HMENU> menus;
    for (int i = 0; i < 50; ++i) {
        menus.push_back(CreatePopupMenu());
        AppendMenuA(menus.back(), MF_STRING, kOne, "One");
    }
    // Checked while the handles are alive, to prove that the counter moves at all; without this
    // the final comparison could pass with a counter that never changes.
    EXPECT_EQ(GetResourceCounts().menus, before.menus + 50);
    for (HMENU menu : menus) DestroyMenu(menu);
    for (int i = 0; i < 50; ++i) {
        // Destroyed at the end of each pass, so here the CMenu destructor has to free the menu
        // without an explicit DestroyMenu.
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.AppendMenu(MF_STRING, kOne, "One");
    }
    EXPECT_EQ(GetResourceCounts(), before);
}

TEST(CMenuTest, AttachDetachAndFromHandle) {
    const ResourceCounts before = GetResourceCounts();
    HMENU handle = CreatePopupMenu();
    // No CMenu owns the handle yet, so FromHandle supplies a temporary object, and gives the same
    // one when asked again.
    CMenu* temporary = CMenu::FromHandle(handle);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->m_hMenu, handle);
    EXPECT_EQ(CMenu::FromHandle(handle), temporary);
    EXPECT_EQ(CMenu::FromHandle(nullptr), nullptr);
    {
        CMenu menu;
        ASSERT_TRUE(menu.Attach(handle));
        // Attaching makes the permanent object the one found for the handle, in place of the
        // temporary.
        EXPECT_EQ(CMenu::FromHandle(handle), &menu);
        CMenu second;
        // The refused object stays without a menu, so its destructor leaves the handle alone;
        // IsMenu below relies on that.
        EXPECT_FALSE(second.Attach(handle));  // one object per menu
        EXPECT_EQ(menu.Detach(), handle);
        EXPECT_EQ(menu.m_hMenu, nullptr);
    }
    EXPECT_TRUE(IsMenu(handle));  // detached before the object went away
    {
        CMenu menu;
        menu.Attach(handle);
    }
    EXPECT_FALSE(IsMenu(handle));  // the destructor destroyed the attached menu
    EXPECT_EQ(GetResourceCounts(), before);
}

// Destroying the raw handle also clears m_hMenu in the object attached to it. The object's own
// DestroyMenu then has nothing to do and returns FALSE, and its destructor does not destroy the
// menu a second time.
TEST(CMenuTest, DestroyingTheHandleUnderAnObjectLeavesItEmpty) {
    const ResourceCounts before = GetResourceCounts();
    {
        CMenu menu;
        menu.CreatePopupMenu();
        EXPECT_TRUE(DestroyMenu(menu.m_hMenu));
        EXPECT_EQ(menu.m_hMenu, nullptr);
        EXPECT_FALSE(menu.DestroyMenu());
    }
    EXPECT_EQ(GetResourceCounts(), before);
}

// What the tracked menu was asked, in order.
struct Request {
    // True for a measure request, which carries only id and data; action, state, rect and
    // menuField then stay zero. False for a draw request, where all fields are filled.
    bool measure;
    UINT id;
    UINT action;
    UINT state;
    RECT rect;
    ULONG_PTR data;
    // Taken from hwndItem, which for a menu item holds the menu handle cast to HWND rather than a
    // window.
    HWND menuField;
};

// Owner-drawn items of a given size each; records every request.
class RecordingMenu : public CMenu {
public:
    std::vector<Request> requests;
    UINT width = 80;
    UINT height = 20;

    // Answers with a size that depends on the item, so that the tests can tell the widest item's
    // width from the others. Separators get 10 by 6, which never decides the popup's width.
    void MeasureItem(LPMEASUREITEMSTRUCT request) override {
        EXPECT_EQ(request->CtlType, ODT_MENU);
        requests.push_back({true, request->itemID, 0, 0, {}, request->itemData, nullptr});
        // The lookup is by id. Both separators in Fill have id 0 and no other item does, so
        // finding the first match is enough to recognise them.
        request->itemWidth = (GetMenuState(request->itemID, MF_BYCOMMAND) & MF_SEPARATOR) ? 10 : width + request->itemID % 3;
        request->itemHeight = (GetMenuState(request->itemID, MF_BYCOMMAND) & MF_SEPARATOR) ? 6 : height;
    }
    void DrawItem(LPDRAWITEMSTRUCT request) override {
        EXPECT_EQ(request->CtlType, ODT_MENU);
        requests.push_back({false, request->itemID, request->itemAction, request->itemState, request->rcItem,
                            request->itemData, request->hwndItem});
        // Paint the item so that the popup's pixels show what was drawn where.
        CDC::FromHandle(request->hDC)->FillSolidRect(&request->rcItem, (request->itemState & ODS_SELECTED) ? kSelected : kPlain);
    }
    // Keeps the order of the requests, so a test can follow the highlight from item to item.
    std::vector<Request> Draws() const {
        std::vector<Request> draws;
        for (const Request& r : requests)
            if (!r.measure) draws.push_back(r);
        return draws;
    }
};

// One, separator, Two, Greyed, separator, Three: owner-drawn, data = id * 10.
void Fill(CMenu& menu) {
    ASSERT_TRUE(menu.CreatePopupMenu());
    // Carries the number in the pointer argument: kTwo is stored as 1020 and comes back as
    // itemData, which shows that each request has its own item's data.
    auto add = [&](UINT flags, UINT id) { menu.AppendMenu(flags | MF_OWNERDRAW, id, reinterpret_cast<LPCSTR>(ULONG_PTR(id * 10))); };
    add(0, kOne);
    add(MF_SEPARATOR, 0);
    add(0, kTwo);
    add(MF_GRAYED, kGreyed);
    add(MF_SEPARATOR, 0);
    add(0, kThree);
}

TEST(TrackPopupMenuTest, MeasuresFirstThenDrawsEveryItemWholeAtItsRectangle) {
    RecordingMenu menu;
    Fill(menu);
    std::vector<Request> atShow;
    std::vector<CRect> rects;
    ScopedMenuHook hook([&](MenuPopupDriver& popup) {
        // Copied when the hook starts, so the twelve requests counted below were all made before
        // the popup was handed to the hook: six measures, then six draws.
        atShow = menu.requests;
        for (int i = 0; i < popup.ItemCount(); ++i) rects.push_back(popup.ItemRect(i));
        // The widest item (id 104 measures 80 + 2), 12 more for owner-drawn items, a 1-pixel frame.
        EXPECT_EQ(popup.Size().cx, 82 + 12 + 2);
        // Four items of 20 and two separators of 6 make 92, and the frame adds a pixel above and
        // below: 94.
        EXPECT_EQ(popup.Size().cy, 4 * 20 + 2 * 6 + 2);
        popup.Close();
    });
    EXPECT_FALSE(menu.TrackPopupMenu(TPM_RETURNCMD, 100, 100, nullptr));
    EXPECT_EQ(hook.shownCount(), 1);

    ASSERT_EQ(atShow.size(), 12u);
    const UINT ids[] = {kOne, 0, kTwo, kGreyed, 0, kThree};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(atShow[i].measure);
        EXPECT_EQ(atShow[i].id, ids[i]);
        EXPECT_EQ(atShow[i].data, ULONG_PTR(ids[i] * 10));
        const Request& draw = atShow[6 + i];
        EXPECT_FALSE(draw.measure);
        EXPECT_EQ(draw.id, ids[i]);
        EXPECT_EQ(draw.action, ODA_DRAWENTIRE);
        // Holds for kGreyed too: its first draw is expected without any state bit.
        EXPECT_EQ(draw.state, 0u);
        EXPECT_EQ(draw.data, ULONG_PTR(ids[i] * 10));
        EXPECT_EQ(draw.menuField, reinterpret_cast<HWND>(menu.m_hMenu));
        EXPECT_EQ(CRect(draw.rect), rects[std::size_t(i)]);
    }
    // Items start at the frame's inner edge, stack, and are all as wide as the widest.
    EXPECT_EQ(rects[0], CRect(1, 1, 95, 21));
    EXPECT_EQ(rects[1], CRect(1, 21, 95, 27));
    // The last item starts after the frame and the five items before it: 1 + 20 + 6 + 20 + 20 + 6
    // = 73. The right edge is 1 + 82 + 12 = 95.
    EXPECT_EQ(rects[5], CRect(1, 73, 95, 93));
}

TEST(TrackPopupMenuTest, ItemsAreMeasuredOnlyBeforeTheMenuIsFirstShown) {
    RecordingMenu menu;
    Fill(menu);
    ScopedMenuHook hook([](MenuPopupDriver& popup) { popup.Close(); });
    menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, nullptr);
    // Drops the six measures and six draws of the first showing. The same hook closes the popup
    // both times, and the second showing must add draws only.
    menu.requests.clear();
    menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, nullptr);
    for (const Request& r : menu.requests) EXPECT_FALSE(r.measure);
    EXPECT_EQ(menu.requests.size(), 6u);
}

TEST(TrackPopupMenuTest, TheHighlightRedrawsTheItemsItLeavesAndReaches) {
    RecordingMenu menu;
    Fill(menu);
    ScopedMenuHook hook([&](MenuPopupDriver& popup) {
        // Drops the requests made while showing, so that just the redraws caused by moving the
        // highlight are left.
        menu.requests.clear();
        popup.Hover(2);
        EXPECT_EQ(popup.Highlighted(), 2);
        // The drawing went into the popup's image at the item rectangles.
        const CRect two = popup.ItemRect(2), one = popup.ItemRect(0);
        EXPECT_EQ(popup.Pixel(two.left, two.top), kSelected);
        // The right and bottom edges of a rectangle lie outside it, so this is the item's last
        // pixel.
        EXPECT_EQ(popup.Pixel(two.right - 1, two.bottom - 1), kSelected);
        EXPECT_EQ(popup.Pixel(one.left + 5, one.top + 5), kPlain);
        EXPECT_NE(popup.Pixel(0, 0), kPlain);  // the frame
        // A point outside the image gives 0xFFFFFFFF instead of a colour.
        EXPECT_EQ(popup.Pixel(-1, 0), 0xFFFFFFFFu);
        const std::string png = ::testing::TempDir() + "menu-popup.png";
        EXPECT_TRUE(popup.SavePng(png));
        EXPECT_GT(std::filesystem::file_size(png), 0u);
        popup.Hover(5);
        popup.MoveTo(popup.ItemRect(1).left + 3, popup.ItemRect(1).top + 3);  // onto a separator
        EXPECT_EQ(popup.Highlighted(), -1);
        popup.Close();
    });
    menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, nullptr);
    const std::vector<Request> draws = menu.Draws();
    // Hover(2) draws Two selected; Hover(5) draws Two plain and then Three selected; moving onto
    // the separator draws Three plain. The item that is left must be redrawn before the one that
    // is reached.
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].id, kTwo);
    EXPECT_EQ(draws[0].action, ODA_SELECT);
    EXPECT_EQ(draws[0].state, ODS_SELECTED);
    EXPECT_EQ(draws[1].id, kTwo);
    EXPECT_EQ(draws[1].action, ODA_SELECT);
    EXPECT_EQ(draws[1].state, 0u);
    EXPECT_EQ(draws[2].id, kThree);
    EXPECT_EQ(draws[2].state, ODS_SELECTED);
    EXPECT_EQ(draws[3].id, kThree);
    EXPECT_EQ(draws[3].state, 0u);
}

TEST(TrackPopupMenuTest, ArrowKeysSkipSeparatorsLandOnGreyedItemsAndWrap) {
    RecordingMenu menu;
    Fill(menu);
    std::vector<int> visited;
    ScopedMenuHook hook([&](MenuPopupDriver& popup) {
        for (int i = 0; i < 5; ++i) {
            popup.PressKey(MenuKey::Down);
            visited.push_back(popup.Highlighted());
        }
        popup.PressKey(MenuKey::Up);
        visited.push_back(popup.Highlighted());
        popup.PressKey(MenuKey::Up);
        visited.push_back(popup.Highlighted());
        popup.Close();
    });
    menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, nullptr);
    // Down goes 0, 2, 3, 5, stepping over the separators at 1 and 4 but stopping on the greyed 3,
    // then wraps to 0. Up wraps back to 5 and skips 4 to reach 3.
    EXPECT_EQ(visited, (std::vector<int>{0, 2, 3, 5, 0, 5, 3}));
}

TEST(TrackPopupMenuTest, UpFromNothingHighlightsTheLastItem) {
    RecordingMenu menu;
    Fill(menu);
    // -1 is what Highlighted returns for no item, so -2 tells a hook that never ran from a popup
    // without a highlight.
    int highlighted = -2;
    ScopedMenuHook hook([&](MenuPopupDriver& popup) {
        popup.PressKey(MenuKey::Up);
        highlighted = popup.Highlighted();
    });
    menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, nullptr);
    EXPECT_EQ(highlighted, 5);
}

TEST(TrackPopupMenuTest, EnterChoosesAnEnabledItemButNotAGreyedOne) {
    RecordingMenu menu;
    Fill(menu);
    bool openAfterGreyedEnter = false;
    ScopedMenuHook hook([&](MenuPopupDriver& popup) {
        popup.Hover(3);
        popup.PressKey(MenuKey::Enter);
        openAfterGreyedEnter = popup.IsOpen();
        // Moves from the greyed item 3 over the separator at 4 to item 5, whose id kThree is the
        // result.
        popup.PressKey(MenuKey::Down);
        popup.PressKey(MenuKey::Enter);
    });
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, nullptr), BOOL(kThree));
    EXPECT_TRUE(openAfterGreyedEnter);
}

TEST(TrackPopupMenuTest, EscapeAndAClickOutsideCloseWithoutAChoice) {
    RecordingMenu menu;
    Fill(menu);
    {
        ScopedMenuHook hook([](MenuPopupDriver& popup) {
            // Highlights an item that could be chosen, so that the FALSE result shows Escape drops
            // it rather than that there was nothing to choose.
            popup.Hover(0);
            popup.PressKey(MenuKey::Escape);
            EXPECT_FALSE(popup.IsOpen());
        });
        EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, nullptr), FALSE);
    }
    {
        ScopedMenuHook hook([](MenuPopupDriver& popup) {
            popup.Hover(0);
            // 20 pixels to the right of the popup's edge, in the popup's own coordinates.
            popup.ClickAt(popup.Size().cx + 20, 5);
            EXPECT_FALSE(popup.IsOpen());
        });
        EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, nullptr), FALSE);
    }
}

TEST(TrackPopupMenuTest, ALeftClickChoosesEnabledItemsOnly) {
    RecordingMenu menu;
    Fill(menu);
    ScopedMenuHook hook([](MenuPopupDriver& popup) {
        // Neither click may choose or close; the popup has to stay open for the third click, which
        // gives the result.
        popup.Click(1);  // separator
        popup.Click(3);  // greyed
        EXPECT_TRUE(popup.IsOpen());
        popup.Click(2);
    });
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, nullptr), BOOL(kTwo));
}

TEST(TrackPopupMenuTest, TheReleaseThatOpenedTheMenuAndRightClicksChooseNothing) {
    RecordingMenu menu;
    Fill(menu);
    ScopedMenuHook hook([](MenuPopupDriver& popup) {
        const CRect r = popup.ItemRect(0);
        const CPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        // Puts the highlight on an enabled item first. A release or right click that was wrongly
        // taken as a choice would then return kOne.
        popup.MoveTo(centre.x, centre.y);
        // The release of a press the popup never saw, as when it opened on a
        // right-button press, then a whole right click.
        popup.ReleaseAt(centre.x, centre.y, MenuButton::Right);
        popup.ReleaseAt(centre.x, centre.y, MenuButton::Left);
        popup.ClickAt(centre.x, centre.y, MenuButton::Right);
        EXPECT_TRUE(popup.IsOpen());
        EXPECT_EQ(popup.Highlighted(), 0);
    });
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, nullptr), FALSE);
}

TEST(TrackPopupMenuTest, AMenuDestroyedWhileShownClosesIt) {
    // Taken before Fill, so the last check demands that the menu itself is gone too, although the
    // CMenu object is still alive there.
    const ResourceCounts before = GetResourceCounts();
    RecordingMenu menu;
    Fill(menu);
    ScopedMenuHook hook([&](MenuPopupDriver& popup) {
        menu.DestroyMenu();
        popup.Hover(0);
        EXPECT_FALSE(popup.IsOpen());
    });
    // The handle is read from the object before tracking starts. The hook then destroys the menu
    // during this call, which must still return normally with FALSE.
    EXPECT_EQ(::TrackPopupMenu(menu.m_hMenu, TPM_RETURNCMD, 10, 10, 0, nullptr, nullptr), FALSE);
    EXPECT_EQ(GetResourceCounts(), before);
}

TEST(TrackPopupMenuTest, OnlyOneMenuIsTrackedAtATime) {
    RecordingMenu outer, inner;
    Fill(outer);
    Fill(inner);
    // Starts as TRUE so that only a refused inner call, made while the outer popup is open, can
    // turn it into FALSE. A shown inner menu would also enter the hook again and raise shownCount
    // above 1.
    BOOL nested = TRUE;
    ScopedMenuHook hook([&](MenuPopupDriver&) { nested = inner.TrackPopupMenu(TPM_RETURNCMD, 10, 10, nullptr); });
    outer.TrackPopupMenu(TPM_RETURNCMD, 10, 10, nullptr);
    EXPECT_EQ(nested, FALSE);
    EXPECT_EQ(hook.shownCount(), 1);
}

// With no items there is nothing to choose, so the call returns FALSE without running the hook.
TEST(TrackPopupMenuTest, AnEmptyMenuIsNotShown) {
    CMenu menu;
    menu.CreatePopupMenu();
    ScopedMenuHook hook([](MenuPopupDriver&) {});
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, nullptr), FALSE);
    EXPECT_EQ(hook.shownCount(), 0);
}

TEST(TrackPopupMenuTest, TheMenuStaysOnTheScreen) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    RecordingMenu menu;
    Fill(menu);
    struct Case { int x, y; };
    // One point in the bottom-right corner, one above and left of the screen, and one past its
    // right edge.
    for (Case c : {Case{screenWidth - 5, screenHeight - 5}, Case{-50, -50}, Case{screenWidth + 300, 10}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        CRect placed;
        ScopedMenuHook hook([&](MenuPopupDriver& popup) { placed = popup.ScreenRect(); });
        menu.TrackPopupMenu(TPM_RETURNCMD, c.x, c.y, nullptr);
        EXPECT_GE(placed.left, 0);
        EXPECT_GE(placed.top, 0);
        EXPECT_LE(placed.right, screenWidth);
        EXPECT_LE(placed.bottom, screenHeight);
        // 82 + 12 + 2, the full width: the popup is moved onto the screen, not cut down to fit.
        EXPECT_EQ(placed.Width(), 96);
    }
    // Near the bottom-right corner the menu flips to the other side of the point.
    CRect placed;
    ScopedMenuHook hook([&](MenuPopupDriver& popup) { placed = popup.ScreenRect(); });
    menu.TrackPopupMenu(TPM_RETURNCMD, screenWidth - 5, screenHeight - 5, nullptr);
    // The popup's far corner sits at the point itself. Had it only been pushed back onto the
    // screen, its right edge would be at screenWidth.
    EXPECT_EQ(placed.right, screenWidth - 5);
    EXPECT_EQ(placed.bottom, screenHeight - 5);
}

// Uses a plain CMenu, so no MeasureItem or DrawItem override takes part in sizing the items. The
// letter after & is the mnemonic and matches regardless of case: m picks "&Move", while r finds
// the greyed "&Restore" and leaves the popup open.
TEST(TrackPopupMenuTest, TextItemsAreDrawnByThePlatformAndChosenByMnemonic) {
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING | MF_GRAYED, 0xF120, "&Restore");
    menu.AppendMenu(MF_STRING, 0xF010, "&Move");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, 0xF060, "&Close");
    ScopedMenuHook hook([](MenuPopupDriver& popup) {
        ASSERT_EQ(popup.ItemCount(), 4);
        EXPECT_GT(popup.ItemRect(0).Height(), popup.ItemRect(2).Height());
        EXPECT_GT(popup.ItemRect(0).Width(), 20);
        popup.TypeChar('r');  // greyed: nothing
        EXPECT_TRUE(popup.IsOpen());
        popup.TypeChar('m');
    });
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, nullptr), BOOL(0xF010));
}

TEST(TrackPopupMenuTest, TheTextAfterATabGetsAColumnOfItsOwn) {
    // Shows a menu of one item and returns the popup's width. The hook returns with the popup
    // open, which is enough to dismiss it, so each call ends with nothing on the screen.
    auto widthWith = [](LPCSTR text) {
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, 0xF060, text);
        LONG width = 0;
        ScopedMenuHook hook([&](MenuPopupDriver& popup) { width = popup.Size().cx; });
        menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, nullptr);
        return width;
    };
    // Comparing two measured widths keeps the test independent of the font's exact size.
    EXPECT_GT(widthWith("&Close\tAlt+F4"), widthWith("&Close") + 20);
}

// The messages the owner window got that concern menus.
struct OwnerMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT itemId;  // of a measure or draw request
};
// Shared by both owner procedures below. Tests that use it clear it at their start, because it
// outlives each window.
MessageLog<OwnerMessage> g_ownerMessages;

LRESULT RecordingOwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
    case WM_INITMENUPOPUP:
        g_ownerMessages.Record({message, wParam, lParam, 0});
        return 0;
    case WM_MEASUREITEM: {
        auto* request = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // lParam points to a structure that belongs to the sender and is only good during the
        // call, so the item's id is kept and lParam is logged as 0.
        g_ownerMessages.Record({message, wParam, 0, request->itemID});
        // A fixed 50 by 18 for each item, from which the expected popup size of the owner-drawn
        // test follows.
        request->itemWidth = 50;
        request->itemHeight = 18;
        return TRUE;
    }
    case WM_DRAWITEM:
        g_ownerMessages.Record({message, wParam, 0, reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->itemID});
        return TRUE;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

std::vector<OwnerMessage> OwnerMessages(UINT message) { return g_ownerMessages.Of(message); }

class OwnedTrackingTest : public ::testing::Test {
protected:
    // The owner member is built before SetUp runs, so clearing here also removes whatever its
    // creation logged.
    void SetUp() override { g_ownerMessages.clear(); }
    ScopedHostWindow owner{200, 150, &RecordingOwnerProc};
};

TEST_F(OwnedTrackingTest, TheChoiceIsPostedToTheOwnerAfterTrackingReturns) {
    RecordingMenu menu;
    Fill(menu);
    CWnd* ownerObject = CWnd::FromHandle(owner);
    ScopedMenuHook hook([](MenuPopupDriver& popup) {
        popup.Hover(2);
        popup.PressKey(MenuKey::Enter);
    });
    // Without TPM_RETURNCMD the result only says that something was chosen; the id travels in the
    // posted WM_COMMAND.
    EXPECT_EQ(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, 30, 30, ownerObject), TRUE);
    // The menu was announced to its owner before it was shown.
    ASSERT_EQ(OwnerMessages(WM_INITMENUPOPUP).size(), 1u);
    EXPECT_EQ(OwnerMessages(WM_INITMENUPOPUP)[0].wParam, reinterpret_cast<WPARAM>(menu.m_hMenu));
    EXPECT_TRUE(OwnerMessages(WM_COMMAND).empty());  // not yet: it is posted
    // Delivers the posted message. Until then the log holds no WM_COMMAND, which shows that the
    // choice was not sent directly from within the tracking call.
    PumpEvents();
    const std::vector<OwnerMessage> commands = OwnerMessages(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, WPARAM(kTwo));
    EXPECT_EQ(commands[0].lParam, 0);
}

TEST_F(OwnedTrackingTest, NothingIsPostedWithoutAChoiceOrWithReturnCommand) {
    RecordingMenu menu;
    Fill(menu);
    {
        ScopedMenuHook hook([](MenuPopupDriver& popup) { popup.PressKey(MenuKey::Escape); });
        EXPECT_EQ(menu.TrackPopupMenu(0, 30, 30, CWnd::FromHandle(owner)), FALSE);
    }
    {
        ScopedMenuHook hook([](MenuPopupDriver& popup) { popup.Click(0); });
        EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 30, 30, CWnd::FromHandle(owner)), BOOL(kOne));
    }
    // Needed before the check: a command posted by mistake would still be waiting in the queue and
    // go unnoticed.
    PumpEvents();
    EXPECT_TRUE(OwnerMessages(WM_COMMAND).empty());
}

// A bare handle has no CMenu whose MeasureItem and DrawItem could be called, so the requests go to
// the owner window as WM_MEASUREITEM and WM_DRAWITEM.
TEST_F(OwnedTrackingTest, WithoutAnObjectAttachedTheOwnerMeasuresAndDraws) {
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_OWNERDRAW, kOne, nullptr);
    AppendMenuA(menu, MF_OWNERDRAW, kTwo, nullptr);
    CSize size;
    ScopedMenuHook hook([&](MenuPopupDriver& popup) { size = popup.Size(); });
    ::TrackPopupMenu(menu, 0, 30, 30, 0, owner, nullptr);
    DestroyMenu(menu);
    // The owner's 50 plus 12 for owner-drawn items and 2 for the frame; in height, two items of 18
    // plus 2.
    EXPECT_EQ(size, CSize(50 + 12 + 2, 38));
    ASSERT_EQ(OwnerMessages(WM_MEASUREITEM).size(), 2u);
    EXPECT_EQ(OwnerMessages(WM_MEASUREITEM)[1].itemId, kTwo);
    ASSERT_EQ(OwnerMessages(WM_DRAWITEM).size(), 2u);
    EXPECT_EQ(OwnerMessages(WM_DRAWITEM)[0].itemId, kOne);
}

// A window that opens a menu on WM_CONTEXTMENU, as the tree view does.
RecordingMenu* g_contextMenu = nullptr;
POINT g_contextPoint{};

// Tracks the menu from inside the message handler, so the handler does not return until the popup
// has closed. With g_contextMenu null, the message is handled like the rest by RecordingOwnerProc.
LRESULT ContextMenuOwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CONTEXTMENU && g_contextMenu) {
        // WM_CONTEXTMENU gives screen coordinates, packed as signed halves; the macros keep
        // negative ones negative.
        g_contextPoint = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        g_contextMenu->TrackPopupMenu(0, g_contextPoint.x, g_contextPoint.y, CWnd::FromHandle(window));
        g_ownerMessages.Record({WM_NULL, 0, 0, 0});  // marks the return of TrackPopupMenu
        return 0;
    }
    return RecordingOwnerProc(window, message, wParam, lParam);
}

TEST(ContextMenuTest, ARightClickOpensTheMenuAtTheCursorAndTheChoiceArrivesAfterwards) {
    g_ownerMessages.clear();
    RecordingMenu menu;
    Fill(menu);
    // Points at a local object, so it has to be set back to null before the test ends.
    g_contextMenu = &menu;
    ScopedHostWindow owner(200, 150, &ContextMenuOwnerProc);
    PumpEvents();
    CRect placed;
    int highlightedAtShow = -2;
    ScopedMenuHook hook([&](MenuPopupDriver& popup) {
        placed = popup.ScreenRect();
        highlightedAtShow = popup.Highlighted();
        popup.Click(5);
    });
    MouseClick(owner, 40, 30, TestButton::Right);
    PumpEvents();
    g_contextMenu = nullptr;

    EXPECT_EQ(hook.shownCount(), 1);
    POINT expected{40, 30};
    ClientToScreen(owner, &expected);
    EXPECT_EQ(g_contextPoint.x, expected.x);
    EXPECT_EQ(g_contextPoint.y, expected.y);
    // There is room at this point, so the popup's top-left corner is exactly where the click was,
    // without flipping or shifting.
    EXPECT_EQ(placed.TopLeft(), CPoint(expected));
    // The cursor rests on the popup's corner, yet no item may be highlighted before the mouse
    // moves or a key is pressed.
    EXPECT_EQ(highlightedAtShow, -1);
    // The command came after TrackPopupMenu had returned.
    std::vector<UINT> order;
    for (const OwnerMessage& m : g_ownerMessages)
        if (m.message == WM_NULL || m.message == WM_COMMAND) order.push_back(m.message);
    // WM_NULL is the marker logged right after TrackPopupMenu, so this order proves that the
    // command reached the owner later than the return.
    EXPECT_EQ(order, (std::vector<UINT>{WM_NULL, WM_COMMAND}));
    ASSERT_EQ(OwnerMessages(WM_COMMAND).size(), 1u);
    EXPECT_EQ(OwnerMessages(WM_COMMAND)[0].wParam, WPARAM(kThree));
}

// With neither an owner to post to nor TPM_RETURNCMD, a choice would have nowhere to go, so the
// call gives up before showing anything.
TEST(TrackPopupMenuTest, WithoutAnOwnerOnlyReturnCommandTracks) {
    RecordingMenu menu;
    Fill(menu);
    ScopedMenuHook hook([](MenuPopupDriver& popup) { popup.Click(0); });
    EXPECT_EQ(menu.TrackPopupMenu(0, 10, 10, nullptr), FALSE);
    EXPECT_EQ(hook.shownCount(), 0);
}

// Several tests above rely on this: their hooks just read a size or a highlight and return. The
// item highlighted at that moment must not count as chosen.
TEST(TrackPopupMenuTest, AHookThatReturnsWithTheMenuOpenDismissesIt) {
    RecordingMenu menu;
    Fill(menu);
    ScopedMenuHook hook([](MenuPopupDriver& popup) { popup.Hover(0); });
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, nullptr), FALSE);
}

}  // namespace
