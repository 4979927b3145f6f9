#include "platform/menu/system/MenuPopup.h"

#include "platform/window/Keyboard.h"
#include "platform/window/Window.h"
#include "platform/base/system/Codec.h"
#include "platform/gdi/system/GdiInternals.h"
#include "platform/menu/system/MenuObject.h"
#include "platform/window/system/WindowAccess.h"

#include <QAccessible>
#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QTimer>

#include <algorithm>

namespace detail {

namespace {

// Sizes an owner reports are clamped so that a wild answer cannot ask for an
// enormous backing image.
constexpr int kMaxItemExtent = 4096;

// Owner-drawn items are laid out this much wider than they measured: the
// original platform keeps this room beside every owner-drawn item for a
// check mark, and owners may draw into it.
constexpr int kOwnerDrawExtraWidth = 12;

MenuShownHook& ShownHook() {
    static MenuShownHook hook;
    return hook;
}

// Only one menu is tracked at a time, as on Windows.
MenuPopup*& ActivePopup() {
    // Points at a popup on TrackPopup's stack and is set only while its Run is executing.
    static MenuPopup* popup = nullptr;
    return popup;
}

bool IsOwnerDrawn(UINT flags) { return (flags & MF_OWNERDRAW) != 0; }

// The mnemonic of a text: the character after a single '&'.
QChar Mnemonic(const QString& text) {
    // In "A && B&x" the doubled ampersand is stepped over as a pair and the result is 'x'. An
    // ampersand at the very end marks nothing, and a text without a mnemonic gives a null
    // character.
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] != u'&') return text[i + 1].toLower();
        ++i;
    }
    return QChar();
}

}  // namespace

MenuShownHook SetMenuShownHook(MenuShownHook hook) {
    // The previous hook is handed back so that the caller can put it in place again later.
    MenuShownHook previous = std::move(ShownHook());
    ShownHook() = std::move(hook);
    return previous;
}

MenuPopup::MenuPopup(HMENU menu, HWND owner)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint), m_menu(menu), m_owner(owner) {
    // The backing image covers the whole widget, so the toolkit need not clear the background
    // before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setPalette(QApplication::palette("QMenu"));
    setFont(QApplication::font("QMenu"));
}

MenuPopup::~MenuPopup() = default;

UINT_PTR MenuPopup::ItemId(int index) const {
    return index >= 0 && index < ItemCount() ? m_items[std::size_t(index)].id : 0;
}

UINT MenuPopup::ItemFlags(int index) const {
    return index >= 0 && index < ItemCount() ? m_items[std::size_t(index)].flags : 0xFFFFFFFFu;
}

ULONG_PTR MenuPopup::ItemData(int index) const {
    return index >= 0 && index < ItemCount() ? m_items[std::size_t(index)].data : 0;
}

QRect MenuPopup::ItemRect(int index) const {
    return index >= 0 && index < ItemCount() ? m_items[std::size_t(index)].rect : QRect();
}

// An index out of range counts as a separator, because ItemFlags then returns a value with all
// bits set.
bool MenuPopup::IsSeparator(int index) const { return (ItemFlags(index) & MF_SEPARATOR) != 0; }

bool MenuPopup::IsEnabled(int index) const {
    if (index < 0 || index >= ItemCount()) return false;
    // Submenu entries are refused as well: their id is a menu handle and must not be reported as a
    // command.
    return (m_items[std::size_t(index)].flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP)) == 0;
}

void MenuPopup::InitStyleOption(QStyleOptionMenuItem* option, const Entry& entry, bool highlighted) const {
    option->initFrom(this);
    option->rect = entry.rect;
    option->font = font();
    option->maxIconWidth = 0;
    option->reservedShortcutWidth = m_tabWidth;
    option->menuRect = rect();
    if (entry.flags & MF_SEPARATOR) {
        option->menuItemType = QStyleOptionMenuItem::Separator;
        return;
    }
    option->menuItemType = (entry.flags & MF_POPUP) ? QStyleOptionMenuItem::SubMenu : QStyleOptionMenuItem::Normal;
    option->text = ToQString(entry.text);
    option->checkType = (entry.flags & MF_CHECKED) ? QStyleOptionMenuItem::NonExclusive : QStyleOptionMenuItem::NotCheckable;
    option->checked = (entry.flags & MF_CHECKED) != 0;
    // initFrom has filled in the state of the whole widget. It is cleared so that enabled and
    // selected follow this entry alone, and the palette group below then follows the enabled bit.
    option->state = QStyle::State_None;
    if (!(entry.flags & (MF_GRAYED | MF_DISABLED))) option->state |= QStyle::State_Enabled;
    if (highlighted) option->state |= QStyle::State_Selected;
    option->palette.setCurrentColorGroup(option->state & QStyle::State_Enabled ? QPalette::Active : QPalette::Disabled);
}

