#pragma once
// Sound playback. Playing never blocks the caller and never fails loudly:
// without an audio device nothing plays.

#include "platform/base/WinTypes.h"

constexpr DWORD SND_SYNC = 0x0000;
constexpr DWORD SND_ASYNC = 0x0001;
constexpr DWORD SND_NODEFAULT = 0x0002;
constexpr DWORD SND_MEMORY = 0x0004;
constexpr DWORD SND_LOOP = 0x0008;
constexpr DWORD SND_NOSTOP = 0x0010;
constexpr DWORD SND_PURGE = 0x0040;
constexpr DWORD SND_NOWAIT = 0x00002000;
constexpr DWORD SND_FILENAME = 0x00020000;

// Plays the WAV file `name` (a name without a directory is looked up in the
// current directory). With SND_PURGE and no name, stops what plays. A missing
// or undecodable file plays the default sound unless SND_NODEFAULT is given.
BOOL PlaySoundA(LPCSTR name, HINSTANCE module, DWORD flags);
