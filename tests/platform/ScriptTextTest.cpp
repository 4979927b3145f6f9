// Text in many scripts on the drawing surface: each grapheme cluster is
// drawn with a glyph of some font (not the missing-glyph box, not '?'), the
// extent is the sum of the clusters' advances, and what is drawn stays
// within what is measured.
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/testing/FixedTextMetrics.h"
#include "platform/testing/GdiTesting.h"
#include "platform/testing/ScriptSamples.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

class ScriptTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        LOGFONTA lf{};
        lf.lfHeight = -MulDiv(8, 96, 72);  // the view's 8 points
        lf.lfCharSet = DEFAULT_CHARSET;
        std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", "Arial Unicode MS");
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        screen = ::GetDC(nullptr);
        measure = CDC::FromHandle(screen);
        oldFont = measure->SelectObject(&font);
    }
    void TearDown() override {
        measure->SelectObject(oldFont);
        ::ReleaseDC(nullptr, screen);
    }
    // Draws `text` on one line of a fresh surface, black on white, in the
    // test's font or `with`.
    void Draw(TestSurface& surface, const std::string& text, int left = 2, CFont* with = nullptr) {
        CDC* dc = CDC::FromHandle(surface.dc());
        CFont* old = dc->SelectObject(with ? with : &font);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(RGB(0, 0, 0));
        CRect rect(left, 0, surface.DeviceWidth(), surface.DeviceHeight());
        dc->DrawText(text.c_str(), int(text.size()), &rect, DT_SINGLELINE | DT_VCENTER);
        dc->SelectObject(old);
    }
    std::vector<int> Advances(const std::string& text) {
        std::vector<int> advances(text.size());
        EXPECT_TRUE(measure->GetClusterAdvances(text.c_str(), int(text.size()), advances.data()));
        return advances;
    }
    // The grapheme clusters of a text, as the surface finds them.
    std::vector<std::string> Clusters(const std::string& text) {
        const std::vector<int> advances = Advances(text);
        std::vector<std::string> clusters;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (advances[i] != kClusterContinues) clusters.emplace_back();
            clusters.back() += text[i];
        }
        return clusters;
    }
    static std::vector<COLORREF> PixelsOf(const TestSurface& surface) {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < surface.DeviceHeight(); ++y)
            for (int x = 0; x < surface.DeviceWidth(); ++x)
                pixels.push_back(surface.DevicePixel(x, y));
        return pixels;
    }
    static int Ink(const TestSurface& surface, int fromColumn = 0, int toColumn = 1 << 30) {
        int ink = 0;
        for (int y = 0; y < surface.DeviceHeight(); ++y)
            for (int x = std::max(0, fromColumn); x < std::min(toColumn, surface.DeviceWidth()); ++x)
                ink += surface.DevicePixel(x, y) != kWhite;
        return ink;
    }

    CFont font;
    HDC screen = nullptr;
    CDC* measure = nullptr;
    CFont* oldFont = nullptr;
};