// Owner-drawn items are measured once per menu, before the menu is first
// shown; the sizes are kept with the menu's items for later showings.
bool MenuPopup::Measure() {
    HMENU__* menu = LiveMenu(m_menu);
    if (!menu) return false;
    // The size is read afresh on each pass, so items that a callback appends are measured in the
    // same loop.
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        MenuItem& item = menu->items[i];
        if (item.measured) continue;
        if (IsOwnerDrawn(item.flags)) {
            // The sizes start at zero, so an item nobody answers for becomes 0 by 0 and still
            // counts as measured.
            MEASUREITEMSTRUCT request{ODT_MENU, 0, UINT(item.id), 0, 0, item.data};
            // The answerer is copied out of the menu first, because the callback may change the
            // slot or destroy the menu that holds it.
            if (MenuOwnerDraw answerer = menu->ownerDraw; answerer.measure)
                answerer.measure(answerer.context, &request);
            else if (IsWindow(m_owner))
                SendMessageA(m_owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&request));
            // The callback may have destroyed the menu or appended to it.
            menu = LiveMenu(m_menu);
            if (!menu || i >= menu->items.size()) return false;
            // The item is fetched again by index, since an append during the callback may have
            // moved the vector and left the earlier reference dangling.
            MenuItem& measured = menu->items[i];
            // The limit is applied while the value is still unsigned: 0xFFFFFFFF becomes 4096,
            // where converting first would give -1.
            measured.width = int(std::min<UINT>(request.itemWidth, kMaxItemExtent));
            measured.height = int(std::min<UINT>(request.itemHeight, kMaxItemExtent));
            measured.measured = true;
        } else {
            Entry entry{item.flags, item.id, item.text, item.data, QRect()};
            QStyleOptionMenuItem option;
            InitStyleOption(&option, entry, false);
            const QFontMetrics metrics(font());
            QSize content(0, 0);
            if (!(item.flags & MF_SEPARATOR)) {
                // The part after a tab is the shortcut, in a column of its own.
                QString shown = option.text.section(QLatin1Char('\t'), 0, 0);
                shown.remove(QLatin1Char('&'));  // close enough: "&&" is rare in menu texts
                content = QSize(metrics.horizontalAdvance(shown), metrics.height());
            }
            const QSize size = style()->sizeFromContents(QStyle::CT_MenuItem, &option, content, this);
            item.width = std::clamp(size.width(), 0, kMaxItemExtent);
            item.height = std::clamp(size.height(), 0, kMaxItemExtent);
            item.measured = true;
        }
    }
    // The popup's copy is built only after the last callback, so it includes whatever the
    // callbacks added. From here on drawing and hit testing use this copy.
    m_items.clear();
    m_tabWidth = 0;
    const QFontMetrics metrics(font());
    for (const MenuItem& item : menu->items) {
        const QString text = ToQString(item.text);
        if (!IsOwnerDrawn(item.flags) && text.contains(QLatin1Char('\t')))
            m_tabWidth = std::max(m_tabWidth, metrics.horizontalAdvance(text.section(QLatin1Char('\t'), 1)));
    }
    for (const MenuItem& item : menu->items) m_items.push_back(Entry{item.flags, item.id, item.text, item.data, QRect(0, 0, item.width, item.height)});
    // An empty menu is reported as a failure, and Run then shows nothing.
    return !m_items.empty();
}

