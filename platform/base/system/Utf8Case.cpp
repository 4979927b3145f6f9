// Case folding of the program's text, through the toolkit's Unicode tables.
#include "platform/base/Utf8.h"
#include "platform/base/system/Codec.h"

std::string FoldCase(std::string_view text) {
    bool ascii = true;
    for (char c : text)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        std::string folded(text);
        for (char& c : folded)
            if (c >= 'A' && c <= 'Z') c = char(c + 0x20);
        return folded;
    }
    return detail::FromQString(detail::ToQString(text).toCaseFolded());
}

void AppendCaseMapped(std::string& out, char32_t code, bool upper) {
    AppendUtf8(out, upper ? QChar::toUpper(code) : QChar::toLower(code));
}
