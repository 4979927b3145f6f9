/*
 * Installs a sound backend that stores calls in a vector, and puts the previous backend back on
 * destruction. Nested recorders must therefore end in the reverse order of their creation.
 */
#include "platform/testing/SoundRecorder.h"

#include "platform/sound/system/SoundBackend.h"

class ScopedSoundRecorder::Backend : public detail::SoundBackend {
public:
    BOOL Play(LPCSTR name, HINSTANCE, DWORD flags) override {
        // std::string cannot be built from a null pointer; hasName keeps that case apart from an
        // empty name.
        calls.push_back(SoundCall{name != nullptr, name ? std::string(name) : std::string(), flags});
        return TRUE;
    }

    std::vector<SoundCall> calls;
    detail::SoundBackend* previous = nullptr;
};

ScopedSoundRecorder::ScopedSoundRecorder() : m_backend(std::make_unique<Backend>()) {
    m_backend->previous = detail::InstallSoundBackend(m_backend.get());
}

ScopedSoundRecorder::~ScopedSoundRecorder() {
    detail::InstallSoundBackend(m_backend->previous);
}

const std::vector<SoundCall>& ScopedSoundRecorder::calls() const {
    return m_backend->calls;
}

void ScopedSoundRecorder::clear() {
    m_backend->calls.clear();
}
