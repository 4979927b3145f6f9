#include "platform/gdi/system/GdiTextShaping.h"

#include "platform/base/Utf8.h"
#include "platform/base/system/Codec.h"
#include <QFontMetrics>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <memory>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace detail {

// Lookups of words by their bytes, without copying them.
struct WordHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view word) const { return std::hash<std::string_view>()(word); }
};

// What a font learnt about the characters outside its 256-entry table.
struct ShapingCache {
    struct Character {
        enum Kind : std::uint8_t { Unknown, Alone, Shaped };
        Kind kind = Unknown;
        bool extends = false;     // joins the cluster before it
        bool glyphKnown = false;
        int advance = 0;          // of a character drawn alone
        int font = 0;             // index into fonts
        quint32 glyph = 0;
    };
    std::vector<QRawFont> fonts;  // the font's own first, then fallback fonts
    QFont shaping;                // the font, allowed to shape
    QFont emoji;                  // the same, with the desktop's emoji font first
    std::vector<Character> basic;  // by code, for the basic plane and the emoji blocks
    // By code, for the characters of three bytes (U+0800 to U+FFFF, but for
    // the surrogates): the advance of one drawn alone, kNotAlone, or
    // kNotKnown until it is looked up. Read straight from the bytes.
    static constexpr int kNotAlone = -1, kNotKnown = -2;
    std::vector<int> wide;
    // The same advances by a character's raw bytes: for each first byte,
    // a table by the next two, 0 until looked up, -1 for anything not drawn
    // alone (or not a character, or wider than the entries hold). Read with
    // no decoding, as an even label is.
    std::array<const std::int16_t*, 256> byBytes{};
    std::array<std::unique_ptr<std::int16_t[]>, 16> byBytesOwned;  // by the first byte's low four bits
    std::unordered_map<char32_t, Character> beyond;
    // The advances of shaped words, by their bytes, and the widths of their
    // clusters alone.
    std::unordered_map<std::string, std::vector<int>, WordHash, std::equal_to<>> words;
    std::unordered_map<std::string, double, WordHash, std::equal_to<>> clusters;
    std::unordered_map<std::string, QImage> drawn;  // words with emoji, see DrawnWord
    // Shaped words without emoji as the toolkit laid them out, drawn again
    // as they are.
    std::unordered_map<std::string, std::unique_ptr<QTextLayout>, WordHash, std::equal_to<>> laidOut;
    std::vector<std::pair<std::string, std::vector<int>>> longWords;  // the last few, oldest first
    // The clusters of the shaped words seen last, by a hash of their bytes.
    struct ShapedCluster {
        int offset;   // of its first byte in the word
        int advance;
    };
    struct ShapedWord {
        std::string word;
        std::vector<ShapedCluster> clusters;
    };
    std::vector<ShapedWord> shapedWords = std::vector<ShapedWord>(1025);
    // The widths of the words of texts measured word by word, found by
    // their bytes: a word's first sixteen bytes and its length say which
    // word it is up to that length; a longer one keeps its bytes in
    // keptWordBytes as well. Open addressing, cleared when it fills.
    struct KeptWord {
        std::uint64_t first = 0, last = 0;
        long long width = 0;
        std::uint32_t length = 0;  // 0: a free slot
        std::uint32_t bytesAt = 0;
        int clusters = 0;
        bool extendsFirst = false;  // its first character joins a blank before it
    };
    std::vector<KeptWord> keptWords;
    KeptWord spareWord;  // a word measured but not kept
    std::size_t keptWordCount = 0;
    std::string keptWordBytes;
    // Buffers that measuring reuses: a shaped word's advances per byte, and
    // a text's clusters.
    std::vector<int> wordAdvances;
    std::vector<int> runStarts;
    std::vector<long long> runWidths;
};

