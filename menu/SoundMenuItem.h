#pragma once
// One item of a CSoundMenu: the text drawn for it and the WAV file played
// when it is highlighted. Separators have an empty label.

#include "platform/base/String.h"

struct SoundMenuItem {
    SoundMenuItem(const CString& label, const CString& wavFile) : m_strLabel(label), m_strWavFile(wavFile) {}

    CString m_strLabel;
    CString m_strWavFile;
};
