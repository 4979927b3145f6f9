// PlaySoundA: the recording double that menu tests rely on, and the real
// path through the sound thread, which must take any file without crashing
// or stalling the caller and pick the default sound where it should.
#include "platform/sound/Sound.h"
#include "platform/sound/system/SoundPlayer.h"
#include "platform/sound/system/SoundSynth.h"
#include "platform/testing/SoundRecorder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using detail::SoundSource;
using detail::WavProblem;

namespace {

// The source tree: ctest passes it; otherwise it is found from this file.
fs::path SourceDir() {
    // Set but empty still counts as set; only a missing variable leads to the path below.
    if (const char* dir = std::getenv("WICKMERE_SOURCE_DIR"))
        return dir;
    // The three steps lead from tests/platform/SoundTest.cpp to the root of the tree, so they
    // depend on where this file lies.
    return fs::path(__FILE__).parent_path().parent_path().parent_path();
}

// The two flag sets used throughout these tests. The first test pins their numeric values, so a
// changed SND_ constant shows up there.
constexpr DWORD kStop = SND_PURGE | SND_NOWAIT;
constexpr DWORD kPlay = SND_FILENAME | SND_ASYNC | SND_NOWAIT;

TEST(SoundRecorder, RecordsExactNamesAndFlags) {
    EXPECT_EQ(kStop, 0x2040u);
    EXPECT_EQ(kPlay, 0x22001u);

    // From here to the end of the scope the calls are recorded and do not reach the sound thread,
    // so the names need not exist as files.
    ScopedSoundRecorder recorder;
    EXPECT_EQ(PlaySoundA(nullptr, nullptr, kStop), TRUE);
    EXPECT_EQ(PlaySoundA("insertChild.wav", nullptr, kPlay), TRUE);
    EXPECT_EQ(PlaySoundA("", nullptr, kPlay), TRUE);
    EXPECT_EQ(PlaySoundA("/abs/odd name.wav", nullptr, SND_FILENAME | SND_NODEFAULT), TRUE);

    // The first field tells whether a name was given at all, which keeps a null name apart from an
    // empty one although both store an empty string.
    const std::vector<SoundCall> expected = {
        {false, "", 0x2040},
        {true, "insertChild.wav", 0x22001},
        {true, "", 0x22001},  // an empty name is a name, unlike no name
        {true, "/abs/odd name.wav", SND_FILENAME | SND_NODEFAULT},
    };
    EXPECT_EQ(recorder.calls(), expected);

    // Clearing forgets the calls but does not end the recording, as the next call shows.
    recorder.clear();
    EXPECT_TRUE(recorder.calls().empty());
    PlaySoundA("setFont.wav", nullptr, kPlay);
    EXPECT_EQ(recorder.calls(), (std::vector<SoundCall>{{true, "setFont.wav", kPlay}}));
}

TEST(SoundRecorder, NestsAndHandsBackToTheRealBackend) {
    // This counter rises with requests that reach the real backend, so comparing it before and
    // after reveals any call that slipped past the recorders.
    const std::uint64_t realBefore = detail::LastSoundRequest();
    {
        ScopedSoundRecorder outer;
        PlaySoundA("a.wav", nullptr, kPlay);
        {
            ScopedSoundRecorder inner;
            PlaySoundA("b.wav", nullptr, kPlay);
            EXPECT_EQ(inner.calls(), (std::vector<SoundCall>{{true, "b.wav", kPlay}}));
        }
        PlaySoundA("c.wav", nullptr, kPlay);
        // The outer recorder misses b.wav because the innermost one takes a call alone, and it
        // gets c.wav because the end of the inner scope put it back in charge.
        EXPECT_EQ(outer.calls(), (std::vector<SoundCall>{{true, "a.wav", kPlay}, {true, "c.wav", kPlay}}));
    }
    // While recording, nothing reached the sound thread.
    EXPECT_EQ(detail::LastSoundRequest(), realBefore);
    // With both recorders gone this is a real request. It is a stop, so handing back to the
    // backend is proved without playing anything.
    EXPECT_EQ(PlaySoundA(nullptr, nullptr, kStop), TRUE);
    EXPECT_EQ(detail::LastSoundRequest(), realBefore + 1);
}

// Waits until the sound thread has dealt with the latest request. The bound
// only keeps a broken build from hanging; it measures nothing.
detail::SoundDecision LatestDecision() {
    // Read once, before the wait, so the target stays fixed. Call this after the request of
    // interest; it waits for that one and not for those before it.
    const std::uint64_t wanted = detail::LastSoundRequest();
    // 3000 rounds of 10 ms allow about 30 seconds.
    for (int i = 0; i < 3000; ++i) {
        const detail::SoundDecision decision = detail::LastSoundDecision();
        // The thread may report a later request than the one wanted, so equality would be too
        // strict.
        if (decision.request >= wanted)
            return decision;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "the sound thread never took request " << wanted;
    // The failure is already recorded; the empty decision only lets the caller finish.
    return {};
}

// Gives each test its own folder and ends it with a stop, so that neither files nor sounds carry
// over to the next test.
class RealSound : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "wickmere-play-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        PlaySoundA(nullptr, nullptr, kStop);
        // Waits until the thread has dealt with the stop, so no earlier request is still to be
        // handled when the folder is deleted.
        LatestDecision();
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) {
        const fs::path path = m_dir / name;
        // The temporary stream closes at the end of the statement, so the sound thread finds a
        // complete file once the path is used.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    fs::path m_dir;
};

TEST_F(RealSound, EveryKindOfFileReturnsAtOnceAndGetsTheRightSound) {
    const std::vector<unsigned char>& valid = detail::DefaultSoundImage();
    std::vector<unsigned char> lying = valid;
    // The last four bytes of the 44-byte header hold the data size. The RIFF size is left true, so
    // only the data chunk lies.
    lying[40] = lying[41] = lying[42] = lying[43] = 0xFF;  // data size: 4 GiB
    const std::string text = "#!/bin/sh\necho not a sound\n";

    struct Case {
        const char* what;
        std::string path;
        DWORD flags;
        SoundSource source;
        WavProblem problem;
    };
    std::vector<Case> cases = {
        {"valid", Write("valid.wav", valid), kPlay, SoundSource::File, WavProblem::None},
        {"missing", (m_dir / "missing.wav").string(), kPlay, SoundSource::Default, WavProblem::Missing},
        {"truncated", Write("truncated.wav", std::vector<unsigned char>(valid.begin(), valid.begin() + 1000)), kPlay,
         SoundSource::Default, WavProblem::Truncated},
        {"chunk sizes lie", Write("lying.wav", lying), kPlay, SoundSource::Default, WavProblem::Truncated},
        {"zero length", Write("empty.wav", {}), kPlay, SoundSource::Default, WavProblem::Empty},
        {"not a WAV file", Write("script.wav", std::vector<unsigned char>(text.begin(), text.end())), kPlay,
         SoundSource::Default, WavProblem::NotWave},
        {"missing, no default", (m_dir / "missing.wav").string(), kPlay | SND_NODEFAULT, SoundSource::Nothing,
         WavProblem::Missing},
    };
    const std::string huge = Write("huge.wav", valid);
    // At exactly 4 GiB the low 32 bits of the size are zero, so a size cut to 32 bits would look
    // like an empty file. The file is sparse and needs a file system that allows this length.
    ASSERT_EQ(::truncate(huge.c_str(), 4LL << 30), 0);
    cases.push_back({"larger than the limit", huge, kPlay, SoundSource::Default, WavProblem::TooLarge});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlaySoundA(nullptr, nullptr, kStop), TRUE);
        // TRUE even for a missing or broken file: it means that the request was taken. What is
        // played is decided on the sound thread and read from the decision.
        EXPECT_EQ(PlaySoundA(c.path.c_str(), nullptr, c.flags), TRUE);
        // Two requests were made, and this waits for the second. The stop may have been overtaken
        // without a decision of its own being seen.
        const detail::SoundDecision decision = LatestDecision();
        EXPECT_EQ(decision.source, c.source);
        EXPECT_EQ(decision.problem, c.problem);
        EXPECT_EQ(decision.path, c.path);
    }
}