namespace {

constexpr std::size_t kCachedWordLength = 256;
constexpr std::size_t kDrawnWords = 1024;
constexpr std::size_t kLongWords = 4, kLongWordLength = std::size_t(4) << 20;
// The emoji blocks of the supplementary planes, kept in the direct table.
constexpr char32_t kEmojiStart = 0x1F000, kEmojiEnd = 0x1FB00;
constexpr std::size_t kCacheEntries = 1 << 16;

// A colour emoji font, when the desktop has one: emoji sequences (skin
// tones, joined figures, flags) hold together only when one font shapes the
// whole sequence.
const QString& EmojiFamily() {
    static const QString family = [] {
        QString found;
        for (const QString& name : QFontDatabase::families()) {
            if (name.contains(QStringLiteral("Color Emoji"), Qt::CaseInsensitive)) return name;
            if (found.isEmpty() && name.contains(QStringLiteral("Emoji"), Qt::CaseInsensitive)) found = name;
        }
        return found;
    }();
    return family;
}

bool IsEmoji(char32_t code) {
    return (code >= 0x1F000 && code < 0x1FB00) || (code >= 0x2600 && code < 0x27C0) || code == 0x200D || code == 0xFE0F ||
           (code >= 0xE0020 && code <= 0xE007F);
}

// The font that shapes a word: the emoji font first for a word with emoji.
const QFont& ShapingFontFor(const ShapingCache& cache, const QString& word) {
    for (char32_t code : word.toUcs4())
        if (code >= 0x2600 && IsEmoji(code)) return cache.emoji;
    return cache.shaping;
}

// A table of -1 for the first bytes that never begin a character of three
// bytes, and one of 0 for those whose table is not made yet.
const std::int16_t* NeverTable() {
    static const std::unique_ptr<std::int16_t[]> table = [] {
        auto t = std::make_unique<std::int16_t[]>(1 << 16);
        std::fill(t.get(), t.get() + (1 << 16), std::int16_t(-1));
        return t;
    }();
    return table.get();
}

const std::int16_t* UnknownTable() {
    static const std::unique_ptr<std::int16_t[]> table = std::make_unique<std::int16_t[]>(1 << 16);
    return table.get();
}

// What a font learns, shared by the live fonts of one description, as the
// toolkit shares its font engines: a view that makes its font again measures
// and draws with what the last one learnt.
std::shared_ptr<ShapingCache> CacheFor(const QFont& font, const QRawFont& raw) {
    // Never destroyed: the fonts it holds must not outlive the toolkit.
    static auto* caches = new std::vector<std::pair<QFont, std::weak_ptr<ShapingCache>>>;
    std::erase_if(*caches, [](const auto& entry) { return entry.second.expired(); });
    for (const auto& [described, kept] : *caches)
        if (described == font) return kept.lock();
    auto cache = std::make_shared<ShapingCache>();
    cache->fonts.push_back(raw);
    cache->basic.resize(0x10000 + (kEmojiEnd - kEmojiStart));
    cache->wide.assign(0x10000, ShapingCache::kNotKnown);
    // Overlong forms and surrogates are bytes read alone.
    std::fill(cache->wide.begin(), cache->wide.begin() + 0x800, ShapingCache::kNotAlone);
    std::fill(cache->wide.begin() + 0xD800, cache->wide.begin() + 0xE000, ShapingCache::kNotAlone);
    for (unsigned lead = 0; lead < 256; ++lead)
        cache->byBytes[lead] = (lead & 0xF0u) == 0xE0u ? UnknownTable() : NeverTable();
    // The view's fonts leave shaping out, which joined scripts need.
    cache->shaping = font;
    cache->shaping.setStyleStrategy(QFont::NoSubpixelAntialias);
    cache->emoji = cache->shaping;
    if (!EmojiFamily().isEmpty()) cache->emoji.setFamilies(QStringList{EmojiFamily()} + cache->shaping.families());
    caches->emplace_back(font, cache);
    return cache;
}

ShapingCache& CacheOf(HFONT__* font) {
    const FontMetrics& m = MetricsOf(font);
    if (!m.shaping) m.shaping = CacheFor(font->font, m.raw);
    return *m.shaping;
}

// Characters that are drawn one glyph each, left to right, with nothing
// joining them to their neighbours and no marks to combine with.
bool DrawnAlone(char32_t code) {
    const bool inRange = (code >= 0xA0 && code < 0x300)       // Latin-1, Latin Extended, IPA, modifiers
                         || (code >= 0x370 && code < 0x483)   // Greek and Coptic, Cyrillic
                         || (code >= 0x48A && code < 0x530)   // Cyrillic and its supplement
                         || (code >= 0x1E00 && code < 0x2000) // Latin and Greek extended
                         || (code >= 0x2010 && code < 0x2028) // dashes, quotation marks, bullets
                         || (code >= 0x2030 && code < 0x205F) || (code >= 0x20A0 && code < 0x20C1)  // currency
                         || (code >= 0x2100 && code < 0x2300)  // letterlike, number forms, arrows, mathematics
                         || (code >= 0x2E80 && code < 0x302A) || (code >= 0x3030 && code < 0x3099)  // CJK, hiragana
                         || (code >= 0x309B && code < 0x3130) || (code >= 0x3190 && code < 0x4DC0)  // katakana, CJK
                         || (code >= 0x4E00 && code < 0xA000) || (code >= 0xAC00 && code < 0xD7A4)  // CJK, Hangul
                         || (code >= 0xF900 && code < 0xFB00) || (code >= 0xFF01 && code < 0xFF9E);  // compatibility, full width
    if (!inRange) return false;
    const QChar::Category category = QChar::category(code);
    return category != QChar::Mark_NonSpacing && category != QChar::Mark_SpacingCombining &&
           category != QChar::Mark_Enclosing && category != QChar::Other_Format && QChar::direction(code) != QChar::DirR &&
           QChar::direction(code) != QChar::DirAL;
}

// A character that joins the cluster before it: a blank followed by one is
// not a place to break.
bool ExtendsCluster(char32_t code) {
    if (code == 0x200D || (code >= 0x1F3FB && code <= 0x1F3FF) || (code >= 0xE0020 && code <= 0xE007F)) return true;
    const QChar::Category category = QChar::category(code);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining || category == QChar::Mark_Enclosing;
}

ShapingCache::Character& LookUpCharacter(HFONT__* font, ShapingCache::Character& c, char32_t code) {
    c.kind = DrawnAlone(code) ? ShapingCache::Character::Alone : ShapingCache::Character::Shaped;
    c.extends = ExtendsCluster(code);
    if (c.kind == ShapingCache::Character::Alone)
        c.advance = std::max(0, QFontMetrics(font->font).horizontalAdvance(QString::fromUcs4(&code, 1)));
    return c;
}

inline ShapingCache::Character& CharacterOf(HFONT__* font, ShapingCache& cache, char32_t code) {
    ShapingCache::Character& c = code < 0x10000                         ? cache.basic[code]
                                 : code >= kEmojiStart && code < kEmojiEnd ? cache.basic[code - kEmojiStart + 0x10000]
                                                                           : cache.beyond[code];
    if (c.kind != ShapingCache::Character::Unknown) return c;
    LookUpCharacter(font, c, code);
    if (code >= 0x800 && code < 0x10000 && cache.wide[code] == ShapingCache::kNotKnown)
        cache.wide[code] = c.kind == ShapingCache::Character::Alone ? c.advance : ShapingCache::kNotAlone;
    return c;
}

// The code of the character of three bytes whose first byte is the low byte
// of `bytes`, or 0 when they are not such a sequence (it may still be
// overlong).
inline unsigned ThreeByteCode(std::uint32_t bytes) {
    const unsigned valid = (bytes & 0xC0C0F0u) == 0x8080E0u;
    return (((bytes & 0x0Fu) << 12) | ((bytes >> 2) & 0xFC0u) | ((bytes >> 16) & 0x3Fu)) & (0u - valid);
}

// The three bytes at p, the first in the low bits; read as one word where a
// fourth byte may be read too.
inline std::uint32_t ThreeBytes(const unsigned char* p, std::size_t available) {
    if (std::endian::native == std::endian::little && available >= 4) {
        std::uint32_t bytes;
        std::memcpy(&bytes, p, sizeof bytes);
        return bytes;
    }
    return p[0] | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16);
}

