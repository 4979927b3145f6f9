/*
 * Finds the frame parts of a window in client coordinates, sends keys to its focus widget and
 * reads menu items by index. The part lookup takes geometry in the window's widget coordinates,
 * then shifts it by the client area's origin, so a test can pass the result on as a client point.
 * Menu queries share one lookup that rejects dead menus and bad indexes, and each turns that
 * failure into its own fallback value.
 */
#include "platform/testing/FrameTesting.h"

#include "platform/frame/system/Frame.h"
#include "platform/menu/system/MenuObject.h"

#include <QApplication>
#include <QTest>

CRect FramePartRect(HWND window, LRESULT code) {
    if (!detail::HasPlatformFrame(window)) return CRect();
    QWidget* widget = window->widget;
    QRect part;
    QRect whole = widget->rect();
    detail::NonClientInsets in = detail::FrameInsets(window);
    // Side strips stop this far short of the ends to leave the corners to their own codes. With a
    // left inset of 4 and a caption height of 19, a widget 100 high gives HTLEFT a strip that
    // starts at 19 and is 62 high.
    int corner = std::max({in.left, GetSystemMetrics(SM_CYCAPTION)});
    switch (code) {
    case HTCAPTION: {
        // The caption less its buttons: the stretch between the icon and
        // the first button.
        QRect caption = detail::CaptionRect(window);
        QRect icon = detail::CaptionButtonRect(window, HTSYSMENU);
        int left = icon.isEmpty() ? caption.left() : icon.right() + 1;
        int right = caption.right();
        for (LRESULT b : {HTMINBUTTON, HTMAXBUTTON, HTCLOSE}) {
            QRect r = detail::CaptionButtonRect(window, b);
            // QRect edges are inclusive, so the caption ends one pixel before the leftmost visible
            // button: buttons at 60, 75 and 90 leave 59.
            if (!r.isEmpty()) right = std::min(right, r.left() - 1);
        }
        part = QRect(QPoint(left, caption.top()), QPoint(right, caption.bottom()));
        break;
    }
    case HTSYSMENU:
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE:
        part = detail::CaptionButtonRect(window, code);
        break;
    case HTLEFT: part = QRect(0, corner, in.left, whole.height() - 2 * corner); break;
    case HTRIGHT: part = QRect(whole.width() - in.right, corner, in.right, whole.height() - 2 * corner); break;
    case HTTOP: part = QRect(corner, 0, whole.width() - 2 * corner, in.left); break;
    case HTBOTTOM: part = QRect(corner, whole.height() - in.bottom, whole.width() - 2 * corner, in.bottom); break;
    case HTTOPLEFT: part = QRect(0, 0, in.left, in.left); break;
    case HTTOPRIGHT: part = QRect(whole.width() - in.right, 0, in.right, in.right); break;
    case HTBOTTOMLEFT: part = QRect(0, whole.height() - in.bottom, in.left, in.bottom); break;
    case HTBOTTOMRIGHT: part = QRect(whole.width() - in.right, whole.height() - in.bottom, in.right, in.bottom); break;
    default: break;
    }
    if (part.isEmpty() || in.left + in.top + in.right + in.bottom == 0) return CRect();
    QPoint origin = detail::ClientRectInWidget(window).topLeft();
    part.translate(-origin);
    // QRect's right() is left plus width minus one, while CRect's right edge is exclusive, so the
    // edges are built from width and height.
    return CRect(part.left(), part.top(), part.left() + part.width(), part.top() + part.height());
}

CPoint FramePartPoint(HWND window, LRESULT code) {
    CRect r = FramePartRect(window, code);
    return CPoint(r.left + r.Width() / 2, r.top + r.Height() / 2);
}

void SendTestKey(HWND window, TestKey key) {
    if (!detail::LiveWindow(window) || !window->widget) return;
    QWidget* target = QApplication::focusWidget();
    // A focus widget in another top-level window must not receive the key, so the window's own
    // widget takes it then.
    if (!target || target->window() != window->widget->window()) target = window->widget;
    Qt::Key k = Qt::Key_Space;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    switch (key) {
    case TestKey::Left: k = Qt::Key_Left; break;
    case TestKey::Right: k = Qt::Key_Right; break;
    case TestKey::Up: k = Qt::Key_Up; break;
    case TestKey::Down: k = Qt::Key_Down; break;
    case TestKey::Enter: k = Qt::Key_Return; break;
    case TestKey::Escape: k = Qt::Key_Escape; break;
    case TestKey::AltSpace: k = Qt::Key_Space; modifiers = Qt::AltModifier; break;
    case TestKey::AltF4: k = Qt::Key_F4; modifiers = Qt::AltModifier; break;
    case TestKey::F4: k = Qt::Key_F4; break;
    case TestKey::CtrlAltF4: k = Qt::Key_F4; modifiers = Qt::ControlModifier | Qt::AltModifier; break;
    }
    QTest::keyClick(target, k, modifiers);
}

namespace {
// The pointer leads into the live menu's own item list, so it is good only until the menu changes.
// The sign test comes before the cast to an unsigned index.
const detail::MenuItem* ItemAt(HMENU menu, int index) {
    HMENU__* live = detail::LiveMenu(menu);
    if (!live || index < 0 || index >= int(live->items.size())) return nullptr;
    return &live->items[std::size_t(index)];
}
}  // namespace

std::string MenuItemText(HMENU menu, int index) {
    const detail::MenuItem* item = ItemAt(menu, index);
    return item ? item->text : std::string();
}

UINT MenuItemId(HMENU menu, int index) {
    const detail::MenuItem* item = ItemAt(menu, index);
    return item ? UINT(item->id) : 0;
}

UINT MenuItemFlags(HMENU menu, int index) {
    const detail::MenuItem* item = ItemAt(menu, index);
    // Zero is a valid flag set (MF_STRING), so a missing item is reported with all bits set.
    return item ? item->flags : 0xFFFFFFFF;
}
