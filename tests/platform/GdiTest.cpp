// Device contexts, object selection, counts, solid fills, frames and block
// transfers, checked pixel by pixel.
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/base/ResourceCounts.h"
#include "platform/testing/GdiTesting.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

// Draws on small test surfaces through CDC and plain GDI calls, then reads back pixels, return
// values and resource counts. Drawing calls take logical coordinates, while the pixel checks
// mostly run over device pixels, so at ratio two a logical pixel is a block of two by two. A pixel
// check hands ExpectPixels a function giving the wanted colour at each device position, with white
// as the untouched background. The ownership tests take GetResourceCounts first and compare again
// once the objects are gone, often after an inner scope has run its destructors; an object that
// outlives its scope shows up as a changed count.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Every device pixel of the surface must have the colour `expected` gives
// for it; reports the first few that do not.
void ExpectPixels(const TestSurface& surface, const std::function<COLORREF(int, int)>& expected) {
    // Counts all the mismatches, though only the first five are printed, so a wholly wrong surface
    // does not flood the log.
    int wrong = 0;
    for (int y = 0; y < surface.DeviceHeight(); ++y)
        for (int x = 0; x < surface.DeviceWidth(); ++x) {
            const COLORREF want = expected(x, y), got = surface.DevicePixel(x, y);
            // The order of the conditions matters: the count rises only on a mismatch, and the
            // limit is tested on the raised count.
            if (got != want && ++wrong <= 5)
                ADD_FAILURE() << "device pixel " << x << "," << y << " is " << std::hex << got << ", expected " << want;
        }
    EXPECT_EQ(wrong, 0);
}

// A range whose start lies past its end holds nothing: In(x, 1, 0) is false for any x. The fill
// cases that expect no pixels rely on this.
bool In(int v, int from, int to) { return v >= from && v <= to; }  // inclusive

// The record starts zeroed, so weight, italic and the rest stay at their defaults. A negative
// height asks for a character height rather than a cell height, and a name too long for the field
// is cut with its terminator kept.
LOGFONTA Face(const char* face, int height) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", face);
    return lf;
}

// One call to FillSolidRect and the pixels it must cover. The call takes a corner and a signed
// size, while the expectation is an inclusive range already cut to the surface.
struct FillCase {
    const char* name;
    int x, y, cx, cy;
    // Columns alone decide an empty result: with left 1 and right 0 no pixel passes, whatever top
    // and bottom say.
    int left, top, right, bottom;  // covered pixels, inclusive; left > right for none
};

TEST(FillSolidRect, CoversExactlyItsPixels) {
    // A negative size runs back from the corner and leaves the corner's own row or column out: y
    // 12 with height -5 covers rows 7 to 11. Clipping keeps the remainder: x -3 with width 5
    // reaches column 1, so columns 0 and 1 are left. In the huge case the far edge is -2000000000
    // + 2100000000 = 100000000, which still fits an int and lies well past the surface.
    const FillCase cases[] = {
        {"plain", 2, 3, 4, 5, 2, 3, 5, 7},
        {"one pixel", 7, 7, 1, 1, 7, 7, 7, 7},
        {"negative height fills the rows above y", 10, 12, 1, -5, 10, 7, 10, 11},
        {"negative width fills the columns left of x", 10, 2, -3, 2, 7, 2, 9, 3},
        {"zero width", 4, 4, 0, 6, 1, 0, 0, 0},
        {"zero height", 4, 4, 6, 0, 1, 0, 0, 0},
        {"clipped at the top left", -3, -2, 5, 4, 0, 0, 1, 1},
        {"clipped at the bottom right", 17, 13, 10, 10, 17, 13, 19, 14},
        {"wholly outside, right", 20, 0, 5, 5, 1, 0, 0, 0},
        {"wholly outside, above", 0, -10, 5, 10, 1, 0, 0, 0},
        {"negative height reaching above the surface", 3, 2, 2, -9, 3, 0, 4, 1},
        {"huge", -2000000000, -2000000000, 2100000000, 2100000000, 0, 0, 19, 14},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new white surface for each case, so that pixels from an earlier fill cannot pass for
        // this one's.
        TestSurface surface(20, 15);
        CDC::FromHandle(surface.dc())->FillSolidRect(c.x, c.y, c.cx, c.cy, kRed);
        ExpectPixels(surface, [&](int x, int y) {
            return In(x, c.left, c.right) && In(y, c.top, c.bottom) ? kRed : kWhite;
        });
    }
}

