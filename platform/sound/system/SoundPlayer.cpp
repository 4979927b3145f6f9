#include "platform/sound/system/SoundPlayer.h"

#include "platform/sound/Sound.h"
#include "platform/sound/system/SoundBackend.h"
#include "platform/sound/system/SoundSynth.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <climits>
#include <mutex>
#include <optional>
#include <unistd.h>

namespace detail {
namespace {

// How long the program, while it exits, lets the sound thread finish before
// leaving it behind (it could be stuck inside the audio system).
constexpr int kShutdownWaitMs = 3000;

struct Request {
    bool play = false;  // false: stop what plays
    std::string path;
    DWORD flags = 0;
    std::uint64_t number = 0;
};

// A name without a directory means the current directory at the time of the
// call, not whenever the sound thread gets to it.
std::string AbsolutePath(const char* name) {
    std::string path(name);
    if (path.empty() || path.front() == '/')
        return path;
    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd))
        return path;
    return std::string(cwd) + "/" + path;
}

QUrl DataUrl(const std::vector<unsigned char>& image) {
    const QByteArray raw = QByteArray::fromRawData(reinterpret_cast<const char*>(image.data()),
                                                   static_cast<qsizetype>(image.size()));
    return QUrl(QStringLiteral("data:audio/wav;base64,") + QString::fromLatin1(raw.toBase64()));
}

class SoundPlayer;

class QtSoundBackend final : public SoundBackend {
public:
    BOOL Play(LPCSTR name, HINSTANCE module, DWORD flags) override;
    void Shutdown();

    // Called on the sound thread.
    std::optional<Request> TakeRequest();
    void Decided(const SoundDecision& decision);
    void SetPlaying(bool playing) { m_playing = playing; }

    std::uint64_t LastRequest() const { return m_lastRequest; }
    SoundDecision LastDecision();

private:
    bool EnsureThread();

    std::mutex m_mutex;  // guards m_pending, m_wakePosted and m_decision
    std::optional<Request> m_pending;
    bool m_wakePosted = false;
    SoundDecision m_decision;

    std::atomic<std::uint64_t> m_lastRequest{0};
    std::atomic<bool> m_playing{false};

    // Owned by the user-interface thread.
    QThread* m_thread = nullptr;
    SoundPlayer* m_player = nullptr;
    std::vector<QObject*> m_abandoned;  // threads that did not stop in time
};

QtSoundBackend& Backend() {
    static QtSoundBackend backend;
    return backend;
}

void ShutdownRealSound() {
    Backend().Shutdown();
}

// Lives on the sound thread and owns the one effect that may be playing.
class SoundPlayer : public QObject {
public:
    explicit SoundPlayer(QtSoundBackend& backend) : m_backend(backend) {}

    void ProcessPending() {
        std::optional<Request> request = m_backend.TakeRequest();
        if (!request)
            return;
        Discard(/*now=*/true);
        if (!request->play) {
            m_backend.Decided({request->number, SoundSource::Nothing, WavProblem::None, {}});
            return;
        }
        SoundChoice choice = ResolveSoundFile(request->path, request->flags);
        m_backend.Decided({request->number, choice.source, choice.problem, choice.path});
        if (choice.source == SoundSource::Nothing)
            return;
        // SND_NOWAIT or not, the program never waits for a device: without
        // one, nothing plays.
        if (QMediaDevices::audioOutputs().isEmpty())
            return;
        m_flags = request->flags;
        Begin(std::move(choice.image), choice.source == SoundSource::Default);
    }

    void Shutdown() { Discard(/*now=*/true); }

private:
    void Begin(std::vector<unsigned char> image, bool isDefault) {
        auto* effect = new QSoundEffect(this);
        m_effect = effect;
        m_effectIsDefault = isDefault;
        if (m_flags & SND_LOOP)
            effect->setLoopCount(QSoundEffect::Infinite);
        connect(effect, &QSoundEffect::statusChanged, this, [this, effect] { OnStatus(effect); });
        connect(effect, &QSoundEffect::playingChanged, this, [this, effect] { OnPlaying(effect); });
        // The toolkit copies the sound more than once while it decodes it;
        // ours goes first.
        const QUrl url = DataUrl(image);
        std::vector<unsigned char>().swap(image);
        effect->setSource(url);
    }

