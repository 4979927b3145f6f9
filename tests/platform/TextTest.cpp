// Text measurement and single-line drawing: additive widths, vertical
// centring, ampersand prefixes and clipping.
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/base/ResourceCounts.h"
#include "platform/window/Window.h"
#include "platform/testing/FixedTextMetrics.h"
#include "platform/testing/GdiTesting.h"
#include <gtest/gtest.h>
#include <cstring>
#include <random>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(0, 0, 0);

LOGFONTA Face(const char* face, int height) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", face);
    return lf;
}

// Glyph coverage of a full pixel is not always quite 100%.
bool Near(COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= 8 && std::abs(GetGValue(a) - GetGValue(b)) <= 8 &&
           std::abs(GetBValue(a) - GetBValue(b)) <= 8;
}

// The rows and columns of a surface that hold anything but white, in device
// pixels; first > last when there is none.
struct Extent {
    int firstRow = 1 << 30, lastRow = -1, firstColumn = 1 << 30, lastColumn = -1;
};

Extent InkExtent(const TestSurface& surface, int top = 0, int bottom = -1) {
    Extent e;
    if (bottom < 0)
        bottom = surface.DeviceHeight();
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < surface.DeviceWidth(); ++x)
            if (surface.DevicePixel(x, y) != kWhite) {
                e.firstRow = std::min(e.firstRow, y);
                e.lastRow = std::max(e.lastRow, y);
                e.firstColumn = std::min(e.firstColumn, x);
                e.lastColumn = std::max(e.lastColumn, x);
            }
    return e;
}

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        LOGFONTA lf = Face("Arial Unicode MS", -MulDiv(8, 96, 72));
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
    }
    // Draws into a fresh surface with the view's settings: the font,
    // transparent background and black text.
    void Draw(TestSurface& surface, const char* text, CRect rect, UINT format = DT_SINGLELINE | DT_VCENTER) {
        CDC* dc = CDC::FromHandle(surface.dc());
        dc->SelectObject(&font);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(kInk);
        dc->DrawText(text, -1, &rect, format);
    }
    int LineHeight() {
        HDC screen = ::GetDC(nullptr);
        HGDIOBJ old = ::SelectObject(screen, font);
        SIZE size{};
        ::GetTextExtentPoint32A(screen, "X", 1, &size);
        ::SelectObject(screen, old);
        ::ReleaseDC(nullptr, screen);
        return size.cy;
    }
    CFont font;
};

TEST_F(TextTest, ExtentIsTheSumOfCharacterWidths) {
    HDC screen = ::GetDC(nullptr);
    CDC* dc = CDC::FromHandle(screen);
    CFont* old = dc->SelectObject(&font);
    int widths[256];
    ASSERT_TRUE(dc->GetCharWidth(0, 255, widths));
    int single = 0;
    ASSERT_TRUE(dc->GetCharWidth('W', 'W', &single));
    EXPECT_EQ(single, widths[int('W')]);
    EXPECT_GT(widths[int('W')], widths[int('i')]);

    std::mt19937 random(1234);
    std::uniform_int_distribution<int> byte(32, 255), length(1, 400);
    for (int line = 0; line < 200; ++line) {
        // Windows-1252 text: no byte continues one that may lead a UTF-8
        // sequence, so that every byte reads alone.
        std::string text(std::size_t(length(random)), ' ');
        for (std::size_t i = 0; i < text.size(); ++i) {
            int b = byte(random);
            while (i > 0 && static_cast<unsigned char>(text[i - 1]) >= 0xC2 && b >= 0x80 && b < 0xC0)
                b = byte(random);
            text[i] = char(b);
        }
        long long sum = 0;
        for (unsigned char c : text)
            sum += widths[c];
        const CSize extent = dc->GetTextExtent(CString(text));
        ASSERT_EQ(extent.cx, sum) << text;
        // A prefix too: the wrap measures prefixes and relies on this.
        const std::size_t cut = text.size() / 2;
        long long prefixSum = 0;
        for (std::size_t i = 0; i < cut; ++i)
            prefixSum += widths[static_cast<unsigned char>(text[i])];
        ASSERT_EQ(dc->GetTextExtent(text.c_str(), int(cut)).cx, prefixSum);
    }
    // Kerning pairs and ligature candidates are no exception.
    for (const char* text : {"AV", "To", "fi", "ffl", "Wa.", "&&&x", "a\tb\r\nc"}) {
        long long sum = 0;
        for (const char* p = text; *p; ++p)
            sum += widths[static_cast<unsigned char>(*p)];
        EXPECT_EQ(dc->GetTextExtent(text, int(std::strlen(text))).cx, sum) << text;
    }
    // The height is the line height of the font, whatever the text.
    EXPECT_EQ(dc->GetTextExtent("X", 1).cy, dc->GetTextExtent("gjpq\xC9", 5).cy);
    EXPECT_EQ(dc->GetTextExtent("", 0).cx, 0);
    EXPECT_FALSE(::GetTextExtentPoint32A(screen, "abc", -1, nullptr));
    EXPECT_FALSE(dc->GetCharWidth(10, 256, widths));
    dc->SelectObject(old);
    ::ReleaseDC(nullptr, screen);
}

