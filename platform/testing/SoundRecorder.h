#pragma once
// Test double for sound: while a ScopedSoundRecorder is alive, PlaySoundA
// records each call and plays nothing. Recorders nest; the innermost one
// records.

#include "platform/base/WinTypes.h"

#include <memory>
#include <string>
#include <vector>

struct SoundCall {
    bool hasName;      // false when PlaySoundA was given no name (a null pointer)
    std::string name;  // the name as given; empty when hasName is false
    DWORD flags;
    bool operator==(const SoundCall&) const = default;
};

class ScopedSoundRecorder {
public:
    ScopedSoundRecorder();
    ~ScopedSoundRecorder();
    ScopedSoundRecorder(const ScopedSoundRecorder&) = delete;
    ScopedSoundRecorder& operator=(const ScopedSoundRecorder&) = delete;

    const std::vector<SoundCall>& calls() const;
    void clear();

private:
    class Backend;
    std::unique_ptr<Backend> m_backend;
};
