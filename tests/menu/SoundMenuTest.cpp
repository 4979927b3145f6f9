// CSoundMenu: measuring, the drawn rectangles and colours of each kind of
// item, and the sound calls a highlighted item makes.

#include "menu/SoundMenu.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"
#include "platform/base/ResourceCounts.h"
#include "platform/sound/Sound.h"
#include "platform/window/Keyboard.h"
#include "platform/testing/ContextMenuPalette.h"
#include "platform/testing/FixedTextMetrics.h"
#include "platform/testing/MenuTesting.h"
#include "platform/testing/OffscreenSurface.h"
#include "platform/testing/SoundRecorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// The context menu's colours.
constexpr COLORREF kText = kMenuText;
constexpr COLORREF kBackground = kMenuBackground;
constexpr COLORREF kDisabledText = kMenuDisabledText;
constexpr COLORREF kSelectionFill = kMenuSelectionFill;
constexpr COLORREF kFrame = kMenuFrame;
// The canvas colour before anything is drawn. The checks for stray drawing depend on no menu
// colour being equal to it.
constexpr COLORREF kUntouched = RGB(0, 200, 0);

// Flags expected on the two calls a highlight makes: first a stop, recorded without a file name,
// then a start that plays the item's file in the background. SND_NOWAIT is expected on both.
constexpr DWORD kStopFlags = SND_PURGE | SND_NOWAIT;
constexpr DWORD kStartFlags = SND_FILENAME | SND_ASYNC | SND_NOWAIT;

// A CSoundMenu with a fresh handle, its colours and a 12-pixel font, and the
// screen context (with that font selected) to measure in.
class SoundMenuTest : public ::testing::Test {
protected:
    // The font has to exist before it is selected into the screen context, because labels are
    // measured in whatever font that context holds. A negative lfHeight asks for a character
    // height of 12 pixels rather than a cell height.
    void SetUp() override {
        LOGFONTA lf{};
        lf.lfHeight = -12;
        lf.lfWeight = FW_NORMAL;
        std::strcpy(lf.lfFaceName, "Liberation Sans");
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        screen = GetDC(nullptr);
        measure = CDC::FromHandle(screen);
        previousFont = measure->SelectObject(&font);
    }
    // The old font goes back in first, so that the fixture's font is no longer selected when its
    // destructor deletes it and the context is released as it was obtained.
    void TearDown() override {
        measure->SelectObject(previousFont);
        ReleaseDC(nullptr, screen);
    }

    // Gives the menu a new popup handle, which the menu's destructor destroys, so tests never free
    // it themselves. The font is passed by address; it belongs to the fixture and so outlives each
    // menu declared in a test body.
    void Configure(CSoundMenu& menu, BOOL sound = TRUE) {
        menu.Attach(CreatePopupMenu());
        menu.SetMenuSound(sound).SetMenuFont(&font).SetMenuColors(kText, kBackground, kDisabledText, kSelectionFill, kFrame);
    }

    // Asks for an item's size the way the system does, through a MEASUREITEMSTRUCT. Both sizes
    // start at 999, so a field that MeasureItem leaves alone shows up as a wrong number instead of
    // passing as zero.
    static SIZE Measured(CSoundMenu& menu, UINT id) {
        MEASUREITEMSTRUCT request{ODT_MENU, 0, id, 999, 999, 0};
        menu.MeasureItem(&request);
        return SIZE{LONG(request.itemWidth), LONG(request.itemHeight)};
    }

    CFont font;
    HDC screen = nullptr;
    CDC* measure = nullptr;
    CFont* previousFont = nullptr;
};

// The widest label is "abcdef", 6 characters of 7 pixels, so 42 is expected for each item, even
// for the two-letter header that alone would need 14. The height is 14 + 8 = 22.
TEST_F(SoundMenuTest, ItemsShareTheWidestWidthAndTallestHeightPlusEight) {
    ScopedFixedTextMetrics metrics(7, 14);
    CSoundMenu menu;
    Configure(menu);
    menu.AppendSoundItem(MF_DISABLED, 0x8000, "ab", "", measure)
        .AppendSoundItem(MF_SEPARATOR, 0, "", "", measure)
        .AppendSoundItem(0, 101, "abcdef", "x.wav", measure)
        .AppendSoundItem(MF_GRAYED, 102, "abc", "y.wav", measure);

    EXPECT_EQ(Measured(menu, 0x8000).cx, 42);
    EXPECT_EQ(Measured(menu, 0x8000).cy, 22);
    EXPECT_EQ(Measured(menu, 101).cx, 42);
    EXPECT_EQ(Measured(menu, 102).cy, 22);
    // Separators take the shared width and a fixed height of 6.
    EXPECT_EQ(Measured(menu, 0).cx, 42);
    EXPECT_EQ(Measured(menu, 0).cy, 6);
}

