#include "treeview/LabelCharacters.h"

#include "platform/base/Utf8.h"

namespace {

// The characters East Asian text draws wide, each alone: the CJK radicals,
// symbols and punctuation, kana, ideographs, Hangul syllables and the
// full-width forms, but for the marks that combine with kana. Fonts draw
// them at one advance, the em, more often than not; other characters of
// three bytes (Thai, Devanagari, symbols) would make the noted characters
// unlike for every label.
bool IsWide(char32_t code) {
    return (code >= 0x2E80 && code < 0x302A) || (code >= 0x3030 && code < 0x303F) || (code >= 0x3041 && code < 0x3099) ||
           (code >= 0x309B && code < 0x3130) || (code >= 0x3190 && code < 0x4DC0) || (code >= 0x4E00 && code < 0xA000) ||
           (code >= 0xAC00 && code < 0xD7A4) || (code >= 0xF900 && code < 0xFB00) || (code >= 0xFF01 && code < 0xFF61);
}

}  // namespace

int CLabelCharacters::Note(std::string_view label) {
    const std::size_t length = label.size();
    // Most labels that are not such text show it in their first byte.
    if (length < 3 || length % 3 != 0 || (static_cast<unsigned char>(label[0]) & 0xF0) != 0xE0)
        return 0;
    if (m_codes.empty())
        m_codes.assign(std::size_t(1) << 11, 0);
    // Characters noted already are read many at a time; a new one is kept
    // aside until the whole label is known to be such text.
    m_new.clear();
    for (std::size_t at = ThreeByteRunIn(label.data(), length, m_codes.data()); at < length;) {
        char32_t code;
        if (Utf8Sequence(label.data() + at, length - at, &code) != 3 || !IsWide(code))
            return 0;
        m_new.push_back(std::uint32_t(code));
        at += 3;
        at += ThreeByteRunIn(label.data() + at, length - at, m_codes.data());
    }
    for (std::uint32_t code : m_new) {
        std::uint32_t& word = m_codes[code >> 5];
        const std::uint32_t bit = std::uint32_t(1) << (code & 31);
        if (!(word & bit)) {
            word |= bit;
            AppendUtf8(m_text, code);
        }
    }
    return int(length / 3);
}
