/*
 * Turns a file name into a complete WAV image ready to play. ResolveSoundFile drives the rest: the
 * file is read into memory under a size limit, its chunks and format are checked, and its samples
 * are copied behind a newly built header. CheckWavImage reports an offset into the bytes it was
 * given, so CanonicalWavImage must get that same buffer. The first problem found is kept in the
 * result, even when the default sound replaces the file.
 */
#include "platform/sound/system/SoundFile.h"

#include "platform/sound/Sound.h"
#include "platform/sound/system/SoundSynth.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace detail {
namespace {

constexpr std::size_t kChunkHeader = 8;
constexpr std::size_t kFmtMinimum = 16;
constexpr int kMinimumRate = 1000;
constexpr int kMaximumRate = 192000;

constexpr int kPcmTag = 1;
constexpr int kExtensibleTag = 0xFFFE;
// The extension of an extensible fmt chunk: cbSize, valid bits, channel mask
// and the sub-format GUID.
constexpr std::size_t kExtensionBytes = 22;
// The GUID of the PCM sub-format as stored: the tag 1 in the first four
// bytes, then the common tail of every sub-format made from a format tag.
constexpr unsigned char kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                             0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Little-endian, assembled byte by byte, so alignment and host byte order do not matter. Nothing
// is bounds-checked: the caller makes sure that four bytes exist at the offset.
std::uint32_t Read32(std::span<const unsigned char> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t Read16(std::span<const unsigned char> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

bool HasTag(std::span<const unsigned char> bytes, std::size_t at, const char* tag) {
    return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

// An extensible fmt chunk is played as plain PCM when its sub-format is PCM
// and its valid bits fit the container; the channel mask only names speakers.
bool ExtensibleIsPcm(std::span<const unsigned char> fmt, int bits) {
    // The reads below need 16 + 2 + 22 = 40 bytes: the basic fields, cbSize and the extension.
    if (fmt.size() < kFmtMinimum + 2 + kExtensionBytes)
        return false;
    const std::size_t cbSize = Read16(fmt, kFmtMinimum);
    // cbSize may not claim more than the chunk holds after it: in a 40-byte chunk only 22 passes.
    if (cbSize < kExtensionBytes || cbSize > fmt.size() - kFmtMinimum - 2)
        return false;
    const int validBits = Read16(fmt, kFmtMinimum + 2);
    if (validBits < 1 || validBits > bits)
        return false;
    // The GUID follows cbSize (2 bytes), the valid bits (2) and the channel mask (4), so it starts
    // at 16 + 8 = 24.
    return std::memcmp(fmt.data() + kFmtMinimum + 8, kPcmSubFormat, sizeof kPcmSubFormat) == 0;
}

// Writes the low bytes of the value, lowest first: 44100 (0xAC44) in two bytes becomes 44 AC.
void Put(unsigned char* at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
}

// Closes the descriptor on every return path of ReadSoundFile. Copying is deleted because a copy
// would close it a second time.
class FileCloser {
public:
    explicit FileCloser(int fd) : m_fd(fd) {}
    ~FileCloser() { ::close(m_fd); }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

private:
    int m_fd;
};

}  // namespace

const char* WavProblemName(WavProblem problem) {
    switch (problem) {
    case WavProblem::None: return "none";
    case WavProblem::Missing: return "missing";
    case WavProblem::Unreadable: return "unreadable";
    case WavProblem::TooLarge: return "too large";
    case WavProblem::Empty: return "empty";
    case WavProblem::NotWave: return "not a WAV file";
    case WavProblem::Truncated: return "truncated";
    case WavProblem::BrokenChunk: return "broken chunk";
    case WavProblem::NoFormat: return "no format";
    case WavProblem::UnsupportedFormat: return "unsupported format";
    case WavProblem::NoData: return "no data";
    }
    return "unknown";
}

// Chunks are taken in file order and the first problem ends the walk, so the format must come
// before the data. The output is written only on success and may be null.
WavProblem CheckWavImage(std::span<const unsigned char> image, WavFormat* format) {
    if (image.empty())
        return WavProblem::Empty;
    if (image.size() < 12 || !HasTag(image, 0, "RIFF") || !HasTag(image, 8, "WAVE"))
        return WavProblem::NotWave;
    // The size field leaves out the first 8 bytes. The 64-bit sum keeps a huge field from wrapping
    // to a small end where size_t has 32 bits. Bytes past this end are ignored.
    const std::uint64_t riffEnd = std::uint64_t{8} + Read32(image, 4);
    if (riffEnd < 12)
        return WavProblem::BrokenChunk;
    if (riffEnd > image.size())
        return WavProblem::Truncated;
    const auto end = static_cast<std::size_t>(riffEnd);

    WavFormat found;
    bool haveFormat = false;
    std::size_t at = 12;
    // Walk the chunks up to the data chunk; what follows it is never played,
    // so trailing chunks (tags, padding) do not matter.
    while (at < end) {
        if (end - at < kChunkHeader)
            return WavProblem::BrokenChunk;
        const std::size_t size = Read32(image, at + 4);
        const std::size_t body = at + kChunkHeader;
        const bool isData = HasTag(image, at, "data");
        // Subtracting is deliberate: body is at most end here, so end - body cannot underflow,
        // while body + size could wrap with a 32-bit size_t.
        if (size > end - body)
            return isData ? WavProblem::Truncated : WavProblem::BrokenChunk;

        if (HasTag(image, at, "fmt ")) {
            if (size < kFmtMinimum)
                return WavProblem::NoFormat;
            const int tag = Read16(image, body);
            const int channels = Read16(image, body + 2);
            const auto rate = Read32(image, body + 4);
            const int blockAlign = Read16(image, body + 12);
            const int bits = Read16(image, body + 14);
            if (tag == kExtensibleTag && !ExtensibleIsPcm(image.subspan(body, size), bits))
                return WavProblem::UnsupportedFormat;
            // The block size must agree with the other fields: 16-bit stereo needs 2 * 16 / 8 = 4.
            // What passes has a frame of 1, 2 or 4 bytes, so the division in the data branch never
            // divides by zero.
            if ((tag != kPcmTag && tag != kExtensibleTag) || channels < 1 || channels > 2 || (bits != 8 && bits != 16) ||
                rate < kMinimumRate || rate > kMaximumRate || blockAlign != channels * bits / 8)
                return WavProblem::UnsupportedFormat;
            found.channels = channels;
            found.sampleRate = static_cast<int>(rate);
            found.bitsPerSample = bits;
            haveFormat = true;
        } else if (isData) {
            if (!haveFormat)
                return WavProblem::NoFormat;
            const std::size_t frame = static_cast<std::size_t>(found.channels * found.bitsPerSample / 8);
            found.dataOffset = body;
            // A partial frame at the end is dropped: with 4-byte frames, 1003 bytes become 1000,
            // and 3 bytes become 0, which counts as no data.
            found.dataBytes = size / frame * frame;
            if (found.dataBytes == 0)
                return WavProblem::NoData;
            if (format)
                *format = found;
            return WavProblem::None;
        }
        // Chunks of odd size are followed by one pad byte.
        at = body + size + (size & 1);
    }
    // No data chunk was found. A pad byte may have carried the position one past the end, which
    // stops the loop just the same.
    return haveFormat ? WavProblem::NoData : WavProblem::NoFormat;
}

// The buffer is cleared at the start and again when reading fails midway, so it holds bytes only
// when the result is None.
WavProblem ReadSoundFile(const std::string& path, std::vector<unsigned char>* bytes, std::size_t limit) {
    bytes->clear();
    // Non-blocking, so that opening a FIFO or a device cannot wait.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // ENOTDIR means that a parent in the path is not a directory, so the file cannot exist either;
    // other errors, such as denied access, count as unreadable.
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? WavProblem::Missing : WavProblem::Unreadable;
    FileCloser closer(fd);

    struct stat info {};
    // A directory can be opened for reading too, so the type is checked on the open descriptor.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return WavProblem::Unreadable;
    if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > limit)
        return WavProblem::TooLarge;

    // The size may change while we read (or be reported as 0, as for files
    // the kernel makes up), so the limit is enforced on what is read.
    bytes->reserve(static_cast<std::size_t>(info.st_size));
    unsigned char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            // An interrupted read delivered nothing, so repeating it loses no bytes.
            if (errno == EINTR)
                continue;
            bytes->clear();
            return WavProblem::Unreadable;
        }
        if (got == 0)
            break;
        // Checked before appending, so the buffer never grows past the limit; a file of exactly
        // the limit still passes.
        if (bytes->size() + static_cast<std::size_t>(got) > limit) {
            bytes->clear();
            return WavProblem::TooLarge;
        }
        bytes->insert(bytes->end(), buffer, buffer + got);
    }
    return bytes->empty() ? WavProblem::Empty : WavProblem::None;
}

