// The program's ids as one table: those of the application and those it
// takes from the tree view keep their values and never share one within a
// kind.

#include "app/Resource.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Values must be unique only within one of these groups: a control and a command could both be
// 1000, because the test pairs each id with its kind before it looks for duplicates.
enum class Kind { Resource, Control, Command };

struct IdCase {
    const char* name;
    UINT id;
    UINT expected;
    Kind kind;
};

// The expected values are written as plain numbers, not taken from the header, so renumbering a
// macro there makes its row fail. An id is covered only once it has a row here, under the kind
// whose other ids it must not match.
const IdCase kIds[] = {
    {"IDD_ABOUTBOX", IDD_ABOUTBOX, 100, Kind::Resource},
    {"IDS_ABOUTBOX", IDS_ABOUTBOX, 101, Kind::Resource},
    {"IDD_MAIN_DIALOG", IDD_MAIN_DIALOG, 102, Kind::Resource},
    {"IDR_MAINFRAME", IDR_MAINFRAME, 128, Kind::Resource},
    {"IDD_NODE_TEXT", IDD_NODE_TEXT, 129, Kind::Resource},
    {"IDC_TREE", IDC_TREE, 1000, Kind::Control},
    {"IDC_NODE_TEXT", IDC_NODE_TEXT, 1001, Kind::Control},
    {"IDM_ABOUTBOX", IDM_ABOUTBOX, 0x0010, Kind::Command},
    {"ID_HELP", ID_HELP, 0xE146, Kind::Command},
    {"ID_NODE_HEADER", ID_NODE_HEADER, 0x8000, Kind::Command},
    {"ID_INSERT_CHILD", ID_INSERT_CHILD, 0xA710, Kind::Command},
    {"ID_INSERT_SIBLING", ID_INSERT_SIBLING, 0xA711, Kind::Command},
    {"ID_DELETE_NODE", ID_DELETE_NODE, 0xA712, Kind::Command},
    {"ID_MODIFY_NODE_TEXT", ID_MODIFY_NODE_TEXT, 0xA713, Kind::Command},
    {"ID_CHANGE_NODE_COLOR", ID_CHANGE_NODE_COLOR, 0xA714, Kind::Command},
    {"ID_TOGGLE_LINES", ID_TOGGLE_LINES, 0xA71A, Kind::Command},
    {"ID_SET_LINES_COLOR", ID_SET_LINES_COLOR, 0xA71B, Kind::Command},
    {"ID_SET_FONT", ID_SET_FONT, 0xA724, Kind::Command},
    {"ID_SET_DEFAULT_COLOR", ID_SET_DEFAULT_COLOR, 0xA725, Kind::Command},
    {"ID_SET_BACKGROUND", ID_SET_BACKGROUND, 0xA726, Kind::Command},
    {"ID_TOGGLE_MENU_SOUND", ID_TOGGLE_MENU_SOUND, 0xA72E, Kind::Command},
};

TEST(ResourceIds, KeepTheirValuesAndDifferWithinAKind) {
    std::set<std::pair<Kind, UINT>> seen;
    for (const IdCase& c : kIds) {
        EXPECT_EQ(c.id, c.expected) << c.name;
        // The set receives the macro's real value, not the expected one. A second ID_SET_FONT-like
        // entry with 0xA724 among the commands would find the pair present, and insert would
        // return false.
        EXPECT_TRUE(seen.insert({c.kind, c.id}).second) << c.name << " shares its value";
    }
}

}  // namespace