TEST_F(TextTest, FixedMetricsSeamReplacesMeasurementOnly) {
    HDC screen = ::GetDC(nullptr);
    CDC* dc = CDC::FromHandle(screen);
    dc->SelectObject(&font);
    {
        ScopedFixedTextMetrics fixed(7, 18);
        EXPECT_EQ(dc->GetTextExtent(CString("alpha beta")), CSize(70, 18));
        int w[3];
        dc->GetCharWidth('a', 'c', w);
        EXPECT_EQ(w[2], 7);
        {
            ScopedFixedTextMetrics inner(2, 3);
            EXPECT_EQ(dc->GetTextExtent("ab", 2), CSize(4, 3));
        }
        EXPECT_EQ(dc->GetTextExtent("ab", 2), CSize(14, 18));
    }
    EXPECT_NE(dc->GetTextExtent("ab", 2), CSize(14, 18));
    ::ReleaseDC(nullptr, screen);
}

TEST_F(TextTest, VerticalCentringPutsAnOddSpareRowBelow) {
    const int h = LineHeight();
    // The rows that glyphs of "H" cover in a rectangle exactly one line high.
    TestSurface reference(40, h + 20);
    Draw(reference, "H", CRect(2, 10, 40, 10 + h));
    const Extent base = InkExtent(reference);
    ASSERT_LE(base.firstRow, base.lastRow);
    for (int spare = 0; spare <= 9; ++spare) {
        TestSurface surface(40, h + 20);
        Draw(surface, "H", CRect(2, 10, 40, 10 + h + spare));
        const Extent e = InkExtent(surface);
        EXPECT_EQ(e.firstRow, base.firstRow + spare / 2) << "spare " << spare;
        EXPECT_EQ(e.lastRow, base.lastRow + spare / 2) << "spare " << spare;
        EXPECT_EQ(e.firstColumn, base.firstColumn);
    }
}

