// The characters the view notes of labels made of East Asian wide
// characters alone: which labels are noted, and that each character is kept
// once, in the order it first came, whether it is read alone or in a run.

#include "treeview/LabelCharacters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LabelCharacters, NotesOnlyLabelsOfWideCharactersAndEachCharacterOnce) {
    std::string run;
    while (run.size() < 200)
        run += "花园一封信写季节";
    const struct {
        const char* what;
        std::string label;
        int count;          // 0: not noted
        std::string added;  // what the characters noted so far gain
    } steps[] = {
        {"Chinese", "花园花", 3, "花园"},
        {"Chinese and full-width punctuation, some noted already", "一封信，园。", 6, "一封信，。"},
        {"a long run of characters noted and not", run, int(run.size() / 3), "写季节"},
        {"Korean and Japanese", "한국어かなカナ", 7, "한국어かなカナ"},
        {"Chinese with a blank", "季节 花园", 0, ""},
        {"Chinese with a Latin letter", "季节a", 0, ""},
        {"a character of two bytes", "季节é", 0, ""},
        {"Thai, of three bytes but not wide", "สวัสดี", 0, ""},
        {"a combining kana mark", "か\u3099", 0, ""},
        {"an emoji, of four bytes", "花😀", 0, ""},
        {"a character cut short", std::string("花园\xE4\xB8"), 0, ""},
        {"a byte read alone", std::string("\xE4\xB8\xE4\xB8\xAD\xAD"), 0, ""},
        {"a new character after a run that fails", run + "新x", 0, ""},
        {"empty", "", 0, ""},
    };
    CLabelCharacters noted;
    std::string all;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(noted.Note(step.label), step.count);
        all += step.added;
        EXPECT_EQ(std::string(noted.Text()), all);
    }
}

}  // namespace