TEST(FillSolidRect, RectangleFormAndTreeConnectorGeometry) {
    // The vertical connector from a parent's joint row (13) down to a child's
    // (31): requested at the child's row with a negative height.
    TestSurface surface(40, 40);
    CDC* dc = CDC::FromHandle(surface.dc());
    // Right and bottom of a CRect are exclusive, so this covers columns 24 to 28 and rows 29 to
    // 33.
    const CRect box(24, 29, 29, 34);
    dc->FillSolidRect(&box, kBlue);
    // The height is -18, so the fill covers rows 31 - 18 = 13 up to 30 and leaves row 31, where it
    // was asked for, untouched.
    dc->FillSolidRect(10, 31, 1, -(22 - 4), kRed);
    ExpectPixels(surface, [](int x, int y) {
        if (In(x, 24, 28) && In(y, 29, 33)) return kBlue;
        if (x == 10 && In(y, 13, 30)) return kRed;
        return kWhite;
    });
}

TEST(FillSolidRect, CoversWholeDevicePixelsAtRatioTwo) {
    TestSurface surface(10, 8, 2.0);
    CDC* dc = CDC::FromHandle(surface.dc());
    // Logical columns 1 to 3 and rows 2 to 5 double to device columns 2 to 7 and rows 4 to 11.
    dc->FillSolidRect(1, 2, 3, 4, kRed);
    dc->FillSolidRect(8, 7, 1, -2, kBlue);  // logical rows 5 and 6
    ExpectPixels(surface, [](int x, int y) {
        if (In(x, 2, 7) && In(y, 4, 11)) return kRed;
        if (In(x, 16, 17) && In(y, 10, 13)) return kBlue;
        return kWhite;
    });
    // The second probe, column 4, is the first one right of the fill, so a fill one logical pixel
    // too wide would be seen here as well.
    EXPECT_EQ(dc->GetPixel(1, 2), kRed);  // read back in logical coordinates
    EXPECT_EQ(dc->GetPixel(4, 2), kWhite);
}