// The glyph that draws a character drawn alone: the font's own, or the
// fallback font's the toolkit would draw it with.
const ShapingCache::Character& GlyphOf(HFONT__* font, ShapingCache& cache, char32_t code) {
    ShapingCache::Character& c = CharacterOf(font, cache, code);
    if (c.glyphKnown) return c;
    c.glyphKnown = true;
    const QString text = QString::fromUcs4(&code, 1);
    const QList<quint32> own = cache.fonts[0].isValid() ? cache.fonts[0].glyphIndexesForString(text) : QList<quint32>();
    if (!own.isEmpty() && own.first() != 0) {
        c.glyph = own.first();
        return c;
    }
    QTextLayout layout(text, font->font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        if (run.glyphIndexes().isEmpty() || run.glyphIndexes().first() == 0) continue;
        const QRawFont raw = run.rawFont();
        auto found = std::find(cache.fonts.begin(), cache.fonts.end(), raw);
        if (found == cache.fonts.end()) found = cache.fonts.insert(cache.fonts.end(), raw);
        c.font = int(found - cache.fonts.begin());
        c.glyph = run.glyphIndexes().first();
        break;
    }
    return c;
}

template <class Map, class Value>
void Remember(Map& map, std::string_view key, Value value) {
    if (key.size() > kCachedWordLength) return;
    if (map.size() >= kCacheEntries) map.clear();
    map.emplace(std::string(key), value);
}

// The width of a word measured through shaping, shared among its grapheme
// clusters in proportion to their widths alone: per byte, as ClusterAdvances
// gives them. Returns the advances kept for the word, or `out` (word.size()
// entries) filled with them; either stays until the next call.
const int* ShapedWordAdvances(ShapingCache& cache, std::string_view word, int* out) {
    if (auto it = cache.words.find(word); it != cache.words.end())
        return it->second.data();
    // A word too long to be one of many, such as a label without blanks in
    // a joined script, is shaped once however often it is laid out.
    for (const auto& [kept, advances] : cache.longWords) {
        if (kept == word)
            return advances.data();
    }
    const QString text = ToQString(word);
    const int width = int(std::min<double>(std::ceil(QFontMetricsF(ShapingFontFor(cache, text)).horizontalAdvance(text) - 1e-6), 1 << 28));
    // Where each UTF-16 unit starts in the bytes.
    std::vector<int> byteOf(std::size_t(text.size()) + 1, int(word.size()));
    {
        qsizetype unit = 0;
        for (std::size_t i = 0; i < word.size();) {
            char32_t code;
            const int length = ReadCharacter(word.data() + i, word.size() - i, &code);
            byteOf[std::size_t(unit)] = int(i);
            unit += code >= 0x10000 ? 2 : 1;
            i += std::size_t(length);
        }
    }
    std::vector<std::pair<int, double>> clusters;  // first byte, width alone
    double total = 0;
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = boundaries.toNextBoundary(); end > 0; end = boundaries.toNextBoundary()) {
        // The toolkit may find a boundary between the two halves of a
        // character beyond the basic plane; a cluster holds whole characters.
        if (end < text.size() && byteOf[std::size_t(end)] == int(word.size())) continue;
        const int first = byteOf[std::size_t(start)];
        const int last = byteOf[std::size_t(end)];
        const std::string_view bytes = word.substr(std::size_t(first), std::size_t(last - first));
        double alone;
        if (auto it = cache.clusters.find(bytes); it != cache.clusters.end()) {
            alone = it->second;
        } else {
            const QString cluster = text.mid(start, end - start);
            alone = std::max(0.0, QFontMetricsF(ShapingFontFor(cache, cluster)).horizontalAdvance(cluster));
            Remember(cache.clusters, bytes, alone);
        }
        clusters.emplace_back(first, alone);
        total += alone;
        start = end;
    }
    std::fill(out, out + word.size(), kClusterContinues);
    double before = 0;
    int given = 0;
    for (std::size_t c = 0; c < clusters.size(); ++c) {
        before += clusters[c].second;
        const int upTo = c + 1 == clusters.size() ? width
                         : total > 0               ? int(std::lround(width * (before / total)))
                                                   : 0;
        out[clusters[c].first] = std::max(0, upTo - given);
        given = std::max(given, upTo);
    }
    if (word.size() <= kCachedWordLength) {
        Remember(cache.words, word, std::vector<int>(out, out + word.size()));
    } else if (word.size() <= kLongWordLength) {
        if (cache.longWords.size() >= kLongWords)
            cache.longWords.erase(cache.longWords.begin());
        cache.longWords.emplace_back(std::string(word), std::vector<int>(out, out + word.size()));
    }
    return out;
}

// A word's clusters as shaping measures it, from the few hundred words seen
// last: they come up again and again, and are read here at the cost of one
// hash of their bytes.
const std::vector<ShapingCache::ShapedCluster>& ShapedWordClusters(ShapingCache& cache, std::string_view word) {
    // A long word takes the last slot, which no short one does, and is not
    // kept there beyond the next long one.
    std::size_t slot = cache.shapedWords.size() - 1;
    if (word.size() <= kCachedWordLength) {
        std::uint32_t hash = 2166136261u;
        for (unsigned char byte : word)
            hash = (hash ^ byte) * 16777619u;
        slot = hash % slot;
    }
    ShapingCache::ShapedWord& kept = cache.shapedWords[slot];
    if (kept.word == word) return kept.clusters;
    if (cache.wordAdvances.size() < word.size()) cache.wordAdvances.resize(word.size());
    const int* advances = ShapedWordAdvances(cache, word, cache.wordAdvances.data());
    kept.word.assign(word);
    kept.clusters.clear();
    for (std::size_t j = 0; j < word.size(); ++j)
        if (advances[j] != kClusterContinues) kept.clusters.push_back({int(j), std::max(advances[j], 0)});
    return kept.clusters;
}

