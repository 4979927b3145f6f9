// Case mapping of the program's text, through the toolkit's Unicode tables.
#include "platform/base/Utf8.h"
#include <QChar>

char32_t FoldCharacter(char32_t code) {
    if (code < 0x80) return code >= 'A' && code <= 'Z' ? code + 0x20 : code;
    return QChar::toCaseFolded(code);
}

void AppendCaseMapped(std::string& out, char32_t code, bool upper) {
    AppendUtf8(out, upper ? QChar::toUpper(code) : QChar::toLower(code));
}
