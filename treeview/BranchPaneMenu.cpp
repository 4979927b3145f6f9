// The tree view's right-click menu and the commands chosen from it: insert,
// delete, rename and recolour nodes, and change the connector lines, the
// font, the default colour, the background and the menu sound.

#include "treeview/BranchPane.h"

#include "treeview/BranchPaneIds.h"
#include "menu/SoundMenu.h"
#include "platform/dialog/ColorDialog.h"
#include "platform/dialog/FontDialog.h"
#include "treeview/NodeTextDlg.h"

#include <algorithm>
#include <vector>

namespace {

// The menu's colours.
constexpr COLORREF kMenuText = 0x242446;
constexpr COLORREF kMenuBackground = 0xF9F9FD;
constexpr COLORREF kMenuDisabledText = 0x6060AC;
constexpr COLORREF kMenuSelectionFill = 0xEAEAF4;
constexpr COLORREF kMenuFrame = 0x6D6DB6;

// Every item takes the width of the widest label, so the header, which
// shows the node's label, is cut after this many characters to keep the
// menu narrow.
constexpr int kHeaderLength = 45;

constexpr DWORD kColorDialogFlags = CC_FULLOPEN | CC_ANYCOLOR;
constexpr DWORD kFontDialogFlags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;

// Characters are grapheme clusters, so that the cut falls between them;
// only the label's start is looked at.
constexpr int kHeaderWindow = 4096;

CString HeaderText(const CString& csLabel, CDC* pDC) {
    if (csLabel.GetLength() <= kHeaderLength)
        return csLabel;
    const int window = std::min(csLabel.GetLength(), kHeaderWindow);
    std::vector<int> advances(static_cast<std::size_t>(window));
    if (!pDC->GetClusterAdvances(csLabel.GetString(), window, advances.data()))
        return csLabel.Left(kHeaderLength) + "...";
    int clusters = 0, lastStart = 0;
    for (int i = 0; i < window; ++i) {
        if (advances[std::size_t(i)] == kClusterContinues)
            continue;
        if (clusters == kHeaderLength)
            return csLabel.Left(i) + "...";
        ++clusters;
        lastStart = i;
    }
    if (window == csLabel.GetLength())
        return csLabel;
    // The window may end inside its last cluster.
    return csLabel.Left(lastStart) + "...";
}

}  // namespace

void CBranchPane::OnContextMenu(CWnd* /*pWnd*/, CPoint point) {
    // Shift+F10 and the Menu key open the menu at the focus node's label.
    if (point.x == -1 && point.y == -1)
        point = KeyboardMenuPoint();
    CPoint clientPoint = point;
    ScreenToClient(&clientPoint);
    // Chosen before the menu exists and kept when it is dismissed; the node
    // commands read it afterwards.
    m_pSelected = m_pTopNode->pChild ? FindNodeByPoint(clientPoint, m_pTopNode->pChild) : nullptr;

    CSoundMenu menu;
    menu.Attach(::CreatePopupMenu());
    menu.SetMenuSound(m_bAudioOn).SetMenuFont(&m_Font).SetMenuColors(kMenuText, kMenuBackground, kMenuDisabledText, kMenuSelectionFill, kMenuFrame);

    // The items are measured in the font they are drawn in.
    HDC hMeasureDC = ::GetDC(m_hWnd);
    CDC* pMeasureDC = CDC::FromHandle(hMeasureDC);
    const int saved = pMeasureDC->SaveDC();
    CFont* pOldFont = pMeasureDC->SelectObject(&m_Font);

    if (m_pSelected) {
        menu.AppendSoundItem(MF_DISABLED, ID_NODE_HEADER, HeaderText(m_pSelected->csLabel, pMeasureDC), "", pMeasureDC)
            .AppendSoundItem(MF_SEPARATOR, 0, "", "", pMeasureDC);
    }
    // The node commands need a node; only Insert Child also works on the
    // top level.
    const UINT greyed = m_pSelected ? 0 : MF_GRAYED;
    menu.AppendSoundItem(0, ID_INSERT_CHILD, "Insert Child", "insertChild.wav", pMeasureDC)
        .AppendSoundItem(greyed, ID_INSERT_SIBLING, "Insert Sibling", "insertSibling.wav", pMeasureDC)
        .AppendSoundItem(greyed, ID_DELETE_NODE, "Delete Node", "deleteNode.wav", pMeasureDC)
        .AppendSoundItem(greyed, ID_MODIFY_NODE_TEXT, "Modify Node Text", "modifyNodeText.wav", pMeasureDC)
        .AppendSoundItem(greyed, ID_CHANGE_NODE_COLOR, "Change Node Color", "changeNodeColor.wav", pMeasureDC)
        .AppendSoundItem(MF_SEPARATOR, 0, "", "", pMeasureDC)
        .AppendSoundItem(0, ID_TOGGLE_LINES, "Toggle Connecting Lines", "toggleConnectingLines.wav", pMeasureDC)
        .AppendSoundItem(0, ID_SET_LINES_COLOR, "Set Connecting Lines Color", "setConnectingLinesColor.wav", pMeasureDC)
        .AppendSoundItem(MF_SEPARATOR, 0, "", "", pMeasureDC)
        .AppendSoundItem(0, ID_SET_FONT, "Set Font", "setFont.wav", pMeasureDC)
        .AppendSoundItem(0, ID_SET_DEFAULT_COLOR, "Set Default Text Color", "setDefaultColor.wav", pMeasureDC)
        .AppendSoundItem(0, ID_SET_BACKGROUND, "Set Background Bitmap", "setBackgroundBitmap.wav", pMeasureDC)
        .AppendSoundItem(MF_SEPARATOR, 0, "", "", pMeasureDC)
        .AppendSoundItem(0, ID_TOGGLE_MENU_SOUND, "Toggle Menu Sound", "toggleMenuSound.wav", pMeasureDC);

    // At the point as received, in screen coordinates. The choice arrives
    // as a command once the menu has closed.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, point.x, point.y, this, nullptr);

    if (pOldFont)
        pMeasureDC->SelectObject(pOldFont);
    pMeasureDC->RestoreDC(saved);
    ::ReleaseDC(m_hWnd, hMeasureDC);
    // The menu's destructor frees its items and destroys the popup.
}

