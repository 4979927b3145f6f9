#pragma once
// CLabelCharacters: the characters of a view's labels that hold East Asian
// wide characters (of three bytes each) and nothing else, as labels in
// Chinese, Japanese or Korean without blanks do, each kept once. A font that
// draws every one of them alone and as wide as the others draws each such
// label as so many characters of that width, whose lines the layout then
// counts without reading the label.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CLabelCharacters {
public:
    // Notes the label's characters when it holds wide characters and nothing
    // else, and returns their count; returns 0 and notes nothing for any
    // other label.
    int Note(std::string_view label);

    // The characters noted so far, as UTF-8, in the order they first came;
    // what was noted stays.
    std::string_view Text() const { return m_text; }

private:
    std::vector<std::uint32_t> m_codes;  // a bit for every code, made when the first label comes
    std::string m_text;
    std::vector<std::uint32_t> m_new;  // the codes of the label being noted that are not noted yet
};
