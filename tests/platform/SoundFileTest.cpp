// Checking WAV files before they play: the header checks, bounded reading,
// the choice between the file, the default sound and nothing, and the
// program's own shipped sounds.
#include "platform/sound/Sound.h"
#include "platform/sound/system/SoundFile.h"
#include "platform/sound/system/SoundSynth.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using detail::WavProblem;
using Bytes = std::vector<unsigned char>;

namespace {

// The source tree: ctest passes it; otherwise it is found from this file.
fs::path SourceDir() {
    // The environment value wins whenever it is set, even if it is empty, because only a null
    // pointer falls through to the path below.
    if (const char* dir = std::getenv("WICKMERE_SOURCE_DIR"))
        return dir;
    // Three steps up from tests/platform/SoundFileTest.cpp: to tests/platform, to tests, to the
    // root. Moving this file to another depth changes the number of steps needed.
    return fs::path(__FILE__).parent_path().parent_path().parent_path();
}

// Writes the low byte first, as RIFF files require: 0x12345678 becomes 78 56 34 12. The cast keeps
// just the low eight bits of each shifted value.
void Put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
// Bits above the low sixteen are dropped, so the tag 0xFFFE is written as FE FF.
void Put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}
// The stated size is separate from the body so that a case can make a chunk lie about its length.
// The id must have at least four characters, which is why "fmt " carries a trailing space.
Bytes Chunk(const char* id, const Bytes& body, std::uint32_t statedSize) {
    Bytes out(id, id + 4);
    Put32(out, statedSize);
    out.insert(out.end(), body.begin(), body.end());
    // RIFF chunks start at even offsets, so an odd body gets a pad byte that the size field does
    // not count. A body of 7 bytes states 7 and takes 8 + 7 + 1 = 16 bytes. The padding follows
    // the real body, not the stated size.
    if (body.size() & 1)
        out.push_back(0);
    return out;
}
// The honest form: the stated size is the true body size, without the pad byte.
Bytes Chunk(const char* id, const Bytes& body) {
    return Chunk(id, body, static_cast<std::uint32_t>(body.size()));
}

