#pragma once
// A tree view hosted as the main dialog hosts it (a static child of a
// top-level window, subclassed by the view), with every character 7 pixels
// wide and every text 14 high, so that a line is 18 pixels high. Used by the
// paint, scrolling and mouse tests. Its contents are private to each file
// that includes it, since those files share one test program.

#include "treeview/BranchPane.h"

#include "platform/testing/FixedTextMetrics.h"
#include "platform/testing/WindowTesting.h"

#include <memory>
#include <string>
#include <vector>

namespace painttest {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kLine = RGB(128, 128, 128);

// The view with a few hooks: it counts paints, records the scroll messages
// it handles and the state of the re-entry flag on every size message.
class CRecordingPane : public CBranchPane {
public:
    struct ScrollCall {
        UINT code;
        UINT thumb;     // the 16-bit position the message carried
        int trackPos;   // the bar's own track position when it arrived
        int posAfter;   // the position after the view handled it
    };

    int paints = 0;
    std::vector<std::vector<CRect>> paintRegions;  // the update region of each paint
    std::vector<ScrollCall> scrolls;
    std::vector<BOOL> sizeFlags;

    void OnPaint() {
        ++paints;
        paintRegions.push_back(WindowUpdateRects(m_hWnd));
        CBranchPane::OnPaint();
    }
    void OnSize(UINT nType, int cx, int cy) {
        sizeFlags.push_back(m_bScrollBarMessage);
        CBranchPane::OnSize(nType, cx, cy);
    }
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
        SCROLLINFO info{};
        GetScrollInfo(SB_VERT, &info, SIF_TRACKPOS);
        CBranchPane::OnVScroll(nSBCode, nPos, pScrollBar);
        scrolls.push_back({nSBCode, nPos, info.nTrackPos, GetScrollPos(SB_VERT)});
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordingPane, CBranchPane)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

// Messages that reached the static control's own procedure, that is the
// view's default processing.
inline std::vector<UINT>& DefaultMessages() {
    static std::vector<UINT> messages;
    return messages;
}

inline WNDPROC& StaticProc() {
    static WNDPROC proc = nullptr;
    return proc;
}

inline LRESULT RecordingStaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DefaultMessages().push_back(message);
    return CallWindowProcA(StaticProc(), window, message, wParam, lParam);
}

inline bool Reached(UINT message) {
    for (UINT m : DefaultMessages())
        if (m == message)
            return true;
    return false;
}

class HostedPane {
public:
    HostedPane(int width, int height) : m_metrics(7, 14), m_host(width, height) {
        HWND placeholder = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, width, height, m_host, reinterpret_cast<HMENU>(1000),
                                           nullptr, nullptr);
        // The static's procedure is wrapped before the view subclasses it, so
        // that the view's default processing can be seen.
        StaticProc() = SetWindowProc(placeholder, RecordingStaticProc);
        DefaultMessages().clear();
        pane = std::make_unique<CRecordingPane>();
        pane->SubclassWindow(placeholder);
        m_placeholder = placeholder;
    }
    ~HostedPane() {
        pane.reset();
        DestroyWindow(m_placeholder);
    }

    CRecordingPane& view() { return *pane; }
    HWND hwnd() const { return m_placeholder; }

    // Paints the view now if it is invalid; returns the number of paints.
    int Paint() {
        const int before = pane->paints;
        UpdateWindow(m_placeholder);
        return pane->paints - before;
    }
    // Paints until nothing is invalid any more (at most a few rounds).
    int PaintSettled() {
        int total = 0;
        for (int round = 0; round < 5; ++round) {
            const int painted = Paint();
            if (!painted)
                break;
            total += painted;
        }
        return total;
    }
    void Resize(int width, int height) { MoveWindow(m_placeholder, 0, 0, width, height, TRUE); }

    int ClientWidth() const {
        RECT r;
        GetClientRect(m_placeholder, &r);
        return r.right;
    }
    int ClientHeight() const {
        RECT r;
        GetClientRect(m_placeholder, &r);
        return r.bottom;
    }
    bool BarShown() const { return (GetWindowLongA(m_placeholder, GWL_STYLE) & WS_VSCROLL) != 0; }
    SCROLLINFO Info() const {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        GetScrollInfo(m_placeholder, SB_VERT, &info);
        return info;
    }
    void Scroll(UINT code, UINT thumb = 0) { SendMessageA(m_placeholder, WM_VSCROLL, MAKEWPARAM(code, thumb), 0); }

    // Top-level nodes with empty labels, one line each.
    std::vector<CTreeNode*> AddLeaves(int count, CTreeNode* parent = HTOPNODE) {
        std::vector<CTreeNode*> nodes;
        for (int i = 0; i < count; ++i)
            nodes.push_back(pane->InsertChild(parent, "", 0, TRUE, FALSE));
        return nodes;
    }

    std::unique_ptr<CRecordingPane> pane;

private:
    ScopedFixedTextMetrics m_metrics;
    ScopedHostWindow m_host;
    HWND m_placeholder = nullptr;
};

}  // namespace
}  // namespace painttest
