#pragma once
// Labels in many scripts, for the tests that follow a label from the
// keyboard to the screen: UTF-8 text, and bytes outside any UTF-8 sequence.

#include <string_view>

struct ScriptSample {
    const char* name;       // a test-name-safe word
    std::string_view text;  // UTF-8, unless the name says otherwise
    bool typable;           // the keyboard can type it (valid UTF-8)
};

inline constexpr ScriptSample kScriptSamples[] = {
    {"Latin", "Łódź café naïve Ærø", true},
    {"Greek", "Καλημέρα κόσμε", true},
    {"Cyrillic", "Привет, мир Ёжик", true},
    {"Chinese", "你好世界欢迎光临", true},
    {"Japanese", "こんにちは世界、カタカナ漢字", true},
    {"Thai", "สวัสดีชาวโลกที่น่ารัก", true},
    {"Arabic", "مرحبا بالعالم العربي", true},
    {"Hebrew", "שלום עולם יפה", true},
    {"Devanagari", "नमस्ते दुनिया क्षत्रिय", true},
    {"Emoji", "👍🏽 👨‍👩‍👧 🏳️‍🌈 🇬🇷😀", true},
    {"CombiningMarks", "e\xCC\x81 a\xCC\x88\xCC\xA3 Z\xCD\x91\xCD\x92\xCD\x93 o\xCC\xB8", true},
    {"InvalidBytes", "caf\xE9 \xC3 x\xE2\x82 \xF5\xFF \xED\xA1\x80 \xC0\xAF end", false},
};
