#pragma once
// Small tone synthesiser for the program's own sounds: the menu sounds made
// by tools/make_sounds and the default sound that plays when a WAV file is
// missing or broken. Plain C++, so the generator needs no toolkit.

#include <cstdint>
#include <vector>

namespace detail {

constexpr int kSynthSampleRate = 22050;

enum class Waveform { Sine, Triangle };

// One note of a sound. The pitch glides linearly from startHz to endHz
// (endHz 0 keeps startHz); each note has its own soft attack and decay so
// that notes never click where they start or stop.
struct SynthNote {
    double startMs = 0;
    double lengthMs = 0;
    double startHz = 0;
    double endHz = 0;
    double amplitude = 0.3;  // peak, 1.0 = full scale
    Waveform waveform = Waveform::Sine;
};

// Mixes the notes into 16-bit mono samples at kSynthSampleRate; the sound
// lasts until the end of its last note. Mixed peaks are clipped.
std::vector<std::int16_t> SynthesizeNotes(const std::vector<SynthNote>& notes);

// A complete canonical WAV file (RIFF, fmt, data) holding 16-bit mono samples.
std::vector<unsigned char> MakeWavImage(const std::vector<std::int16_t>& samples, int sampleRate);

// The notes of the platform's default sound: a soft falling two-note chime.
std::vector<SynthNote> DefaultSoundNotes();

// The default sound as a WAV file image, made once on first use.
const std::vector<unsigned char>& DefaultSoundImage();

}  // namespace detail
