#pragma once
// The one place where 8-bit text meets the toolkit's Unicode strings.
// User-visible text is Windows-1252: all 256 byte values have a character
// (the five bytes the code page leaves unassigned stand for the C1 controls
// of the same number), and a character the code page cannot hold becomes '?'.
// File paths are the file system's own bytes and are converted the way the
// toolkit converts file names, so that they survive the round trip.

#include "platform/base/String.h"
#include <QString>
#include <string>
#include <string_view>

namespace detail {

QString ToQString(std::string_view cp1252);
std::string FromQString(const QString& text);
// The Unicode character of one Windows-1252 byte.
char16_t UnicodeOf(unsigned char byte);

QString PathToQString(const CString& path);
CString PathFromQString(const QString& path);

}  // namespace detail