std::array<unsigned char, kWavHeaderBytes> CanonicalWavHeader(int channels, int sampleRate, int bitsPerSample,
                                                              std::uint32_t dataBytes) {
    const auto frame = static_cast<std::uint32_t>(channels * bitsPerSample / 8);
    std::array<unsigned char, kWavHeaderBytes> header{};
    unsigned char* at = header.data();
    std::memcpy(at, "RIFF", 4);
    // Counts everything after this field: 36 more header bytes plus the samples, so 1000 data
    // bytes give 1036. The data must stay below 2^32 - 36 bytes or the sum wraps.
    Put(at + 4, 36 + dataBytes, 4);
    std::memcpy(at + 8, "WAVEfmt ", 8);
    Put(at + 16, 16, 4);
    Put(at + 20, 1, 2);  // PCM
    Put(at + 22, static_cast<std::uint32_t>(channels), 2);
    Put(at + 24, static_cast<std::uint32_t>(sampleRate), 4);
    // Bytes per second: 44100 Hz in 16-bit stereo gives 44100 * 4 = 176400.
    Put(at + 28, static_cast<std::uint32_t>(sampleRate) * frame, 4);
    Put(at + 32, frame, 2);
    Put(at + 34, static_cast<std::uint32_t>(bitsPerSample), 2);
    std::memcpy(at + 36, "data", 4);
    Put(at + 40, dataBytes, 4);
    return header;
}