// Looks up the character whose bytes are the low three of `bytes`, keeps
// what byBytes is to hold for them, and returns it.
int LearnBytes(HFONT__* font, ShapingCache& cache, std::uint32_t bytes) {
    const unsigned lead = bytes & 0xFFu;
    if (cache.byBytes[lead] == NeverTable()) return -1;
    const unsigned code = ThreeByteCode(bytes);
    if (code != 0 && cache.wide[code] == ShapingCache::kNotKnown) CharacterOf(font, cache, code);
    const int advance = code == 0 ? -1 : cache.wide[code];
    const std::int16_t kept = advance > 0 && advance <= INT16_MAX ? std::int16_t(advance) : std::int16_t(-1);
    std::unique_ptr<std::int16_t[]>& table = cache.byBytesOwned[lead & 0x0Fu];
    if (!table) {
        table = std::make_unique<std::int16_t[]>(1 << 16);
        cache.byBytes[lead] = table.get();
    }
    table[(bytes >> 8) & 0xFFFFu] = kept;
    return kept;
}

// Whether the blank at `at` stands alone: no mark or joiner follows it.
inline bool BlankStandsAlone(HFONT__* font, ShapingCache& cache, std::string_view text, std::size_t at) {
    if (at + 1 >= text.size() || static_cast<unsigned char>(text[at + 1]) < 0x80) return true;
    // A character drawn alone (and known) never joins what comes before it.
    // The next character, when it is of two or three bytes and known.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data()) + at + 1;
    const std::size_t available = text.size() - at - 1;
    unsigned code = 0;
    if (p[0] < 0xE0 && p[0] >= 0xC2 && available >= 2 && (p[1] & 0xC0) == 0x80)
        code = ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
    else if (available >= 3 && (code = ThreeByteCode(ThreeBytes(p, available))) < 0x800)
        code = 0;  // not such a character, or an overlong form read as bytes alone
    if (code != 0 && (code < 0xD800 || code > 0xDFFF) && cache.basic[code].kind != ShapingCache::Character::Unknown)
        return !cache.basic[code].extends;
    char32_t next;
    return Utf8Sequence(text.data() + at + 1, text.size() - at - 1, &next) < 2 || !CharacterOf(font, cache, next).extends;
}

}  // namespace

int ClusterRuns(HFONT__* font, std::string_view text, int* starts, long long* runs) {
    const FontMetrics& m = MetricsOf(font);
    ShapingCache& cache = CacheOf(font);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    const ShapingCache::Character* basic = cache.basic.data();
    long long sum = 0;
    int k = 0;
    auto add = [&](std::size_t at, long long advance) {
        starts[k] = int(at);
        runs[k++] = sum;
        sum += advance;
    };
    // Where the word being read began, in bytes, clusters and width: a word
    // that turns out to need shaping is measured again from there, whole.
    std::size_t wordFirst = 0;
    int wordCluster = 0;
    long long wordWidth = 0;
    std::size_t i = 0;
    while (i < size) {
        const unsigned char byte = p[i];
        bool shaped = false;
        if (byte < 0x80) {
            if (byte != ' ') {
                // A run of ASCII letters, as of an English word.
                do {
                    add(i, m.advance[p[i]]);
                    ++i;
                } while (i < size && p[i] < 0x80 && p[i] != ' ');
                continue;
            }
            shaped = !BlankStandsAlone(font, cache, text, i);  // a blank carrying marks
            if (!shaped) {
                add(i++, m.advance[byte]);
                wordFirst = i;
                wordCluster = k;
                wordWidth = sum;
                continue;
            }
        } else if ((byte & 0xF0) == 0xE0) {
            // Characters of three bytes that are drawn alone and known
            // already, as nearly every character of Chinese, Japanese or
            // Korean is, are read in a loop of their own.
            std::size_t j = i;
            for (; j + 2 < size; j += 3) {
                const std::uint32_t bytes = ThreeBytes(p + j, size - j);
                int advance = cache.byBytes[bytes & 0xFFu][(bytes >> 8) & 0xFFFFu];
                if (advance == 0) advance = LearnBytes(font, cache, bytes);
                if (advance < 0) break;
                starts[k] = int(j);
                runs[k++] = sum;
                sum += advance;
            }
            if (j != i) {
                i = j;
                continue;
            }
            // One known to need shaping (Devanagari, Thai) starts a shaped word.
            const unsigned code = i + 2 < size ? ThreeByteCode(ThreeBytes(p + i, size - i)) : 0;
            shaped = code >= 0x800 && basic[code].kind == ShapingCache::Character::Shaped;
        } else if (byte >= 0xC2 && byte < 0xE0 && i + 1 < size && (p[i + 1] & 0xC0) == 0x80) {
            // So are those of two bytes (Greek, Cyrillic, accented Latin);
            // one known to need shaping (Arabic, Hebrew, marks) starts a
            // shaped word.
            const ShapingCache::Character& c = basic[((byte & 0x1Fu) << 6) | (p[i + 1] & 0x3Fu)];
            if (c.kind == ShapingCache::Character::Alone) {
                add(i, c.advance);
                i += 2;
                continue;
            }
            shaped = c.kind == ShapingCache::Character::Shaped;
        }
        if (!shaped) {
            char32_t code;
            const int length = Utf8Sequence(text.data() + i, size - i, &code);
            if (length < 2) {
                add(i++, m.advance[byte]);
                continue;
            }
            const ShapingCache::Character& c = CharacterOf(font, cache, code);
            if (c.kind != ShapingCache::Character::Shaped) {
                add(i, c.advance);
                i += std::size_t(length);
                continue;
            }
        }
        // The whole word, up to the next blank that stands alone, goes
        // through shaping, and its clusters replace those read so far.
        std::size_t end = i + 1;
        for (;;) {
            const void* blank = std::memchr(p + end, ' ', size - end);
            end = blank ? std::size_t(static_cast<const unsigned char*>(blank) - p) : size;
            if (end == size || BlankStandsAlone(font, cache, text, end)) break;
            ++end;
        }
        k = wordCluster;
        sum = wordWidth;
        for (const ShapingCache::ShapedCluster& c : ShapedWordClusters(cache, text.substr(wordFirst, end - wordFirst)))
            add(wordFirst + std::size_t(c.offset), c.advance);
        i = end;
    }
    starts[k] = int(size);
    runs[k] = sum;
    return k;
}