// Clipping keeps fills, copies, text and the focus rectangle inside the
// clip rectangle, in whole device pixels at ratio two as well.
TEST(Clipping, EveryKindOfDrawingKeepsInsideTheClip) {
    for (double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        // The source is blue all over and has the same ratio as the target, so blue inside the
        // clip can only have come from a copy.
        TestSurface source(6, 6, ratio, kBlue);
        TestSurface surface(20, 12, ratio);
        CDC* dc = CDC::FromHandle(surface.dc());
        RECT box{};
        EXPECT_EQ(dc->GetClipBox(&box), SIMPLEREGION);
        // The clip box is reported in logical units: it is 20 by 12 at ratio two as well, where
        // the surface has 40 by 24 device pixels.
        EXPECT_TRUE(CRect(box) == CRect(0, 0, 20, 12));
        // Leaves columns 4 to 11 and rows 3 to 8 to draw on; each drawing call below reaches past
        // at least one of these edges.
        const CRect clip(4, 3, 12, 9);
        EXPECT_EQ(dc->IntersectClipRect(&clip), SIMPLEREGION);
        EXPECT_EQ(dc->GetClipBox(&box), SIMPLEREGION);
        EXPECT_TRUE(CRect(box) == clip);

        dc->FillSolidRect(0, 0, 20, 6, kRed);
        dc->BitBlt(0, 6, 6, 6, CDC::FromHandle(source.dc()), 0, 0, SRCCOPY);
        dc->StretchBlt(10, 0, 10, 12, CDC::FromHandle(source.dc()), 0, 0, 6, 6, SRCCOPY);
        // These three probes show that the fill and both copies did draw inside the clip; without
        // them, calls that drew nothing would pass the outside count. They come before the text
        // and focus rectangle, which may paint over the same pixels.
        EXPECT_EQ(dc->GetPixel(5, 4), kRed);
        EXPECT_EQ(dc->GetPixel(5, 7), kBlue);
        EXPECT_EQ(dc->GetPixel(11, 7), kBlue);
        RECT text{0, 0, 20, 12};
        dc->SetTextColor(RGB(0, 0, 0));
        dc->DrawText("WWWWWWWW", -1, &text, DT_SINGLELINE);
        RECT focus{2, 1, 18, 11};
        dc->DrawFocusRect(&focus);
        // Each device pixel is taken back to its logical pixel by dividing and truncating: at
        // ratio two device column 23 gives 11, inside the clip, and 24 gives 12, outside, since
        // PtInRect leaves out the right edge.
        int outside = 0;
        for (int y = 0; y < surface.DeviceHeight(); ++y)
            for (int x = 0; x < surface.DeviceWidth(); ++x)
                outside += !clip.PtInRect(CPoint(int(x / ratio), int(y / ratio))) && surface.DevicePixel(x, y) != kWhite;
        EXPECT_EQ(outside, 0);

        // Clips only narrow: one apart from it leaves nothing to draw on.
        const CRect apart(14, 0, 20, 3);
        // The new rectangle starts at column 14 and the current clip ends before 12, so their
        // intersection is empty. A clip that was replaced instead of narrowed would give a simple
        // region here.
        EXPECT_EQ(dc->IntersectClipRect(&apart), NULLREGION);
        // Compared with itself rather than with a fixed colour, because the text or the focus
        // rectangle may have changed this pixel.
        const COLORREF kept = dc->GetPixel(5, 8);
        dc->FillSolidRect(0, 0, 20, 12, kRed);
        EXPECT_EQ(dc->GetPixel(5, 8), kept);
    }
}

TEST(Draw3dRect, OnePixelFrameJustInside) {
    // The small sizes are the edge cases: a 1 by 1 frame is all blue, and a 2 by 2 frame has one
    // red pixel, at its top left.
    struct { int x, y, cx, cy; } cases[] = {{2, 3, 6, 5}, {0, 0, 12, 10}, {5, 5, 1, 1}, {4, 4, 2, 2}};
    for (const auto& c : cases) {
        TestSurface surface(12, 10);
        CDC::FromHandle(surface.dc())->Draw3dRect(c.x, c.y, c.cx, c.cy, kRed, kBlue);
        const int r = c.x + c.cx - 1, b = c.y + c.cy - 1;
        ExpectPixels(surface, [&](int x, int y) {
            if (!In(x, c.x, r) || !In(y, c.y, b))
                return kWhite;
            // Tested before the left and top edges so that blue wins where they meet: for 2, 3, 6,
            // 5 the pixels (7, 3) and (2, 7) are blue, not red.
            if (x == r || y == b)
                return kBlue;  // right and bottom edges, including the two outer corners
            if (x == c.x || y == c.y)
                return kRed;
            return kWhite;
        });
    }
    // An empty rectangle draws nothing.
    TestSurface surface(12, 10);
    // Left equals right, so the width is zero although the height is five.
    const CRect empty(3, 3, 3, 8);
    CDC::FromHandle(surface.dc())->Draw3dRect(&empty, kRed, kBlue);
    ExpectPixels(surface, [](int, int) { return kWhite; });
}

