// The synthesiser's sounds as WAV file images. Apart from SoundSynth.cpp,
// which knows nothing of files, so that reading a file may fall back on the
// default sound.
#include "platform/sound/system/SoundFile.h"
#include "platform/sound/system/SoundSynth.h"

#include <algorithm>

namespace detail {

std::vector<unsigned char> MakeWavImage(const std::vector<std::int16_t>& samples, int sampleRate) {
    const auto header = CanonicalWavHeader(1, sampleRate, 16, static_cast<std::uint32_t>(samples.size() * 2));
    std::vector<unsigned char> out(header.size() + samples.size() * 2);
    std::copy(header.begin(), header.end(), out.begin());
    std::size_t at = header.size();
    for (std::int16_t sample : samples) {
        const auto bits = static_cast<std::uint16_t>(sample);
        out[at++] = static_cast<unsigned char>(bits & 0xFF);
        out[at++] = static_cast<unsigned char>(bits >> 8);
    }
    return out;
}

const std::vector<unsigned char>& DefaultSoundImage() {
    static const std::vector<unsigned char> image =
        MakeWavImage(SynthesizeNotes(DefaultSoundNotes()), kSynthSampleRate);
    return image;
}

}  // namespace detail