int CBranchPane::EditNodeText(CString& csText) {
    int result = 0;
    CNodeTextDlg dialog;
    dialog.m_strText = csText;
    if (dialog.DoModal() == IDOK) {
        csText = dialog.m_strText;
        result = 1;
    }
    return result;
}

void CBranchPane::OnInsertChild() {
    CString csText;
    if (EditNodeText(csText) != 1)
        return;
    if (m_pSelected == nullptr) {
        FocusInsertedNode(InsertChild(m_pTopNode, csText, 0, TRUE, FALSE));
    } else {
        FocusInsertedNode(InsertChild(m_pSelected, csText, 0, TRUE, FALSE));
        m_pSelected = nullptr;
    }
    InvalidateRect(nullptr, TRUE);
}

// The node commands are greyed unless the last right click hit a node, so the
// menu never sends them without one; a stray command of that kind (posted by
// other code) finds no node and does nothing rather than follow a null pointer.
void CBranchPane::OnInsertSibling() {
    if (!m_pSelected)
        return;
    CString csText;
    if (EditNodeText(csText) != 1)
        return;
    FocusInsertedNode(InsertSibling(m_pSelected, csText, 0, TRUE, FALSE));
    m_pSelected = nullptr;
    InvalidateRect(nullptr, TRUE);
}

void CBranchPane::OnDeleteNode() {
    if (!m_pSelected)
        return;
    DeleteNode(m_pSelected, TRUE);
    m_pSelected = nullptr;
}

void CBranchPane::OnModifyNodeText() {
    if (!m_pSelected)
        return;
    // Cancel leaves the label untouched; the label tells the layout of the new text.
    CString csText = m_pSelected->csLabel;
    if (EditNodeText(csText) != 1)
        return;
    m_pSelected->csLabel = csText;
    AccessLabelChanged(m_pSelected);
    m_pSelected = nullptr;
    InvalidateRect(nullptr, TRUE);
}

void CBranchPane::OnChangeNodeColor() {
    if (!m_pSelected)
        return;
    const COLORREF crStart = m_pSelected->bUseDefaultTextColor ? m_crDefaultTextColor : m_pSelected->crText;
    CColorDialog dialog(crStart, kColorDialogFlags, nullptr);
    if (dialog.DoModal() == IDOK)
        SetNodeColor(m_pSelected, dialog.GetColor(), TRUE);
    m_pSelected = nullptr;
}

void CBranchPane::OnToggleConnectingLines() {
    m_bShowLines = !m_bShowLines;
    InvalidateRect(nullptr, TRUE);
}

void CBranchPane::OnSetConnectingLinesColor() {
    CColorDialog dialog(m_crConnectingLines, kColorDialogFlags, nullptr);
    if (dialog.DoModal() != IDOK)
        return;
    m_crConnectingLines = dialog.GetColor();
    InvalidateRect(nullptr, TRUE);
}

void CBranchPane::OnSetTextFont() {
    // Without CF_EFFECTS the dialog offers no underline, strike-out or colour.
    CFontDialog dialog(&m_lf, kFontDialogFlags, nullptr, nullptr);
    if (dialog.DoModal() != IDOK)
        return;
    // Whole points only; only the exact bold weight makes a bold font.
    SetTextFont(dialog.GetSize() / 10, dialog.GetWeight() == FW_BOLD, dialog.IsItalic(), dialog.GetFaceName());
    InvalidateRect(nullptr, TRUE);
}

void CBranchPane::OnSetDefaultTextColor() {
    CColorDialog dialog(m_crDefaultTextColor, kColorDialogFlags, nullptr);
    if (dialog.DoModal() != IDOK)
        return;
    m_crDefaultTextColor = dialog.GetColor();
    InvalidateRect(nullptr, TRUE);
}

void CBranchPane::OnSetBackgroundBitmap() {
    SetBackgroundBitmap(TRUE);
}

void CBranchPane::OnToggleMenuSound() {
    // Takes effect with the next menu; nothing on the screen changes.
    m_bAudioOn = !m_bAudioOn;
}