int EvenAdvance(HFONT__* font, std::string_view text, int* pCount) {
    const std::size_t size = text.size();
    if (size < 3 || size % 3 != 0) return 0;
    ShapingCache& cache = CacheOf(font);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::int16_t* const* byBytes = cache.byBytes.data();
    auto advanceAt = [&](std::uint32_t bytes) -> int {
        const int kept = byBytes[bytes & 0xFFu][(bytes >> 8) & 0xFFFFu];
        return kept != 0 ? kept : LearnBytes(font, cache, bytes);
    };
    const int advance = advanceAt(ThreeBytes(p, size));
    if (advance <= 0) return 0;
    // Two characters a step, with one test for both; a character not yet
    // known is looked up once.
    std::size_t j = 3;
    for (; j + 6 < size; j += 6) {
        const std::uint32_t first = ThreeBytes(p + j, 4), second = ThreeBytes(p + j + 3, 4);
        if (((byBytes[first & 0xFFu][(first >> 8) & 0xFFFFu] ^ advance) | (byBytes[second & 0xFFu][(second >> 8) & 0xFFFFu] ^ advance)) != 0 &&
            (advanceAt(first) != advance || advanceAt(second) != advance))
            return 0;
    }
    for (; j < size; j += 3) {
        if (advanceAt(ThreeBytes(p + j, size - j)) != advance) return 0;
    }
    *pCount = int(size / 3);
    return advance;
}

