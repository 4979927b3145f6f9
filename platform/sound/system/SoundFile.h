#pragma once
// Reading and checking WAV files before anything plays them. A WAV file is
// outside input: it may be missing, truncated, huge, lie about its chunk
// sizes or not be a WAV file at all. Only a file that passes every check
// here is played; anything else gets the default sound (or nothing, with
// SND_NODEFAULT). Plain C++: no toolkit type appears here.

#include "platform/base/WinTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace detail {

// The player decodes a whole file into memory, so larger files are refused
// unread.
constexpr std::size_t kSoundFileLimit = 16u * 1024u * 1024u;

enum class WavProblem {
    None,
    Missing,            // no such file
    Unreadable,         // not a regular file, or reading failed
    TooLarge,           // more than kSoundFileLimit bytes
    Empty,              // zero bytes
    NotWave,            // no RIFF/WAVE header
    Truncated,          // the RIFF size or the data chunk reaches past the end
    BrokenChunk,        // a chunk's header or size does not fit in the file
    NoFormat,           // no fmt chunk before the data, or one too short
    UnsupportedFormat,  // not 8/16-bit PCM (plain or extensible), 1-2 channels, 1000-192000 Hz
    NoData,             // no data chunk, or not one whole frame in it
};

const char* WavProblemName(WavProblem problem);

// What a valid file holds: the PCM format and where its samples are.
struct WavFormat {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::size_t dataOffset = 0;
    std::size_t dataBytes = 0;  // whole frames only
};

// Checks a complete file image; on success fills *format (when given).
WavProblem CheckWavImage(std::span<const unsigned char> image, WavFormat* format = nullptr);

// Reads the file at `path` into *bytes, never more than `limit` bytes, and
// without waiting on anything that is not a regular file (a FIFO, a device).
WavProblem ReadSoundFile(const std::string& path, std::vector<unsigned char>* bytes,
                         std::size_t limit = kSoundFileLimit);

constexpr std::size_t kWavHeaderBytes = 44;

// The header of a minimal PCM WAV file: RIFF, a 16-byte fmt chunk and the
// head of a data chunk of `dataBytes` bytes.
std::array<unsigned char, kWavHeaderBytes> CanonicalWavHeader(int channels, int sampleRate, int bitsPerSample,
                                                              std::uint32_t dataBytes);

// A minimal WAV file (RIFF, fmt, data) with the samples of a valid image, so
// that the decoder behind the player only ever sees a header made here.
std::vector<unsigned char> CanonicalWavImage(std::span<const unsigned char> image, const WavFormat& format);

enum class SoundSource {
    File,     // the named file
    Default,  // the platform's default sound
    Nothing,  // nothing plays
};

// What a request to play a named file comes to.
struct SoundChoice {
    SoundSource source = SoundSource::Nothing;
    std::string path;                 // the file that was looked at
    WavProblem problem = WavProblem::None;  // why the file was not taken
    std::vector<unsigned char> image;  // canonical WAV image to play; empty for Nothing
};

// Decides what plays for `name` under `flags`: the file when it is a valid
// WAV file, otherwise the default sound unless SND_NODEFAULT is given. A
// name without a directory is looked up in the current directory; an empty
// name means that no sound belongs to the request, so nothing plays.
SoundChoice ResolveSoundFile(const std::string& name, DWORD flags);

}  // namespace detail
