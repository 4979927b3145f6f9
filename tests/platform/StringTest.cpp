// CString, the string table and the Windows-1252 conversion at the toolkit
// boundary.
#include "platform/app/Resources.h"
#include "platform/base/String.h"
#include "platform/testing/GdiTesting.h"
#include <gtest/gtest.h>

namespace {

TEST(CString, NulIsAnOrdinaryCountedCharacter) {
    const CString withNul("ab\0cd", 5);
    EXPECT_EQ(withNul.GetLength(), 5);
    EXPECT_EQ(withNul.GetAt(2), '\0');
    EXPECT_EQ(withNul.Find('c'), 3);
    EXPECT_EQ(withNul.Find("cd"), 3);
    EXPECT_EQ(withNul.Mid(2), CString("\0cd", 3));
    EXPECT_EQ(withNul.Right(2), CString("cd"));
    EXPECT_NE(withNul, CString("ab"));  // not cut at the NUL
    EXPECT_EQ((withNul + "x").GetLength(), 6);
    // Only construction from a C string stops at the first NUL.
    EXPECT_EQ(CString("ab\0cd").GetLength(), 2);
}

TEST(CString, SubstringsClampOutOfRangeArguments) {
    const CString s("alpha beta");
    struct { CString got, expected; } cases[] = {
        {s.Left(5), "alpha"}, {s.Left(-1), ""}, {s.Left(99), "alpha beta"},
        {s.Right(4), "beta"}, {s.Right(0), ""}, {s.Right(50), "alpha beta"},
        {s.Mid(6), "beta"}, {s.Mid(-3), "alpha beta"}, {s.Mid(20), ""},
        {s.Mid(2, 3), "pha"}, {s.Mid(8, 10), "ta"}, {s.Mid(3, -1), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
    EXPECT_EQ(s.Find(' '), 5);
    EXPECT_EQ(s.Find('a', 5), 9);
    EXPECT_EQ(s.Find('a', 10), -1);
    EXPECT_EQ(s.Find('a', -1), -1);
    EXPECT_EQ(s.Find("beta", 7), -1);
    EXPECT_EQ(s.Find(nullptr), -1);
}

TEST(CString, CaseMappingFollowsTheCodePage) {
    CString s("Abc \xE9\xE8 \x9A\x9C\x9E\xFF \xDF\xF7 12");
    s.MakeUpper();
    EXPECT_EQ(s, CString("ABC \xC9\xC8 \x8A\x8C\x8E\x9F \xDF\xF7 12"));
    s.MakeLower();
    EXPECT_EQ(s, CString("abc \xE9\xE8 \x9A\x9C\x9E\xFF \xDF\xF7 12"));
}

TEST(CString, BufferAccess) {
    CString s("abc");
    char* buffer = s.GetBuffer(10);
    std::snprintf(buffer, 10, "%s", "xyzzy");
    s.ReleaseBuffer();
    EXPECT_EQ(s, CString("xyzzy"));
    buffer = s.GetBuffer(0);
    buffer[1] = 'Q';
    s.ReleaseBuffer(3);
    EXPECT_EQ(s, CString("xQz"));
}

TEST(CString, LoadStringReadsTheRegisteredTable) {
    const STRINGRESOURCE table[] = {{101, "&About Wickmere..."}, {7, ""}};
    AfxSetStringTable(table, 2);
    CString s("stale");
    EXPECT_TRUE(s.LoadString(101));
    EXPECT_EQ(s, CString("&About Wickmere..."));
    EXPECT_TRUE(s.LoadStringA(7));
    EXPECT_TRUE(s.IsEmpty());
    s = "stale";
    EXPECT_FALSE(s.LoadString(102));
    EXPECT_TRUE(s.IsEmpty());
    AfxSetStringTable(nullptr, 0);
    EXPECT_FALSE(s.LoadString(101));
}

TEST(Codec, EveryByteRoundTripsThroughUnicode) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const std::u16string unicode = TextToUnicode(CString(all));
    ASSERT_EQ(unicode.size(), 256u);
    EXPECT_EQ(TextFromUnicode(unicode), CString(all));

    // Spot checks of the high half: the euro sign, typographic quotes, and
    // the five unassigned bytes as the C1 controls of the same number.
    struct { unsigned char byte; char16_t code; } cases[] = {
        {0x00, 0x0000}, {0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081}, {0x8D, 0x008D},
        {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D}, {0x93, 0x201C}, {0x9F, 0x0178}, {0xA0, 0x00A0},
        {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(unicode[c.byte], c.code) << int(c.byte);
}

TEST(Codec, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    struct { std::u16string text; CString expected; } cases[] = {
        {u"\u20AC5", "\x80" "5"},
        {u"\u0080", "?"},                 // a C1 control whose byte is the euro sign
        {u"\u0082", "?"},
        {u"\u4E2D\u6587", "??"},
        {u"a\U0001F600b", "a?b"},         // one character outside the basic plane
        {u"\u00E9\u0301", "\xE9?"},       // a combining accent has no byte
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextFromUnicode(c.text), c.expected);
}

TEST(Codec, PathsKeepTheirFileSystemBytes) {
    // File names are UTF-8 bytes here, not Windows-1252.
    const CString paths[] = {CString("/tmp/plain.bmp"), CString("/tmp/caf\xC3\xA9.bmp"), CString("/tmp/\xE2\x82\xAC \xF0\x9F\x98\x80.bmp")};
    for (const CString& path : paths)
        EXPECT_EQ(PathFromUnicode(PathToUnicode(path)), path);
    EXPECT_EQ(PathToUnicode(CString("/tmp/caf\xC3\xA9")), u"/tmp/caf\u00E9");
    EXPECT_EQ(PathFromUnicode(u"/tmp/\u4E2D.bmp"), CString("/tmp/\xE4\xB8\xAD.bmp"));
}

}  // namespace