// The format must come from a successful CheckWavImage on this same image, since subspan does not
// check the range. Extensible files come out with the plain PCM tag, and other chunks are left
// behind.
std::vector<unsigned char> CanonicalWavImage(std::span<const unsigned char> image, const WavFormat& format) {
    const auto header = CanonicalWavHeader(format.channels, format.sampleRate, format.bitsPerSample,
                                           static_cast<std::uint32_t>(format.dataBytes));
    const auto data = image.subspan(format.dataOffset, format.dataBytes);
    std::vector<unsigned char> out(header.size() + data.size());
    std::copy(header.begin(), header.end(), out.begin());
    std::copy(data.begin(), data.end(), out.begin() + static_cast<std::ptrdiff_t>(header.size()));
    return out;
}

// An empty name returns at once, without touching a file or choosing the default sound. With
// SND_NODEFAULT a bad file leaves source and image as SoundChoice initialises them, and only the
// problem tells what went wrong.
SoundChoice ResolveSoundFile(const std::string& name, DWORD flags) {
    SoundChoice choice;
    choice.path = name;
    if (name.empty())
        return choice;

    std::vector<unsigned char> bytes;
    WavFormat format;
    choice.problem = ReadSoundFile(name, &bytes);
    if (choice.problem == WavProblem::None)
        choice.problem = CheckWavImage(bytes, &format);
    if (choice.problem == WavProblem::None) {
        choice.source = SoundSource::File;
        choice.image = CanonicalWavImage(bytes, format);
    } else if (!(flags & SND_NODEFAULT)) {
        choice.source = SoundSource::Default;
        choice.image = DefaultSoundImage();
    }
    return choice;
}

}  // namespace detail