// The owner's answer to a typed character: the next enabled item whose
// label starts with it, in either case, in any script.
TEST_F(SoundMenuTest, TypedCharactersMatchFirstLettersInAnyScript) {
    CSoundMenu menu;
    Configure(menu);
    menu.AppendSoundItem(MF_DISABLED, 0x8000, "Ωμέγα", "", measure)
        .AppendSoundItem(0, 101, "Ελλάδα", "", measure)
        .AppendSoundItem(0, 102, "ёлка", "", measure)
        .AppendSoundItem(0, 103, "你好", "", measure)
        .AppendSoundItem(0, 104, "\xC9t\xE9", "", measure)
        .AppendSoundItem(0, 105, "apple", "", measure);
    // The low word of an answer is the zero-based position of the item, not its command id, and
    // the high word is the action. So a typed epsilon gives position 1, although that item's id is
    // 101. The label at position 4 is written in single-byte Windows characters, not UTF-8, and
    // must still match.
    struct { char32_t typed; LRESULT answer; } cases[] = {
        {U'ε', MAKELONG(1, MNC_SELECT)}, {U'Ε', MAKELONG(1, MNC_SELECT)}, {U'Ё', MAKELONG(2, MNC_SELECT)},
        {U'你', MAKELONG(3, MNC_SELECT)}, {U'é', MAKELONG(4, MNC_SELECT)}, {U'A', MAKELONG(5, MNC_SELECT)},
        {U'ω', MAKELONG(0, MNC_IGNORE)},  // only a disabled item starts with it
    };
    // The cast makes a failure print the character's number.
    for (const auto& c : cases)
        EXPECT_EQ(menu.MatchTypedChar(UINT(c.typed)), c.answer) << std::uint32_t(c.typed);
}

// The shared size only grows. "abcd" gives 4 × 10 = 40 by 30 + 8 = 38; "ab" at 5 pixels needs only
// 10 by 18 and changes nothing; "abc" at 20 pixels raises the width to 60, while its height of 18
// leaves 38 in place.
TEST_F(SoundMenuTest, SizesNeverShrinkAndEmptyLabelsAreNotMeasured) {
    CSoundMenu menu;
    Configure(menu);
    {
        // The fixed metrics hold only inside these braces, whereas Measured is called after them.
        // The expected numbers therefore also show that a label is measured when it is appended,
        // not when its size is asked for.
        ScopedFixedTextMetrics tall(10, 30);
        menu.AppendSoundItem(0, 101, "abcd", "a.wav", measure);
    }
    {
        ScopedFixedTextMetrics small(5, 10);
        menu.AppendSoundItem(0, 102, "ab", "b.wav", measure)   // narrower and lower
            .AppendSoundItem(0, 103, "", "c.wav", measure);    // empty: not measured at all
    }
    EXPECT_EQ(Measured(menu, 103).cx, 40);
    EXPECT_EQ(Measured(menu, 103).cy, 38);
    {
        ScopedFixedTextMetrics wide(20, 10);
        menu.AppendSoundItem(0, 104, "abc", "d.wav", measure);  // wider, lower
    }
    EXPECT_EQ(Measured(menu, 101).cx, 60);
    EXPECT_EQ(Measured(menu, 101).cy, 38);
}

// The eight extra pixels come with a measured label, so a menu without one has height 0, not 8.
// The separator keeps its own height of 6 regardless.
TEST_F(SoundMenuTest, AMenuOfEmptyLabelsMeasuresZeroWide) {
    ScopedFixedTextMetrics metrics(7, 14);
    CSoundMenu menu;
    Configure(menu);
    menu.AppendSoundItem(0, 101, "", "a.wav", measure).AppendSoundItem(MF_SEPARATOR, 0, "", "", measure);
    EXPECT_EQ(Measured(menu, 101).cx, 0);
    EXPECT_EQ(Measured(menu, 101).cy, 0);
    EXPECT_EQ(Measured(menu, 0).cx, 0);
    EXPECT_EQ(Measured(menu, 0).cy, 6);
}