TEST(Blit, BitBltCopiesAndStretchBltFillsExactlyTheTarget) {
    // A 3 x 2 source with distinct pixels.
    const ResourceCounts before = GetResourceCounts();
    {
        // Exists only to give the memory context and the bitmap a context to be compatible with.
        TestSurface screen(1, 1);
        CDC source;
        ASSERT_TRUE(source.CreateCompatibleDC(CDC::FromHandle(screen.dc())));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(CDC::FromHandle(screen.dc()), 3, 2));
        CBitmap* old = source.SelectObject(&bitmap);
        // A fresh memory context already holds a default bitmap, which is what comes back here and
        // is put back at the end.
        ASSERT_NE(old, nullptr);
        source.FillSolidRect(0, 0, 3, 2, kRed);
        // Makes the source columns red, blue, red in both rows.
        source.FillSolidRect(1, 0, 1, 2, kBlue);

        // The same size, two uneven enlargements and a reduction; 7 by 5 at (4, 2), for example,
        // must fill columns 4 to 10 and rows 2 to 6.
        struct { int w, h; } sizes[] = {{3, 2}, {7, 5}, {30, 17}, {2, 1}};
        for (const auto& size : sizes) {
            TestSurface target(40, 20);
            CDC* dc = CDC::FromHandle(target.dc());
            EXPECT_TRUE(dc->StretchBlt(4, 2, size.w, size.h, &source, 0, 0, 3, 2, SRCCOPY));
            ExpectPixels(target, [&](int x, int y) {
                if (!In(x, 4, 4 + size.w - 1) || !In(y, 2, 2 + size.h - 1))
                    return kWhite;
                const COLORREF got = target.DevicePixel(x, y);
                // Inside the target either source colour is accepted, since how the columns are
                // spread is not the point. A blended or unpainted pixel is answered with a colour
                // that nothing draws, which makes ExpectPixels report it.
                return got == kRed || got == kBlue ? got : RGB(1, 2, 3);  // only source colours inside
            });
        }
        TestSurface target(10, 10);
        CDC* dc = CDC::FromHandle(target.dc());
        // The target would need columns 8 to 10 but the surface ends at 9, so the third source
        // column is dropped and the call still succeeds.
        EXPECT_TRUE(dc->BitBlt(8, 8, 3, 2, &source, 0, 0, SRCCOPY));  // clipped at the edge
        ExpectPixels(target, [](int x, int y) {
            if (y >= 8 && x == 8) return kRed;
            if (y >= 8 && x == 9) return kBlue;
            return kWhite;
        });
        EXPECT_FALSE(dc->BitBlt(0, 0, 3, 2, &source, 0, 0, 0x00EE0086));  // only copies are supported
        // A target far larger than the surface is clipped and reported as success, while a target
        // of zero width, just below, is reported as failure.
        EXPECT_TRUE(dc->StretchBlt(-2000000000, -5, 2100000000, 2000000000, &source, 0, 0, 3, 2, SRCCOPY));
        EXPECT_FALSE(dc->StretchBlt(0, 0, 0, 5, &source, 0, 0, 3, 2, SRCCOPY));
        // The bitmap is declared after the context and so destroyed before it; putting the old one
        // back first means it is no longer selected then.
        source.SelectObject(old);
    }
    EXPECT_EQ(GetResourceCounts(), before);
}

