/*
 * Sends mouse and key events to a popup menu, reads its items, geometry and pixels, and installs
 * the hook that hands a test its driver. When a popup is shown, the installed callback counts it,
 * wraps it in a driver and runs the test's hook. Input methods send nothing once the popup is
 * closed, while queries go straight to the popup object. Hooks form a chain: each holds the one it
 * displaced and puts it back when destroyed.
 */
#include "platform/testing/MenuTesting.h"

#include "platform/menu/system/MenuPopup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QtTest/QTest>

namespace {

Qt::MouseButton ToQt(MenuButton button) { return button == MenuButton::Right ? Qt::RightButton : Qt::LeftButton; }

// sendEvent delivers before returning, so the popup has reacted when the caller goes on; `button`
// is the one that changed, `held` those down afterwards.
void SendMouse(detail::MenuPopup* popup, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), QPointF(popup->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(popup, &event);
}

}  // namespace

bool MenuPopupDriver::IsOpen() const { return m_popup->IsOpen(); }

int MenuPopupDriver::ItemCount() const { return m_popup->ItemCount(); }

UINT MenuPopupDriver::ItemId(int index) const { return UINT(m_popup->ItemId(index)); }

UINT MenuPopupDriver::ItemFlags(int index) const { return m_popup->ItemFlags(index); }

ULONG_PTR MenuPopupDriver::ItemData(int index) const { return m_popup->ItemData(index); }

int MenuPopupDriver::IndexOfId(UINT id) const {
    for (int i = 0; i < ItemCount(); ++i)
        if (m_popup->ItemId(i) == id) return i;
    return -1;
}

CRect MenuPopupDriver::ItemRect(int index) const {
    const QRect r = m_popup->ItemRect(index);
    return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

CSize MenuPopupDriver::Size() const { return CSize(m_popup->width(), m_popup->height()); }

CRect MenuPopupDriver::ScreenRect() const {
    const QRect r = m_popup->geometry();
    return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

int MenuPopupDriver::Highlighted() const { return m_popup->Highlighted(); }

void MenuPopupDriver::MoveTo(int x, int y) {
    if (IsOpen()) SendMouse(m_popup, QEvent::MouseMove, QPoint(x, y), Qt::NoButton, Qt::NoButton);
}

void MenuPopupDriver::Hover(int index) {
    const QRect r = m_popup->ItemRect(index);
    if (!r.isEmpty()) MoveTo(r.center().x(), r.center().y());
}

void MenuPopupDriver::PressAt(int x, int y, MenuButton button) {
    if (IsOpen()) SendMouse(m_popup, QEvent::MouseButtonPress, QPoint(x, y), ToQt(button), ToQt(button));
}

void MenuPopupDriver::ReleaseAt(int x, int y, MenuButton button) {
    if (IsOpen()) SendMouse(m_popup, QEvent::MouseButtonRelease, QPoint(x, y), ToQt(button), Qt::NoButton);
}

// Each step checks again whether the popup is open, so if the press closes it the release is not
// sent.
void MenuPopupDriver::ClickAt(int x, int y, MenuButton button) {
    MoveTo(x, y);
    PressAt(x, y, button);
    ReleaseAt(x, y, button);
}

void MenuPopupDriver::Click(int index) {
    const QRect r = m_popup->ItemRect(index);
    if (!r.isEmpty()) ClickAt(r.center().x(), r.center().y());
}

void MenuPopupDriver::PressKey(MenuKey key) {
    if (!IsOpen()) return;
    Qt::Key qtKey = Qt::Key_Escape;
    switch (key) {
    case MenuKey::Up: qtKey = Qt::Key_Up; break;
    case MenuKey::Down: qtKey = Qt::Key_Down; break;
    case MenuKey::Home: qtKey = Qt::Key_Home; break;
    case MenuKey::End: qtKey = Qt::Key_End; break;
    case MenuKey::Enter: qtKey = Qt::Key_Return; break;
    case MenuKey::Escape: qtKey = Qt::Key_Escape; break;
    }
    QTest::keyClick(m_popup, qtKey);
}

void MenuPopupDriver::TypeChar(char ch) {
    if (IsOpen()) QTest::keyClick(m_popup, ch);
}

COLORREF MenuPopupDriver::Pixel(int x, int y) const {
    const QImage& image = m_popup->Image();
    const qreal ratio = image.devicePixelRatio();
    // Coordinates are logical and the image holds device pixels: at ratio 1.5, x = 3 reads column
    // 4 (4.5 cut down).
    const QPoint at(int(x * ratio), int(y * ratio));
    if (x < 0 || y < 0 || !image.valid(at)) return 0xFFFFFFFFu;
    const QRgb rgb = image.pixel(at);
    return RGB(BYTE(qRed(rgb)), BYTE(qGreen(rgb)), BYTE(qBlue(rgb)));
}

bool MenuPopupDriver::SavePng(const std::string& path) const {
    return m_popup->Image().save(QString::fromLocal8Bit(path.c_str()), "PNG");
}

void MenuPopupDriver::Close() { m_popup->Dismiss(); }

ScopedMenuHook::ScopedMenuHook(MenuHook hook) : m_hook(std::move(hook)) {
    // The callback captures this object, so it must stay alive until the destructor has taken the
    // callback out. The count rises even when the hook is empty.
    m_previous = detail::SetMenuShownHook([this](detail::MenuPopup& popup) {
        ++m_shown;
        MenuPopupDriver driver(popup);
        if (m_hook) m_hook(driver);
    });
}

// Moving the old hook back is right only when scopes end in reverse order of creation.
ScopedMenuHook::~ScopedMenuHook() { detail::SetMenuShownHook(std::move(m_previous)); }
