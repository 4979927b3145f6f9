#pragma once
// The lines the line wrapper breaks a text into, and a way to show them in a
// failure, for the word-wrap tests.

#include "treeview/LineWrapper.h"

#include <string>
#include <vector>

namespace wraptest {

inline std::vector<std::string> WrapperLines(CLineWrapper& wrapper, int available, const std::string& text) {
    wrapper.SetText(text.data(), int(text.size()));
    std::vector<std::string> lines;
    for (int start = 0; start < int(text.size());) {
        const int count = wrapper.LineLength(start, available);
        lines.push_back(text.substr(std::size_t(start), std::size_t(count)));
        start += count;
    }
    return lines;
}

inline std::vector<std::string> WrapperLines(CDC* dc, int available, const std::string& text) {
    CLineWrapper wrapper(dc);
    return WrapperLines(wrapper, available, text);
}

inline std::string Show(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines)
        s += "[" + l + "]";
    return s;
}

}  // namespace wraptest