// Items stack from the frame's inner edge, each as wide as the widest.
void MenuPopup::Layout(QPoint at) {
    // An owner-drawn item measured 100 wide counts as 112; a text item of 90 with a shortcut
    // column of 30 counts as 120, so both become 120 wide. With a frame of 1 and heights of 20,
    // they start at y 1 and 21 and the widget is 122 by 42.
    int width = 0;
    for (const Entry& entry : m_items)
        width = std::max(width, entry.rect.width() + (IsOwnerDrawn(entry.flags) ? kOwnerDrawExtraWidth : m_tabWidth));
    int y = m_frame;
    for (Entry& entry : m_items) {
        const int height = entry.rect.height();
        entry.rect = QRect(m_frame, y, width, height);
        y += height;
    }
    const QSize size(width + 2 * m_frame, y + m_frame);

    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen) screen = QGuiApplication::primaryScreen();
    QPoint position = at;
    if (screen) {
        // QRect::right() is the last pixel inside, hence the + 1. On a screen 1920 wide, a 200
        // wide menu at x 1800 would end at 2000, so it flips to 1600. A menu 1850 wide at x 150
        // has no room on the left either and is pushed back to 70.
        const QRect area = screen->availableGeometry();
        // Flip to the other side of the point when the menu does not fit,
        // else push it back onto the screen.
        if (position.x() + size.width() > area.right() + 1)
            position.setX(at.x() - size.width() >= area.left() ? at.x() - size.width() : area.right() + 1 - size.width());
        if (position.y() + size.height() > area.bottom() + 1)
            position.setY(at.y() - size.height() >= area.top() ? at.y() - size.height() : area.bottom() + 1 - size.height());
        // The lower bound is applied last, so a menu larger than the screen keeps its left and top
        // edges visible and runs off the other side.
        position.setX(std::max(std::min(position.x(), area.right() + 1 - size.width()), area.left()));
        position.setY(std::max(std::min(position.y(), area.bottom() + 1 - size.height()), area.top()));
    }
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    setFixedSize(size);
    move(position);
    // The image is sized in device pixels but drawn in widget coordinates: at a ratio of 1.5, a
    // 122 by 42 widget gets 183 by 63 pixels.
    m_image = QImage(size * ratio, QImage::Format_RGB32);
    m_image.setDevicePixelRatio(ratio);
}

void MenuPopup::DrawAll() {
    {
        // This painter must be closed before the entries are drawn, because each opens its own on
        // the same image and an image takes one painter at a time.
        QPainter painter(&m_image);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(QRect(0, 0, width() - 1, height() - 1));  // the outermost pixel ring
    }
    // Drawing an entry can dismiss the popup when its owner destroys the menu, so m_open is tested
    // before each one.
    for (int i = 0; i < ItemCount() && m_open; ++i) DrawEntry(i, ODA_DRAWENTIRE);
    update();
}

void MenuPopup::DrawEntry(int index, UINT action) {
    if (index < 0 || index >= ItemCount()) return;
    const Entry& entry = m_items[std::size_t(index)];
    const bool highlighted = index == m_highlight;
    if (IsOwnerDrawn(entry.flags)) {
        HMENU__* menu = LiveMenu(m_menu);
        if (!menu) {
            Dismiss();
            return;
        }
        HDC dc = CreateImageDC(&m_image);
        const QRect& r = entry.rect;
        // The right and bottom of rcItem lie one past the last pixel, so they are built from width
        // and height: an item at x 1 that is 120 wide spans 1 to 121.
        DRAWITEMSTRUCT request{ODT_MENU, 0, UINT(entry.id), action, highlighted ? ODS_SELECTED : 0u,
                               reinterpret_cast<HWND>(m_menu), dc,
                               RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}, entry.data};
        if (MenuOwnerDraw answerer = menu->ownerDraw; answerer.draw)
            answerer.draw(answerer.context, &request);
        else if (IsWindow(m_owner))
            SendMessageA(m_owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&request));
        DestroyDC(dc);
        // The draw request may have destroyed the menu, and the popup must not stay open over a
        // dead handle.
        if (!LiveMenu(m_menu)) Dismiss();
    } else {
        QStyleOptionMenuItem option;
        InitStyleOption(&option, entry, highlighted);
        QPainter painter(&m_image);
        painter.fillRect(entry.rect, palette().color(QPalette::Window));
        style()->drawControl(QStyle::CE_MenuItem, &option, &painter, this);
    }
    update(entry.rect);
}

void MenuPopup::SetHighlight(int index) {
    if (index == m_highlight) return;
    const int previous = m_highlight;
    // The new index is stored before anything is drawn, because DrawEntry takes the selected state
    // from m_highlight. The old row is thus redrawn plain first, and m_open is tested again since
    // that request may have closed the popup. An index of -1 only clears the highlight.
    m_highlight = index;
    MarkHighlight();
    if (previous >= 0) DrawEntry(previous, ODA_SELECT);
    if (index >= 0 && m_open) DrawEntry(index, ODA_SELECT);
    // The highlighted row is the focus of a screen reader.
    if (index >= 0 && m_open && AccessListening()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(index);
        SendAccessEvent(&event);
    }
}

const std::string& MenuPopup::ItemText(int index) const {
    static const std::string none;
    return index >= 0 && index < ItemCount() ? m_items[std::size_t(index)].text : none;
}

