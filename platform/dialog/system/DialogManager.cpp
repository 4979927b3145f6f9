#include "platform/dialog/system/DialogManager.h"

#include "platform/access/Access.h"
#include "platform/base/system/Codec.h"
#include "platform/gdi/Gdi.h"
#include "platform/dialog/system/Controls.h"
#include "platform/gdi/system/GdiInternals.h"
#include "platform/window/system/WindowClasses.h"
#include "platform/window/system/WindowObject.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstring>

namespace detail {

namespace {

// Enter and Escape that no control of the dialog used end up at the
// dialog's own widget, where they become the default button's command and
// the Cancel command.
class DialogKeyFilter : public QObject {
public:
    DialogKeyFilter(HWND dialog, QObject* parent) : QObject(parent), m_serial(dialog->serial) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        HWND dialog = FindWindowBySerial(m_serial);
        if (!dialog || watched != dialog->widget.data()) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            SendDialogCommand(dialog, DefaultCommandId(dialog));
            return true;
        case Qt::Key_Escape:
            SendDialogCommand(dialog, IDCANCEL);
            return true;
        default:
            return false;
        }
    }

private:
    std::uint64_t m_serial;
};

bool IsControlOf(HWND dialog, HWND child) {
    return IsChild(child) && child->parent == dialog;
}

bool Usable(HWND child) {
    return (child->style & WS_VISIBLE) && !(child->style & WS_DISABLED);
}

QRect AvailableScreen(HWND owner) {
    QScreen* screen = nullptr;
    if (owner && owner->widget) screen = owner->widget->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

namespace {

// Screen readers name an edit or list by the static text before it in the
// template, as the original platform does; buttons name themselves.
void NameForScreenReaders(HWND control, std::string& label) {
    if (control->className == "STATIC") {
        label = control->text;
        return;
    }
    if ((control->className == "EDIT" || control->className == "LISTBOX") && control->widget && !label.empty())
        control->widget->setAccessibleName(ToQString(AccessShownText(CString(label.c_str(), int(label.size()))).GetString()));
    label.clear();
}

}  // namespace

void EnsureDialogClasses() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    EnsureDialogKeys();
    RegisterControlClass("#32770", DialogWndProc, nullptr);
    RegisterControlClass("BUTTON", ButtonWndProc, MakeButtonWidget);
    RegisterControlClass("EDIT", EditWndProc, MakeEditWidget);
    // List boxes are only laid out, never filled, by this program: a plain
    // painted window is all they need to be.
    RegisterControlClass("LISTBOX", DefWindowProcA, nullptr);
}

LRESULT DialogWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_CLOSE: {
        // The close box (and the system menu's Close) cancels the dialog,
        // unless its Cancel button is disabled.
        HWND cancel = GetDlgItem(window, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel)) return 0;
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

DialogBaseUnits MeasureBaseUnits(HFONT font) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    DialogBaseUnits units;
    HDC dc = GetDC(nullptr);
    if (!dc) return DialogBaseUnits{1, 1};
    HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    SIZE extent{0, 0};
    GetTextExtentPoint32A(dc, letters, 52, &extent);
    if (previous) SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    units.x = std::max(1, int((extent.cx + 26) / 52));
    units.y = std::max(1, int(extent.cy));
    return units;
}

RECT MapDialogUnits(const DialogBaseUnits& units, int x, int y, int cx, int cy) {
    int left = MulDiv(x, units.x, 4);
    int top = MulDiv(y, units.y, 8);
    return RECT{left, top, left + MulDiv(cx, units.x, 4), top + MulDiv(cy, units.y, 8)};
}

LOGFONTA TemplateLogFont(const CDialogTemplate& dialogTemplate) {
    LOGFONTA font{};
    int dpi = 96;
    if (HDC dc = GetDC(nullptr)) {
        dpi = GetDeviceCaps(dc, LOGPIXELSY);
        ReleaseDC(nullptr, dc);
    }
    font.lfHeight = -MulDiv(dialogTemplate.pointSize, dpi, 72);
    font.lfWeight = dialogTemplate.weight;
    font.lfItalic = dialogTemplate.italic ? 1 : 0;
    font.lfCharSet = dialogTemplate.charSet;
    std::size_t n = std::min<std::size_t>(dialogTemplate.fontFace.size(), LF_FACESIZE - 1);
    std::memcpy(font.lfFaceName, dialogTemplate.fontFace.data(), n);
    font.lfFaceName[n] = '\0';
    return font;
}

