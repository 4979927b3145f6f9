/*
 * Converts between 8-bit program text and Unicode strings. Display text goes byte by byte through
 * one table, read forwards to decode and searched backwards to encode, so the two directions
 * agree. Paths bypass that table and use the toolkit's file name conversion.
 */
#include "platform/base/system/Codec.h"
#include <QFile>

namespace detail {
namespace {

// Bytes 0x80..0x9F; every other byte is the Latin-1 character of its value.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char EncodeOne(char32_t code) {
    // Codes 0x80 to 0x9F are left to the table search, because those byte values mostly stand for
    // other characters.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return char(code);
    for (int i = 0; i < 32; ++i) {
        // The table index gives the byte: 0x20AC sits at index 0 and becomes 0x80.
        if (kHighControls[i] == code)
            return char(0x80 + i);
    }
    return '?';
}

}  // namespace

char16_t UnicodeOf(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0)
        return kHighControls[byte - 0x80];
    return char16_t(byte);
}

QString ToQString(std::string_view cp1252) {
    // One character per byte, so the size is known up front and the loop fills every uninitialized
    // slot.
    QString result(qsizetype(cp1252.size()), Qt::Uninitialized);
    QChar* out = result.data();
    for (std::size_t i = 0; i < cp1252.size(); ++i)
        out[i] = QChar(UnicodeOf(static_cast<unsigned char>(cp1252[i])));
    return result;
}

std::string FromQString(const QString& text) {
    std::string result;
    result.reserve(std::size_t(text.size()));
    // Walk code points, so that a character outside the basic plane becomes
    // one '?' rather than two.
    for (char32_t code : text.toUcs4())
        result += EncodeOne(code);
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
