/*
 * Keeps the installed backend in one plain pointer that it never deletes; while that is null,
 * calls go to the real backend.
 */
#include "platform/sound/system/SoundBackend.h"

namespace detail {
namespace {
SoundBackend* g_installed = nullptr;
}

SoundBackend& ActiveSoundBackend() {
    return g_installed ? *g_installed : RealSoundBackend();
}

SoundBackend* InstallSoundBackend(SoundBackend* backend) {
    SoundBackend* previous = g_installed;
    g_installed = backend;
    return previous;
}

}  // namespace detail
