#pragma once
// What PlaySoundA hands its calls to. The real backend plays through the
// toolkit on a thread of its own; tests install a recorder instead
// (platform/testing/SoundRecorder.h) so that they can check the exact calls.

#include "platform/base/WinTypes.h"

namespace detail {

class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    // One PlaySoundA call, exactly as the caller made it.
    virtual BOOL Play(LPCSTR name, HINSTANCE module, DWORD flags) = 0;
};

// The backend that PlaySoundA uses now: the installed one, else the real one.
SoundBackend& ActiveSoundBackend();

// Makes `backend` the one PlaySoundA uses (nullptr: the real one again) and
// returns the one installed before (nullptr when that was the real one).
// Called from the user-interface thread only, like PlaySoundA.
SoundBackend* InstallSoundBackend(SoundBackend* backend);

// The backend that plays through the toolkit (platform/sound/system/SoundPlayer.cpp).
SoundBackend& RealSoundBackend();

}  // namespace detail
