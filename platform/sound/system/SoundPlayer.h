#pragma once
// The real sound backend: PlaySoundA hands each request to a thread of its
// own, which reads and checks the file, picks the default sound when the
// file is unusable, opens the audio device and plays. The user-interface
// thread never waits on any of it. Requests that arrive faster than the
// thread takes them replace each other: only the latest one matters, since
// each start stops the sound before it.

#include "platform/sound/system/SoundFile.h"

#include <cstdint>

namespace detail {

// What the sound thread made of a request; lets tests follow the real path.
struct SoundDecision {
    std::uint64_t request = 0;  // 0 until the first request was dealt with
    SoundSource source = SoundSource::Nothing;
    WavProblem problem = WavProblem::None;
    std::string path;  // the file looked at; empty for stop requests
};

// Number of the latest request PlaySoundA passed to the sound thread.
std::uint64_t LastSoundRequest();

// The latest request the sound thread has decided on. Stop requests are
// decided as SoundSource::Nothing.
SoundDecision LastSoundDecision();

}  // namespace detail