namespace {

constexpr unsigned kKeptWordBits = 12;
constexpr std::size_t kKeptWords = std::size_t(1) << kKeptWordBits;
// Words longer than this are told apart by their bytes, not only by their
// key.
constexpr std::size_t kKeyedLength = 16;

template <class Word>
inline Word Load(const unsigned char* p) {
    Word word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u, kBlanks = 0x2020202020202020u;

// The high bit of each blank among eight bytes; exact for the first blank,
// which is all that is read of it.
inline std::uint64_t BlankBits(std::uint64_t bytes) {
    const std::uint64_t x = bytes ^ kBlanks;
    return (x - kOnes) & ~x & kHighs;
}

// The first blank at or after `from`, or `size`; eight bytes a step.
inline std::size_t BlankFrom(const unsigned char* p, std::size_t from, std::size_t size) {
    if constexpr (std::endian::native == std::endian::little) {
        for (; from + 8 <= size; from += 8)
            if (const std::uint64_t found = BlankBits(Load<std::uint64_t>(p + from)))
                return from + std::size_t(std::countr_zero(found) / 8);
    }
    while (from < size && p[from] != ' ')
        ++from;
    return from;
}

// A word's key: its first sixteen bytes as two words, with zeros past its
// end. With its length it says which word it is, up to kKeyedLength bytes.
struct WordKey {
    std::uint64_t first, last;
};

inline WordKey KeyOf(const unsigned char* p, std::size_t n) {
    unsigned char bytes[16] = {};
    std::memcpy(bytes, p, std::min<std::size_t>(n, 16));
    return {Load<std::uint64_t>(bytes), Load<std::uint64_t>(bytes + 8)};
}

// Measures a word as ClusterRuns does, into the cache's spare entry.
[[gnu::noinline]] const ShapingCache::KeptWord* MeasureWord(HFONT__* font, ShapingCache& cache, std::string_view word) {
    if (cache.runStarts.size() < word.size() + 1) {
        cache.runStarts.resize(word.size() + 1);
        cache.runWidths.resize(word.size() + 1);
    }
    const int count = ClusterRuns(font, word, cache.runStarts.data(), cache.runWidths.data());
    char32_t code;
    ShapingCache::KeptWord& measured = cache.spareWord;
    measured.width = cache.runWidths[std::size_t(count)];
    measured.clusters = count;
    measured.extendsFirst = Utf8Sequence(word.data(), word.size(), &code) >= 2 && CharacterOf(font, cache, code).extends;
    return &measured;
}

// Measures a word not kept yet and keeps it in `slot`, the free one its
// search from `home` ended on.
[[gnu::noinline]] const ShapingCache::KeptWord* MeasureAndKeepWord(HFONT__* font, ShapingCache& cache, std::string_view word, WordKey key,
                                                                  std::size_t home, std::size_t slot) {
    const ShapingCache::KeptWord measured = *MeasureWord(font, cache, word);
    if (cache.keptWordCount >= kKeptWords / 4 * 3) {
        std::fill(cache.keptWords.begin(), cache.keptWords.end(), ShapingCache::KeptWord{});
        cache.keptWordCount = 0;
        cache.keptWordBytes.clear();
        slot = home;
    }
    ShapingCache::KeptWord& kept = cache.keptWords[slot];
    kept = measured;
    kept.first = key.first;
    kept.last = key.last;
    kept.length = std::uint32_t(word.size());
    kept.bytesAt = std::uint32_t(cache.keptWordBytes.size());
    if (word.size() > kKeyedLength)
        cache.keptWordBytes.append(word);
    ++cache.keptWordCount;
    return &kept;
}

inline std::size_t HomeOf(WordKey key, const unsigned char* p, std::size_t n) {
    std::uint64_t hash = key.first ^ std::rotl(key.last, 29) ^ n;
    for (std::size_t at = kKeyedLength; at < n; ++at)
        hash = (hash ^ p[at]) * 0x9E3779B97F4A7C15u;
    // The top bits of a product depend on all the bits of the key.
    return std::size_t((hash * 0x9E3779B97F4A7C15u) >> (64 - kKeptWordBits));
}

// WordOf past the word's first slot: the slots after it, or measuring.
[[gnu::noinline]] const ShapingCache::KeptWord* FindWord(HFONT__* font, ShapingCache& cache, WordKey key, const unsigned char* p,
                                                        std::size_t n) {
    const std::string_view word(reinterpret_cast<const char*>(p), n);
    if (n > kCachedWordLength)
        return MeasureWord(font, cache, word);
    constexpr std::size_t kMask = kKeptWords - 1;
    const std::size_t home = HomeOf(key, p, n);
    for (std::size_t slot = home;; slot = (slot + 1) & kMask) {
        const ShapingCache::KeptWord& kept = cache.keptWords[slot];
        if (kept.first == key.first && kept.last == key.last && kept.length == n &&
            (n <= kKeyedLength || std::memcmp(cache.keptWordBytes.data() + kept.bytesAt, p, n) == 0))
            return &kept;
        if (kept.length == 0)
            return MeasureAndKeepWord(font, cache, word, key, home, slot);
    }
}

// The width and clusters of the word of n bytes at p, whose key is `key`:
// kept from an earlier text, or measured now as ClusterRuns measures it.
// Nearly every word of up to sixteen bytes is found in its first slot.
inline const ShapingCache::KeptWord* WordOf(HFONT__* font, ShapingCache& cache, WordKey key, const unsigned char* p, std::size_t n) {
    if (n <= kKeyedLength) [[likely]] {
        const ShapingCache::KeptWord& kept = cache.keptWords.data()[HomeOf(key, p, n)];
        if (((kept.first ^ key.first) | (kept.last ^ key.last) | (kept.length ^ n)) == 0) [[likely]]
            return &kept;
    }
    return FindWord(font, cache, key, p, n);
}

// WordRuns for a text in which a mark or joiner follows a blank: words
// there end only at blanks that stand alone.
[[gnu::noinline]] int WordRunsAtLoneBlanks(HFONT__* font, ShapingCache& cache, std::string_view text, int* starts, long long* runs,
                                          int clusterWidth) {
    const unsigned char* const p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    const bool fixed = clusterWidth >= 0;
    const long long blankWidth = fixed ? clusterWidth : MetricsOf(font).advance[static_cast<unsigned char>(' ')];
    long long sum = 0;
    int k = 0;
    std::size_t i = 0;
    while (i < size) {
        if (p[i] == ' ' && BlankStandsAlone(font, cache, text, i)) {
            starts[k] = int(i);
            runs[k++] = sum;
            sum += blankWidth;
            ++i;
            continue;
        }
        std::size_t end = BlankFrom(p, i + 1, size);
        while (end < size && !BlankStandsAlone(font, cache, text, end))
            end = BlankFrom(p, end + 1, size);
        const ShapingCache::KeptWord* word = WordOf(font, cache, KeyOf(p + i, end - i), p + i, end - i);
        starts[k] = int(i);
        runs[k++] = sum;
        sum += fixed ? (long long)clusterWidth * word->clusters : word->width;
        if (end < size) {
            starts[k] = int(end);
            runs[k++] = sum;
            sum += blankWidth;
        }
        i = end + 1;
    }
    starts[k] = int(size);
    runs[k] = sum;
    return k;
}

#if !defined(__SSE2__)
// Which of eight bytes is the first blank, 8 for none; with no branch.
inline std::size_t FirstBlank(std::uint64_t bytes) {
    const std::uint64_t bits = BlankBits(bytes);
    // A one in the first blank's byte, which a multiplication turns into
    // the byte's place.
    const std::uint64_t first = (bits & (0 - bits)) >> 7;
    return std::size_t((first * 0x0001020304050607u) >> 56) + (first == 0 ? 8 : 0);
}

// The bytes of eight that lie in a word of so many of them.
constexpr std::uint64_t kInWord[9] = {0,           0xFFu,           0xFFFFu,           0xFFFFFFu,         0xFFFFFFFFu,
                                      0xFFFFFFFFFFu, 0xFFFFFFFFFFFFu, 0xFFFFFFFFFFFFFFu, ~std::uint64_t(0)};

#endif

// The sixteen bytes at `window`: where the first blank is among them (16
// for none), and the key of a word that ends there.
inline std::size_t WindowWord(const unsigned char* window, WordKey& key) {
#if defined(__SSE2__)
    // Sixteen ones then sixteen zeros: a word of n bytes keeps those at 16 - n.
    alignas(16) static constexpr unsigned char kKept[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window));
    const unsigned blanks = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')))) | 0x10000u;
    const std::size_t length = std::size_t(__builtin_ctz(blanks));
    const __m128i kept = _mm_and_si128(bytes, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKept + 16 - length)));
    key.first = std::uint64_t(_mm_cvtsi128_si64(kept));
    key.last = std::uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(kept, kept)));
    return length;
#else
    const std::uint64_t low = Load<std::uint64_t>(window), high = Load<std::uint64_t>(window + 8);
    const std::size_t lowLength = FirstBlank(low);
    const std::size_t length = lowLength + (FirstBlank(high) & (0 - (lowLength >> 3)));
    key = {low & kInWord[std::min<std::size_t>(length, 8)], high & kInWord[std::max<std::size_t>(length, 8) - 8]};
    return length;
#endif
}