TEST_F(TextTest, AmpersandPrefixesHideAndUnderline) {
    const int h = LineHeight();
    auto inkOf = [&](const char* text, UINT format) {
        TestSurface surface(120, h);
        Draw(surface, text, CRect(0, 0, 120, h), format);
        Extent e = InkExtent(surface);
        return std::make_pair(e, [&surface, h] {  // columns with ink below the baseline area
            std::string columns;
            for (int x = 0; x < surface.DeviceWidth(); ++x) {
                bool ink = false;
                for (int y = 0; y < h; ++y)
                    ink = ink || surface.DevicePixel(x, y) != kWhite;
                columns += ink ? '#' : '.';
            }
            return columns;
        }());
    };
    // A single & is not drawn: "&File" draws the same columns as "File"
    // plus an underline under F only; "&&" draws one &.
    const auto plain = inkOf("File", DT_SINGLELINE | DT_VCENTER);
    const auto prefixed = inkOf("&File", DT_SINGLELINE | DT_VCENTER);
    const auto literal = inkOf("&File", DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    const auto doubled = inkOf("&&File", DT_SINGLELINE | DT_VCENTER);
    EXPECT_EQ(prefixed.first.firstColumn, plain.first.firstColumn);
    EXPECT_EQ(prefixed.first.lastColumn, plain.first.lastColumn);
    EXPECT_GT(prefixed.first.lastRow, plain.first.lastRow);  // the underline lies below the glyphs
    EXPECT_GT(literal.first.lastColumn, plain.first.lastColumn);
    EXPECT_EQ(doubled.second, literal.second);  // && and a literal & look the same

    // The underline covers exactly the advance of the character after &.
    HDC screen = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(screen, font);
    int widthF = 0, widthI = 0;
    ::GetCharWidth32A(screen, 'F', 'F', &widthF);
    ::GetCharWidth32A(screen, 'i', 'i', &widthI);
    ::SelectObject(screen, old);
    ::ReleaseDC(nullptr, screen);
    TestSurface surface(120, h);
    Draw(surface, "&Fi", CRect(0, 0, 120, h));
    const int underlineRow = InkExtent(surface).lastRow;
    TestSurface without(120, h);
    Draw(without, "Fi", CRect(0, 0, 120, h));
    ASSERT_GT(underlineRow, InkExtent(without).lastRow);
    for (int x = 0; x < 120; ++x)
        EXPECT_EQ(surface.DevicePixel(x, underlineRow) == kInk, x < widthF) << x;
    // A trailing & underlines nothing and draws nothing.
    EXPECT_EQ(inkOf("File&", DT_SINGLELINE | DT_VCENTER).second, plain.second);
    (void)widthI;
}

TEST_F(TextTest, DrawingIsClippedToTheRectangle) {
    const int h = LineHeight();
    TestSurface surface(100, 3 * h);
    Draw(surface, "WWWWWWWWWWWWWWWWWWWW", CRect(10, h, 40, 2 * h));
    const Extent e = InkExtent(surface);
    EXPECT_GE(e.firstColumn, 10);
    EXPECT_LE(e.lastColumn, 39);
    EXPECT_GE(e.firstRow, h);
    EXPECT_LE(e.lastRow, 2 * h - 1);
    EXPECT_EQ(e.lastColumn, 39);  // it did reach the right edge

    // A rectangle lower than the line cuts the glyphs at its edges.
    TestSurface low(100, 3 * h);
    Draw(low, "Hg", CRect(0, h + 3, 100, h + 6));
    const Extent cut = InkExtent(low);
    EXPECT_GE(cut.firstRow, h + 3);
    EXPECT_LE(cut.lastRow, h + 5);

    // Empty and inverted rectangles draw nothing; tabs and line breaks stay
    // on the one line.
    for (CRect r : {CRect(10, 0, 10, h), CRect(50, 0, 20, h), CRect(0, 5, 100, 5)}) {
        TestSurface none(100, h);
        Draw(none, "Hello", r);
        EXPECT_GT(InkExtent(none).firstRow, InkExtent(none).lastRow);
    }
    TestSurface breaks(200, 3 * h);
    Draw(breaks, "ab\r\ncd\tef\ngh", CRect(0, h, 200, 2 * h));
    const Extent oneLine = InkExtent(breaks);
    EXPECT_GE(oneLine.firstRow, h);
    EXPECT_LT(oneLine.lastRow, 2 * h);
}

TEST_F(TextTest, MultiLineTextBreaksAtLineEndsAndWordsWhenAsked) {
    const int h = LineHeight();
    auto lineBands = [&](const char* text, UINT format, int width) {
        TestSurface surface(200, 6 * h);
        Draw(surface, text, CRect(10, 0, 10 + width, 6 * h), format);
        std::string bands;
        for (int line = 0; line < 6; ++line) {
            const Extent e = InkExtent(surface, line * h, (line + 1) * h);
            bands += e.firstRow <= e.lastRow ? '#' : '.';
            if (e.firstRow <= e.lastRow) {
                EXPECT_GE(e.firstColumn, 10) << text;
                EXPECT_LT(e.lastColumn, 10 + width) << text;
            }
        }
        return bands;
    };
    EXPECT_EQ(lineBands("one\ntwo\r\nthree", DT_LEFT, 180), "###...");
    EXPECT_EQ(lineBands("one\n\nthree", DT_LEFT, 180), "#.#...");
    EXPECT_EQ(lineBands("alpha beta gamma delta", DT_WORDBREAK, 180), "#.....");
    EXPECT_EQ(lineBands("alpha beta gamma delta", DT_WORDBREAK | DT_CENTER, 40), "####..");
    // Without word breaks a long line is only clipped.
    EXPECT_EQ(lineBands("alpha beta gamma delta", DT_LEFT, 40), "#.....");
}

TEST_F(TextTest, ColoursAndBackgroundModes) {
    const int h = LineHeight();
    TestSurface surface(60, h);
    CDC* dc = CDC::FromHandle(surface.dc());
    CFont* old = dc->SelectObject(&font);
    EXPECT_EQ(dc->SetTextColor(RGB(200, 0, 0)), kInk);
    CRect r(0, 0, 60, h);
    dc->SetBkMode(TRANSPARENT);
    dc->DrawText(CString("III"), &r, DT_SINGLELINE | DT_VCENTER);
    bool red = false;
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < h; ++y) {
            const COLORREF p = surface.DevicePixel(x, y);
            red = red || Near(p, RGB(200, 0, 0));
            EXPECT_TRUE(p == kWhite || (GetRValue(p) >= GetGValue(p) && GetGValue(p) == GetBValue(p))) << x << "," << y;
        }
    EXPECT_TRUE(red);
    // OPAQUE fills the text's cell in the background colour.
    TestSurface opaque(60, h);
    CDC* odc = CDC::FromHandle(opaque.dc());
    odc->SelectObject(&font);
    odc->SetBkColor(RGB(0, 0, 255));
    EXPECT_EQ(odc->GetBkMode(), OPAQUE);
    odc->DrawText(CString("III"), &r, DT_SINGLELINE | DT_VCENTER);
    EXPECT_EQ(opaque.DevicePixel(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(opaque.DevicePixel(59, 0), kWhite);
    dc->SelectObject(old);
}

TEST_F(TextTest, RatioTwoDrawsSharpAtTheSameLogicalPlaces) {
    const int h = LineHeight();
    TestSurface one(80, h);
    TestSurface two(80, h, 2.0);
    Draw(one, "Illinois", CRect(3, 0, 80, h));
    Draw(two, "Illinois", CRect(3, 0, 80, h));
    const Extent a = InkExtent(one), b = InkExtent(two);
    EXPECT_NEAR(b.firstColumn, 2 * a.firstColumn, 2);
    EXPECT_NEAR(b.lastColumn, 2 * a.lastColumn + 1, 3);
    EXPECT_NEAR(b.firstRow, 2 * a.firstRow, 2);
    // The stems of I and l are two device pixels of full ink, not a blur.
    int solid = 0;
    for (int x = 0; x < two.DeviceWidth(); ++x)
        solid += Near(two.DevicePixel(x, (b.firstRow + b.lastRow) / 2), kInk);
    EXPECT_GE(solid, 8);
}

TEST_F(TextTest, HugeTextIsMeasuredAndDrawnWithoutTrouble) {
    const ResourceCounts before = GetResourceCounts();
    std::string huge(2'000'000, 'w');
    {
    TestSurface surface(50, 20);
    CDC* dc = CDC::FromHandle(surface.dc());
    dc->SelectObject(&font);
    const CSize extent = dc->GetTextExtent(CString(huge));
    int w = 0;
    dc->GetCharWidth('w', 'w', &w);
    EXPECT_EQ(extent.cx, 2'000'000LL * w);
    CRect r(0, 0, 50, 20);
    EXPECT_GT(dc->DrawText(CString(huge), &r, DT_SINGLELINE | DT_VCENTER), 0);
    }
    EXPECT_EQ(GetResourceCounts(), before);
}

// What a paint does on its off-screen surface, mixing text with fills and
// changes of colour, mode, font and clip: the same on any context.
void Compose(CDC* dc, CFont* font, CFont* other, int width, int height) {
    dc->FillSolidRect(0, 0, width, height, kWhite);
    dc->SetBkMode(TRANSPARENT);
    CFont* old = dc->SelectObject(font);
    dc->SetTextColor(kInk);
    CRect line(4, 2, width - 4, 20);
    dc->DrawText("Mirela Castor", -1, &line, DT_SINGLELINE | DT_VCENTER);
    line.OffsetRect(8, 16);
    dc->DrawText("Born May 11, 1890; died October 8, 1961, long enough to be clipped", -1, &line, DT_SINGLELINE | DT_VCENTER);
    // A fill across text already drawn, then text over the fill.
    dc->FillSolidRect(30, 10, 40, 12, RGB(220, 230, 255));
    dc->SetTextColor(RGB(0, 51, 102));
    CRect over(24, 8, 90, 24);
    dc->DrawText("&Popular works:", -1, &over, DT_SINGLELINE | DT_VCENTER);
    // A narrow clip that cuts glyphs, in the opaque mode.
    dc->SetBkMode(OPAQUE);
    dc->SetBkColor(RGB(255, 255, 200));
    CRect narrow(10, 40, 47, 54);
    dc->DrawText("Saltlines (1921).", -1, &narrow, DT_SINGLELINE | DT_VCENTER);
    dc->SetBkMode(TRANSPARENT);
    // Another font, and text that wraps over several lines.
    dc->SelectObject(other);
    dc->SetTextColor(RGB(160, 0, 40));
    CRect wrapped(60, 36, width - 2, height - 2);
    dc->DrawText("I travel light: two brushes, one coat, a notebook, and the stubborn belief", -1, &wrapped, DT_WORDBREAK);
    dc->SelectObject(font);
    dc->SetTextColor(kInk);
    CRect last(4, height - 18, width - 4, height - 2);
    dc->DrawText("The Mill (1858).", -1, &last, DT_SINGLELINE | DT_BOTTOM);
    dc->Draw3dRect(0, 0, width, height, kInk, kInk);
    dc->SelectObject(old);
}

TEST_F(TextTest, AnOffScreenSurfaceShowsTheSamePixelsAsDrawingStraightOntoAnImage) {
    LOGFONTA lf = Face("Arial Unicode MS", -15);
    lf.lfWeight = FW_BOLD;
    CFont bold;
    ASSERT_TRUE(bold.CreateFontIndirect(&lf));
    constexpr int kWidth = 200, kHeight = 90;
    for (double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        TestSurface direct(kWidth, kHeight, ratio);
        Compose(CDC::FromHandle(direct.dc()), &font, &bold, kWidth, kHeight);

        // The same drawing on a memory context, copied onto an image.
        TestSurface copied(kWidth, kHeight, ratio, RGB(9, 9, 9));
        CDC* target = CDC::FromHandle(copied.dc());
        CDC memory;
        ASSERT_TRUE(memory.CreateCompatibleDC(target));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(target, kWidth, kHeight));
        CBitmap* oldBitmap = memory.SelectObject(&bitmap);
        Compose(&memory, &font, &bold, kWidth, kHeight);
        target->BitBlt(0, 0, kWidth, kHeight, &memory, 0, 0, SRCCOPY);
        memory.SelectObject(oldBitmap);

        int differing = 0;
        for (int y = 0; y < direct.DeviceHeight(); ++y)
            for (int x = 0; x < direct.DeviceWidth(); ++x)
                if (direct.DevicePixel(x, y) != copied.DevicePixel(x, y) && ++differing <= 5)
                    ADD_FAILURE() << "device pixel " << x << "," << y << ": " << std::hex << copied.DevicePixel(x, y) << " not "
                                  << direct.DevicePixel(x, y);
        EXPECT_EQ(differing, 0);
    }
}

// Pixels of a memory context that are not white.
int InkIn(CDC& dc, const CRect& area) {
    int ink = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            ink += dc.GetPixel(x, y) != kWhite;
    return ink;
}

TEST_F(TextTest, TextOnAMemoryContextGoesAlongWithOtherDrawingAndItsBitmapsComingAndGoing) {
    const ResourceCounts start = GetResourceCounts();
    {
        TestSurface screen(10, 10);
        CDC* screenDC = CDC::FromHandle(screen.dc());
        CDC memory, second;
        ASSERT_TRUE(memory.CreateCompatibleDC(screenDC));
        ASSERT_TRUE(second.CreateCompatibleDC(screenDC));
        CBitmap a, b, c;
        ASSERT_TRUE(a.CreateCompatibleBitmap(screenDC, 120, 40));
        ASSERT_TRUE(b.CreateCompatibleBitmap(screenDC, 120, 40));
        ASSERT_TRUE(c.CreateCompatibleBitmap(screenDC, 120, 40));
        CBitmap* oldMemory = memory.SelectObject(&a);
        CBitmap* oldSecond = second.SelectObject(&c);
        for (CDC* dc : {&memory, &second}) {
            dc->SelectObject(&font);
            dc->SetBkMode(TRANSPARENT);
            dc->FillSolidRect(0, 0, 120, 40, kWhite);
        }
        const CRect left(0, 0, 60, 40), right(60, 0, 120, 40);
        CRect text(2, 0, 58, 20);

        // Text, then a size grip drawn by the toolkit on the same surface,
        // then text again.
        memory.DrawText("Tobias Hurst", -1, &text, DT_SINGLELINE | DT_VCENTER);
        CRect grip(100, 20, 116, 36);
        ASSERT_TRUE(DrawFrameControl(memory.m_hDC, &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP));
        EXPECT_GT(InkIn(memory, grip), 0);
        EXPECT_GT(InkIn(memory, left), 0);
        text.OffsetRect(0, 20);
        memory.DrawText("Ada Wren", -1, &text, DT_SINGLELINE | DT_VCENTER);

        // Two contexts drawing in turn, each onto its own bitmap.
        CRect there(62, 0, 118, 20);
        second.DrawText("Moss (1840).", -1, &there, DT_SINGLELINE | DT_VCENTER);
        memory.DrawText("Harbor", -1, &there, DT_SINGLELINE | DT_VCENTER);
        second.DrawText("Harbor", -1, &text, DT_SINGLELINE | DT_VCENTER);
        EXPECT_GT(InkIn(second, left), 0);
        EXPECT_GT(InkIn(second, right), 0);

        // Another bitmap selected: text goes there, and the first keeps what
        // it had.
        const int onA = InkIn(memory, CRect(0, 0, 120, 40));
        memory.SelectObject(&b);
        memory.FillSolidRect(0, 0, 120, 40, kWhite);
        memory.DrawText("Grey Fens", -1, &there, DT_SINGLELINE | DT_VCENTER);
        EXPECT_EQ(InkIn(memory, left), 0);
        EXPECT_GT(InkIn(memory, right), 0);
        memory.SelectObject(&a);
        EXPECT_EQ(InkIn(memory, CRect(0, 0, 120, 40)), onA);

        // A bitmap deleted while selected, just after text was drawn on it:
        // the context has nothing left to draw on.
        memory.SelectObject(&b);
        memory.DrawText("Rain", -1, &text, DT_SINGLELINE | DT_VCENTER);
        ASSERT_TRUE(b.DeleteObject());
        EXPECT_GT(memory.DrawText("Rain", -1, &text, DT_SINGLELINE | DT_VCENTER), 0);
        EXPECT_EQ(memory.GetPixel(5, 5), CLR_INVALID);

        // A context deleted just after text was drawn, then its bitmap.
        memory.SelectObject(&a);
        memory.DrawText("The end", -1, &text, DT_SINGLELINE | DT_VCENTER);
        memory.SelectObject(oldMemory);
        ASSERT_TRUE(memory.DeleteDC());
        ASSERT_TRUE(a.DeleteObject());
        second.DrawText("still here", -1, &text, DT_SINGLELINE | DT_VCENTER);
        second.SelectObject(oldSecond);
        second.DeleteDC();
    }
    EXPECT_EQ(GetResourceCounts(), start);
}

}  // namespace
