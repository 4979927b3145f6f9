#include "platform/base/Utf8.h"

#include <cstdint>
#include <cstring>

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