// The text's words and blanks, every blank taken to stand alone (false when
// a word after one begins with a mark or joiner). Each word's end and key
// come from the sixteen bytes at its start, read at once: from the text, or
// near its end from a copy of its last bytes followed by zeros.
template <bool kFixed>
bool WordRunsBySixteen(HFONT__* font, ShapingCache& cache, const unsigned char* p, std::size_t size, int*& starts, long long*& runs,
                       long long& width, long long blankWidth, int clusterWidth) {
    int* s = starts;
    long long* r = runs;
    long long sum = 0;
    std::size_t at = 0;
    const std::size_t tailStart = size > 16 ? size - 16 : 0;
    alignas(16) unsigned char tail[32] = {};
    if (size >= 16)
        std::memcpy(tail, p + tailStart, 16);
    else
        std::memcpy(tail, p, size);
    // The window of a word at `at` is at `at` from one of these.
    const std::uintptr_t inText = std::uintptr_t(p), nearEnd = std::uintptr_t(tail) - tailStart;
    for (;;) {
        const unsigned char* window = reinterpret_cast<const unsigned char*>((at + 16 <= size ? inText : nearEnd) + at);
        WordKey key;
        std::size_t length = std::min(WindowWord(window, key), size - at);
        if (length == 16) [[unlikely]]
            length = BlankFrom(p, at + 16, size) - at;
        if (length != 0) {
            const ShapingCache::KeptWord* word = WordOf(font, cache, key, p + at, length);
            if (word->extendsFirst && at != 0) [[unlikely]]
                return false;
            *s++ = int(at);
            *r++ = sum;
            sum += kFixed ? (long long)clusterWidth * word->clusters : word->width;
        }
        at += length;
        if (at >= size)
            break;
        *s++ = int(at);
        *r++ = sum;
        sum += blankWidth;
        if (++at == size)
            break;
    }
    starts = s;
    runs = r;
    width = sum;
    return true;
}

}  // namespace

// Every blank is taken to stand alone, which it does unless the word after
// it begins with a mark or joiner, as its kept measure says; then the text
// is read again, blank by blank.
int WordRuns(HFONT__* font, std::string_view text, int* starts, long long* runs, int clusterWidth) {
    ShapingCache& cache = CacheOf(font);
    if (cache.keptWords.empty()) cache.keptWords.resize(kKeptWords);
    const std::size_t size = text.size();
    if (size == 0) {
        starts[0] = 0;
        runs[0] = 0;
        return 0;
    }
    const unsigned char* const p = reinterpret_cast<const unsigned char*>(text.data());
    const long long blankWidth = clusterWidth >= 0 ? clusterWidth : MetricsOf(font).advance[static_cast<unsigned char>(' ')];
    int* end = starts;
    long long* runsEnd = runs;
    long long width = 0;
    const bool read = clusterWidth >= 0 ? WordRunsBySixteen<true>(font, cache, p, size, end, runsEnd, width, blankWidth, clusterWidth)
                                        : WordRunsBySixteen<false>(font, cache, p, size, end, runsEnd, width, blankWidth, clusterWidth);
    if (!read) return WordRunsAtLoneBlanks(font, cache, text, starts, runs, clusterWidth);
    *end = int(size);
    *runsEnd = width;
    return int(end - starts);
}

void ClusterAdvances(HFONT__* font, std::string_view text, int* out) {
    ShapingCache& cache = CacheOf(font);
    if (cache.runStarts.size() < text.size() + 1) {
        cache.runStarts.resize(text.size() + 1);
        cache.runWidths.resize(text.size() + 1);
    }
    const int* starts = cache.runStarts.data();
    const long long* widths = cache.runWidths.data();
    const int count = ClusterRuns(font, text, cache.runStarts.data(), cache.runWidths.data());
    std::fill(out, out + text.size(), kClusterContinues);
    for (int k = 0; k < count; ++k)
        out[starts[k]] = int(widths[k + 1] - widths[k]);
}

long long TextWidth(HFONT__* font, std::string_view text) {
    std::vector<int> advances(text.size());
    ClusterAdvances(font, text, advances.data());
    long long width = 0;
    for (int a : advances)
        width += std::max(a, 0);
    return width;
}