// Characters drawn alone (Latin, Greek, Cyrillic, Chinese, kana, Hangul,
// Windows-1252 bytes) are measured in a text as each measures on its own,
// and the clusters' running widths agree with their advances; only a text of
// such characters of three bytes, all as wide and without blanks, is even.
TEST_F(ScriptTextTest, CharactersDrawnAloneMeasureInATextAsTheyDoAlone) {
    const struct {
        const char* what;
        std::string text;
        bool even;
    } cases[] = {
        {"Chinese", "花园一封信写季节从不完成，回答春天", false},  // the comma may be narrower
        {"the same Chinese character", "花花花花花花花花花花花", true},
        {"Chinese and an ASCII letter", "花园一封信x写季节", false},
        {"Chinese with a blank", "花园一封 信写季节", false},
        {"Greek and Cyrillic words", "κήπος γράμμα сад письмо", false},
        {"kana and Hangul", "ひらがなカタカナ한국어", false},
        {"English words", "garden letter bees", false},
        {"Windows-1252 bytes among Chinese", "花\xE9园\xFC一封", false},
        {"a sequence cut short at the end", "花园\xE4\xB8", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<int> advances = Advances(c.text);
        std::vector<int> starts(c.text.size() + 1);
        std::vector<long long> runs(c.text.size() + 1);
        const int count = measure->GetClusterRuns(c.text.data(), int(c.text.size()), starts.data(), runs.data());
        int k = 0;
        long long run = 0;
        for (std::size_t i = 0; i < c.text.size(); ++i) {
            if (advances[i] == kClusterContinues) continue;
            std::size_t end = i + 1;
            while (end < c.text.size() && advances[end] == kClusterContinues) ++end;
            ASSERT_EQ(advances[i], measure->GetTextExtent(c.text.data() + i, int(end - i)).cx) << "at byte " << i;
            ASSERT_LT(k, count);
            ASSERT_EQ(starts[std::size_t(k)], int(i));
            ASSERT_EQ(runs[std::size_t(k)], run);
            run += advances[i];
            ++k;
        }
        ASSERT_EQ(count, k);
        EXPECT_EQ(starts[std::size_t(k)], int(c.text.size()));
        EXPECT_EQ(runs[std::size_t(k)], run);
        int clusters = 0;
        const int even = measure->GetEvenAdvance(c.text.data(), int(c.text.size()), &clusters);
        if (c.even) {
            EXPECT_EQ(even, advances[0]);
            EXPECT_EQ(clusters, count);
        } else if (even > 0) {
            // The comma may be as wide as the rest after all.
            EXPECT_EQ((long long)even * clusters, run);
            EXPECT_EQ(clusters, count);
        }
    }
}

// A text read by words is its clusters with every run of them between two
// blanks that stand alone (no mark rides on them) taken as one: the same
// starts and widths, from the first reading of a word and from the kept one,
// however many other words were kept in between.
TEST_F(ScriptTextTest, WordRunsAreTheClustersJoinedBetweenLoneBlanks) {
    auto expectWordsOfClusters = [&](const std::string& text) {
        SCOPED_TRACE(text);
        const int length = int(text.size());
        std::vector<int> starts(text.size() + 1);
        std::vector<long long> runs(text.size() + 1);
        const int clusters = measure->GetClusterRuns(text.data(), length, starts.data(), runs.data());
        ASSERT_GE(clusters, 0);
        std::vector<int> wordStarts;
        std::vector<long long> wordRuns;
        for (int k = 0; k < clusters; ++k) {
            const bool lone = starts[k + 1] == starts[k] + 1 && text[std::size_t(starts[k])] == ' ';
            const bool afterLone = k == 0 || (starts[k] == starts[k - 1] + 1 && text[std::size_t(starts[k - 1])] == ' ');
            if (lone || afterLone) {
                wordStarts.push_back(starts[k]);
                wordRuns.push_back(runs[k]);
            }
        }
        wordStarts.push_back(length);
        wordRuns.push_back(runs[std::size_t(clusters)]);
        for (int reading = 0; reading < 2; ++reading) {
            std::vector<int> got(text.size() + 1, -1);
            std::vector<long long> gotRuns(text.size() + 1, -1);
            const int count = measure->GetWordRuns(text.data(), length, got.data(), gotRuns.data());
            ASSERT_EQ(count + 1, int(wordStarts.size())) << "reading " << reading;
            got.resize(std::size_t(count) + 1);
            gotRuns.resize(std::size_t(count) + 1);
            EXPECT_EQ(got, wordStarts) << "reading " << reading;
            EXPECT_EQ(gotRuns, wordRuns) << "reading " << reading;
        }
    };
    std::string longWord;
    for (int i = 0; i < 100; ++i) longWord += "花";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"English words", "garden letter bees"},
        {"words of many scripts", "the 花园 الحديقة κήπος сад גן बगीचा 庭の 🌸 tomorrow's"},
        {"blanks in runs, first and last", "  花园   κήπος  "},
        {"a mark riding on a blank", "花园 \xCC\x81x κήπος сад"},
        {"a mark on the first blank", " \xCC\x81" "abc def γράμμα"},
        {"a word longer than sixteen bytes", "Μέλισσεςпчёлы γράμματα 花园一封信写季节 x"},
        {"a word of sixteen bytes", "Μέλισσες a Μέλισσες"},
        {"a text shorter than sixteen bytes", "a 花"},
        {"Windows-1252 bytes", "\xE9t\xE9 \xE0 la plage"},
        {"a word too long to keep", longWord + " x " + longWord},
        {"a sequence cut short before a blank", "花园\xE4\xB8 x 花园\xE4"},
        {"emoji sequences", "👨‍👩‍👧 👍🏽 x 🏳️‍🌈"},
        {"words alike but for their last byte", "mmm mmi mmmmmmmmm mmmmmmmmi mmmmmmmmmmmmmmmm mmmmmmmmmmmmmmmi 花园 花囯"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectWordsOfClusters(c.text);
        ScopedFixedTextMetrics fixed(7, 14);
        expectWordsOfClusters(c.text);
    }
    // More words than are kept at once.
    for (int i = 0; i < 5000; i += 7)
        expectWordsOfClusters("w" + std::to_string(i) + "花 κήπος" + std::to_string(i % 13));
    expectWordsOfClusters("w0花 κήπος0");
}