TEST_F(RealSound, ShippedMenuSoundPlaysFromTheCurrentFolder) {
    const fs::path folder = SourceDir() / "resources" / "sounds";

    const fs::path before = fs::current_path();
    // The folder is changed back right after the call, perhaps before the thread opens the file,
    // so this works only if the name is made absolute during the call.
    fs::current_path(folder);
    PlaySoundA("insertChild.wav", nullptr, kPlay);
    // The name is taken relative to the folder current at the call.
    fs::current_path(before);
    const detail::SoundDecision decision = LatestDecision();
    EXPECT_EQ(decision.source, SoundSource::File);
    // The current folder is reported with symbolic links resolved, so the expected path must be
    // made canonical too.
    EXPECT_EQ(fs::path(decision.path), fs::canonical(folder) / "insertChild.wav");
}

TEST_F(RealSound, StopsAndEmptyNamesPlayNothing) {
    EXPECT_EQ(PlaySoundA(nullptr, nullptr, kStop), TRUE);
    EXPECT_EQ(LatestDecision().source, SoundSource::Nothing);

    EXPECT_EQ(PlaySoundA("", nullptr, kPlay), TRUE);
    const detail::SoundDecision empty = LatestDecision();
    EXPECT_EQ(empty.source, SoundSource::Nothing);
    EXPECT_EQ(empty.problem, WavProblem::None);

    // A purge with a name stops as well; it does not start that file.
    EXPECT_EQ(PlaySoundA(Write("x.wav", detail::DefaultSoundImage()).c_str(), nullptr, SND_PURGE), TRUE);
    // The file is a valid sound, so a purge that started it would show up as File.
    EXPECT_EQ(LatestDecision().source, SoundSource::Nothing);
}

