#include "menu/SoundMenu.h"

#include "platform/base/Utf8.h"
#include "platform/gdi/Gdi.h"
#include "platform/sound/Sound.h"
#include "platform/window/Keyboard.h"

#include <string>

namespace {

constexpr int kSeparatorHeight = 6;
constexpr int kLabelPadding = 8;  // added to the label height, and the text's left inset
constexpr UINT kLabelFormat = DT_SINGLELINE | DT_VCENTER;

}  // namespace

// The menu's user is expected to set the font and the colours before the
// menu is shown; until then they are a null font and black, so that nothing
// reads an uninitialised value.
CSoundMenu::CSoundMenu()
    : m_pFont(nullptr),
      m_iMaxWidth(0),
      m_iMaxHeight(0),
      m_bSound(TRUE),
      m_crText(0),
      m_crBackground(0),
      m_crDisabledText(0),
      m_crSelectionFill(0),
      m_crFrame(0) {}

CSoundMenu::~CSoundMenu() {
    for (INT_PTR i = 0; i < m_Items.GetSize(); ++i) delete static_cast<SoundMenuItem*>(m_Items[i]);
    m_Items.SetSize(0);
    // ~CMenu destroys the attached menu handle.
}

CSoundMenu& CSoundMenu::AppendSoundItem(UINT flags, UINT id, CString label, CString wavFile, CDC* measureDC) {
    SoundMenuItem* item = new SoundMenuItem(label, wavFile);
    m_Items.Add(item);
    AppendMenuA(m_hMenu, flags | MF_OWNERDRAW, id, reinterpret_cast<LPCSTR>(item));
    if (!label.IsEmpty() && measureDC) {
        SIZE extent{0, 0};
        if (GetTextExtentPoint32A(measureDC->m_hAttribDC, label, label.GetLength(), &extent)) {
            if (extent.cx > m_iMaxWidth) m_iMaxWidth = extent.cx;
            if (extent.cy + kLabelPadding > m_iMaxHeight) m_iMaxHeight = extent.cy + kLabelPadding;
        }
    }
    return *this;
}

CSoundMenu& CSoundMenu::SetMenuFont(CFont* font) {
    m_pFont = font;
    return *this;
}

CSoundMenu& CSoundMenu::SetMenuSound(BOOL sound) {
    m_bSound = sound;
    return *this;
}

CSoundMenu& CSoundMenu::SetMenuColors(COLORREF text, COLORREF background, COLORREF disabledText,
                                      COLORREF selectionFill, COLORREF frame) {
    m_crText = text;
    m_crBackground = background;
    m_crDisabledText = disabledText;
    m_crSelectionFill = selectionFill;
    m_crFrame = frame;
    return *this;
}

LRESULT CSoundMenu::MatchTypedChar(UINT nChar) const {
    const INT_PTR count = m_Items.GetSize();
    INT_PTR highlighted = -1;
    for (INT_PTR i = 0; i < count; ++i)
        if (GetMenuState(UINT(i), MF_BYPOSITION) & MF_HILITE)
            highlighted = i;
    std::string typedText;
    AppendUtf8(typedText, char32_t(nChar));
    const std::string typed = FoldCase(typedText);
    for (INT_PTR k = 1; k <= count; ++k) {
        const INT_PTR index = (highlighted + k + count) % count;
        const SoundMenuItem* item = static_cast<const SoundMenuItem*>(m_Items[index]);
        if (!item || item->m_strLabel.IsEmpty() || (GetMenuState(UINT(index), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)))
            continue;
        char32_t code;
        const int length = ReadCharacter(item->m_strLabel.GetString(), std::size_t(item->m_strLabel.GetLength()), &code);
        if (FoldCase(item->m_strLabel.view().substr(0, std::size_t(length))) == typed)
            return MAKELONG(WORD(index), MNC_SELECT);
    }
    return MAKELONG(0, MNC_IGNORE);
}

// Items share the maxima measured while the menu was filled. The lookup goes
// by command id, which is why separators (all id 0) must be the only items
// with id 0.
void CSoundMenu::MeasureItem(LPMEASUREITEMSTRUCT request) {
    const UINT state = GetMenuState(request->itemID, MF_BYCOMMAND);
    request->itemWidth = UINT(m_iMaxWidth);
    request->itemHeight = (state & MF_SEPARATOR) ? UINT(kSeparatorHeight) : UINT(m_iMaxHeight);
}

void CSoundMenu::DrawItem(LPDRAWITEMSTRUCT request) {
    CDC* dc = CDC::FromHandle(request->hDC);
    CRect r(request->rcItem);
    const BOOL highlighted = (request->itemState & ODS_SELECTED) != 0;
    const UINT state = GetMenuState(request->itemID, MF_BYCOMMAND);
    const SoundMenuItem* item = reinterpret_cast<const SoundMenuItem*>(request->itemData);

    if (!(request->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return;  // a focus change alone
    if (!dc) return;

    dc->FillSolidRect(r, m_crBackground);
    if (state & MF_SEPARATOR) {
        r.DeflateRect(4, 2, 4, 2);
        dc->FillSolidRect(r, m_crFrame);
        return;
    }

    const COLORREF oldText = dc->SetTextColor(m_crText);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CFont* oldFont = m_pFont ? dc->SelectObject(m_pFont) : nullptr;

    if (state & (MF_GRAYED | MF_DISABLED)) {
        // Disabled items look the same highlighted or not, and stay silent.
        r.left += kLabelPadding;
        dc->SetTextColor(m_crDisabledText);
    } else if (highlighted) {
        r.DeflateRect(2, 2);
        dc->Draw3dRect(r, m_crFrame, m_crFrame);
        r.DeflateRect(1, 1);
        dc->FillSolidRect(r, m_crSelectionFill);
        r.DeflateRect(5, -3, 0, -3);
        if (m_bSound && item) {
            PlaySoundA(nullptr, nullptr, SND_PURGE | SND_NOWAIT);
            PlaySoundA(item->m_strWavFile, nullptr, SND_FILENAME | SND_ASYNC | SND_NOWAIT);
        }
    } else {
        r.left += kLabelPadding;
    }
    if (item) dc->DrawText(item->m_strLabel, item->m_strLabel.GetLength(), r, kLabelFormat);

    if (oldFont) dc->SelectObject(oldFont);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
}
