#pragma once
// The one place where 8-bit text meets the toolkit's Unicode strings.
// User-visible text is UTF-8. A byte that does not belong to a valid UTF-8
// sequence (a label set with Windows-1252 bytes, or any stray byte) reads as
// its Windows-1252 character, the five bytes the code page leaves unassigned
// as the C1 controls of the same number; so every byte string shows as it
// did when labels were Windows-1252, unless it holds valid UTF-8 sequences.
// Text from the toolkit is written as UTF-8. File paths are the file
// system's own bytes and are converted the way the toolkit converts file
// names, so that they survive the round trip.

#include "platform/base/String.h"
#include <QString>
#include <string>
#include <string_view>

namespace detail {

QString ToQString(std::string_view text);
std::string FromQString(const QString& text);
// The Unicode character of one Windows-1252 byte.
char16_t UnicodeOf(unsigned char byte);

QString PathToQString(const CString& path);
CString PathFromQString(const QString& path);

}  // namespace detail