TEST(Blit, StretchingOntoRatioTwoCoversItsDevicePixels) {
    // The background case: a bitmap read from a file (ratio 1) stretched over
    // an off-screen surface made compatible with a ratio-2 window.
    const ResourceCounts before = GetResourceCounts();
    {
        TestSurface window(12, 7, 2.0, kWhite);
        CDC* paint = CDC::FromHandle(window.dc());
        CDC offscreen, background;
        offscreen.CreateCompatibleDC(paint);
        // Without a reference context the ratio is 1, so the picture made from this context has 2
        // by 2 device pixels, while the off-screen surface has 24 by 14.
        background.CreateCompatibleDC(nullptr);
        CBitmap surface, picture;
        surface.CreateCompatibleBitmap(paint, 12, 7);
        picture.CreateCompatibleBitmap(&background, 2, 2);
        CBitmap* oldSurface = offscreen.SelectObject(&surface);
        CBitmap* oldPicture = background.SelectObject(&picture);
        background.FillSolidRect(0, 0, 2, 2, kRed);
        background.FillSolidRect(1, 1, 1, 1, kBlue);
        offscreen.FillSolidRect(0, 0, 12, 7, kWhite);
        // The logical target, columns 1 to 10 and rows 1 to 5, is device columns 2 to 21 and rows
        // 2 to 11. The copy to the window keeps the ratio, so the same range is checked there.
        EXPECT_TRUE(offscreen.StretchBlt(1, 1, 10, 5, &background, 0, 0, 2, 2, SRCCOPY));
        EXPECT_TRUE(paint->BitBlt(0, 0, 12, 7, &offscreen, 0, 0, SRCCOPY));
        ExpectPixels(window, [&](int x, int y) {
            if (!In(x, 2, 21) || !In(y, 2, 11))
                return kWhite;
            const COLORREF got = window.DevicePixel(x, y);
            return got == kRed || got == kBlue ? got : RGB(1, 2, 3);
        });
        // Each source pixel spreads over about 10 by 5 device pixels, so the two opposite corners
        // show whether the picture arrived the right way round and reached its edges.
        EXPECT_EQ(window.DevicePixel(21, 11), kBlue);  // the bottom-right source pixel reaches the corner
        EXPECT_EQ(window.DevicePixel(2, 2), kRed);
        offscreen.SelectObject(oldSurface);
        background.SelectObject(oldPicture);
    }
    EXPECT_EQ(GetResourceCounts(), before);
}

TEST(Blit, WithinOneSurfaceOverlapping) {
    TestSurface surface(10, 10);
    CDC* dc = CDC::FromHandle(surface.dc());
    for (int row = 0; row < 10; ++row)
        dc->FillSolidRect(0, row, 10, 1, RGB(row * 20, 0, 0));
    // Source and target overlap, so a plain copy from the top down would fail: row 2 would be
    // overwritten by row 0 before being copied to row 4, which would then read 0 instead of 40.
    // Rows 0 and 1 are not written and not checked.
    EXPECT_TRUE(dc->BitBlt(0, 2, 10, 8, dc, 0, 0, SRCCOPY));  // shift everything down two rows
    for (int row = 2; row < 10; ++row)
        EXPECT_EQ(dc->GetPixel(5, row), RGB((row - 2) * 20, 0, 0)) << row;
}

