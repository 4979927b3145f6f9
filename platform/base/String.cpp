/*
 * Cuts, searches and changes the case of counted 8-bit text, and lends out its buffer for direct
 * writing. Positions and counts arrive as int and are checked against the text before they reach
 * std::string, so a range beyond the end gives a shorter or empty result, not an exception. Case
 * changes work in place on text without multi-byte UTF-8 sequences and rebuild it otherwise.
 */
#include "platform/base/String.h"
#include "platform/base/Utf8.h"
#include <algorithm>
#include <cstring>

namespace {

// Case mapping of the Windows-1252 letters, so that accented capitals and
// small letters pair up as they do in the code page.
unsigned char UpperOf(unsigned char c) {
    if (c >= 'a' && c <= 'z')
        return c - 0x20;
    // 0xF7 is the division sign; without the exception it would turn into 0xD7, the multiplication
    // sign.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 0x20;
    switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
    }
}

unsigned char LowerOf(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
    }
}

std::size_t Clamp(int value, std::size_t limit) {
    if (value <= 0)
        return 0;
    return std::min(std::size_t(value), limit);
}

}  // namespace

CString CString::Left(int count) const { return CString(m_data.substr(0, Clamp(count, m_data.size()))); }

CString CString::Right(int count) const {
    const std::size_t n = Clamp(count, m_data.size());
    return CString(m_data.substr(m_data.size() - n));
}

CString CString::Mid(int first) const { return CString(m_data.substr(Clamp(first, m_data.size()))); }

CString CString::Mid(int first, int count) const {
    const std::size_t start = Clamp(first, m_data.size());
    // The count is limited to what follows start: on "abcde", Mid(3, 10) gives start 3 and count
    // 2, so "de".
    return CString(m_data.substr(start, Clamp(count, m_data.size() - start)));
}

int CString::Find(char ch, int start) const {
    if (start < 0 || std::size_t(start) >= m_data.size())
        return -1;
    const std::size_t at = m_data.find(ch, std::size_t(start));
    return at == std::string::npos ? -1 : int(at);
}

int CString::Find(const char* sub, int start) const {
    // Unlike the search for a char, this one accepts a start equal to the length, where an empty
    // sub still matches.
    if (!sub || start < 0 || std::size_t(start) > m_data.size())
        return -1;
    const std::size_t at = m_data.find(sub, std::size_t(start));
    return at == std::string::npos ? -1 : int(at);
}

// A byte outside any UTF-8 sequence changes as its Windows-1252 letter
// does; a character of a sequence by its Unicode mapping.
void CString::MakeUpper() {
    if (!HasUtf8Sequences(m_data.data(), m_data.size())) {
        for (char& c : m_data)
            c = char(UpperOf(static_cast<unsigned char>(c)));
        return;
    }
    ChangeCase(true);
}

void CString::MakeLower() {
    if (!HasUtf8Sequences(m_data.data(), m_data.size())) {
        for (char& c : m_data)
            c = char(LowerOf(static_cast<unsigned char>(c)));
        return;
    }
    ChangeCase(false);
}

void CString::ChangeCase(bool upper) {
    // A mapped character may need a different number of bytes, as U+0131 (two) becomes 'I' (one),
    // so the result is built apart.
    std::string changed;
    changed.reserve(m_data.size());
    for (std::size_t i = 0; i < m_data.size();) {
        char32_t code;
        const int length = Utf8Sequence(m_data.data() + i, m_data.size() - i, &code);
        // ASCII (length 1) and stray bytes (length 0, code left unset) both take the byte branch.
        if (length > 1) {
            AppendCaseMapped(changed, code, upper);
            i += std::size_t(length);
        } else {
            const unsigned char byte = static_cast<unsigned char>(m_data[i++]);
            changed += char(upper ? UpperOf(byte) : LowerOf(byte));
        }
    }
    m_data = std::move(changed);
}

char* CString::GetBuffer(int minLength) {
    // Only grows, and the added NULs count in GetLength until ReleaseBuffer: "ab" with 10 has
    // length 10, and once "hello" and its NUL are copied in, ReleaseBuffer() leaves 5.
    if (minLength > 0 && std::size_t(minLength) > m_data.size())
        m_data.resize(std::size_t(minLength));
    return m_data.data();
}

void CString::ReleaseBuffer(int newLength) {
    if (newLength < 0) {
        // The text ends at its first NUL, as written by a C function.
        m_data.resize(std::strlen(m_data.c_str()));
        return;
    }
    m_data.resize(std::min(std::size_t(newLength), m_data.size()));
}
