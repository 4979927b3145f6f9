/*
 * Converts text and file paths between CString bytes and QString. Text is decoded here, one
 * sequence or stray byte at a time, and written back through AppendUtf8, so a stray byte returns
 * as the UTF-8 form of its character. Paths bypass that and go through QFile's own name
 * conversion.
 */
#include "platform/base/system/Codec.h"
#include "platform/base/Utf8.h"
#include <QFile>

namespace detail {

char16_t UnicodeOf(unsigned char byte) { return char16_t(Windows1252Character(byte)); }

QString ToQString(std::string_view text) {
    // Room for one unit per byte, left unset; the loop fills the first n and truncate drops the
    // rest. The bytes C3 A9 reserve two units and use one, U+00E9.
    QString result(qsizetype(text.size()), Qt::Uninitialized);
    QChar* out = result.data();
    qsizetype n = 0;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out[n++] = QChar(char16_t(byte));
            ++i;
            continue;
        }
        char32_t code = 0;
        const int length = Utf8Sequence(text.data() + i, text.size() - i, &code);
        if (length == 0) {
            out[n++] = QChar(UnicodeOf(byte));
            ++i;
            continue;
        }
        // A sequence is at least as long as the UTF-16 units it becomes.
        if (code >= 0x10000) {
            out[n++] = QChar::highSurrogate(code);
            out[n++] = QChar::lowSurrogate(code);
        } else {
            out[n++] = QChar(char16_t(code));
        }
        i += std::size_t(length);
    }
    result.truncate(n);
    return result;
}

std::string FromQString(const QString& text) {
    // A lone surrogate, which no UTF-8 sequence stands for, becomes '?'.
    std::string result;
    result.reserve(std::size_t(text.size()));
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t code = units[i];
        // D83D followed by DE00 joins into U+1F600 and uses up two units, hence the extra ++i. A
        // high surrogate at the very end fails the bounds test and counts as lone.
        if (QChar::isHighSurrogate(code) && i + 1 < size && QChar::isLowSurrogate(units[i + 1])) {
            code = QChar::surrogateToUcs4(char16_t(code), units[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(code)) {
            code = '?';
        }
        AppendUtf8(result, code);
    }
    return result;
}

QString PathToQString(const CString& path) {
    return QFile::decodeName(QByteArray(path.GetString(), path.GetLength()));
}

CString PathFromQString(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    return CString(std::string(bytes.constData(), std::size_t(bytes.size())));
}

}  // namespace detail
