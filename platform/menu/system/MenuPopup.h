#pragma once
// The popup window that TrackPopupMenu shows. It keeps its own backing image:
// owner-drawn items are drawn into it by the menu object through an image
// device context, other items in the toolkit style's menu look, and paint
// events only copy the image to the screen.

#include "platform/menu/Menu.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QEventLoop;
class QStyleOptionMenuItem;

namespace detail {

class MenuPopup : public QWidget {
public:
    MenuPopup(HMENU menu, HWND owner);
    ~MenuPopup() override;

    // Measures, lays out and shows the popup with its top-left corner at
    // `screenPoint` (moved or flipped to stay on the screen) and runs a nested
    // event loop until it closes. The command id chosen, if any.
    std::optional<UINT_PTR> Run(QPoint screenPoint);

    int ItemCount() const { return int(m_items.size()); }
    UINT_PTR ItemId(int index) const;
    UINT ItemFlags(int index) const;
    ULONG_PTR ItemData(int index) const;  // 0 for a bad index
    // Item rectangle in the popup's own coordinates; empty for a bad index.
    QRect ItemRect(int index) const;
    int Highlighted() const { return m_highlight; }
    bool IsOpen() const { return m_open; }
    const QImage& Image() const { return m_image; }
    // Closes the popup without a choice.
    void Dismiss();
    // Chooses an item as a click would; disabled items and separators are not chosen.
    void ChooseItem(int index) { if (index >= 0 && index < ItemCount() && !IsSeparator(index)) Choose(index); }
    const std::string& ItemText(int index) const;  // UTF-8; empty for a bad index
    HWND Owner() const { return m_owner; }
    // The popup being tracked, if any.
    static MenuPopup* Active();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Entry {
        UINT flags = 0;
        UINT_PTR id = 0;
        std::string text;
        ULONG_PTR data = 0;
        QRect rect;
    };

    bool Measure();
    void Layout(QPoint screenPoint);
    void DrawAll();
    void DrawEntry(int index, UINT action);
    void InitStyleOption(QStyleOptionMenuItem* option, const Entry& entry, bool highlighted) const;
    void SetHighlight(int index);
    void Step(int direction);
    void StepFromEnd(int direction);
    void MarkHighlight();
    bool AskOwnerAboutCharacter(const QString& typed);
    void Choose(int index);
    bool ChooseByMnemonic(const QString& typed);
    int IndexAt(QPoint point) const;
    bool IsSeparator(int index) const;
    bool IsEnabled(int index) const;
    void RunHook();

    HMENU m_menu;
    HWND m_owner;
    std::vector<Entry> m_items;
    QImage m_image;
    int m_frame = 1;
    int m_tabWidth = 0;  // the shortcut column of text items
    int m_highlight = -1;
    bool m_open = false;
    bool m_pressSeen = false;  // a button went down inside since the popup opened
    std::optional<UINT_PTR> m_choice;
    QEventLoop* m_loop = nullptr;
};

// Test seam: called (from inside the popup's event loop) each time a popup
// has been shown. A popup still open when the hook returns is dismissed.
using MenuShownHook = std::function<void(MenuPopup&)>;
MenuShownHook SetMenuShownHook(MenuShownHook hook);  // returns the previous one

// The implementation of TrackPopupMenu.
BOOL TrackPopup(HMENU menu, UINT flags, int x, int y, HWND owner);

}  // namespace detail
