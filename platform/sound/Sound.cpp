/*
 * Forwards each call unchanged to whichever sound backend is active at that moment.
 */
#include "platform/sound/Sound.h"

#include "platform/sound/system/SoundBackend.h"

BOOL PlaySoundA(LPCSTR name, HINSTANCE module, DWORD flags) {
    return detail::ActiveSoundBackend().Play(name, module, flags);
}
