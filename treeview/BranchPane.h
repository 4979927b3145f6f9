#pragma once
// CBranchPane: a tree view that draws everything itself. It takes over a
// static control and paints word-wrapped labels, connector lines with square
// markers, an optional stretched background bitmap and a frame.

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/window/Static.h"
#include "treeview/BranchLayout.h"
#include "treeview/TreeNode.h"

#include <memory>

class CBranchPaneAccess;

class CBranchPane : public CStatic {
public:
    CBranchPane();
    ~CBranchPane() override;

    // Label font: recreates m_Font from the arguments and measures the line
    // height in it. Does not repaint.
    virtual CBranchPane& SetTextFont(int iPointSize, BOOL bBold, BOOL bItalic, const CString& csFaceName);
    // Colour of the labels of nodes without a colour of their own. Does not repaint.
    virtual CBranchPane& SetDefaultTextColor(COLORREF crColor);

    // Tree operations. Where a trailing flag is TRUE the view is invalidated
    // afterwards so that a paint follows.
    CTreeNode* InsertChild(CTreeNode* pParent, const CString& csLabel, COLORREF crColor, BOOL bUseDefaultTextColor, BOOL bInvalidate);
    CTreeNode* InsertSibling(CTreeNode* pNode, const CString& csLabel, COLORREF crColor, BOOL bUseDefaultTextColor, BOOL bInvalidate);
    void DeleteNode(CTreeNode* pNode, BOOL bInvalidate);
    void DeleteNodeRecursive(CTreeNode* pNode);
    void ToggleNode(CTreeNode* pNode, BOOL bInvalidate);
    void SetNodeColor(CTreeNode* pNode, COLORREF crColor, BOOL bInvalidate);
    // Lets the user pick a bitmap file to stretch behind the tree.
    void SetBackgroundBitmap(BOOL bInvalidate);
    // The shown node whose last-painted rectangle holds the point, searching
    // from pNode in display order; NULL when there is none.
    CTreeNode* FindNodeByPoint(const CPoint& point, CTreeNode* pNode);

    // Layout pass: gives pNode, its shown descendants and its following
    // siblings their rectangles and draws their visible lines. Returns the
    // height they take.
    int DrawNodesRecursive(CDC* pDC, CTreeNode* pNode, int x, int y, CRect rBounds);
    // Index of the last character of csText that goes on a line iAvailable
    // pixels wide, in the font selected into pDC.
    int HowMuchTextFits(CDC* pDC, int iAvailable, CString csText);

    // The LOGFONT that SetTextFont creates for a screen of iDotsPerInch.
    static void BuildLogFont(LOGFONT& lf, int iPointSize, BOOL bBold, BOOL bItalic, const CString& csFaceName, int iDotsPerInch);

    // Routes the non-client hit test and button presses past the static
    // control's own procedure, so that the view is hit-tested like an
    // ordinary window and its scroll bar tracks by itself.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Paint cycle: draws the update region (background, labels, connectors,
    // frame, focus cue) onto the window, which shows it once the paint is
    // over, and feeds the drawn height back to the scroll bar.
    void OnPaint();
    // Lays the tree out in the client area at the scroll position and draws
    // its labels and connectors on pDC, as the paint does; returns the drawn
    // height. The kept layout lays out and draws only what meets the view.
    int DrawTree(CDC* pDC);
    // Forgets all the view kept of its layout, line counts too, so that the
    // next paint lays out and wraps everything as the first one does.
    void ForgetLayout();
    // Connector segments and markers for pNode, its shown descendants and its
    // following siblings, from the rectangles the layout pass just wrote.
    void DrawLinesRecursive(CDC* pDC, CTreeNode* pNode);

    // Scrolling and mouse input.
    // Shows the vertical bar with the range of the drawn height, or hides it
    // when the client area holds the whole tree.
    void ResetScrollBar();
    void OnSize(UINT nType, int cx, int cy);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnLButtonUp(UINT nFlags, CPoint point);

    // Context menu and commands. A right click builds the menu at the
    // cursor and remembers the node under it in m_pSelected; the chosen
    // command arrives after the menu has closed and acts on that node.
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnInsertChild();
    void OnInsertSibling();
    void OnDeleteNode();
    void OnModifyNodeText();
    void OnChangeNodeColor();
    void OnToggleConnectingLines();
    void OnSetConnectingLinesColor();
    void OnSetTextFont();
    void OnSetDefaultTextColor();
    void OnSetBackgroundBitmap();
    void OnToggleMenuSound();
    // Runs the node-text dialog on csText: 1 and the new text on OK, else 0
    // and csText unchanged.
    int EditNodeText(CString& csText);

    // Keyboard. The focus node is where the keys act: the first shown node
    // until a key or a left click moves it. Once the keyboard has been used
    // in the view's window and while the view has the focus, the paint marks
    // it with a dotted rectangle.
    CTreeNode* GetFocusNode() const;
    LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
    LRESULT OnKeyDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnChar(WPARAM wParam, LPARAM lParam);
    LRESULT OnFocusChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnUpdateUIState(WPARAM wParam, LPARAM lParam);
    LRESULT OnMenuChar(WPARAM wParam, LPARAM lParam);