TEST(CompatibleBitmap, TakesTheRatioOfItsContextAndReportsLogicalSize) {
    const ResourceCounts before = GetResourceCounts();
    {
        TestSurface window(20, 10, 2.0);
        CDC memory;
        ASSERT_TRUE(memory.CreateCompatibleDC(CDC::FromHandle(window.dc())));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(CDC::FromHandle(window.dc()), 20, 10));
        BITMAP info{};
        // GetBitmap returns the number of bytes written, and the size it reports is the logical
        // one asked for, not the 40 by 20 device pixels behind it.
        EXPECT_EQ(bitmap.GetBitmap(&info), int(sizeof(BITMAP)));
        EXPECT_EQ(info.bmWidth, 20);
        EXPECT_EQ(info.bmHeight, 10);
        BITMAP shortRecord{};
        // A shorter buffer gets as many bytes as it asked for; width and height lie near the start
        // of the record and so still arrive.
        EXPECT_EQ(::GetObjectA(bitmap, 24, &shortRecord), 24);  // the 24-byte record the program asks for
        EXPECT_EQ(shortRecord.bmWidth, 20);
        EXPECT_EQ(shortRecord.bmHeight, 10);

        CBitmap* old = memory.SelectObject(&bitmap);
        memory.FillSolidRect(0, 0, 20, 10, kWhite);
        memory.FillSolidRect(5, 5, 1, 1, kRed);
        EXPECT_TRUE(CDC::FromHandle(window.dc())->BitBlt(0, 0, 20, 10, &memory, 0, 0, SRCCOPY));
        // The logical pixel (5, 5) must cross the memory bitmap and the window as exactly one
        // block of device pixels, 10 to 11 each way.
        ExpectPixels(window, [](int x, int y) { return In(x, 10, 11) && In(y, 10, 11) ? kRed : kWhite; });
        memory.SelectObject(old);
    }
    EXPECT_EQ(GetResourceCounts(), before);

    // Absurd sizes are refused without a crash; a screen context has ratio 1.
    HDC screen = ::GetDC(nullptr);
    // The first size has ten thousand million pixels, more than 32 bits can count. The second has
    // 900 million, which does fit, so a check for overflow of the pixel count alone would let it
    // through.
    EXPECT_EQ(::CreateCompatibleBitmap(screen, 100000, 100000), nullptr);
    EXPECT_EQ(::CreateCompatibleBitmap(screen, 30000, 30000), nullptr);
    EXPECT_EQ(::CreateCompatibleBitmap(screen, -1, 10), nullptr);
    HBITMAP small = ::CreateCompatibleBitmap(screen, 4, 3);
    BITMAP info{};
    ::GetObjectA(small, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 4);
    ::DeleteObject(small);
    ::ReleaseDC(nullptr, screen);
    // The refused requests must not have been counted either.
    EXPECT_EQ(GetResourceCounts(), before);
}

TEST(DeviceContext, ScreenMeasuresAtTheLogicalResolution) {
    HDC screen = ::GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(::GetDeviceCaps(screen, LOGPIXELSY), 96);
    EXPECT_EQ(::GetDeviceCaps(screen, LOGPIXELSX), 96);
    EXPECT_EQ(::GetPixel(screen, 0, 0), CLR_INVALID);  // nothing to draw on
    CDC::FromHandle(screen)->FillSolidRect(0, 0, 10, 10, kRed);  // harmless
    EXPECT_EQ(::ReleaseDC(nullptr, screen), 1);
}

TEST(DeviceContext, SaveAndRestoreUndoSelectionsAndColours) {
    const ResourceCounts before = GetResourceCounts();
    {
        CFont font;
        LOGFONTA lf = Face("Arial Unicode MS", -11);
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        HDC screen = ::GetDC(nullptr);
        CDC* dc = CDC::FromHandle(screen);
        EXPECT_EQ(CDC::FromHandle(screen), dc);  // one wrapper per handle

        // Saved before anything is changed, so this state holds the default font, black text and
        // opaque background that the restore must bring back.
        const int saved = dc->SaveDC();
        EXPECT_GT(saved, 0);
        CFont* previous = dc->SelectObject(&font);
        ASSERT_NE(previous, nullptr);  // the default font
        EXPECT_NE(previous, &font);
        EXPECT_EQ(dc->SetTextColor(kRed), RGB(0, 0, 0));
        EXPECT_EQ(dc->SetBkMode(TRANSPARENT), OPAQUE);
        EXPECT_EQ(dc->SelectObject(&font), &font);  // the permanent wrapper comes back
        EXPECT_EQ(::SelectObject(screen, font), static_cast<HGDIOBJ>(font));

        // Restoring by number uses the state up, which is why the same number is refused further
        // down.
        EXPECT_TRUE(dc->RestoreDC(saved));
        EXPECT_EQ(dc->GetTextColor(), RGB(0, 0, 0));
        EXPECT_EQ(dc->GetBkMode(), OPAQUE);
        // Selecting returns what was selected before; getting the same font back proves that the
        // restore had already put the default in place.
        EXPECT_EQ(dc->SelectObject(previous), previous);  // the default was selected again
        EXPECT_FALSE(dc->RestoreDC(saved));  // already restored
        EXPECT_EQ(dc->SetBkMode(7), 0);      // not a mode

        // Relative numbers count back from the latest state.
        dc->SetTextColor(RGB(1, 1, 1));
        dc->SaveDC();
        dc->SetTextColor(RGB(2, 2, 2));
        dc->SaveDC();
        dc->SetTextColor(RGB(3, 3, 3));
        // The stack holds colour 1 below colour 2, so -1 would give (2, 2, 2) and -2 goes back
        // past it to (1, 1, 1).
        EXPECT_TRUE(dc->RestoreDC(-2));
        EXPECT_EQ(dc->GetTextColor(), RGB(1, 1, 1));
        ::ReleaseDC(nullptr, screen);
    }
    EXPECT_EQ(GetResourceCounts(), before);
}