HWND CreateDialogWindow(const DialogWindowMaker& makeWindow, const CDialogTemplate& t, HWND owner, HFONT font) {
    EnsureDialogClasses();
    DialogBaseUnits units = MeasureBaseUnits(font);
    RECT placed = MapDialogUnits(units, t.x, t.y, t.cx, t.cy);
    int clientWidth = placed.right - placed.left;
    int clientHeight = placed.bottom - placed.top;

    // A modal dialog is a top-level window; it is shown by the modal loop.
    DWORD style = t.style & ~(WS_VISIBLE | WS_CHILD);
    HWND window = LiveWindow(makeWindow(t.exStyle, "#32770", t.caption.c_str(), style, clientWidth, clientHeight, owner));
    if (!window) return nullptr;
    window->font = font;
    window->widget->installEventFilter(new DialogKeyFilter(window, window->widget));
    if (font) window->widget->setFont(FontOf(font));

    // The template gives the client size; the non-client parts come on top
    // of it, and so does any frame the toolkit adds, which it knows once the
    // window exists on the window system.
    QWidget* widget = window->widget;
    widget->winId();
    NonClientInsets insets = Insets(window);
    QSize toolkitFrame = widget->frameGeometry().size() - widget->size();
    int width = clientWidth + insets.left + insets.right + toolkitFrame.width();
    int height = clientHeight + insets.top + insets.bottom + toolkitFrame.height();
    if (ScrollBarVisible(window, SB_VERT)) width += ScrollBarExtent();
    if (ScrollBarVisible(window, SB_HORZ)) height += ScrollBarExtent();

    int x, y;
    if (t.x == 0 && t.y == 0) {
        // Centred over the owner, or over the screen, and kept on it.
        QRect screen = AvailableScreen(owner);
        RECT over{screen.left(), screen.top(), screen.left() + screen.width(), screen.top() + screen.height()};
        if (owner) GetWindowRect(owner, &over);
        x = over.left + ((over.right - over.left) - width) / 2;
        y = over.top + ((over.bottom - over.top) - height) / 2;
        x = std::max(screen.left(), std::min(x, screen.left() + screen.width() - width));
        y = std::max(screen.top(), std::min(y, screen.top() + screen.height() - height));
    } else {
        // Elsewhere, the position is from the owner's client origin.
        POINT origin{0, 0};
        if (owner) ClientToScreen(owner, &origin);
        x = origin.x + placed.left;
        y = origin.y + placed.top;
    }
    SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (!LiveWindow(window)) return nullptr;

    std::uint64_t serial = window->serial;
    std::string label;  // the text of the static last created, which names the control after it
    for (const CDialogTemplateItem& item : t.items) {
        RECT r = MapDialogUnits(units, item.x, item.y, item.cx, item.cy);
        HWND control = CreateWindowExA(item.exStyle, item.className.c_str(), item.text.c_str(), item.style | WS_CHILD,
                                       r.left, r.top, r.right - r.left, r.bottom - r.top, window,
                                       reinterpret_cast<HMENU>(static_cast<std::intptr_t>(item.id)), nullptr, nullptr);
        if (!FindWindowBySerial(serial)) return nullptr;
        // Controls backed by toolkit widgets take the dialog's font too;
        // painted ones find it on the dialog.
        if (control && font && !control->painted && control->widget) control->widget->setFont(FontOf(font));
        if (control) NameForScreenReaders(control, label);
    }
    return window;
}

HWND FirstTabStop(HWND dialog) {
    if (!LiveWindow(dialog)) return nullptr;
    HWND first = nullptr;
    for (HWND child : dialog->children) {
        if (!IsControlOf(dialog, child) || !Usable(child)) continue;
        if (child->style & WS_TABSTOP) return child;
        if (!first) first = child;
    }
    return first;
}

int DefaultCommandId(HWND dialog) {
    if (!LiveWindow(dialog)) return IDOK;
    for (HWND child : dialog->children) {
        if (!IsControlOf(dialog, child) || child->className != "BUTTON") continue;
        if ((child->style & 0xF) == BS_DEFPUSHBUTTON && !(child->style & WS_DISABLED)) return child->id;
    }
    return IDOK;
}

void SendDialogCommand(HWND dialog, int id) {
    if (!LiveWindow(dialog)) return;
    HWND control = GetDlgItem(dialog, id);
    // A disabled button cannot be pressed, not even by its key.
    if (control && !IsWindowEnabled(control)) return;
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

void ShowModal(HWND dialog) {
    if (!LiveWindow(dialog) || !dialog->widget) return;
    dialog->widget->setWindowModality(Qt::ApplicationModal);
    ShowWindow(dialog, SW_SHOW);
    if (!LiveWindow(dialog) || !dialog->widget) return;
    dialog->widget->activateWindow();
}

namespace {

struct ModalLoop {
    QEventLoop loop;
    bool ended = false;
};

}  // namespace

void RunModalLoop(HWND dialog, void** token, const std::function<void()>& whenShown) {
    HWND window = LiveWindow(dialog);
    if (!window || !window->widget) return;
    std::uint64_t serial = window->serial;
    ModalLoop modal;
    *token = &modal;
    QPointer<QWidget> widget = window->widget;
    QObject::connect(widget.data(), &QObject::destroyed, &modal.loop, &QEventLoop::quit);
    ShowModal(window);
    if (whenShown) QTimer::singleShot(0, &modal.loop, whenShown);
    // Showing the dialog may already have ended it; a loop quit before it
    // runs would not stop.
    if (!modal.ended && FindWindowBySerial(serial)) modal.loop.exec(QEventLoop::DialogExec);
    *token = nullptr;
}

void EndModalLoop(void* token) {
    if (!token) return;
    auto* modal = static_cast<ModalLoop*>(token);
    modal->ended = true;
    modal->loop.quit();
}

ModalDialogHook& CurrentModalDialogHook() {
    static ModalDialogHook hook;
    return hook;
}

}  // namespace detail