namespace {

// A word as one line, its right-to-left runs in their visual order within
// a left-to-right line.
QTextLine LayOutWord(QTextLayout& layout) {
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    return line;
}

// A word laid out by LayOutWord, with its pen at `left` on the baseline.
void DrawLaidOutWord(QPainter& painter, const QTextLayout& layout, long long left, int baseline) {
    if (layout.lineCount() == 0) return;
    const QTextLine line = layout.lineAt(0);
    layout.draw(&painter, QPointF(qreal(left), qreal(baseline) - line.ascent()));
}

// A word drawn in the emoji font, on a transparent image reaching a line
// height beyond its advance on the left and right and two above its
// baseline; kept by word, colour and pixel ratio.
const QImage& DrawnWord(ShapingCache& cache, std::string_view word, const QString& shown, const QColor& colour, qreal ratio,
                        const FontMetrics& m) {
    std::string key(word);
    key.append(reinterpret_cast<const char*>(&ratio), sizeof ratio);
    const QRgb rgb = colour.rgba();
    key.append(reinterpret_cast<const char*>(&rgb), sizeof rgb);
    if (auto it = cache.drawn.find(key); it != cache.drawn.end())
        return it->second;
    if (cache.drawn.size() >= kDrawnWords)
        cache.drawn.clear();
    QTextLayout layout(shown, cache.emoji);
    const QTextLine line = LayOutWord(layout);
    const int width = int(std::ceil(line.isValid() ? line.naturalTextWidth() : 0)) + 2 * m.height;
    QImage image(QSize(int(std::ceil(width * ratio)), int(std::ceil(3 * m.height * ratio))), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    if (line.isValid()) {
        QPainter onImage(&image);
        onImage.setPen(colour);
        layout.draw(&onImage, QPointF(qreal(m.height), qreal(2 * m.height) - line.ascent()));
    }
    return cache.drawn.emplace(std::move(key), std::move(image)).first->second;
}

enum class Direction { Neutral, LeftToRight, RightToLeft };

Direction DirectionOf(std::string_view word) {
    for (std::size_t i = 0; i < word.size();) {
        char32_t code;
        i += std::size_t(ReadCharacter(word.data() + i, word.size() - i, &code));
        switch (QChar::direction(code)) {
        case QChar::DirL: return Direction::LeftToRight;
        case QChar::DirR:
        case QChar::DirAL: return Direction::RightToLeft;
        default: break;
        }
    }
    return Direction::Neutral;
}

struct Piece {
    std::size_t first, end;  // bytes
    long long width;
    Direction direction;
    bool blank;
};

}  // namespace

void DrawShapedLine(QPainter& painter, HFONT__* font, std::string_view text, const int* advances, long long x,
                    int baseline, long long visibleLeft, long long visibleRight) {
    const FontMetrics& m = MetricsOf(font);
    ShapingCache& cache = CacheOf(font);
    // The words and blanks in reading order.
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < text.size();) {
        const bool blank = text[i] == ' ' && (i + 1 >= text.size() || advances[i + 1] != kClusterContinues);
        std::size_t end = i + 1;
        if (!blank) {
            while (end < text.size() && !(text[end] == ' ' && (end + 1 >= text.size() || advances[end + 1] != kClusterContinues)))
                ++end;
        }
        long long width = 0;
        for (std::size_t k = i; k < end; ++k)
            width += std::max(advances[k], 0);
        pieces.push_back({i, end, width, blank ? Direction::Neutral : DirectionOf(text.substr(i, end - i)), blank});
        i = end;
    }
    // A run of right-to-left words, with the blanks and neutral words between
    // them, reads from the right within the left-to-right line.
    for (std::size_t a = 0; a < pieces.size(); ++a) {
        if (pieces[a].direction != Direction::RightToLeft) continue;
        std::size_t b = a;
        for (std::size_t k = a + 1; k < pieces.size() && pieces[k].direction != Direction::LeftToRight; ++k)
            if (pieces[k].direction == Direction::RightToLeft) b = k;
        std::reverse(pieces.begin() + std::ptrdiff_t(a), pieces.begin() + std::ptrdiff_t(b) + 1);
        a = b;
    }

    std::vector<std::vector<quint32>> glyphs(cache.fonts.size());
    std::vector<std::vector<QPointF>> positions(cache.fonts.size());
    auto place = [&](int fontIndex, quint32 glyph, long long at) {
        if (std::size_t(fontIndex) >= glyphs.size()) {
            glyphs.resize(std::size_t(fontIndex) + 1);
            positions.resize(std::size_t(fontIndex) + 1);
        }
        glyphs[std::size_t(fontIndex)].push_back(glyph);
        positions[std::size_t(fontIndex)].push_back(QPointF(qreal(at), qreal(baseline)));
    };
    long long pen = x;
    for (const Piece& piece : pieces) {
        const long long left = pen;
        pen += piece.width;
        if (piece.blank || pen < visibleLeft || left > visibleRight) continue;
        const std::string_view word = text.substr(piece.first, piece.end - piece.first);
        bool shaped = false;
        for (std::size_t k = 0; k < word.size() && !shaped;) {
            char32_t code;
            const int length = Utf8Sequence(word.data() + k, word.size() - k, &code);
            shaped = (length > 1 && CharacterOf(font, cache, code).kind == ShapingCache::Character::Shaped) || (length == 1 && word[k] == ' ');
            k += std::size_t(std::max(length, 1));
        }
        if (shaped) {
            const bool keep = word.size() <= kCachedWordLength;
            if (auto kept = keep ? cache.laidOut.find(word) : cache.laidOut.end(); kept != cache.laidOut.end()) {
                DrawLaidOutWord(painter, *kept->second, left, baseline);
                continue;
            }
            const QString shown = ToQString(word);
            const QFont& shaping = ShapingFontFor(cache, shown);
            if (&shaping == &cache.emoji && word.size() <= kCachedWordLength) {
                // Colour emoji are pictures the font decodes anew for every
                // drawing; a word that holds one is drawn once for each text
                // colour and kept.
                const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
                const QImage& image = DrawnWord(cache, word, shown, painter.pen().color(), ratio, m);
                painter.drawImage(QPointF(qreal(left - m.height), qreal(baseline - 2 * m.height)), image);
                continue;
            }
            auto layout = std::make_unique<QTextLayout>(shown, shaping);
            LayOutWord(*layout);
            DrawLaidOutWord(painter, *layout, left, baseline);
            if (keep) {
                if (cache.laidOut.size() >= kDrawnWords)
                    cache.laidOut.clear();
                cache.laidOut.emplace(std::string(word), std::move(layout));
            }
            continue;
        }
        long long at = left;
        for (std::size_t k = 0; k < word.size();) {
            char32_t code;
            const int length = Utf8Sequence(word.data() + k, word.size() - k, &code);
            const int advance = std::max(advances[piece.first + k], 0);
            if (length > 1) {
                const ShapingCache::Character& g = GlyphOf(font, cache, code);
                place(g.font, g.glyph, at);
                k += std::size_t(length);
            } else {
                const unsigned char byte = static_cast<unsigned char>(word[k]);
                if (m.drawnByGlyph[byte]) {
                    place(0, m.glyph[byte], at);
                } else {
                    const ShapingCache::Character& g = GlyphOf(font, cache, UnicodeOf(byte));
                    place(g.font, g.glyph, at);
                }
                ++k;
            }
            at += advance;
        }
    }
    for (std::size_t f = 0; f < glyphs.size(); ++f) {
        if (glyphs[f].empty()) continue;
        QGlyphRun run;
        run.setRawFont(cache.fonts[f]);
        run.setRawData(glyphs[f].data(), positions[f].data(), int(glyphs[f].size()));
        run.setUnderline(font->font.underline());
        run.setStrikeOut(font->font.strikeOut());
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
}

}  // namespace detail
