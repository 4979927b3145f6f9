#pragma once
// CAnchorDialog: a dialog base that keeps registered children anchored while
// the dialog is resized. Each child is registered with two anchors (see
// Anchors.h); whenever the client area changes size, its top-left and
// bottom-right corners keep their pixel distances from the points their
// anchors name. The dialog also draws a size grip in the lower-right corner
// of its client area, answers there as a sizing corner, and cannot be made
// smaller than it was when it opened.

#include "layout/Anchors.h"
#include "platform/dialog/Dialog.h"

#include <vector>

class CAnchorDialog : public CDialog {
public:
    CAnchorDialog(UINT templateId, CWnd* parent = nullptr);
    ~CAnchorDialog() override;

    // Registers one child; the offsets are taken at the current client size.
    // ANCHOR_NONE as the second anchor keeps the child's size. Call after the
    // base OnInitDialog has run.
    void AddAnchor(HWND child, CSize anchorTL, CSize anchorBR);
    // Recomputes the grip and moves all registered children, in one batch,
    // for the current client size.
    void ArrangeLayout();
    void UpdateGripRect();
    void ShowSizeGrip(BOOL show);

    // Runs CDialog's, then takes the grip rectangle and the minimum tracking
    // size from the initial size. Returns TRUE.
    BOOL OnInitDialog() override;

protected:
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnNcHitTest(CPoint point);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

protected:
    BOOL m_bGripVisible;
    BOOL m_bLayoutReady;
    CSize m_sizeGrip;
    CRect m_rectGrip;
    CSize m_sizeMinTrack;
    std::vector<LayoutEntry> m_layout;

private:
    void ReleaseLayout();
};