MenuPopup* MenuPopup::Active() { return ActivePopup(); }

// Arrow keys move to the next item that is not a separator, wrapping around;
// disabled items are landed on but cannot be chosen.
void MenuPopup::Step(int direction) {
    const int count = ItemCount();
    if (count == 0) return;
    // With no highlight the start lies just outside the list, so Down lands on the first item and
    // Up on the last. The double remainder keeps the index positive: from 0 upward in 5 items, -1
    // becomes 4. A menu of separators alone is left unchanged after one full round.
    const int start = m_highlight >= 0 ? m_highlight : (direction > 0 ? -1 : count);
    for (int k = 1; k <= count; ++k) {
        const int index = ((start + direction * k) % count + count) % count;
        if (!IsSeparator(index)) {
            SetHighlight(index);
            return;
        }
    }
}

// The menu's items carry the highlight as MF_HILITE, so that an owner asked
// about a typed character knows where the highlight stands.
void MenuPopup::MarkHighlight() {
    HMENU__* menu = LiveMenu(m_menu);
    if (!menu) return;
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        UINT& flags = menu->items[i].flags;
        // Since m_open is part of the test, calling this after m_open is cleared removes the mark
        // from all items, and none is left over for the next showing.
        flags = int(i) == m_highlight && m_open ? (flags | MF_HILITE) : (flags & ~MF_HILITE);
    }
}

// Home and End: the first or the last item that is not a separator.
void MenuPopup::StepFromEnd(int direction) {
    const int count = ItemCount();
    for (int k = 0; k < count; ++k) {
        const int index = direction > 0 ? k : count - 1 - k;
        if (!IsSeparator(index)) {
            SetHighlight(index);
            return;
        }
    }
}

// Owner-drawn items have no text the popup could match a typed character
// against; their owner is asked with WM_MENUCHAR.
bool MenuPopup::AskOwnerAboutCharacter(const QString& typed) {
    if (typed.isEmpty() || !IsWindow(m_owner)) return false;
    // The character's Unicode code goes in the low word, as far as it holds.
    const char32_t code = typed.toUcs4().value(0);
    if (code == 0 || code > 0xFFFF) return false;
    const LRESULT answer = SendMessageA(m_owner, WM_MENUCHAR, MAKEWPARAM(WORD(code), MF_POPUP), reinterpret_cast<LPARAM>(m_menu));
    if (!m_open) return true;
    const int index = LOWORD(answer);
    switch (HIWORD(answer)) {
    case MNC_CLOSE:
        Dismiss();
        return true;
    case MNC_EXECUTE:
        if (IsSeparator(index) || index >= ItemCount()) return false;
        SetHighlight(index);
        Choose(index);
        return true;
    case MNC_SELECT:
        if (IsSeparator(index) || index >= ItemCount()) return false;
        SetHighlight(index);
        return true;
    default:
        return false;
    }
}

void MenuPopup::Choose(int index) {
    if (!IsEnabled(index)) return;
    // The choice is stored before Dismiss ends the loop, because Run returns m_choice afterwards.
    m_choice = m_items[std::size_t(index)].id;
    Dismiss();
}

bool MenuPopup::ChooseByMnemonic(const QString& typed) {
    if (typed.isEmpty()) return false;
    const QChar key = typed[0].toLower();
    for (int i = 0; i < ItemCount(); ++i) {
        const Entry& entry = m_items[std::size_t(i)];
        // The first enabled match wins; a later item with the same mnemonic is not reached by
        // typing.
        if (IsOwnerDrawn(entry.flags) || !IsEnabled(i)) continue;
        if (Mnemonic(ToQString(entry.text)) == key) {
            SetHighlight(i);
            Choose(i);
            return true;
        }
    }
    return false;
}

// A separator gives -1 just like the frame or a point outside, so callers treat it as no item.
int MenuPopup::IndexAt(QPoint point) const {
    for (int i = 0; i < ItemCount(); ++i)
        if (m_items[std::size_t(i)].rect.contains(point)) return IsSeparator(i) ? -1 : i;
    return -1;
}

void MenuPopup::Dismiss() {
    if (!m_open) return;
    // m_open is cleared before hide(), which leads into hideEvent, and a second call returns at
    // once. During the first drawing there is no loop to quit yet, so Run checks m_open itself.
    m_open = false;
    MarkHighlight();
    hide();
    if (m_loop) m_loop->quit();
}

