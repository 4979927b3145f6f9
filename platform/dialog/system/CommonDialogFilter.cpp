#include "platform/dialog/system/CommonDialogFilter.h"

namespace detail {

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// "*.txt;*.log" becomes "*.txt *.log", the separator Qt uses.
std::string QtPatterns(std::string_view patterns) {
    std::string result;
    std::size_t start = 0;
    while (start <= patterns.size()) {
        std::size_t end = patterns.find(';', start);
        if (end == std::string_view::npos)
            end = patterns.size();
        std::string_view one = Trim(patterns.substr(start, end - start));
        if (!one.empty()) {
            if (!result.empty())
                result += ' ';
            result += one;
        }
        start = end + 1;
    }
    return result;
}

}  // namespace

std::vector<std::string> FileDialogNameFilters(std::string_view filter) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < filter.size()) {
        std::size_t end = filter.find('|', start);
        if (end == std::string_view::npos)
            end = filter.size();
        // An empty entry ends the list, as the "||" at its end does.
        if (end == start)
            break;
        parts.emplace_back(filter.substr(start, end - start));
        start = end + 1;
    }

    std::vector<std::string> filters;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string description(Trim(parts[i]));
        std::string patterns = QtPatterns(parts[i + 1]);
        if (patterns.empty())
            continue;
        // Qt reads the patterns from the last parentheses of the filter, so a
        // description that already ends in them is used as it stands.
        std::string suffix = "(" + patterns + ")";
        bool endsWithPatterns = description.size() >= suffix.size() &&
                                description.compare(description.size() - suffix.size(), suffix.size(), suffix) == 0;
        if (!endsWithPatterns)
            description += description.empty() ? suffix : " " + suffix;
        filters.push_back(std::move(description));
    }
    return filters;
}

}  // namespace detail
