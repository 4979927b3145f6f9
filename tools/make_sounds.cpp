// Writes the program's WAV files into a folder: one short sound per item of
// the tree view's context menu, plus default.wav, the sound played when a
// menu sound is missing or broken. Each section of the menu has its own
// register and timbre so that the sections can be told apart by ear:
//   node commands   sine, C major around C5
//   connector lines triangle, A major around A4
//   view settings   sine, F major around F5-C6
//   menu sound      triangle, an octave leap on G
//
// Usage: make_sounds <folder>
#include "platform/sound/system/SoundSynth.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using detail::SynthNote;
using detail::Waveform;

constexpr double C5 = 523.25, E5 = 659.25, G5 = 783.99, C6 = 1046.50;
constexpr double A4 = 440.00, CS5 = 554.37, D5 = 587.33;
constexpr double F5 = 698.46, A5 = 880.00;
constexpr double G4 = 392.00;

constexpr double kSoft = 0.42;

SynthNote Note(double startMs, double lengthMs, double hz, Waveform wave, double endHz = 0) {
    return SynthNote{startMs, lengthMs, hz, endHz, kSoft, wave};
}

struct Sound {
    const char* file;
    std::vector<SynthNote> notes;
};

std::vector<Sound> Sounds() {
    const Waveform sine = Waveform::Sine;
    const Waveform tri = Waveform::Triangle;
    return {
        // Node commands: inserting rises, deleting falls.
        {"insertChild.wav", {Note(0, 60, C5, sine), Note(45, 80, G5, sine)}},
        {"insertSibling.wav", {Note(0, 60, C5, sine), Note(45, 80, E5, sine)}},
        {"deleteNode.wav", {Note(0, 60, G5, sine), Note(45, 90, C5, sine, 500.0)}},
        {"modifyNodeText.wav", {Note(0, 45, E5, sine), Note(55, 55, E5, sine)}},
        {"changeNodeColor.wav", {Note(0, 50, C5, sine), Note(35, 50, E5, sine), Note(70, 70, G5, sine)}},
        // Connector lines.
        {"toggleConnectingLines.wav", {Note(0, 55, A4, tri), Note(45, 75, D5, tri)}},
        {"setConnectingLinesColor.wav", {Note(0, 50, A4, tri), Note(35, 50, CS5, tri), Note(70, 70, E5, tri)}},
        // View settings.
        {"setFont.wav", {Note(0, 110, F5, sine, A5)}},
        {"setDefaultColor.wav", {Note(0, 50, F5, sine), Note(35, 50, A5, sine), Note(70, 70, C6, sine)}},
        {"setBackgroundBitmap.wav", {Note(0, 60, C6, sine), Note(45, 90, F5, sine)}},
        // Menu sound switch.
        {"toggleMenuSound.wav", {Note(0, 55, G4, tri), Note(50, 80, 2 * G4, tri)}},
        {"default.wav", detail::DefaultSoundNotes()},
    };
}

bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    for (const Sound& sound : Sounds()) {
        const std::string path = folder + "/" + sound.file;
        const auto image = detail::MakeWavImage(detail::SynthesizeNotes(sound.notes), detail::kSynthSampleRate);
        if (!WriteFile(path, image)) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: %zu bytes\n", path.c_str(), image.size());
    }
    return 0;
}