void MenuPopup::RunHook() {
    // A copy is called, so the hook may replace itself while it runs. The popup closes as soon as
    // the hook returns, without waiting for the user.
    MenuShownHook hook = ShownHook();
    if (!hook || !m_open) return;
    hook(*this);
    Dismiss();
}

std::optional<UINT_PTR> MenuPopup::Run(QPoint at) {
    if (!Measure()) return std::nullopt;
    Layout(at);
    if (m_image.isNull()) return std::nullopt;  // too large to allocate
    m_open = true;
    DrawAll();
    // An owner may have destroyed the menu during the first drawing.
    if (!m_open) return std::nullopt;
    QEventLoop loop;
    m_loop = &loop;
    show();
    setFocus(Qt::PopupFocusReason);
    if (AccessListening()) {
        QAccessibleEvent event(this, QAccessible::PopupMenuStart);
        SendAccessEvent(&event);
    }
    // The timer fires only once events are processed, so the hook sees a shown popup and its
    // Dismiss has a running loop to quit.
    QTimer::singleShot(0, this, [this] { RunHook(); });
    // If showing the popup has already closed it, the loop must not start: an earlier quit() does
    // not stop a later exec(), and nothing would end it.
    if (m_open) loop.exec();
    m_loop = nullptr;
    if (m_open) Dismiss();
    return m_choice;
}

void MenuPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_image);
}

// Moving within one item costs nothing, as SetHighlight ignores an unchanged index; moving onto a
// separator or the frame clears the highlight.
void MenuPopup::mouseMoveEvent(QMouseEvent* event) { SetHighlight(IndexAt(event->position().toPoint())); }

void MenuPopup::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // An open popup also receives presses made outside it, and these close it without a choice.
    if (!rect().contains(point)) {
        Dismiss();
        return;
    }
    m_pressSeen = true;
    SetHighlight(IndexAt(point));
}

// Items are chosen with the left button, and only by a click that began
// inside the popup: the release of the click that opened the menu chooses
// nothing.
void MenuPopup::mouseReleaseEvent(QMouseEvent* event) {
    // The flag is used up by the release of whichever button comes first. The item under the
    // release counts, so pressing on the first item and letting go on the third chooses the third.
    const bool pressed = m_pressSeen;
    m_pressSeen = false;
    if (event->button() != Qt::LeftButton || !pressed) return;
    const int index = IndexAt(event->position().toPoint());
    if (index >= 0) Choose(index);
}

void MenuPopup::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        Step(-1);
        break;
    case Qt::Key_Down:
        Step(+1);
        break;
    case Qt::Key_Home:
        StepFromEnd(+1);
        break;
    case Qt::Key_End:
        StepFromEnd(-1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter does nothing without a highlight, and on a disabled item Choose returns and leaves
        // the popup open.
        if (m_highlight >= 0) Choose(m_highlight);
        break;
    case Qt::Key_Escape:
        Dismiss();
        break;
    default:
        // Text items get the character first; the owner is asked only when no mnemonic matches.
        if (!ChooseByMnemonic(event->text())) AskOwnerAboutCharacter(event->text());
        break;
    }
}

void MenuPopup::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The toolkit closes popups on its own too (another window activated).
    m_open = false;
    // m_choice is left alone here, so a choice made just before hiding still reaches Run.
    MarkHighlight();
    if (m_loop) m_loop->quit();
}

BOOL TrackPopup(HMENU menu, UINT flags, int x, int y, HWND owner) {
    // A second call made from an owner's callback while a popup is running fails here.
    if (!LiveMenu(menu) || ActivePopup()) return FALSE;
    const bool returnCommand = (flags & TPM_RETURNCMD) != 0;
    const bool hasOwner = owner && IsWindow(owner);
    if (!returnCommand && !hasOwner) return FALSE;
    if (hasOwner) SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    // The owner may fill, empty or destroy the menu while handling WM_INITMENUPOPUP, so both tests
    // come after the message.
    if (!LiveMenu(menu) || GetMenuItemCount(menu) <= 0) return FALSE;

    std::optional<UINT_PTR> choice;
    {
        // The inner scope destroys the widget before the result is reported to the owner.
        MenuPopup popup(menu, owner);
        ActivePopup() = &popup;
        choice = popup.Run(QPoint(x, y));
        ActivePopup() = nullptr;
    }
    if (!choice) return FALSE;
    if (returnCommand) return BOOL(*choice);
    // Posted, so the command runs after the caller of TrackPopupMenu is done.
    if (IsWindow(owner)) PostMessageA(owner, WM_COMMAND, WPARAM(*choice), 0);
    return TRUE;
}

}  // namespace detail
