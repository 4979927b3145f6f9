#include "layout/AnchorDialog.h"

#include "layout/AnchorLayout.h"
#include "platform/window/PaintDC.h"

BEGIN_MESSAGE_MAP(CAnchorDialog, CDialog)
    ON_WM_NCHITTEST()
    ON_WM_GETMINMAXINFO()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CAnchorDialog::CAnchorDialog(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent),
      m_bGripVisible(TRUE),
      m_bLayoutReady(FALSE),
      m_sizeGrip(GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)) {}

CAnchorDialog::~CAnchorDialog() {
    ReleaseLayout();
}

void CAnchorDialog::ReleaseLayout() {
    // Swapping with a temporary gives back the capacity too, which clear() would keep. The
    // destructor's call after OnDestroy finds the vector already empty.
    std::vector<LayoutEntry>().swap(m_layout);
}

BOOL CAnchorDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    UpdateGripRect();
    CRect window;
    GetWindowRect(&window);
    // The whole window, frame included, because the minimum tracking size is measured that way and
    // not by the client area.
    m_sizeMinTrack = CSize(window.Width(), window.Height());
    m_bLayoutReady = TRUE;
    return TRUE;
}

void CAnchorDialog::AddAnchor(HWND child, CSize anchorTL, CSize anchorBR) {
    char className[CAnchorLayout::kClassNameLength] = "";
    ::GetClassNameA(child, className, CAnchorLayout::kClassNameLength);
    DWORD style = DWORD(::GetWindowLongA(child, GWL_STYLE));
    CAnchorLayout::ChildTraits traits = CAnchorLayout::ClassifyChild(className, style);
    if (traits.bStyleChanged) ::SetWindowLongA(child, GWL_STYLE, LONG(traits.style));

    CRect client;
    GetClientRect(&client);
    CRect rect;
    ::GetWindowRect(child, &rect);
    // GetWindowRect answers in screen coordinates, while the entry's offsets are measured inside
    // the client area.
    ScreenToClient(&rect);
    m_layout.push_back(
        CAnchorLayout::MakeEntry(child, traits, anchorTL, anchorBR, client.Width(), client.Height(), rect));
}

void CAnchorDialog::ArrangeLayout() {
    // Invalidated at the old place so that the grip is erased there, then again at the new place
    // so that it is drawn.
    InvalidateRect(&m_rectGrip, TRUE);
    UpdateGripRect();
    InvalidateRect(&m_rectGrip, TRUE);

    CRect client;
    GetClientRect(&client);
    int width = client.Width();
    int height = client.Height();
    int count = int(m_layout.size());

    HDWP batch = ::BeginDeferWindowPos(count);
    for (int i = 0; i < count; ++i) {
        LayoutEntry& entry = m_layout[std::size_t(i)];
        CRect old;
        ::GetWindowRect(entry.hwndChild, &old);
        ScreenToClient(&old);
        CRect arranged = CAnchorLayout::ArrangedRect(entry, width, height);
        if (CAnchorLayout::SameRect(arranged, old)) continue;

        // Judged anew at each arrangement, since it depends on this step's widths and on where the
        // list is scrolled now.
        if (entry.bTrackHScroll) {
            CWnd* child = CWnd::FromHandle(entry.hwndChild);
            int limit = child ? child->GetScrollLimit(SB_HORZ) : 0;
            int pos = ::GetScrollPos(entry.hwndChild, SB_HORZ);
            entry.bRepaint = CAnchorLayout::ListBoxNeedsRepaint(old.Width(), arranged.Width(), limit, pos);
        }
        CAnchorLayout::Move move = CAnchorLayout::MoveFor(arranged, old);
        // DeferWindowPos may return a different handle, so the next call has to use the returned
        // one.
        batch = ::DeferWindowPos(batch, entry.hwndChild, nullptr, move.x, move.y, move.cx, move.cy, move.flags);
    }
    ::EndDeferWindowPos(batch);

    // Repainting waits until the batch has ended, when the children have their new sizes.
    for (int i = 0; i < count; ++i) {
        const LayoutEntry& entry = m_layout[std::size_t(i)];
        if (!entry.bRepaint) continue;
        ::InvalidateRect(entry.hwndChild, nullptr, TRUE);
        ::UpdateWindow(entry.hwndChild);
    }
}

void CAnchorDialog::UpdateGripRect() {
    CRect client;
    GetClientRect(&client);
    m_rectGrip = CAnchorLayout::GripRect(client, m_sizeGrip);
}

void CAnchorDialog::ShowSizeGrip(BOOL show) {
    if (show == m_bGripVisible) return;
    m_bGripVisible = show;
    InvalidateRect(&m_rectGrip, TRUE);
}

void CAnchorDialog::OnPaint() {
    CPaintDC dc(this);
    if (m_bGripVisible && !IsZoomed()) ::DrawFrameControl(dc.m_hDC, &m_rectGrip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

void CAnchorDialog::OnSize(UINT type, int /*cx*/, int /*cy*/) {
    Default();
    if (type == SIZE_MAXSHOW || type == SIZE_MAXHIDE) return;
    if (m_bLayoutReady) ArrangeLayout();
}

LRESULT CAnchorDialog::OnNcHitTest(CPoint point) {
    CPoint client = point;
    // The hit-test point comes in screen coordinates, the grip rectangle is in client ones.
    ScreenToClient(&client);
    if (m_bGripVisible && CAnchorLayout::InGrip(m_rectGrip, client)) return HTBOTTOMRIGHT;
    return Default();
}

void CAnchorDialog::OnGetMinMaxInfo(MINMAXINFO* info) {
    if (!m_bLayoutReady) return;
    info->ptMinTrackSize.x = m_sizeMinTrack.cx;
    info->ptMinTrackSize.y = m_sizeMinTrack.cy;
}

void CAnchorDialog::OnDestroy() {
    CWnd::OnDestroy();
    ReleaseLayout();
}
