#pragma once
// Reading the program's 8-bit text, which is UTF-8. A byte that does not
// belong to a valid UTF-8 sequence stands for its Windows-1252 character, so
// that text stored in that code page still reads as before. Nothing here
// changes the bytes a caller holds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The length (1 to 4) of the valid UTF-8 sequence at the start of `text`,
// its character in *pCode; 0 when the first byte stands alone (a byte
// outside any valid sequence: overlong forms, surrogates and code points
// above U+10FFFF are not valid). `available` bytes may be read.
inline int Utf8Sequence(const char* text, std::size_t available, char32_t* pCode) {
    if (available == 0) return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char lead = p[0];
    if (lead < 0x80) {
        *pCode = lead;
        return 1;
    }
    const int length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || std::size_t(length) > available) return 0;
    char32_t code = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        code = (code << 6) | (p[i] & 0x3F);
    }
    // Overlong three- and four-byte forms, surrogates, and beyond U+10FFFF.
    if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    *pCode = code;
    return length;
}

// The Unicode character of a byte read alone, as Windows-1252 reads it (the
// five bytes the code page leaves unassigned are the C1 controls of the same
// number).
char32_t Windows1252Character(unsigned char byte);

// Reads the character at the start of `text` (available > 0): a valid UTF-8
// sequence, or one byte as its Windows-1252 character. Returns the bytes
// read.
int ReadCharacter(const char* text, std::size_t available, char32_t* pCode);

// Whether the text holds a valid UTF-8 sequence of two or more bytes; text
// without one reads byte by byte, as Windows-1252.
bool HasUtf8Sequences(const char* text, std::size_t length);

// Whether no byte of the text is 0x80 or above: ASCII, which every reading
// of it takes byte by byte.
bool IsAscii(std::string_view text);

// The length of the longest start of the text made of characters of three
// bytes whose codes are in `codes`, a set of 65,536 bits (bit c % 32 of word
// c / 32); a multiple of three. The set must hold no code below U+0800 and
// no surrogate, so that only well-formed characters are read as such. Runs
// of such characters, as in Chinese, are read many at a time.
std::size_t ThreeByteRunIn(const char* text, std::size_t length, const std::uint32_t* codes);

// Appends the UTF-8 form of one character.
void AppendUtf8(std::string& out, char32_t code);

// A character case-folded (its simple folding): two characters equal
// without regard to case, in any script, fold to the same one.
char32_t FoldCharacter(char32_t code);

// The text with every character case-folded (Windows-1252 bytes read as
// their characters), in UTF-8.
std::string FoldCase(std::string_view text);

// Appends the UTF-8 form of a character's simple upper- or lower-case
// mapping, as CString::MakeUpper and MakeLower change it.
void AppendCaseMapped(std::string& out, char32_t code, bool upper);

// Whether `text` ends inside a UTF-8 sequence that the next bytes could still
// complete: its last bytes are a lead byte and fewer continuation bytes than
// the lead byte asks for.
bool EndsInsideUtf8Sequence(std::string_view text);
