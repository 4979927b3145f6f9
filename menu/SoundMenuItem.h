#pragma once
// One item of a CSoundMenu: the text drawn for it and the WAV file played
// when it is highlighted. Separators have an empty label.

#include "platform/base/String.h"
#include "platform/menu/Menu.h"

struct SoundMenuItem {
    SoundMenuItem(const CString& label, const CString& wavFile) : m_strLabel(label), m_strWavFile(wavFile) {
        m_name.pszName = m_strLabel.GetString();
    }
    SoundMenuItem(const SoundMenuItem&) = delete;
    SoundMenuItem& operator=(const SoundMenuItem&) = delete;

    // First, so that the platform finds the item's name at the start of the
    // item data; it points into m_strLabel, which never changes.
    MENUITEMNAME m_name;
    CString m_strLabel;
    CString m_strWavFile;
};
