#pragma once
// Conversion of the class library's file filter, pairs of description and
// pattern list separated by '|' and ended by "||", into the name filters of
// Qt's file dialog, "Description (pattern pattern)".

#include <string>
#include <string_view>
#include <vector>

namespace detail {

// "Bitmap Files (*.bmp)|*.bmp||" gives {"Bitmap Files (*.bmp)"};
// "Text|*.txt;*.log||" gives {"Text (*.txt *.log)"}. An empty entry ends the
// list; a description without a pattern is dropped. The bytes are
// kept as they are.
std::vector<std::string> FileDialogNameFilters(std::string_view filter);

}  // namespace detail