// Draws into an off-screen bitmap that starts out in kUntouched, so that
// anything drawn outside the item rectangle shows.
class ItemCanvas {
public:
    // The ordinary item is 120 by 22 pixels and the canvas is larger on each side, with 10 columns
    // left and right, 6 rows above and 12 below, so drawing that spills over any edge lands on
    // pixels that can be checked.
    static constexpr int kWidth = 140, kHeight = 40;
    // The item rectangle inside the canvas: an ordinary item, and a separator.
    static constexpr RECT kItem{10, 6, 130, 28};
    static constexpr RECT kSeparator{10, 6, 130, 12};

    // The height can be raised for rows taller than kItem; the width is fixed.
    explicit ItemCanvas(int height = kHeight) : m_surface(kWidth, height, kUntouched) {}
    HDC dc() const { return m_surface.hdc(); }
    COLORREF Pixel(int x, int y) const { return m_surface.Pixel(x, y); }

    // Builds the request the system would send for an owner-drawn menu item: the menu handle
    // travels in the window field and the item's record in the item data. The record is passed as
    // a bare pointer, so it must live at least until DrawItem returns.
    void Draw(CSoundMenu& menu, UINT id, UINT action, UINT state, const SoundMenuItem* record, RECT item = kItem) {
        DRAWITEMSTRUCT request{ODT_MENU, 0, id, action, state, reinterpret_cast<HWND>(HMENU(menu)), dc(), item,
                               reinterpret_cast<ULONG_PTR>(record)};
        menu.DrawItem(&request);
    }

private:
    OffscreenSurface m_surface;
};

// A rectangle given as insets from the item's edges: l + left, t + top,
// r - right, b - bottom.
struct Insets {
    int left, top, right, bottom;
    // With insets {2, 2, 2, 2}, kItem {10, 6, 130, 28} becomes {12, 8, 128, 26}. Right and bottom
    // stay exclusive, as in the item itself.
    CRect Of(const RECT& item) const { return CRect(item.left + left, item.top + top, item.right - right, item.bottom - bottom); }
};

// What one kind of item must look like. A rectangle or colour whose flag is false is never read,
// so the table fills it with {} or 0. Pixels of the item that no flag covers must be kBackground.
struct DrawCase {
    const char* name;
    UINT flags;
    UINT state;
    bool frame;  // a one-pixel frame in kFrame along the edges of frameRect
    Insets frameRect;
    bool inner;  // innerRect filled with innerColour
    Insets innerRect;
    COLORREF innerColour;
    bool text;
    Insets textRect;
    COLORREF textColour;
};

// The separator's line is {14, 8, 126, 10} on the canvas, so two rows high. A highlighted enabled
// item has its frame at {12, 8, 128, 26} and its fill directly inside, at {13, 9, 127, 25}. The
// greyed item is highlighted too, yet expects neither: the highlight shows only on enabled items.
const DrawCase kDrawCases[] = {
    {"separator", MF_SEPARATOR, 0, false, {}, true, {4, 2, 4, 2}, kFrame, false, {}, 0},
    {"greyed, highlighted", MF_GRAYED, ODS_SELECTED, false, {}, false, {}, 0, true, {8, 0, 0, 0}, kDisabledText},
    {"disabled", MF_DISABLED, 0, false, {}, false, {}, 0, true, {8, 0, 0, 0}, kDisabledText},
    {"enabled, highlighted", 0, ODS_SELECTED, true, {2, 2, 2, 2}, true, {3, 3, 3, 3}, kSelectionFill, true, {8, 0, 3, 0}, kText},
    {"enabled", 0, 0, false, {}, false, {}, 0, true, {8, 0, 0, 0}, kText},
};

// Glyph edges are blends of text and background, so the text colour is looked for with a tolerance
// in each channel instead of by equality.
bool Near(COLORREF a, COLORREF b, int tolerance) {
    return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= tolerance &&
           std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= tolerance &&
           std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= tolerance;
}

