#pragma once
// A tree view hosted in a window, driven as a user would: right clicks on
// the view, the popup menu answered by a hook, the commands arriving as the
// menu closes. Shared by the context-menu, command and node-text tests.

#include "treeview/BranchPane.h"

#include "treeview/BranchPaneIds.h"
#include "menu/SoundMenuItem.h"
#include "platform/base/Messages.h"
#include "platform/testing/ContextMenuPalette.h"
#include "platform/testing/MenuTesting.h"
#include "platform/testing/WindowTesting.h"

#include <functional>
#include <string>
#include <vector>

namespace ctxtest {
namespace {

// The control id the main dialog gives the view.
constexpr UINT IDC_TREE = 1000;

// The view, counting the paints and commands that reach it.
class CountingPane : public CBranchPane {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PAINT) ++paints;
        if (message == WM_COMMAND) commands.push_back(UINT(LOWORD(wParam)));
        return CBranchPane::WindowProc(message, wParam, lParam);
    }
    int paints = 0;
    std::vector<UINT> commands;
};

// One item of the popup as it was shown.
struct ShownItem {
    UINT id = 0;
    UINT flags = 0;
    std::string label;
    std::string wav;
    CRect rect;
};

struct ShownMenu {
    bool shown = false;
    std::vector<ShownItem> items;
    CSize size;
    CRect screenRect;

    int IndexOf(UINT id) const {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].id == id) return int(i);
        return -1;
    }
    std::vector<UINT> Ids() const {
        std::vector<UINT> ids;
        for (const ShownItem& item : items) ids.push_back(item.id);
        return ids;
    }
};

inline ShownMenu Snapshot(MenuPopupDriver& popup) {
    ShownMenu menu;
    menu.shown = true;
    menu.size = popup.Size();
    menu.screenRect = popup.ScreenRect();
    for (int i = 0; i < popup.ItemCount(); ++i) {
        ShownItem item;
        item.id = popup.ItemId(i);
        item.flags = popup.ItemFlags(i);
        item.rect = popup.ItemRect(i);
        if (const auto* record = reinterpret_cast<const SoundMenuItem*>(popup.ItemData(i))) {
            item.label = record->m_strLabel.str();
            item.wav = record->m_strWavFile.str();
        }
        menu.items.push_back(item);
    }
    return menu;
}

// A host window with the view as its child control IDC_TREE, painted once.
class PaneHost {
public:
    static constexpr int kWidth = 300, kHeight = 240;

    explicit PaneHost(int width = kWidth, int height = kHeight) : m_host(width + 20, height + 20) {
        view = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 10, width, height, m_host, reinterpret_cast<HMENU>(UINT_PTR(IDC_TREE)), nullptr, nullptr);
        pane.SubclassWindow(view);
        Settle();
    }
    ~PaneHost() {
        pane.UnsubclassWindow();
        DestroyWindow(view);
    }
    PaneHost(const PaneHost&) = delete;
    PaneHost& operator=(const PaneHost&) = delete;

    // Lets posted commands run, then paints what they invalidated.
    void Settle() {
        PumpEvents();
        PaintNow(view);
        PumpEvents();
    }

    CTreeNode* Add(CTreeNode* parent, const char* label) {
        CTreeNode* node = pane.InsertChild(parent, label, 0, TRUE, TRUE);
        Settle();
        return node;
    }

    static CPoint Centre(const CTreeNode* node) { return CPoint((node->rNode.left + node->rNode.right) / 2, (node->rNode.top + node->rNode.bottom) / 2); }

    // A right click at client point `at` of the view; `inMenu` runs while the
    // popup is open. What was shown comes back; nothing is pumped afterwards.
    ShownMenu RightClick(CPoint at, const std::function<void(MenuPopupDriver&)>& inMenu = {}) {
        ShownMenu shown;
        ScopedMenuHook hook([&](MenuPopupDriver& popup) {
            shown = Snapshot(popup);
            if (inMenu) inMenu(popup);
        });
        MouseClick(view, at.x, at.y, TestButton::Right);
        return shown;
    }

    // A right click at `at`, the item `id` chosen with the mouse, and the
    // command (with whatever dialog it opens) run to its end.
    ShownMenu Choose(CPoint at, UINT id) {
        ShownMenu shown = RightClick(at, [id](MenuPopupDriver& popup) { popup.Click(popup.IndexOfId(id)); });
        Settle();
        return shown;
    }

    // Paints that happen from now on.
    void StartCounting() {
        Settle();
        pane.paints = 0;
        pane.commands.clear();
    }

    CountingPane pane;
    HWND view = nullptr;

private:
    ScopedHostWindow m_host;
};

// The point of the view below every node, where a right click hits nothing.
inline CPoint BesideEveryNode() { return CPoint(PaneHost::kWidth / 2, PaneHost::kHeight - 10); }

}  // namespace
}  // namespace ctxtest