TEST(DeviceContext, DeletingSelectedObjectsFallsBackToDefaults) {
    const ResourceCounts before = GetResourceCounts();
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    LOGFONTA lf = Face("Liberation Sans", -30);
    HFONT big = ::CreateFontIndirectA(&lf);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 8, 8);
    EXPECT_EQ(GetResourceCounts().fonts, before.fonts + 1);
    EXPECT_EQ(GetResourceCounts().bitmaps, before.bitmaps + 1);
    // Two contexts: the one from GetDC counts as well as the memory context.
    EXPECT_EQ(GetResourceCounts().deviceContexts, before.deviceContexts + 2);

    // The height of the default font, taken before the 30 pixel font is selected, is the reference
    // for both later measurements.
    SIZE normal{};
    ::GetTextExtentPoint32A(memory, "X", 1, &normal);
    HGDIOBJ oldFont = ::SelectObject(memory, big);
    HGDIOBJ oldBitmap = ::SelectObject(memory, bitmap);
    ::SaveDC(memory);
    // Deletion succeeds although both objects are selected, and are also held by the state just
    // saved, so the context has to drop them from both places.
    EXPECT_TRUE(::DeleteObject(big));
    EXPECT_TRUE(::DeleteObject(bitmap));
    EXPECT_FALSE(::DeleteObject(bitmap));  // already gone
    SIZE after{};
    ::GetTextExtentPoint32A(memory, "X", 1, &after);
    EXPECT_EQ(after.cy, normal.cy);  // measures in the default font again
    EXPECT_EQ(::GetPixel(memory, 0, 0), CLR_INVALID);  // no bitmap left to draw on
    // With no bitmap selected the fill must simply do nothing.
    CDC::FromHandle(memory)->FillSolidRect(0, 0, 5, 5, kRed);
    // Restoring is where a stale handle would come back, so the height is measured once more
    // afterwards.
    EXPECT_TRUE(::RestoreDC(memory, -1));  // the saved state forgot them too
    ::GetTextExtentPoint32A(memory, "X", 1, &after);
    EXPECT_EQ(after.cy, normal.cy);
    ::SelectObject(memory, oldBitmap);
    ::SelectObject(memory, oldFont);
    // The double negative reads as "deleting reports success", even though the stock font is not
    // destroyed.
    EXPECT_FALSE(::DeleteObject(oldFont) == FALSE);  // stock objects stay
    EXPECT_TRUE(::DeleteDC(memory));
    EXPECT_FALSE(::DeleteDC(memory));
    EXPECT_FALSE(::DeleteDC(screen));  // not a memory context: released, not deleted
    ::ReleaseDC(nullptr, screen);
    EXPECT_EQ(GetResourceCounts(), before);
}

