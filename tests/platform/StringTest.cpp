// CString, the string table and the text conversion at the toolkit
// boundary: UTF-8, with bytes outside any sequence read as Windows-1252.
#include "platform/app/Resources.h"
#include "platform/base/String.h"
#include "platform/base/Utf8.h"
#include "platform/testing/ScriptSamples.h"
#include "platform/testing/GdiTesting.h"
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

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

TEST(Codec, EveryByteReadAloneIsItsWindows1252Character) {
    // In this order no byte continues a sequence: each stands alone.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const std::u16string unicode = TextToUnicode(CString(all));
    ASSERT_EQ(unicode.size(), 256u);
    // Written back, the characters are UTF-8, and read the same again.
    const CString written = TextFromUnicode(unicode);
    EXPECT_EQ(written.view().substr(0, 128), std::string_view(all).substr(0, 128));
    EXPECT_EQ(TextToUnicode(written), unicode);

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

TEST(Codec, ValidSequencesReadAsTheirCharactersAndOtherBytesOneByOne) {
    struct { const char* what; std::string bytes; std::u16string unicode; } cases[] = {
        {"two, three and four bytes", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", u"\u00E9\u4E2D\U0001F600"},
        {"a lead byte without its continuation", "\xC3" "a", u"\u00C3a"},
        {"a sequence cut short by the end", "x\xE4\xB8", u"x\u00E4\u00B8"},
        {"a continuation byte alone", "\xA9", u"\u00A9"},
        {"an overlong form", "\xC0\xAF\xE0\x80\xAF", u"\u00C0\u00AF\u00E0\u20AC\u00AF"},
        {"an encoded surrogate", "\xED\xA0\x80", u"\u00ED\u00A0\u20AC"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\u00F4\u0090\u20AC\u20AC"},
        {"bytes no sequence uses", "\xF5\xFF", u"\u00F5\u00FF"},
        {"Windows-1252 text", "caf\xE9 \x80", u"caf\u00E9 \u20AC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToUnicode(CString(c.bytes)), c.unicode) << c.what;
}

TEST(Codec, TextFromTheToolkitIsUtf8AndRoundTrips) {
    struct { std::u16string text; CString expected; } cases[] = {
        {u"plain", "plain"},
        {u"\u20AC5", "\xE2\x82\xAC" "5"},
        {u"\u4E2D\u6587", "\xE4\xB8\xAD\xE6\x96\x87"},
        {u"a\U0001F600b", "a\xF0\x9F\x98\x80" "b"},
        {u"\u00E9\u0301", "\xC3\xA9\xCC\x81"},
        {std::u16string(1, char16_t(0xD800)) + u"x", "?x"},  // a lone surrogate has no UTF-8 form
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextFromUnicode(c.text), c.expected);
    for (const ScriptSample& sample : kScriptSamples) {
        if (sample.typable) {
            EXPECT_EQ(TextFromUnicode(TextToUnicode(CString(sample.text))), CString(sample.text)) << sample.name;
        }
    }
}

TEST(Utf8, ASequenceIsValidOnlyWhole) {
    char32_t code = 0;
    EXPECT_EQ(Utf8Sequence("\xE4\xB8\xAD", 3, &code), 3);
    EXPECT_EQ(code, U'\u4E2D');
    EXPECT_EQ(Utf8Sequence("\xE4\xB8\xAD", 2, &code), 0);  // only two bytes may be read
    EXPECT_FALSE(HasUtf8Sequences("caf\xE9 \xC3", 6));
    EXPECT_TRUE(HasUtf8Sequences("caf\xC3\xA9", 5));
    EXPECT_TRUE(EndsInsideUtf8Sequence("a\xF0\x9F\x98"));
    EXPECT_FALSE(EndsInsideUtf8Sequence("a\xF0\x9F\x98\x80"));
    EXPECT_FALSE(EndsInsideUtf8Sequence("\xC3\xA9"));
    EXPECT_FALSE(EndsInsideUtf8Sequence("\xA9"));
}

TEST(Utf8, AsciiOnlyWithoutAnyByteFrom0x80) {
    // Every length up to a few steps of the wide reads, with the one high
    // byte at every place: the first, the last, and those between the steps.
    for (std::size_t length = 0; length <= 40; ++length) {
        const std::string plain(length, 'a');
        EXPECT_TRUE(IsAscii(plain)) << length;
        for (std::size_t at = 0; at < length; ++at)
            for (char high : {'\x80', '\xFF'}) {
                std::string text = plain;
                text[at] = high;
                EXPECT_FALSE(IsAscii(text)) << "length " << length << ", high byte at " << at;
            }
    }
    EXPECT_TRUE(IsAscii(std::string_view("\x7F\0\t~", 4)));
}

// Runs of characters of three bytes from a set, read many at a time, end
// where a walk over the characters one by one ends: at the first byte that
// leads no such character, or a character outside the set, wherever in the
// text it lies.
TEST(Utf8, ThreeByteRunsEndWhereTheWalkByCharactersEnds) {
    std::vector<std::uint32_t> set(2048, 0);
    for (char32_t code : {U'\u4E2D', U'\u6587', U'\uFFFF', U'\u0800', U'\uAC00'})
        set[code >> 5] |= std::uint32_t(1) << (code & 31);
    // In the set; outside it but well formed; and bytes that are not such a
    // character: ASCII, a continuation byte, two bytes, an overlong form, a
    // surrogate, four bytes, a character cut short.
    const std::string in[] = {"\xE4\xB8\xAD", "\xE6\x96\x87", "\xEF\xBF\xBF", "\xE0\xA0\x80", "\xEA\xB0\x80"};
    const std::string other[] = {"\xE5\x9B\xBD", "a", "\x80", "\xC3\xA9", "\xE0\x80\x80", "\xED\xA0\x80", "\xF0\x9F\x98\x80", "\xE4\xB8"};
    auto walk = [&](const std::string& text) {
        std::size_t at = 0;
        char32_t code;
        while (at + 3 <= text.size() && Utf8Sequence(text.data() + at, text.size() - at, &code) == 3 && ((set[code >> 5] >> (code & 31)) & 1))
            at += 3;
        return at;
    };
    std::mt19937 rng(20270104);
    std::uniform_int_distribution<int> length(0, 40), pickIn(0, int(std::size(in)) - 1), pickOther(0, int(std::size(other)) - 1);
    for (int i = 0; i < 3000; ++i) {
        const int n = length(rng);
        std::string text;
        for (int k = 0; k < n; ++k)
            text += in[std::size_t(pickIn(rng))];
        // Most texts get something else at a random place: at the end, in
        // the middle of a step, or nowhere.
        if (i % 4 != 0)
            text.insert(std::uniform_int_distribution<int>(0, n)(rng) * 3, other[std::size_t(pickOther(rng))]);
        ASSERT_EQ(ThreeByteRunIn(text.data(), text.size(), set.data()), walk(text)) << "text of " << text.size() << " bytes, " << i;
    }
}

TEST(Utf8, CaseFoldsInEveryScriptAndChangesCaseByCharacter) {
    struct { const char* a; const char* b; } same[] = {
        {"Apple", "aPPLE"}, {"\xC9t\xE9", "\xE9T\xC9"},  // Windows-1252 letters
        {"ΚΑΛΗΜΈΡΑ", "καλημέρα"}, {"ПРИВЕТ", "привет"}, {"ŁÓDŹ", "łódź"}, {"\xC9t\xE9", "ÉTÉ"},
    };
    for (const auto& c : same)
        EXPECT_EQ(FoldCase(c.a), FoldCase(c.b)) << c.a;
    EXPECT_NE(FoldCase("你好"), FoldCase("好你"));
    CString s("Καλημέρα \xE9 ok");
    s.MakeUpper();
    EXPECT_EQ(s, CString("ΚΑΛΗΜΈΡΑ \xC9 OK"));
    s.MakeLower();
    EXPECT_EQ(s, CString("καλημέρα \xE9 ok"));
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