// The defaults describe plain 16-bit mono PCM, so a case names only the field it changes.
// Designated initializers must follow the declaration order. A blockAlign of -1 means that FmtBody
// works it out.
struct Fmt {
    int tag = 1, channels = 1, rate = 22050, bits = 16, blockAlign = -1;
};
Bytes FmtBody(const Fmt& f) {
    // Bytes per frame: 2 channels of 16 bits give 2 * 16 / 8 = 4. An explicit value, even 0, is
    // written as it stands, which lets a case state a frame size that contradicts the other
    // fields.
    const int align = f.blockAlign >= 0 ? f.blockAlign : f.channels * f.bits / 8;
    Bytes b;
    Put16(b, f.tag);
    Put16(b, f.channels);
    Put32(b, f.rate);
    // The byte rate follows the chosen block align, 22050 * 2 = 44100 by default. With blockAlign
    // 7 it becomes 154350, so it agrees with the block align and only the channels and bits
    // contradict it.
    Put32(b, f.rate * align);
    Put16(b, align);
    Put16(b, f.bits);
    return b;
}
// Makes a repeatable pattern. As 37 is odd, 256 bytes in a row are all different, so lost or
// shifted samples show up in a comparison. Byte 7, for example, is 259 cut to 3.
Bytes Samples(std::size_t bytes) {
    Bytes b(bytes);
    for (std::size_t i = 0; i < bytes; ++i)
        b[i] = static_cast<unsigned char>(i * 37);
    return b;
}
// RIFF/WAVE around the given chunks; riffSize -1 states the true size.
Bytes Riff(const std::vector<Bytes>& chunks, long long riffSize = -1) {
    // The form type belongs to the body because the RIFF size counts it: the size covers all that
    // follows the size field, which makes the whole image 8 bytes longer than the size it states.
    Bytes body{'W', 'A', 'V', 'E'};
    for (const Bytes& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    Bytes out{'R', 'I', 'F', 'F'};
    Put32(out, riffSize >= 0 ? static_cast<std::uint32_t>(riffSize) : static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}
// With the defaults the image is 12 + 24 + 8 + 200 = 244 bytes and the samples start at byte 44.
// Other cases patch or cut it at fixed offsets, so they depend on this layout.
Bytes SimpleWav(const Fmt& f = {}, std::size_t dataBytes = 200) {
    return Riff({Chunk("fmt ", FmtBody(f)), Chunk("data", Samples(dataBytes))});
}

// One row of the table below; the text in what identifies the row when a check fails.
struct CheckCase {
    const char* what;
    Bytes image;
    WavProblem expected;
};

// Builds the images in memory, so this table needs no files. The rows are grouped by the expected
// result, and the faulty ones start from a well-formed layout and change what the row names.
std::vector<CheckCase> CheckCases() {
    Bytes valid = SimpleWav();
    // Keeps 122 of 244 bytes. The headers survive whole, but the RIFF size still claims 236 bytes
    // after the first 8.
    Bytes halfFile(valid.begin(), valid.begin() + static_cast<long>(valid.size() / 2));
    Bytes riffHuge = valid;
    // Bytes 4 to 7 hold the RIFF size; all ones is the largest value the field can state.
    riffHuge[4] = riffHuge[5] = riffHuge[6] = riffHuge[7] = 0xFF;
    Bytes riffx = valid;
    riffx[3] = 'X';
    const std::string text = "This is not a sound at all, just some text.\n";

    // An oversized data chunk counts as Truncated, while any other chunk that runs past the end
    // counts as BrokenChunk. The rate rows accept 1000 and 192000 and refuse 0 and 500000. In the
    // last row a stereo 16-bit frame needs 4 bytes, so 3 bytes hold no frame at all and the result
    // is NoData.
    return {
        {"canonical 16-bit mono", valid, WavProblem::None},
        {"8-bit stereo", SimpleWav({.channels = 2, .bits = 8}), WavProblem::None},
        {"lowest rate", SimpleWav({.rate = 1000}), WavProblem::None},
        {"highest rate", SimpleWav({.rate = 192000}), WavProblem::None},
        {"extra chunks before the data, one of odd size",
         Riff({Chunk("LIST", Samples(7)), Chunk("fmt ", FmtBody({})), Chunk("fact", Samples(4)),
               Chunk("data", Samples(100))}),
         WavProblem::None},
        {"fmt chunk longer than 16 bytes", Riff({Chunk("fmt ", [] { Bytes b = FmtBody({}); b.resize(18); return b; }()),
                                                 Chunk("data", Samples(10))}),
         WavProblem::None},
        {"a broken chunk after the data is never read",
         Riff({Chunk("fmt ", FmtBody({})), Chunk("data", Samples(10)), Chunk("LIST", {}, 0xFFFFFF00u)}),
         WavProblem::None},

        {"zero bytes", {}, WavProblem::Empty},
        {"shorter than a RIFF header", Bytes(valid.begin(), valid.begin() + 11), WavProblem::NotWave},
        {"text", Bytes(text.begin(), text.end()), WavProblem::NotWave},
        {"RIFX", riffx, WavProblem::NotWave},
        {"RIFF but not WAVE", [] { Bytes b = SimpleWav(); std::memcpy(b.data() + 8, "AVI ", 4); return b; }(),
         WavProblem::NotWave},

        {"cut in half", halfFile, WavProblem::Truncated},
        {"RIFF size claims 4 GiB", riffHuge, WavProblem::Truncated},
        {"data size claims 4 GiB",
         Riff({Chunk("fmt ", FmtBody({})), Chunk("data", Samples(100), 0xFFFFFFF0u)}), WavProblem::Truncated},
        {"data size one past the file", Riff({Chunk("fmt ", FmtBody({})), Chunk("data", Samples(100), 101)}),
         WavProblem::Truncated},
        {"RIFF size too small to hold WAVE", [] {
             // The four letters WAVE already need a size of 4, so 3 cannot be right. The true size
             // 236 fits in byte 4, and the other three bytes are cleared to make the value exact.
             Bytes b = SimpleWav();
             b[4] = 3;
             b[5] = b[6] = b[7] = 0;
             return b;
         }(),
         WavProblem::BrokenChunk},
        {"other chunk size past the end",
         Riff({Chunk("LIST", Samples(8), 0x7FFFFFFFu), Chunk("fmt ", FmtBody({})), Chunk("data", Samples(10))}),
         WavProblem::BrokenChunk},
        {"stray bytes where a chunk header belongs", [] {
             // Three bytes cannot hold the 8-byte header of a chunk. The RIFF size is raised to
             // cover them, since otherwise they would lie outside the RIFF body and test something
             // else.
             Bytes b = Riff({Chunk("fmt ", FmtBody({}))});
             b.insert(b.end(), {1, 2, 3});
             // The image is now 12 + 24 + 3 = 39 bytes, so the size is 31. It fits in one byte,
             // and the upper three size bytes are already zero.
             b[4] = static_cast<unsigned char>(b.size() - 8);
             return b;
         }(),
         WavProblem::BrokenChunk},

        {"fmt chunk of 14 bytes", Riff({Chunk("fmt ", [] { Bytes b = FmtBody({}); b.resize(14); return b; }()),
                                        Chunk("data", Samples(10))}),
         WavProblem::NoFormat},
        {"data before fmt", Riff({Chunk("data", Samples(10)), Chunk("fmt ", FmtBody({}))}), WavProblem::NoFormat},
        {"only WAVE", Riff({}), WavProblem::NoFormat},

        {"IEEE float", SimpleWav({.tag = 3, .bits = 32}), WavProblem::UnsupportedFormat},
        {"24-bit PCM", SimpleWav({.bits = 24}), WavProblem::UnsupportedFormat},
        {"no channels", SimpleWav({.channels = 0}), WavProblem::UnsupportedFormat},
        {"three channels", SimpleWav({.channels = 3}), WavProblem::UnsupportedFormat},
        {"rate 0", SimpleWav({.rate = 0}), WavProblem::UnsupportedFormat},
        {"rate far too high", SimpleWav({.rate = 500000}), WavProblem::UnsupportedFormat},
        {"block align that does not match", SimpleWav({.blockAlign = 7}), WavProblem::UnsupportedFormat},

        {"no data chunk", Riff({Chunk("fmt ", FmtBody({}))}), WavProblem::NoData},
        {"empty data chunk", SimpleWav({}, 0), WavProblem::NoData},
        {"less than one frame", SimpleWav({.channels = 2}, 3), WavProblem::NoData},
    };
}

TEST(WavCheck, TableOfFiles) {
    for (const CheckCase& c : CheckCases()) {
        // A new format for each row keeps results of an accepted image from carrying over to the
        // next one.
        detail::WavFormat format;
        // The streamed part is evaluated only when the comparison fails, so the second check of
        // the image costs nothing in a passing run. It also uses the form of the call without a
        // format.
        EXPECT_EQ(detail::CheckWavImage(c.image, &format), c.expected)
            << c.what << ": got " << detail::WavProblemName(detail::CheckWavImage(c.image));
    }
}

TEST(WavCheck, ReportsFormatAndWholeFramesOnly) {
    detail::WavFormat format;
    // The LIST body of 5 bytes forces a pad byte in front of fmt; a parser that forgot it would
    // look for the next header one byte too early. The 103 data bytes end in a part of a frame
    // that must not be counted.
    const Bytes image = Riff({Chunk("LIST", Samples(5)), Chunk("fmt ", FmtBody({.channels = 2, .rate = 11025})),
                              Chunk("data", Samples(103))});
    // An assertion, because the fields read below have a meaning only for an accepted image.
    ASSERT_EQ(detail::CheckWavImage(image, &format), WavProblem::None);
    EXPECT_EQ(format.channels, 2);
    EXPECT_EQ(format.sampleRate, 11025);
    EXPECT_EQ(format.bitsPerSample, 16);
    EXPECT_EQ(format.dataOffset, 12u + 14u + 24u + 8u);  // WAVE, padded LIST, fmt, data header
    EXPECT_EQ(format.dataBytes, 100u);                  // 103 bytes hold 25 frames of 4 bytes
}

// Surrounds the wanted chunks with others before and after, then expects an image with nothing but
// fmt and data. The 100 bytes are 50 whole frames of 2 bytes, so no sample is trimmed and the full
// data can be compared.
TEST(WavCheck, CanonicalImageKeepsTheSamplesBehindAFreshHeader) {
    const Bytes samples = Samples(100);
    const Bytes image = Riff({Chunk("LIST", Samples(9)), Chunk("fmt ", FmtBody({.channels = 2, .rate = 8000, .bits = 8})),
                              Chunk("data", samples), Chunk("junk", Samples(3))});
    detail::WavFormat format;
    ASSERT_EQ(detail::CheckWavImage(image, &format), WavProblem::None);

    const Bytes canonical = detail::CanonicalWavImage(image, format);
    EXPECT_EQ(canonical, Riff({Chunk("fmt ", FmtBody({.channels = 2, .rate = 8000, .bits = 8})), Chunk("data", samples)}));
    detail::WavFormat again;
    // The rewritten image has to pass the same check as any file. Its samples begin right after
    // the fixed header, at 12 + 24 + 8 = 44 in the image expected above.
    ASSERT_EQ(detail::CheckWavImage(canonical, &again), WavProblem::None);
    EXPECT_EQ(again.dataOffset, detail::kWavHeaderBytes);
    EXPECT_EQ(again.dataBytes, 100u);
}

// A WAVE_FORMAT_EXTENSIBLE fmt body: the 16 common bytes with tag 0xFFFE,
// cbSize, valid bits, channel mask and a 16-byte sub-format GUID.
struct Extensible {
    Fmt common{.tag = 0xFFFE};
    // 22 counts the bytes that follow cbSize: 2 for the valid bits, 4 for the mask and 16 for the
    // GUID. A validBits of -1 takes the container size from common.bits, while 0 is written as a
    // real zero.
    int cbSize = 22, validBits = -1;
    std::uint32_t channelMask = 0x4;
    std::uint32_t subFormat = 1;  // the first four bytes, little-endian
    // The remaining 12 bytes of the GUID. Together with subFormat they must match the PCM GUID in
    // full; the right first four bytes are not enough.
    Bytes guidTail = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
};
// Gives 16 + 2 + 2 + 4 + 4 + 12 = 40 bytes. The length does not depend on cbSize, so a case can
// state a cbSize that disagrees with the body.
Bytes ExtensibleBody(const Extensible& e) {
    Bytes b = FmtBody(e.common);
    Put16(b, static_cast<std::uint32_t>(e.cbSize));
    Put16(b, static_cast<std::uint32_t>(e.validBits >= 0 ? e.validBits : e.common.bits));
    Put32(b, e.channelMask);
    Put32(b, e.subFormat);
    b.insert(b.end(), e.guidTail.begin(), e.guidTail.end());
    return b;
}

TEST(WavCheck, ExtensibleFormatIsPlayedWhenItsSamplesArePlainPcm) {
    // 120 bytes are whole frames for each accepted layout here, with frames of 2 or 4 bytes, so
    // the rewritten image must keep all of them.
    const Bytes samples = Samples(120);
    auto wav = [&](const Extensible& e) { return Riff({Chunk("fmt ", ExtensibleBody(e)), Chunk("data", samples)}); };
    Bytes shortFmt = ExtensibleBody({});
    // Leaves 30 of 40 bytes, which ends inside the GUID, while cbSize still promises 22 bytes
    // after the first 18.
    shortFmt.resize(30);
    Bytes badTail = Extensible{}.guidTail;
    // Flips one bit in the last GUID byte, so the first four bytes still say PCM and only a
    // comparison of the whole GUID can refuse it.
    badTail.back() ^= 1;
    struct Case {
        const char* what;
        Bytes image;
        WavProblem expected;
        Fmt plain;  // what the fresh header must say, when accepted
    };
    // The accepted rows show what does not matter: a mask of 0, a mask that was left at its mono
    // default for two channels, and fewer valid bits than the container, which still plays as
    // 16-bit. The refused rows leave plain empty because the loop does not look at it.
    const Case cases[] = {
        {"mono 16-bit", wav({}), WavProblem::None, {}},
        {"stereo 16-bit", wav({.common = {.tag = 0xFFFE, .channels = 2}, .channelMask = 0x3}), WavProblem::None,
         {.channels = 2}},
        {"stereo 8-bit at 44100 Hz", wav({.common = {.tag = 0xFFFE, .channels = 2, .rate = 44100, .bits = 8}}),
         WavProblem::None, {.channels = 2, .rate = 44100, .bits = 8}},
        {"12 valid bits in 16", wav({.validBits = 12}), WavProblem::None, {}},
        {"no channel mask", wav({.channelMask = 0}), WavProblem::None, {}},
        {"cbSize larger than needed", [&] {
             // The body grows by two bytes along with cbSize, to 42, so the claim stays true. The
             // last row, with cbSize 40 in a 40-byte body, shows the refusal when it does not.
             Extensible e;
             e.cbSize = 24;
             Bytes body = ExtensibleBody(e);
             body.insert(body.end(), {0, 0});
             return Riff({Chunk("fmt ", body), Chunk("data", samples)});
         }(),
         WavProblem::None, {}},

        {"IEEE float sub-format", wav({.common = {.tag = 0xFFFE, .bits = 32}, .subFormat = 3}),
         WavProblem::UnsupportedFormat, {}},
        {"A-law sub-format", wav({.common = {.tag = 0xFFFE, .bits = 8}, .subFormat = 6}), WavProblem::UnsupportedFormat,
         {}},
        {"PCM tag with a foreign GUID tail", wav({.guidTail = badTail}), WavProblem::UnsupportedFormat, {}},
        {"24-bit PCM", wav({.common = {.tag = 0xFFFE, .bits = 24}}), WavProblem::UnsupportedFormat, {}},
        {"four channels", wav({.common = {.tag = 0xFFFE, .channels = 4}, .channelMask = 0x33}),
         WavProblem::UnsupportedFormat, {}},
        {"more valid bits than the container", wav({.validBits = 17}), WavProblem::UnsupportedFormat, {}},
        {"no valid bits", wav({.validBits = 0}), WavProblem::UnsupportedFormat, {}},
        {"block align that does not match", wav({.common = {.tag = 0xFFFE, .blockAlign = 3}}),
         WavProblem::UnsupportedFormat, {}},
        {"cbSize 0", wav({.cbSize = 0}), WavProblem::UnsupportedFormat, {}},
        {"cbSize 21", wav({.cbSize = 21}), WavProblem::UnsupportedFormat, {}},
        {"fmt chunk cut after cbSize", Riff({Chunk("fmt ", shortFmt), Chunk("data", samples)}),
         WavProblem::UnsupportedFormat, {}},
        {"cbSize beyond the fmt chunk", wav({.cbSize = 40}), WavProblem::UnsupportedFormat, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        detail::WavFormat format;
        const WavProblem problem = detail::CheckWavImage(c.image, &format);
        EXPECT_EQ(problem, c.expected) << "got " << detail::WavProblemName(problem);
        // Both must be None before the format may be used. A wrong result has already been
        // reported above, so skipping adds no second, misleading failure.
        if (problem != WavProblem::None || c.expected != WavProblem::None)
            continue;
        // The player only ever sees a plain PCM header written here.
        EXPECT_EQ(detail::CanonicalWavImage(c.image, format),
                  Riff({Chunk("fmt ", FmtBody(c.plain)), Chunk("data", samples)}));
    }
}

// A fresh folder for files made by a test, removed afterwards.
class SoundFiles : public ::testing::Test {
protected:
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable string and
    // holds the real name afterwards.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "wickmere-sound-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // Set only after success. If the assertion fails, the test body is skipped but TearDown
        // still runs, and it then finds an empty path instead of the raw pattern.
        m_dir = pattern;
    }
    void TearDown() override {
        // The overload with an error code reports a failed removal there instead of throwing out
        // of TearDown.
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    std::string Write(const std::string& name, const Bytes& bytes) {
        const fs::path path = m_dir / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is returned. An empty vector still creates a file
        // of zero length.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    // Only builds the name, so it also serves for files that must not exist.
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    fs::path m_dir;
};

TEST_F(SoundFiles, ReadingIsBoundedAndNeverWaits) {
    // Starts with one byte so that the check for an empty buffer after the failed read proves that
    // the reader cleared it.
    Bytes bytes{1};
    EXPECT_EQ(detail::ReadSoundFile(Path("absent.wav"), &bytes), WavProblem::Missing);
    EXPECT_TRUE(bytes.empty());
    // A missing parent folder counts as Missing too, while a folder given in place of a file is
    // Unreadable.
    EXPECT_EQ(detail::ReadSoundFile(Path("absent/inner.wav"), &bytes), WavProblem::Missing);
    EXPECT_EQ(detail::ReadSoundFile(m_dir.string(), &bytes), WavProblem::Unreadable);
    EXPECT_EQ(detail::ReadSoundFile(Write("empty.wav", {}), &bytes), WavProblem::Empty);

    // A FIFO would block an ordinary open until a writer comes.
    ASSERT_EQ(::mkfifo(Path("fifo.wav").c_str(), 0600), 0);
    // If the reader waited here the test would hang rather than fail, since nothing ever opens the
    // FIFO for writing.
    EXPECT_EQ(detail::ReadSoundFile(Path("fifo.wav"), &bytes), WavProblem::Unreadable);

    const std::string hundred = Write("hundred.wav", Samples(100));
    // The limit is inclusive: 100 bytes pass a limit of 100 and fail one of 99. The refused read
    // must also drop the 100 bytes left from the successful one.
    EXPECT_EQ(detail::ReadSoundFile(hundred, &bytes, 100), WavProblem::None);
    EXPECT_EQ(bytes, Samples(100));
    EXPECT_EQ(detail::ReadSoundFile(hundred, &bytes, 99), WavProblem::TooLarge);
    EXPECT_TRUE(bytes.empty());

    // A sparse file of 1 GiB takes no disk space; it must be refused unread.
    const std::string huge = Write("huge.wav", SimpleWav());
    // Extending with truncate keeps the valid header at the start, so the size is the only reason
    // left to refuse the file.
    ASSERT_EQ(::truncate(huge.c_str(), 1LL << 30), 0);
    EXPECT_EQ(detail::ReadSoundFile(huge, &bytes), WavProblem::TooLarge);
    EXPECT_TRUE(bytes.empty());
}

TEST_F(SoundFiles, ResolveChoosesFileDefaultOrNothing) {
    const Bytes valid = SimpleWav();
    // Keeps the 44 header bytes and 16 bytes of samples, while the header still states 200.
    const Bytes truncated(valid.begin(), valid.begin() + 60);
    // Only the data size is false here; the RIFF size matches the file.
    const Bytes lying = Riff({Chunk("fmt ", FmtBody({})), Chunk("data", Samples(64), 0x7FFFFFF0u)});
    // Begins with the right four letters but has just 9 bytes, fewer than the 12 of a RIFF header.
    const std::string text = "RIFF? no.";
    Write("valid.wav", valid);
    Write("truncated.wav", truncated);
    Write("lying.wav", lying);
    Write("empty.wav", {});
    Write("text.wav", Bytes(text.begin(), text.end()));
    const std::string huge = Write("huge.wav", valid);
    // One byte more than 16 MiB. The file is a valid sound padded with zeros, and it must be
    // refused under the default limit.
    ASSERT_EQ(::truncate(huge.c_str(), (16LL << 20) + 1), 0);

    struct Case {
        const char* file;
        DWORD flags;
        detail::SoundSource source;
        WavProblem problem;
    };
    const DWORD play = SND_FILENAME | SND_ASYNC | SND_NOWAIT;
    // SND_NODEFAULT changes only what replaces a bad file: the reported problem stays the same,
    // and a valid file plays as before.
    const Case cases[] = {
        {"valid.wav", play, detail::SoundSource::File, WavProblem::None},
        {"absent.wav", play, detail::SoundSource::Default, WavProblem::Missing},
        {"truncated.wav", play, detail::SoundSource::Default, WavProblem::Truncated},
        {"lying.wav", play, detail::SoundSource::Default, WavProblem::Truncated},
        {"empty.wav", play, detail::SoundSource::Default, WavProblem::Empty},
        {"text.wav", play, detail::SoundSource::Default, WavProblem::NotWave},
        {"huge.wav", play, detail::SoundSource::Default, WavProblem::TooLarge},
        {"absent.wav", play | SND_NODEFAULT, detail::SoundSource::Nothing, WavProblem::Missing},
        {"text.wav", play | SND_NODEFAULT, detail::SoundSource::Nothing, WavProblem::NotWave},
        {"valid.wav", play | SND_NODEFAULT, detail::SoundSource::File, WavProblem::None},
    };
    for (const Case& c : cases) {
        const detail::SoundChoice choice = detail::ResolveSoundFile(Path(c.file), c.flags);
        SCOPED_TRACE(std::string(c.file) + " flags " + std::to_string(c.flags));
        EXPECT_EQ(choice.source, c.source);
        EXPECT_EQ(choice.problem, c.problem);
        // The requested path is reported even when the default sound or nothing was chosen in its
        // place.
        EXPECT_EQ(choice.path, Path(c.file));
        // For a file the image can be compared with the original bytes because SimpleWav has just
        // a plain fmt and a data chunk, so rewriting the header changes nothing.
        switch (c.source) {
        case detail::SoundSource::File: EXPECT_EQ(choice.image, valid); break;
        case detail::SoundSource::Default: EXPECT_EQ(choice.image, detail::DefaultSoundImage()); break;
        case detail::SoundSource::Nothing: EXPECT_TRUE(choice.image.empty()); break;
        }
    }
}

TEST_F(SoundFiles, EmptyNamePlaysNothingAndPlainNamesMeanTheCurrentFolder) {
    // An empty name is a request for silence, not an error: the default sound is not used although
    // SND_NODEFAULT is absent, and no problem is reported.
    const detail::SoundChoice none = detail::ResolveSoundFile("", SND_FILENAME | SND_ASYNC);
    EXPECT_EQ(none.source, detail::SoundSource::Nothing);
    EXPECT_EQ(none.problem, WavProblem::None);

    Write("here.wav", SimpleWav());
    const fs::path before = fs::current_path();
    // The current folder belongs to the whole process. It is put back before the checks, so a
    // failure cannot leave later tests in a folder that TearDown is about to delete.
    fs::current_path(m_dir);
    const detail::SoundChoice here = detail::ResolveSoundFile("here.wav", SND_FILENAME | SND_ASYNC);
    const detail::SoundChoice absent = detail::ResolveSoundFile("gone.wav", SND_FILENAME | SND_ASYNC);
    fs::current_path(before);
    EXPECT_EQ(here.source, detail::SoundSource::File);
    EXPECT_EQ(absent.source, detail::SoundSource::Default);
    EXPECT_EQ(absent.problem, WavProblem::Missing);
}

TEST(DefaultSound, IsAValidShortWavFile) {
    detail::WavFormat format;
    // The built-in sound must pass the same check as a file from disk, since it stands in for the
    // files that fail it.
    ASSERT_EQ(detail::CheckWavImage(detail::DefaultSoundImage(), &format), WavProblem::None);
    EXPECT_EQ(format.sampleRate, detail::kSynthSampleRate);
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(format.bitsPerSample, 16);
    EXPECT_EQ(format.dataOffset, detail::kWavHeaderBytes);
}

// The sounds shipped in resources/sounds, which the program plays by name.
class ShippedSounds : public ::testing::Test {
protected:
    void SetUp() override { m_folder = SourceDir() / "resources" / "sounds"; }
    Bytes Read(const std::string& name) {
        Bytes bytes;
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns bytes. A failed read is recorded with the name and the caller goes
        // on with what the reader left.
        EXPECT_EQ(detail::ReadSoundFile((m_folder / name).string(), &bytes), WavProblem::None) << name;
        return bytes;
    }
    fs::path m_folder;
};

TEST_F(ShippedSounds, EveryMenuSoundIsShortSmallValidAndDistinct) {
    const char* names[] = {
        "insertChild.wav", "insertSibling.wav", "deleteNode.wav", "modifyNodeText.wav",
        "changeNodeColor.wav", "toggleConnectingLines.wav", "setConnectingLinesColor.wav", "setFont.wav",
        "setDefaultColor.wav", "setBackgroundBitmap.wav", "toggleMenuSound.wav", "default.wav",
    };
    std::vector<Bytes> seen;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const Bytes bytes = Read(name);
        // The longest sound allowed below, 150 ms, needs about 6.6 KB at this rate, so the limit
        // mainly catches files with large extra chunks.
        EXPECT_LT(bytes.size(), 20u * 1024u);
        detail::WavFormat format;
        ASSERT_EQ(detail::CheckWavImage(bytes, &format), WavProblem::None);
        EXPECT_EQ(format.sampleRate, 22050);
        EXPECT_EQ(format.channels, 1);
        EXPECT_EQ(format.bitsPerSample, 16);
        // Two bytes per sample, as the checks above require 16-bit mono. The range of 80 to 150 ms
        // means 1764 to 3307 samples.
        const double ms = 1000.0 * static_cast<double>(format.dataBytes / 2) / format.sampleRate;
        EXPECT_GE(ms, 80.0);
        EXPECT_LE(ms, 150.0);
        // Compares each file with all those read before it, so every pair is compared once and a
        // copy under another name is found.
        for (const Bytes& other : seen)
            EXPECT_NE(bytes, other);
        seen.push_back(bytes);
    }
}

TEST_F(ShippedSounds, DefaultFileIsTheBuiltInDefaultSound) {
    // Sample by sample, allowing for the last bit of rounding in the maths
    // library of whichever machine generated the file.
    const Bytes shipped = Read("default.wav");
    const Bytes& builtIn = detail::DefaultSoundImage();
    // Must stop the test on failure: the comparisons below index both images with a bound taken
    // from just one of them.
    ASSERT_EQ(shipped.size(), builtIn.size());
    // The tolerance is for samples only; the header has to match byte for byte.
    ASSERT_TRUE(std::equal(builtIn.begin(), builtIn.begin() + detail::kWavHeaderBytes, shipped.begin()));
    for (std::size_t at = detail::kWavHeaderBytes; at + 1 < shipped.size(); at += 2) {
        // Joins the low and high byte, then restores the sign: FF FF gives 65535 and becomes -1.
        // Without the cast, -1 and 0 would seem 65535 apart instead of 1.
        const int a = static_cast<std::int16_t>(shipped[at] | shipped[at + 1] << 8);
        const int b = static_cast<std::int16_t>(builtIn[at] | builtIn[at + 1] << 8);
        ASSERT_LE(std::abs(a - b), 2) << "sample at byte " << at;
    }
}

}  // namespace