TEST_F(RealSound, SoundImagesInMemoryAreRefused) {
    const std::uint64_t before = detail::LastSoundRequest();
    const auto& image = detail::DefaultSoundImage();
    // Refused within the call itself: it returns FALSE and the counter stays where it was, so the
    // thread is never asked.
    EXPECT_EQ(PlaySoundA(reinterpret_cast<LPCSTR>(image.data()), nullptr, SND_MEMORY | SND_ASYNC), FALSE);
    EXPECT_EQ(detail::LastSoundRequest(), before);
}

TEST_F(RealSound, AFastRunOfRequestsEndsWithTheLastOne) {
    // As when the mouse sweeps down the menu: a stop and a start per item.
    const std::string valid = Write("valid.wav", detail::DefaultSoundImage());
    const std::string missing = (m_dir / "missing.wav").string();
    // Even rounds ask for the missing file and odd rounds for the valid one, so the choice keeps
    // changing over 1000 requests without a pause.
    for (int i = 0; i < 500; ++i) {
        PlaySoundA(nullptr, nullptr, kStop);
        PlaySoundA(i % 2 ? valid.c_str() : missing.c_str(), nullptr, kPlay);
    }
    PlaySoundA(nullptr, nullptr, kStop);
    PlaySoundA(valid.c_str(), nullptr, kPlay);
    const detail::SoundDecision last = LatestDecision();
    // The final round of the loop also asked for the valid file, so source and path alone could
    // come from it. The request number proves that the decision belongs to the last call.
    EXPECT_EQ(last.request, detail::LastSoundRequest());
    EXPECT_EQ(last.source, SoundSource::File);
    EXPECT_EQ(last.path, valid);
}

}  // namespace
