#include "platform/sound/system/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace detail {
namespace {

constexpr double kAttackMs = 4.0;
constexpr double kReleaseMs = 10.0;

double Wave(Waveform waveform, double phase) {
    // phase counts whole cycles; only its fraction matters.
    const double fraction = phase - std::floor(phase);
    switch (waveform) {
    case Waveform::Triangle:
        return fraction < 0.5 ? 4.0 * fraction - 1.0 : 3.0 - 4.0 * fraction;
    case Waveform::Sine:
        break;
    }
    // A touch of the octave above makes the sine sound like a soft mallet.
    const double angle = 2.0 * std::numbers::pi * fraction;
    return (std::sin(angle) + 0.18 * std::sin(2.0 * angle)) / 1.18;
}

// Quick rise, exponential fall, and a short fade to exact silence at the end.
double Envelope(double tMs, double lengthMs) {
    double level = std::exp(-3.0 * tMs / lengthMs);
    if (tMs < kAttackMs)
        level *= tMs / kAttackMs;
    const double left = lengthMs - tMs;
    if (left < kReleaseMs)
        level *= std::max(0.0, left / kReleaseMs);
    return level;
}

}  // namespace

std::vector<std::int16_t> SynthesizeNotes(const std::vector<SynthNote>& notes) {
    double endMs = 0;
    for (const SynthNote& note : notes)
        endMs = std::max(endMs, note.startMs + note.lengthMs);
    const auto count = static_cast<std::size_t>(std::ceil(endMs * kSynthSampleRate / 1000.0));
    std::vector<double> mix(count, 0.0);

    for (const SynthNote& note : notes) {
        if (note.lengthMs <= 0)
            continue;
        const double endHz = note.endHz > 0 ? note.endHz : note.startHz;
        const auto first = static_cast<std::size_t>(note.startMs * kSynthSampleRate / 1000.0);
        double phase = 0;
        for (std::size_t i = first; i < count; ++i) {
            const double tMs = (i - first) * 1000.0 / kSynthSampleRate;
            if (tMs >= note.lengthMs)
                break;
            mix[i] += note.amplitude * Envelope(tMs, note.lengthMs) * Wave(note.waveform, phase);
            const double hz = note.startHz + (endHz - note.startHz) * (tMs / note.lengthMs);
            phase += hz / kSynthSampleRate;
        }
    }

    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double clipped = std::clamp(mix[i], -1.0, 1.0);
        samples[i] = static_cast<std::int16_t>(std::lround(clipped * 32767.0));
    }
    return samples;
}

std::vector<SynthNote> DefaultSoundNotes() {
    // E5 falling to B4: a neutral chime unlike any of the menu sounds.
    return {
        {0, 70, 659.25, 0, 0.42, Waveform::Sine},
        {55, 90, 493.88, 480.0, 0.42, Waveform::Sine},
    };
}

}  // namespace detail
