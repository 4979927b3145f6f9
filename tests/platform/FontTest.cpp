// Fonts: face substitution, sizes, the default font of a context, and the
// LOGFONT a font keeps.
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/base/ResourceCounts.h"
#include "platform/testing/GdiTesting.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {

// Zeroes the whole structure first, so the fields not set here stay at their defaults. snprintf
// cuts a long name at 31 characters and terminates it, so a name without a terminator cannot be
// made through this helper.
LOGFONTA Face(const char* face, int height, LONG weight = FW_DONTCARE, BYTE italic = 0) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", face);
    return lf;
}

// Measures on a screen context with the font selected. A null font selects nothing, so the text is
// measured in whatever font a fresh context starts with. The old font is put back before the
// release, so the caller may delete its own font straight away.
SIZE Measure(HFONT font, const char* text) {
    HDC screen = ::GetDC(nullptr);
    HGDIOBJ old = font ? ::SelectObject(screen, font) : nullptr;
    SIZE size{};
    ::GetTextExtentPoint32A(screen, text, int(std::strlen(text)), &size);
    if (old)
        ::SelectObject(screen, old);
    ::ReleaseDC(nullptr, screen);
    return size;
}

TEST(Font, FacesWithoutAliasesMapToLiberationSans) {
    for (const char* face : {"Arial Unicode MS", "MS Sans Serif", "Liberation Sans"}) {
        CFont font;
        LOGFONTA lf = Face(face, -11);
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        EXPECT_EQ(ResolvedFontFamily(font), CString("Liberation Sans")) << face;
        LOGFONTA back{};
        font.GetLogFont(&back);
        EXPECT_STREQ(back.lfFaceName, face);  // the font keeps the name it was asked for
    }
    // The substituted face measures exactly like Liberation Sans itself.
    CFont a, b;
    LOGFONTA la = Face("Arial Unicode MS", -11), lb = Face("Liberation Sans", -11);
    a.CreateFontIndirect(&la);
    b.CreateFontIndirect(&lb);
    const char* text = "The quick brown fox jumps over the lazy dog 0123456789";
    EXPECT_EQ(Measure(a, text).cx, Measure(b, text).cx);
    EXPECT_EQ(Measure(a, text).cy, Measure(b, text).cy);
}

TEST(Font, SizeWeightAndStyle) {
    // Ordered from small to large, because each size must come out strictly taller than the one
    // before.
    struct { int height; } heights[] = {{-8}, {-11}, {-13}, {-20}, {-40}};
    int previous = 0;
    for (const auto& h : heights) {
        CFont font;
        LOGFONTA lf = Face("Arial Unicode MS", h.height);
        font.CreateFontIndirect(&lf);
        const SIZE size = Measure(font, "X");
        EXPECT_GT(size.cy, previous) << h.height;
        // A negative height asks for the em size, and a cell is at least that tall: for -20 the
        // text must measure 20 or more.
        EXPECT_GE(size.cy, -h.height);
        previous = size.cy;
    }
    // A positive height asks for the cell height.
    CFont cell;
    LOGFONTA lf = Face("Liberation Sans", 30);
    cell.CreateFontIndirect(&lf);
    // 29, 30 and 31 all pass.
    EXPECT_NEAR(Measure(cell, "X").cy, 30, 1);

    CFont regular, bold;
    LOGFONTA lr = Face("Liberation Sans", -20), lbold = Face("Liberation Sans", -20, FW_BOLD);
    regular.CreateFontIndirect(&lr);
    bold.CreateFontIndirect(&lbold);
    // Ten wide letters add up the small difference in width per letter.
    EXPECT_GT(Measure(bold, "mmmmmmmmmm").cx, Measure(regular, "mmmmmmmmmm").cx);
}

TEST(Font, ContextsWithoutAFontUseAnEightPointSans) {
    CFont eightPoint;
    // Eight points at 96 dots per inch is 8 * 96 / 72 = 10.67, which MulDiv rounds to 11, so the
    // request is for height -11.
    LOGFONTA lf = Face("MS Sans Serif", -MulDiv(8, 96, 72));
    eightPoint.CreateFontIndirect(&lf);
    const char* text = "Default text";
    EXPECT_EQ(Measure(nullptr, text).cx, Measure(eightPoint, text).cx);
    EXPECT_EQ(Measure(nullptr, text).cy, Measure(eightPoint, text).cy);
}

TEST(Font, OddRequestsStillGiveAUsableFont) {
    // Taken before the first font exists, so the comparison at the end covers each one made here.
    const ResourceCounts before = GetResourceCounts();
    // 0x80000000 is the lowest LONG and has no positive counterpart, so a height cannot simply be
    // negated.
    LOGFONTA cases[] = {
        Face("", -11),
        Face("No Such Face Anywhere", -11),
        Face("Liberation Sans", 0),
        Face("Liberation Sans", -1000000),
        Face("Liberation Sans", LONG(0x80000000)),
        Face("Liberation Sans", 0x7FFFFFFF),
        Face("Liberation Sans", -11, 5000, 1),
    };
    for (LOGFONTA& lf : cases) {
        SCOPED_TRACE(lf.lfHeight);
        HFONT font = ::CreateFontIndirectA(&lf);
        ASSERT_NE(font, nullptr);
        const SIZE size = Measure(font, "Xy");
        EXPECT_GT(size.cx, 0);
        EXPECT_GT(size.cy, 0);
        // Absurd heights are clamped to at most 2048 pixels to the em.
        EXPECT_LT(size.cy, 4096);
        ::DeleteObject(font);
    }
    // A face name without its terminating zero is cut at 31 characters.
    LOGFONTA full = Face("", -11);
    // Overwrites all 32 characters, including the terminator that Face wrote.
    std::memset(full.lfFaceName, 'A', LF_FACESIZE);
    HFONT font = ::CreateFontIndirectA(&full);
    LOGFONTA back{};
    // GetObject returns the number of bytes stored, so a full copy equals the size of the
    // structure.
    EXPECT_EQ(::GetObjectA(font, sizeof back, &back), int(sizeof back));
    EXPECT_EQ(std::strlen(back.lfFaceName), std::size_t(LF_FACESIZE - 1));
    ::DeleteObject(font);
    EXPECT_EQ(::CreateFontIndirectA(nullptr), nullptr);
    EXPECT_EQ(GetResourceCounts(), before);
}

}  // namespace