// The colour a pixel must have when no text covers it.
const RECT& ItemOf(const DrawCase& c) { return (c.flags & MF_SEPARATOR) ? ItemCanvas::kSeparator : ItemCanvas::kItem; }

// Works from the outside in: outside the item, then the fill, then the frame's edge, then plain
// background. For the highlighted item, (9, 6) is untouched, (11, 7) background, (12, 8) frame and
// (13, 9) selection fill.
COLORREF ExpectedUnderText(const DrawCase& c, int x, int y) {
    const RECT& item = ItemOf(c);
    const CRect whole(item);
    if (!whole.PtInRect(CPoint(x, y))) return kUntouched;
    if (c.inner && c.innerRect.Of(item).PtInRect(CPoint(x, y))) return c.innerColour;
    if (c.frame) {
        const CRect f = c.frameRect.Of(item);
        // PtInRect leaves out the right and bottom edges, so the last framed column is right - 1
        // and the last framed row bottom - 1. For a frame of {12, 8, 128, 26} these are column 127
        // and row 25.
        if (f.PtInRect(CPoint(x, y)) && (x == f.left || x == f.right - 1 || y == f.top || y == f.bottom - 1)) return kFrame;
    }
    return kBackground;
}

TEST_F(SoundMenuTest, EachKindOfItemDrawsItsRectanglesAndColours) {
    ScopedFixedTextMetrics metrics(7, 14);
    for (const DrawCase& c : kDrawCases) {
        SCOPED_TRACE(c.name);
        ScopedSoundRecorder sounds;
        CSoundMenu menu;
        Configure(menu, FALSE);
        const UINT id = (c.flags & MF_SEPARATOR) ? 0 : 101;
        menu.AppendSoundItem(c.flags, id, (c.flags & MF_SEPARATOR) ? "" : "HIH", "a.wav", measure);
        // The record handed to DrawItem is made here with the same label as the appended item, not
        // fetched from the menu.
        SoundMenuItem record((c.flags & MF_SEPARATOR) ? "" : "HIH", "a.wav");
        ItemCanvas canvas;
        canvas.Draw(menu, id, ODA_DRAWENTIRE, c.state, &record, ItemOf(c));

        const CRect textRect = c.text ? c.textRect.Of(ItemOf(c)) : CRect();
        bool textColourSeen = false;
        int wrong = 0;
        // The whole canvas is checked, margins included. Outside the text rectangle a pixel must
        // match exactly. Inside it, blended glyph pixels can have many colours, so the test asks
        // only that the right text colour turns up and that the other one never does.
        for (int y = 0; y < ItemCanvas::kHeight; ++y)
            for (int x = 0; x < ItemCanvas::kWidth; ++x) {
                const COLORREF pixel = canvas.Pixel(x, y);
                if (c.text && textRect.PtInRect(CPoint(x, y))) {
                    if (pixel == ExpectedUnderText(c, x, y)) continue;  // not covered by a glyph
                    if (Near(pixel, c.textColour, 24)) textColourSeen = true;
                    // Glyphs of the other text colour would mean the wrong state.
                    EXPECT_FALSE(Near(pixel, c.textColour == kText ? kDisabledText : kText, 24)) << x << "," << y;
                    continue;
                }
                // Each wrong pixel is counted, but only the first five are reported, so a shifted
                // rectangle does not flood the output.
                if (pixel != ExpectedUnderText(c, x, y) && ++wrong <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << pixel << ", expected "
                                  << ExpectedUnderText(c, x, y);
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(textColourSeen, c.text);
        // The menu's sound is off here: not even the stopping call is made.
        EXPECT_TRUE(sounds.calls().empty());
    }
}

// The first and last rows of `item` that hold ink of its label: pixels right
// of the text's left inset in none of the colours the menu fills with.
std::pair<int, int> InkRows(const ItemCanvas& canvas, const RECT& item) {
    // Both stay at -1 when the item holds no ink, which the caller checks before using them. Only
    // rows matter, so the scan of a row ends at its first ink pixel. Blended glyph edges count as
    // ink because they equal none of the three fill colours.
    int first = -1, last = -1;
    for (int y = item.top; y < item.bottom; ++y)
        for (int x = item.left + 8; x < item.right - 3; ++x) {
            const COLORREF pixel = canvas.Pixel(x, y);
            if (pixel != kBackground && pixel != kSelectionFill && pixel != kFrame) {
                if (first < 0) first = y;
                last = y;
                break;
            }
        }
    return {first, last};
}

// Drawn in the real font, a label sits in the middle of its row in every
// kind of item: the ink leaves as much room above as below (the font's own
// ascent and descent apart), and a taller row moves it down by half the
// extra height.
TEST_F(SoundMenuTest, LabelsAreCentredVerticallyInRowsOfAnyHeight) {
    struct Kind {
        const char* name;
        UINT flags;
        UINT state;
    };
    const Kind kinds[] = {
        {"enabled", 0, 0},
        {"disabled", MF_DISABLED, 0},
        {"greyed", MF_GRAYED, 0},
        {"enabled, highlighted", 0, ODS_SELECTED},
    };
    // The first height is the reference for the others, so 22 must stay in front. Half the extra
    // height is (41 - 22) / 2 = 9.5 rows for the second and (64 - 22) / 2 = 21 for the third, each
    // allowed to be off by one for rounding.
    const int heights[] = {22, 41, 64};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        CSoundMenu menu;
        Configure(menu, FALSE);
        // "H" reaches up and "g" reaches down, so the ink covers both the ascent and the descent
        // of the font.
        menu.AppendSoundItem(kind.flags, 101, "Hg", "a.wav", measure);
        SoundMenuItem record("Hg", "a.wav");
        int firstInkOffset = 0;
        for (int height : heights) {
            SCOPED_TRACE(height);
            const RECT item{10, 6, 130, 6 + height};
            // Leaves 6 rows free below the item, as many as above it.
            ItemCanvas canvas(item.bottom + 6);
            canvas.Draw(menu, 101, ODA_DRAWENTIRE, kind.state, &record, item);
            const auto [top, bottom] = InkRows(canvas, item);
            ASSERT_GE(top, 0) << "no ink";
            // bottom is the last row that holds ink, while item.bottom lies one past the item,
            // hence the extra 1. In a row from 6 to 28 with ink down to row 22, 28 - 1 - 22 = 5
            // rows are free below.
            const int above = top - item.top, below = item.bottom - 1 - bottom;
            EXPECT_LE(std::abs(above - below), 3) << above << " rows above the ink, " << below << " below";
            if (height == heights[0])
                firstInkOffset = above;
            else
                EXPECT_NEAR(above - firstInkOffset, (height - heights[0]) / 2.0, 1.0);
        }
    }
}

TEST_F(SoundMenuTest, ARedrawAfterDeselectingClearsTheFrame) {
    ScopedFixedTextMetrics metrics(7, 14);
    CSoundMenu menu;
    Configure(menu, FALSE);
    menu.AppendSoundItem(0, 101, "HIH", "a.wav", measure);
    SoundMenuItem record("HIH", "a.wav");
    ItemCanvas canvas;
    canvas.Draw(menu, 101, ODA_DRAWENTIRE, ODS_SELECTED, &record);
    const RECT& item = ItemCanvas::kItem;
    // Confirms that the highlight was really there; without it, the checks after the second draw
    // could pass on an item that was never framed.
    ASSERT_EQ(canvas.Pixel(item.left + 2, item.top + 2), kFrame);
    ASSERT_EQ(canvas.Pixel(item.left + 4, item.top + 4), kSelectionFill);
    // Deselecting arrives as ODA_SELECT without ODS_SELECTED. The canvas still holds the first
    // drawing, so the item has to paint over it. The points checked are both ends of the frame,
    // (12, 8) and (127, 25), and one inside the fill.
    canvas.Draw(menu, 101, ODA_SELECT, 0, &record);
    EXPECT_EQ(canvas.Pixel(item.left + 2, item.top + 2), kBackground);
    EXPECT_EQ(canvas.Pixel(item.left + 4, item.top + 4), kBackground);
    EXPECT_EQ(canvas.Pixel(item.right - 3, item.bottom - 3), kBackground);
}

TEST_F(SoundMenuTest, AFocusChangeAloneDrawsNothingAndPlaysNothing) {
    ScopedSoundRecorder sounds;
    CSoundMenu menu;
    Configure(menu);
    menu.AppendSoundItem(0, 101, "HIH", "a.wav", measure);
    SoundMenuItem record("HIH", "a.wav");
    ItemCanvas canvas;
    // Sound is on and the state says selected, so the action alone decides that nothing is drawn
    // or played.
    canvas.Draw(menu, 101, ODA_FOCUS, ODS_SELECTED, &record);
    for (int y = 0; y < ItemCanvas::kHeight; ++y)
        for (int x = 0; x < ItemCanvas::kWidth; ++x) ASSERT_EQ(canvas.Pixel(x, y), kUntouched) << x << "," << y;
    EXPECT_TRUE(sounds.calls().empty());
}

TEST_F(SoundMenuTest, AHighlightedEnabledItemStopsTheLastSoundThenStartsItsOwn) {
    ScopedSoundRecorder sounds;
    CSoundMenu menu;
    Configure(menu);
    menu.AppendSoundItem(0, 101, "One", "one.wav", measure)
        .AppendSoundItem(MF_GRAYED, 102, "Two", "two.wav", measure)
        .AppendSoundItem(MF_DISABLED, 103, "Three", "three.wav", measure);
    SoundMenuItem one("One", "one.wav"), two("Two", "two.wav"), three("Three", "three.wav");
    ItemCanvas canvas;

    canvas.Draw(menu, 101, ODA_DRAWENTIRE, 0, &one);  // not highlighted: silent
    EXPECT_TRUE(sounds.calls().empty());
    canvas.Draw(menu, 101, ODA_SELECT, ODS_SELECTED, &one);
    // The order matters: the stop comes first, so that it ends the previous item's sound and not
    // the one just started.
    const std::vector<SoundCall> expected{{false, "", kStopFlags}, {true, "one.wav", kStartFlags}};
    EXPECT_EQ(sounds.calls(), expected);

    // Disabled and greyed items stay silent even when highlighted.
    sounds.clear();
    canvas.Draw(menu, 102, ODA_SELECT, ODS_SELECTED, &two);
    canvas.Draw(menu, 103, ODA_DRAWENTIRE, ODS_SELECTED, &three);
    EXPECT_TRUE(sounds.calls().empty());

    // Redrawing the highlighted item whole plays it again.
    canvas.Draw(menu, 101, ODA_DRAWENTIRE, ODS_SELECTED, &one);
    EXPECT_EQ(sounds.calls(), expected);
}

TEST_F(SoundMenuTest, WithSoundOffAHighlightedItemLooksTheSameAndMakesNoCall) {
    ScopedSoundRecorder sounds;
    CSoundMenu menu;
    Configure(menu, FALSE);
    menu.AppendSoundItem(0, 101, "One", "one.wav", measure);
    SoundMenuItem one("One", "one.wav");
    ItemCanvas canvas;
    canvas.Draw(menu, 101, ODA_SELECT, ODS_SELECTED, &one);
    EXPECT_EQ(canvas.Pixel(ItemCanvas::kItem.left + 2, ItemCanvas::kItem.top + 5), kFrame);
    EXPECT_EQ(canvas.Pixel(ItemCanvas::kItem.left + 3, ItemCanvas::kItem.top + 3), kSelectionFill);
    EXPECT_TRUE(sounds.calls().empty());
}

TEST_F(SoundMenuTest, TrackedTheHighlightStopsEachItemsSoundAndStartsTheNext) {
    ScopedFixedTextMetrics metrics(7, 14);
    ScopedSoundRecorder sounds;
    CSoundMenu menu;
    Configure(menu);
    menu.AppendSoundItem(MF_DISABLED, 0x8000, "Header", "", measure)
        .AppendSoundItem(MF_SEPARATOR, 0, "", "", measure)
        .AppendSoundItem(0, 101, "One", "one.wav", measure)
        .AppendSoundItem(0, 102, "Two", "two.wav", measure);
    // Filled in while the menu is open and checked after tracking ends.
    std::vector<SoundCall> atShow, afterHeader;
    // The hook must exist before TrackPopupMenu is called, since that call returns only when the
    // menu closes. The lambda runs in between and drives the open menu with mouse and keys.
    ScopedMenuHook hook([&](MenuPopupDriver& popup) {
        atShow = sounds.calls();
        // Six characters of 7 pixels, and the 12 pixels the platform adds to
        // owner-drawn items; 14 + 8 high; separators 6 high.
        EXPECT_EQ(popup.ItemRect(0), CRect(1, 1, 55, 23));
        EXPECT_EQ(popup.ItemRect(1), CRect(1, 23, 55, 29));
        EXPECT_EQ(popup.ItemRect(3), CRect(1, 51, 55, 73));

        popup.Hover(0);  // the disabled header: highlighted, but drawn plain and silent
        afterHeader = sounds.calls();
        // (3, 3) is 2 pixels in from the header's corner, where an enabled item would have the
        // corner of its frame.
        EXPECT_EQ(popup.Pixel(3, 3), kBackground);
        // Three highlights in a row, "One", "Two" and back to "One" by key, account for the three
        // pairs of calls expected below.
        popup.Hover(2);
        popup.Hover(3);
        popup.PressKey(MenuKey::Up);

        const CRect one = popup.ItemRect(2), two = popup.ItemRect(3), separator = popup.ItemRect(1);
        EXPECT_EQ(popup.Pixel(one.left + 2, one.top + 2), kFrame);
        EXPECT_EQ(popup.Pixel(one.right - 3, one.bottom - 3), kFrame);
        EXPECT_EQ(popup.Pixel(one.left + 3, one.top + 3), kSelectionFill);
        EXPECT_EQ(popup.Pixel(two.left + 2, two.top + 2), kBackground);
        // The separator's line begins 4 pixels in and covers the rows top + 2 and top + 3, so the
        // points one column before it and one row below it must be background.
        EXPECT_EQ(popup.Pixel(separator.left + 4, separator.top + 2), kFrame);
        EXPECT_EQ(popup.Pixel(separator.left + 3, separator.top + 2), kBackground);
        EXPECT_EQ(popup.Pixel(separator.left + 4, separator.top + 4), kBackground);
        popup.PressKey(MenuKey::Enter);
    });
    // TPM_RETURNCMD makes the call return the chosen command id, here that of "One", which was
    // highlighted when Enter was pressed.
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, nullptr), BOOL(101));
    EXPECT_TRUE(atShow.empty());
    EXPECT_TRUE(afterHeader.empty());
    const std::vector<SoundCall> expected{
        {false, "", kStopFlags}, {true, "one.wav", kStartFlags},
        {false, "", kStopFlags}, {true, "two.wav", kStartFlags},
        {false, "", kStopFlags}, {true, "one.wav", kStartFlags},
    };
    EXPECT_EQ(sounds.calls(), expected);
}