    void OnStatus(QSoundEffect* effect) {
        if (effect != m_effect)
            return;
        switch (effect->status()) {
        case QSoundEffect::Ready:
            effect->play();
            break;
        case QSoundEffect::Error: {
            // The decoder refused what the checks let through: fall back to
            // the default sound like for any other unusable file.
            const bool tryDefault = !m_effectIsDefault && !(m_flags & SND_NODEFAULT);
            Discard(/*now=*/false);
            if (tryDefault)
                Begin(DefaultSoundImage(), true);
            break;
        }
        default:
            break;
        }
    }

    void OnPlaying(QSoundEffect* effect) {
        if (effect != m_effect)
            return;
        const bool playing = effect->isPlaying();
        m_backend.SetPlaying(playing);
        if (!playing)
            Discard(/*now=*/false);  // finished: free its samples
    }

    // Stops and drops the current effect. Inside one of the effect's own
    // signals it must outlive the call, so it is deleted later.
    void Discard(bool now) {
        m_backend.SetPlaying(false);
        QSoundEffect* effect = std::exchange(m_effect, nullptr);
        if (!effect)
            return;
        effect->disconnect(this);
        effect->stop();
        if (now)
            delete effect;
        else
            effect->deleteLater();
    }

    QtSoundBackend& m_backend;
    QSoundEffect* m_effect = nullptr;
    bool m_effectIsDefault = false;
    DWORD m_flags = 0;
};

BOOL QtSoundBackend::Play(LPCSTR name, HINSTANCE, DWORD flags) {
    // A WAV image in memory carries its own sizes, which cannot be checked
    // against anything: not supported.
    if (flags & SND_MEMORY)
        return FALSE;
    const bool stop = !name || (flags & SND_PURGE);
    if (!stop && (flags & SND_NOSTOP) && m_playing)
        return FALSE;
    if (!EnsureThread())
        return FALSE;

    Request request;
    request.play = !stop;
    request.flags = flags;
    request.number = ++m_lastRequest;
    if (request.play)
        request.path = AbsolutePath(name);

    bool wake = false;
    {
        std::lock_guard lock(m_mutex);
        m_pending = std::move(request);
        wake = !std::exchange(m_wakePosted, true);
    }
    if (wake) {
        SoundPlayer* player = m_player;
        QMetaObject::invokeMethod(player, [player] { player->ProcessPending(); }, Qt::QueuedConnection);
    }
    return TRUE;
}

bool QtSoundBackend::EnsureThread() {
    if (m_thread)
        return true;
    if (!QCoreApplication::instance())
        return false;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("Sound"));
    m_player = new SoundPlayer(*this);
    m_player->moveToThread(m_thread);
    m_thread->start();
    // Post routines run as the application object goes away, while the
    // toolkit still works; each application object runs them once.
    qAddPostRoutine(&ShutdownRealSound);
    return true;
}

void QtSoundBackend::Shutdown() {
    if (!m_thread)
        return;
    SoundPlayer* player = std::exchange(m_player, nullptr);
    QThread* thread = std::exchange(m_thread, nullptr);
    QMetaObject::invokeMethod(
        player, [player] {
            player->Shutdown();
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    if (thread->wait(QDeadlineTimer(kShutdownWaitMs))) {
        delete player;
        delete thread;
    } else {
        m_abandoned.push_back(player);
        m_abandoned.push_back(thread);
    }
    std::lock_guard lock(m_mutex);
    m_pending.reset();
    m_wakePosted = false;
    m_playing = false;
}

std::optional<Request> QtSoundBackend::TakeRequest() {
    std::lock_guard lock(m_mutex);
    m_wakePosted = false;
    return std::exchange(m_pending, std::nullopt);
}

void QtSoundBackend::Decided(const SoundDecision& decision) {
    std::lock_guard lock(m_mutex);
    m_decision = decision;
}

SoundDecision QtSoundBackend::LastDecision() {
    std::lock_guard lock(m_mutex);
    return m_decision;
}

}  // namespace

SoundBackend& RealSoundBackend() {
    return Backend();
}

std::uint64_t LastSoundRequest() {
    return Backend().LastRequest();
}

SoundDecision LastSoundDecision() {
    return Backend().LastDecision();
}

}  // namespace detail
