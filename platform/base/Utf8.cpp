#include "platform/base/Utf8.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define WICKMERE_THREE_BYTE_VECTORS 1
#endif

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length a lead byte announces, 0 for a byte that leads no sequence.
int AnnouncedLength(unsigned char byte) {
    if (byte >= 0xC2 && byte <= 0xDF) return 2;
    if (byte >= 0xE0 && byte <= 0xEF) return 3;
    if (byte >= 0xF0 && byte <= 0xF4) return 4;
    return 0;
}

// Bytes 0x80..0x9F; every other byte is the Latin-1 character of its value.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

char32_t Windows1252Character(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0)
        return kHighControls[byte - 0x80];
    return byte;
}

int ReadCharacter(const char* text, std::size_t available, char32_t* pCode) {
    const int length = Utf8Sequence(text, available, pCode);
    if (length > 0) return length;
    *pCode = Windows1252Character(static_cast<unsigned char>(text[0]));
    return 1;
}

bool HasUtf8Sequences(const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte < 0xC2 || byte > 0xF4) continue;
        char32_t code;
        if (Utf8Sequence(text + i, length - i, &code) > 1) return true;
    }
    return false;
}

bool IsAscii(std::string_view text) {
    // Every label is looked at when it is stored, so sixteen bytes a step,
    // the last step overlapping the one before; shorter texts in two
    // overlapping words.
    using Bytes16 = unsigned char __attribute__((vector_size(16)));
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    const char* p = text.data();
    std::size_t n = text.size();
    if (n >= 16) {
        Bytes16 all{}, step;
        for (; n > 16; p += 16, n -= 16) {
            std::memcpy(&step, p, sizeof step);
            all |= step;
        }
        std::memcpy(&step, p + n - 16, sizeof step);
        all |= step;
        std::uint64_t halves[2];
        std::memcpy(halves, &all, sizeof halves);
        return ((halves[0] | halves[1]) & kHighBits) == 0;
    }
    std::uint64_t bits = 0;
    if (n >= 8) {
        std::uint64_t first, last;
        std::memcpy(&first, p, 8);
        std::memcpy(&last, p + n - 8, 8);
        bits = first | last;
    } else if (n >= 4) {
        std::uint32_t first, last;
        std::memcpy(&first, p, 4);
        std::memcpy(&last, p + n - 4, 4);
        bits = first | last;
    } else {
        for (; n > 0; ++p, --n)
            bits |= static_cast<unsigned char>(*p);
    }
    return (bits & kHighBits) == 0;
}

namespace {

// The 16 bits a sequence of three bytes carries, when its bytes (the first
// in the low bits) have the form of one; else a code no set holds.
inline std::uint32_t ThreeByteBits(std::uint32_t bytes) {
    if ((bytes & 0xC0C0F0u) != 0x8080E0u)
        return 0;
    return ((bytes & 0x0Fu) << 12) | ((bytes >> 2) & 0xFC0u) | ((bytes >> 16) & 0x3Fu);
}

inline bool InSet(const std::uint32_t* codes, std::uint32_t code) { return (codes[code >> 5] >> (code & 31)) & 1; }

// The same, a character at a time, from `at`.
std::size_t ThreeByteRunFrom(const unsigned char* p, std::size_t at, std::size_t length, const std::uint32_t* codes) {
    for (; at + 3 <= length; at += 3) {
        if (!InSet(codes, ThreeByteBits(p[at] | (std::uint32_t(p[at + 1]) << 8) | (std::uint32_t(p[at + 2]) << 16))))
            break;
    }
    return at;
}

#ifdef WICKMERE_THREE_BYTE_VECTORS
// Whether the eight characters of three bytes that `halves` picks from 32
// bytes (four for each half, in its first twelve bytes) are all in the set:
// each character's bytes go to a 32-bit lane of their own.
__attribute__((target("avx2"))) inline bool EightInSet(__m256i loaded, __m256i halves, const std::uint32_t* codes) {
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,  //
                                            0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m256i low5 = _mm256_set1_epi32(31);
    const __m256i chars = _mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(loaded, halves), spread);
    const __m256i wellFormed = _mm256_cmpeq_epi32(_mm256_and_si256(chars, _mm256_set1_epi32(0x00C0C0F0)), _mm256_set1_epi32(0x008080E0));
    const __m256i code =
        _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(_mm256_and_si256(chars, _mm256_set1_epi32(0x0F)), 12),
                                        _mm256_and_si256(_mm256_srli_epi32(chars, 2), _mm256_set1_epi32(0xFC0))),
                        _mm256_and_si256(_mm256_srli_epi32(chars, 16), _mm256_set1_epi32(0x3F)));
    const __m256i words = _mm256_i32gather_epi32(reinterpret_cast<const int*>(codes), _mm256_srli_epi32(code, 5), 4);
    // Each lane's bit moved up to the lane's top bit.
    const __m256i bit = _mm256_sllv_epi32(words, _mm256_sub_epi32(low5, _mm256_and_si256(code, low5)));
    return _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_and_si256(wellFormed, bit))) == 0xFF;
}

// Eight characters a step, from 24 bytes read as 32, and the last 24 bytes
// in one more step that may go over characters read already. Returns the
// text's length when every step held, else where the first that did not
// begins, or where a character before the last step is not in the set.
__attribute__((target("avx2"))) std::size_t ThreeByteRunWide(const unsigned char* p, std::size_t length,
                                                              const std::uint32_t* codes) {
    // Bytes 0-11 and 12-23 of what is read; bytes 8-19 and 20-31.
    const __m256i first = _mm256_setr_epi32(0, 1, 2, 3, 3, 4, 5, 6), last = _mm256_setr_epi32(2, 3, 4, 5, 5, 6, 7, 7);
    std::size_t at = 0;
    for (; at + 32 <= length; at += 24) {
        if (!EightInSet(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + at)), first, codes))
            return at;
    }
    if (at == length || (length - at) % 3 != 0)
        return at;
    // Up to two characters before the last 24 bytes, one by one.
    const std::size_t tail = length - 24;
    if (at < tail && (at = ThreeByteRunFrom(p, at, tail, codes)) < tail)
        return at;
    return EightInSet(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + length - 32)), last, codes) ? length : at;
}

bool HasWideVectors() {
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}
#endif

}  // namespace

std::size_t ThreeByteRunIn(const char* text, std::size_t length, const std::uint32_t* codes) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    std::size_t at = 0;
#ifdef WICKMERE_THREE_BYTE_VECTORS
    if (length >= 32 && HasWideVectors())
        at = ThreeByteRunWide(p, length, codes);
#endif
    return ThreeByteRunFrom(p, at, length, codes);
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

bool EndsInsideUtf8Sequence(std::string_view text) {
    // A lead byte within the last three bytes, followed only by
    // continuation bytes, and fewer of them than it announces.
    const std::size_t size = text.size();
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const unsigned char byte = static_cast<unsigned char>(text[size - back]);
        if (IsContinuation(byte)) continue;
        const int length = AnnouncedLength(byte);
        return length > int(back);
    }
    return false;
}

std::string FoldCase(std::string_view text) {
    std::string folded;
    folded.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t code;
        i += std::size_t(ReadCharacter(text.data() + i, text.size() - i, &code));
        AppendUtf8(folded, FoldCharacter(code));
    }
    return folded;
}