// Shaped words are kept as they were laid out and drawn again from there:
// the pixels are those of the first drawing, and of a font that never drew
// them, at either pixel ratio.
TEST_F(ScriptTextTest, ShapedWordsDrawnAgainDrawTheSamePixels) {
    const std::string text = "الحديقة رسالة גן מכתב बगीचा पत्र x";
    LOGFONTA lf{};
    font.GetLogFont(&lf);
    for (double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(::testing::Message() << "pixel ratio " << ratio);
        const int width = int(measure->GetTextExtent(text.data(), int(text.size())).cx) + 10;
        TestSurface first(width, 24, ratio), again(width, 24, ratio), fresh(width, 24, ratio);
        Draw(first, text);
        Draw(again, text);
        CFont other;
        ASSERT_TRUE(other.CreateFontIndirect(&lf));
        Draw(fresh, text, 2, &other);
        EXPECT_GT(Ink(first), 0);
        EXPECT_EQ(PixelsOf(again), PixelsOf(first));
        EXPECT_EQ(PixelsOf(fresh), PixelsOf(first));
    }
}

TEST_F(ScriptTextTest, EveryClusterIsDrawnWithAGlyph) {
    // What a character no font has looks like, and a question mark.
    TestSurface missing(40, 20), question(40, 20);
    Draw(missing, "\xF4\x8F\xBF\xBD");  // U+10FFFD, private use
    Draw(question, "?");
    const std::vector<COLORREF> missingPixels = PixelsOf(missing), questionPixels = PixelsOf(question);
    for (const ScriptSample& sample : kScriptSamples) {
        for (const std::string& cluster : Clusters(std::string(sample.text))) {
            if (cluster == " ") continue;
            SCOPED_TRACE(std::string(sample.name) + " " + cluster);
            TestSurface surface(40, 20);
            Draw(surface, cluster);
            EXPECT_GT(Ink(surface), 0);
            EXPECT_NE(PixelsOf(surface), missingPixels);
            EXPECT_NE(PixelsOf(surface), questionPixels);
        }
    }
}

TEST_F(ScriptTextTest, TheExtentIsTheSumOfTheClustersAndHoldsWhatIsDrawn) {
    const char* save = std::getenv("WICKMERE_SCRIPT_PNG");
    for (const ScriptSample& sample : kScriptSamples) {
        SCOPED_TRACE(sample.name);
        const std::string text(sample.text);
        long long sum = 0;
        for (int a : Advances(text))
            sum += a == kClusterContinues ? 0 : a;
        const int extent = measure->GetTextExtent(text.c_str(), int(text.size())).cx;
        EXPECT_EQ(extent, sum);
        EXPECT_GT(extent, 0);
        TestSurface surface(extent + 40, 24);
        Draw(surface, text, 20);
        if (save) surface.SavePng((std::string(save) + sample.name + ".png").c_str());
        EXPECT_GT(Ink(surface, 20, 20 + extent), 0);
        // A glyph may reach a pixel or two past its advance, no further.
        EXPECT_EQ(Ink(surface, 0, 18), 0);
        EXPECT_EQ(Ink(surface, 20 + extent + 3), 0);
    }
}

// A run of right-to-left words reads from the right inside the line, which
// still starts at the left: the line looks like its words drawn one by one
// at the places their widths give them in that order.
TEST_F(ScriptTextTest, RightToLeftWordsAreDrawnInTheirVisualOrder) {
    struct Case {
        const char* what;
        std::string line;
        std::vector<std::string> visual;  // words, left to right
    } cases[] = {
        {"Hebrew", "שלום עולם יפה", {"יפה", "עולם", "שלום"}},
        {"Arabic", "مرحبا بالعالم", {"بالعالم", "مرحبا"}},
        {"between Latin words", "see שלום עולם here", {"see", "עולם", "שלום", "here"}},
        {"a number inside the run", "שלום 42 עולם", {"עולם", "42", "שלום"}},
    };
    const int blank = Advances(" ")[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSurface line(300, 20), words(300, 20);
        Draw(line, c.line);
        int x = 2;
        for (const std::string& word : c.visual) {
            Draw(words, word, x);
            x += measure->GetTextExtent(word.c_str(), int(word.size())).cx + blank;
        }
        EXPECT_GT(Ink(line), 0);
        EXPECT_EQ(PixelsOf(line), PixelsOf(words));
    }
}

}  // namespace