    // State of the view, public as the rest of the program and the tests read it.
    LOGFONT m_lf{};                            // description of the label font last created
    CFont m_Font;                              // font of all labels and of the context menu
    COLORREF m_crDefaultTextColor = RGB(58, 58, 58);
    COLORREF m_crConnectingLines = RGB(128, 128, 128);
    BOOL m_bShowLines = TRUE;                  // draw connector lines and markers
    CBitmap m_bmpBackground;                   // stretched behind the tree; white without one
    int m_iDocHeight = 0;                      // height of the tree drawn by the last paint
    BOOL m_bScrollBarMessage = FALSE;          // TRUE while ResetScrollBar runs
    int m_iLineHeight = 0;                     // height of one text line: "X" plus 4
    int m_iIndent = 16;                        // step from one tree level to the next
    int m_iPadding = 4;                        // margin above the first node and right of the labels
    CTreeNode* m_pTopNode = nullptr;           // invisible top node; its children are the top level
    CTreeNode* m_pSelected = nullptr;          // node under the last right click
    BOOL m_bAudioOn = TRUE;                    // the context menu plays its sounds
    CTreeNode* m_pFocus = nullptr;             // node the keys act on; NULL for the first shown node
    CString m_csTyped;                         // characters typed in a row, for type-ahead
    LONG m_lTypedAt = 0;                       // message time of the last of them
    BOOL m_bCharUsed = FALSE;                  // the key just pressed did its work; its character is dropped

    // What the last paint laid out, as the view keeps it.
    const CBranchLayout& Layout() const { return m_layout; }

    DECLARE_MESSAGE_MAP()

private:
    // What the last paint laid out, kept so that the next one lays out and
    // draws only what changed and what meets the view.
    CBranchLayout m_layout;

    // A client area, and the height the paint found in it.
    struct PaintedArea {
        int iWidth = -1;
        int iHeight = -1;
        int iDocHeight = -1;
        bool operator==(const PaintedArea&) const = default;
    };
    // Showing the bar narrows the view and can take all the room of a deep
    // label, so that the tree fits and the bar is hidden again, which gives
    // the room back. These break that circle: the area in which the last
    // paint hid the bar, and the area in which the next paint keeps the bar
    // shown because the paint after such a hide had to show it again. Each
    // lasts for one paint.
    // What screen readers are told, made when the platform first asks
    // (BranchPaneAccess.cpp). The Before calls come before a change, the
    // others after it; none does anything until the platform has asked.
    struct AccessDeleter {
        void operator()(CBranchPaneAccess* pAccess) const;
    };
    std::unique_ptr<CBranchPaneAccess, AccessDeleter> m_pAccess;
    CBranchPaneAccess* Access();
    LRESULT AccessItems();  // the answer to WM_GETACCESSIBLEITEMS
    void AccessInserted(CTreeNode* pNode);
    void AccessBeforeDelete(CTreeNode* pNode);
    void AccessDeleted();
    void AccessBeforeToggle(CTreeNode* pNode);
    void AccessToggled(CTreeNode* pNode);
    void AccessLabelChanged(CTreeNode* pNode);
    void AccessColorChanged(CTreeNode* pNode);
    void AccessScrolled();
    void AccessFocusMaybeMoved();
    void AccessFocusIn();

    PaintedArea m_barHiddenIn;
    PaintedArea m_barKeptIn;
    BOOL m_bKeepBar = FALSE;                   // ResetScrollBar shows the bar however much room is left
    // Takes the height of a new layout: the bar's range, and the bar shown or
    // hidden as the height needs.
    void TakeDocHeight(int docHeight, int width, int height, const PaintedArea& hiddenBefore, const PaintedArea& keepIn);

    void InvalidateIf(BOOL bInvalidate);
    // Asks for a repaint of the full width of the view from the top of
    // pFrom's last painted rectangle to the bottom of pTo's, or to the
    // bottom of the view without pTo.
    void InvalidateNodeRows(CTreeNode* pFrom, CTreeNode* pTo);
    // Brings the view from iOldPos to the scroll position just set.
    void ShowScrolledView(int iOldPos);
    // Keyboard helpers (BranchPaneKeyboard.cpp).
    void MoveFocusTo(CTreeNode* pNode);
    void FocusInsertedNode(CTreeNode* pNode);
    void FocusAwayFrom(CTreeNode* pGone);
    void FocusOutOfClosed(CTreeNode* pClosed);
    // The measures of a layout of the view as it is now.
    CBranchLayout::Params LayoutParams();
    // Brings the kept layout up to the tree and the view as they are now,
    // without drawing, so that keys find nodes and places through it; FALSE
    // when the view lays out with the full passes.
    BOOL BringLayoutUpToDate();
    friend class CBranchPaneAccess;
    void ScrollFocusIntoView();
    void RunNodeCommand(UINT nID);
    CPoint KeyboardMenuPoint();
    void DrawFocusCue(CDC* pDC);
    BOOL FocusCueShown();
    CTreeNode* CreateNode(const CString& csLabel, COLORREF crColor, BOOL bUseDefaultTextColor);
    // Deletes a sibling list from pNode on with all below it (the work of
    // DeleteNodeRecursive, which also tells the layout).
    void DeleteList(CTreeNode* pNode);
    // Reverses a sibling list in place and returns its former last node.
    static CTreeNode* ReverseSiblings(CTreeNode* pFirst);
};