TEST_F(SoundMenuTest, TheDestructorDestroysTheAttachedMenu) {
    // Counted before the menu exists and compared after its scope closes, so the comparison
    // includes what the destructor releases.
    const ResourceCounts before = GetResourceCounts();
    {
        CSoundMenu menu;
        Configure(menu);
        menu.AppendSoundItem(0, 101, "One", "one.wav", measure).AppendSoundItem(MF_SEPARATOR, 0, "", "", measure);
        EXPECT_EQ(GetResourceCounts().menus, before.menus + 1);
        EXPECT_EQ(GetMenuItemCount(menu), 2);
        // An enabled item adds no state flag of its own, so only MF_OWNERDRAW remains. The
        // separator is found through its id 0.
        EXPECT_EQ(GetMenuState(menu, 101, MF_BYCOMMAND), MF_OWNERDRAW);
        EXPECT_EQ(GetMenuState(menu, 0, MF_BYCOMMAND), MF_SEPARATOR | MF_OWNERDRAW);
    }
    EXPECT_EQ(GetResourceCounts(), before);
}

TEST_F(SoundMenuTest, AMenuThatNeverGotAHandleFreesItsRecordsAndNothingElse) {
    const ResourceCounts before = GetResourceCounts();
    {
        // Configure is left out on purpose: without it no handle is attached, and the items are
        // appended to a menu whose m_hMenu stays null.
        CSoundMenu menu;
        menu.AppendSoundItem(0, 101, "One", "one.wav", measure).AppendSoundItem(MF_SEPARATOR, 0, "", "", measure);
        EXPECT_EQ(menu.m_hMenu, nullptr);
    }
    // The records are freed by the destructor; the sanitizer build reports a leak otherwise.
    EXPECT_EQ(GetResourceCounts(), before);
}

}  // namespace