TEST(GdiObject, WrappersOwnAttachedObjectsAndShareTemporaryOnes) {
    const ResourceCounts before = GetResourceCounts();
    LOGFONTA lf = Face("Arial Unicode MS", -11);
    HFONT handle = ::CreateFontIndirectA(&lf);
    {
        // A handle that no wrapper owns gets a temporary wrapper, and asking again gives the same
        // one rather than a second.
        CFont* temporary = CFont::FromHandle(handle);
        ASSERT_NE(temporary, nullptr);
        EXPECT_EQ(CFont::FromHandle(handle), temporary);
        EXPECT_EQ(static_cast<HFONT>(*temporary), handle);
        CFont owner;
        // Attach makes this wrapper the permanent one, so FromHandle now answers with it instead
        // of the temporary one. The temporary pointer is not used after this.
        EXPECT_TRUE(owner.Attach(handle));
        EXPECT_EQ(CFont::FromHandle(handle), &owner);
        CFont other;
        EXPECT_FALSE(other.Attach(handle));  // one owner per object
        LOGFONTA back{};
        EXPECT_EQ(owner.GetLogFont(&back), int(sizeof back));
        EXPECT_STREQ(back.lfFaceName, "Arial Unicode MS");
        EXPECT_EQ(back.lfHeight, -11);
    }  // the owner deletes it, and the temporary wrapper with it
    EXPECT_EQ(GetResourceCounts(), before);
    // Only the handle's value is looked up here; its object went with the owner's destructor.
    EXPECT_EQ(CFont::FromHandle(handle), nullptr);

    CFont font;
    EXPECT_TRUE(font.CreateFontIndirect(&lf));
    EXPECT_EQ(GetResourceCounts().fonts, before.fonts + 1);
    // Detach hands ownership to the caller: the wrapper has nothing left to delete, and the handle
    // must be deleted by hand or the final count would be off by one.
    HGDIOBJ detached = font.Detach();
    EXPECT_FALSE(font.DeleteObject());
    EXPECT_TRUE(::DeleteObject(detached));

    // Counts return to their start after many create/select/delete cycles.
    for (int i = 0; i < 50; ++i) {
        // Declared first and so destroyed last, after the bitmap and the font.
        CDC memory;
        memory.CreateCompatibleDC(nullptr);
        CFont f;
        f.CreateFontIndirect(&lf);
        CBitmap b;
        b.CreateCompatibleBitmap(&memory, 16, 16);
        CFont* oldFont = memory.SelectObject(&f);
        CBitmap* oldBitmap = memory.SelectObject(&b);
        CDC* wrapper = CDC::FromHandle(memory.m_hDC);
        EXPECT_EQ(wrapper, &memory);
        // Odd passes put the old objects back first; even passes leave the new ones selected while
        // their destructors run. Both ways must bring the counts back.
        if (i % 2) {
            memory.SelectObject(oldFont);
            memory.SelectObject(oldBitmap);
        }
    }
    EXPECT_EQ(GetResourceCounts(), before);
}

TEST(DeviceContext, TemporaryWrapperDiesWithItsHandle) {
    const ResourceCounts before = GetResourceCounts();
    CDC attached;
    HDC memory = ::CreateCompatibleDC(nullptr);
    EXPECT_TRUE(attached.Attach(memory));
    EXPECT_EQ(CDC::FromHandle(memory), &attached);
    EXPECT_TRUE(attached.DeleteDC());
    // DeleteDC clears the wrapper's handle and also removes the handle from the lookup, so a later
    // FromHandle finds nothing.
    EXPECT_EQ(attached.m_hDC, nullptr);
    EXPECT_EQ(CDC::FromHandle(memory), nullptr);

    HDC screen = ::GetDC(nullptr);
    // This wrapper belongs to the handle map, not to the test: it must not be deleted here, nor
    // used once the context is released.
    CDC* temporary = CDC::FromHandle(screen);
    ASSERT_NE(temporary, nullptr);
    ::ReleaseDC(nullptr, screen);  // frees the wrapper too (checked by the sanitizer)
    EXPECT_EQ(GetResourceCounts(), before);
}

}  // namespace
