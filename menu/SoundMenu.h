#pragma once
// CSoundMenu: a popup menu whose items it measures and draws itself, in one
// font and five colours, all items as wide as the widest label and, apart
// from separators, as high as the tallest. Drawing an enabled item
// highlighted plays its WAV file unless the menu's sound is off.
//
// Use: construct, CreatePopupMenu and Attach a handle, SetMenuSound,
// SetMenuFont, SetMenuColors, append the items with a measuring context that
// has the menu font selected, TrackPopupMenu, and let the menu go out of
// scope. Items are never removed or changed once appended.

#include "menu/SoundMenuItem.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/menu/Menu.h"
#include "platform/base/PtrArray.h"
#include "platform/base/String.h"

class CSoundMenu : public CMenu {
public:
    CSoundMenu();
    ~CSoundMenu() override;

    void DrawItem(LPDRAWITEMSTRUCT request) override;
    void MeasureItem(LPMEASUREITEMSTRUCT request) override;

    // Appends an owner-drawn item (the flags gain MF_OWNERDRAW) and measures
    // a non-empty label in the measuring context. Use id 0 for separators only.
    virtual CSoundMenu& AppendSoundItem(UINT flags, UINT id, CString label, CString wavFile, CDC* measureDC);
    virtual CSoundMenu& SetMenuFont(CFont* font);  // not owned
    virtual CSoundMenu& SetMenuSound(BOOL sound);
    virtual CSoundMenu& SetMenuColors(COLORREF text, COLORREF background, COLORREF disabledText,
                                      COLORREF selectionFill, COLORREF frame);

    // The answer to WM_MENUCHAR for a typed character (its Unicode code): select
    // the next enabled item after the highlighted one, wrapping, whose label
    // starts with it (case-insensitive); MNC_IGNORE when no label does.
    LRESULT MatchTypedChar(UINT nChar) const;

protected:
    CPtrArray m_Items;          // SoundMenuItem records in append order, owned
    CFont* m_pFont;             // font of the item labels, not owned
    int m_iMaxWidth;            // widest label measured so far
    int m_iMaxHeight;           // tallest label measured so far, plus 8
    BOOL m_bSound;              // a highlighted item plays its WAV file
    COLORREF m_crText;          // text of enabled items
    COLORREF m_crBackground;    // fill of every item's whole rectangle
    COLORREF m_crDisabledText;  // text of disabled and greyed items
    COLORREF m_crSelectionFill; // fill inside the highlight frame
    COLORREF m_crFrame;         // highlight frame and separator bar
};
