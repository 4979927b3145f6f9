/*
 * Forwards each PlaySoundA call unchanged to the active sound backend.
 */
#include "platform/Sound.h"

#include "platform/detail/SoundBackend.h"

BOOL PlaySoundA(LPCSTR name, HINSTANCE module, DWORD flags) {
    return detail::ActiveSoundBackend().Play(name, module, flags);
}
