#include "platform/dialog/system/CommonDialogHost.h"
#include "platform/dialog/system/CommonDialogSeam.h"
#include "platform/dialog/system/CommonDialogs.h"
#include "platform/window/system/WindowObject.h"
#include "platform/base/system/Codec.h"
#include "platform/frame/system/Frame.h"
#include "platform/gdi/system/GdiHandles.h"
#include "platform/gdi/system/GdiInternals.h"
#include "platform/window/system/WindowClasses.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace detail {

namespace {

constexpr char kFrameClass[] = "WICKMERECOMMONDIALOGFRAME";

CommonDialogAnswerer* g_answerer = nullptr;
CommonDialogShownHook& ShownHook() {
    static CommonDialogShownHook hook;
    return hook;
}

struct Hosted {
    QPointer<QDialog> dialog;
    bool resizable = false;
};

// The dialogs running in frames, by the frame's serial.
std::unordered_map<std::uint64_t, Hosted>& Frames() {
    static std::unordered_map<std::uint64_t, Hosted> frames;
    return frames;
}

Hosted* HostedIn(HWND frame) {
    auto it = frame ? Frames().find(frame->serial) : Frames().end();
    return it == Frames().end() ? nullptr : &it->second;
}

// Takes the dialog out of its frame, so that deleting the frame's widget
// does not delete the dialog (the caller owns it).
void TakeOut(QDialog& dialog) {
    if (dialog.parentWidget()) {
        dialog.hide();
        dialog.setParent(nullptr);
    }
}

// Escape that reaches the frame itself (no field of the dialog has the
// focus) cancels, as it does inside the dialog.
class FrameKeyFilter : public QObject {
public:
    FrameKeyFilter(QDialog& dialog, QObject* parent) : QObject(parent), m_dialog(&dialog) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !m_dialog) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) return false;
        m_dialog->reject();
        return true;
    }

private:
    QPointer<QDialog> m_dialog;
};

LRESULT FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Hosted* hosted = HostedIn(window);
    QDialog* dialog = hosted ? hosted->dialog.data() : nullptr;
    switch (message) {
    case WM_CLOSE:
        // The close box, Alt+F4 and the system menu's Close cancel.
        if (dialog) dialog->reject();
        return 0;
    case WM_SIZE:
        if (dialog && dialog->parentWidget() == window->widget && wParam != SIZE_MINIMIZED)
            dialog->setGeometry(ClientRectInWidget(window));
        break;
    case WM_GETMINMAXINFO:
        if (dialog && hosted->resizable) {
            NonClientInsets insets = FrameInsets(window);
            QSize least = dialog->minimumSizeHint().expandedTo(dialog->minimumSize());
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            info->ptMinTrackSize = {least.width() + insets.left + insets.right, least.height() + insets.top + insets.bottom};
            return 0;
        }
        break;
    case WM_DESTROY:
        // The frame goes before the dialog has ended (its owner was
        // destroyed): the dialog is cancelled.
        if (dialog) {
            dialog->reject();
            TakeOut(*dialog);
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The font of the program's dialogs: 8 points of "MS Sans Serif", which the
// program maps to a font that is installed.
QFont DialogFont() {
    LOGFONTA font{};
    font.lfHeight = -MulDiv(8, ScreenDpi(), 72);
    font.lfCharSet = DEFAULT_CHARSET;
    std::strcpy(font.lfFaceName, "MS Sans Serif");
    return ToQFont(font);
}

// Centred over the owner, else on the screen, and kept on the screen.
QRect Placement(HWND owner, QSize outer) {
    QRect over;
    QScreen* screen = nullptr;
    if (LiveWindow(owner) && owner->widget) {
        over = owner->widget->frameGeometry();
        screen = owner->widget->screen();
    }
    if (!screen) screen = QGuiApplication::primaryScreen();
    QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    if (over.isEmpty()) over = available;
    QRect placed(QPoint(0, 0), outer);
    placed.moveCenter(over.center());
    placed.moveLeft(std::max(available.left(), std::min(placed.left(), available.right() + 1 - outer.width())));
    placed.moveTop(std::max(available.top(), std::min(placed.top(), available.bottom() + 1 - outer.height())));
    return placed;
}

}  // namespace

CommonDialogAnswerer* SetCommonDialogAnswerer(CommonDialogAnswerer* answerer) {
    CommonDialogAnswerer* previous = g_answerer;
    g_answerer = answerer;
    return previous;
}

CommonDialogAnswerer* GetCommonDialogAnswerer() { return g_answerer; }

CommonDialogShownHook SetCommonDialogShownHook(CommonDialogShownHook hook) {
    CommonDialogShownHook previous = std::move(ShownHook());
    ShownHook() = std::move(hook);
    return previous;
}

HWND CommonDialogOwner(HWND owner) {
    HWND window = LiveWindow(owner);
    while (window && IsChild(window)) window = LiveWindow(window->parent);
    if (window) return window;
    QWidget* active = QApplication::activeWindow();
    window = active ? WindowFromWidget(active) : nullptr;
    while (window && IsChild(window)) window = LiveWindow(window->parent);
    return window;
}

HWND CommonDialogFrame(const QDialog& dialog) {
    for (const auto& [serial, hosted] : Frames())
        if (hosted.dialog == &dialog) return FindWindowBySerial(serial);
    return nullptr;
}

bool CommonDialogsAvailable() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

int RunCommonDialog(QDialog& dialog, HWND owner, bool resizable) {
    static const bool registered = [] {
        RegisterControlClass(kFrameClass, FrameProc, nullptr);
        return true;
    }();
    (void)registered;

    HWND ownerWindow = CommonDialogOwner(owner);
    // The focus goes back where it was once the dialog has gone.
    HWND before = LiveWindow(GetFocus());
    const std::uint64_t beforeSerial = before ? before->serial : 0;
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | (resizable ? WS_THICKFRAME : 0);
    const std::string title = FromQString(dialog.windowTitle());
    HWND frame = CreateWindowExA(0, kFrameClass, title.c_str(), style, 0, 0, 0, 0, ownerWindow, nullptr, nullptr, nullptr);
    if (!frame || !frame->widget) return QDialog::Rejected;
    const std::uint64_t serial = frame->serial;
    Frames()[serial] = Hosted{&dialog, resizable};

    QWidget* host = frame->widget;
    host->installEventFilter(new FrameKeyFilter(dialog, host));
    host->setFont(DialogFont());
    dialog.setParent(host, Qt::Widget);
    // The frame sizes the dialog; a grip of the dialog's own would size the
    // dialog inside it instead.
    dialog.setSizeGripEnabled(false);
    dialog.setResult(0);
    // Positioned by hand, so that the dialog does not place itself over
    // its parent when shown.
    dialog.move(ClientRectInWidget(frame).topLeft());
    dialog.ensurePolished();
    // A dialog that has given itself a size keeps it; others take their
    // size hint.
    QSize size = (dialog.testAttribute(Qt::WA_Resized) ? dialog.size() : dialog.sizeHint()).expandedTo(dialog.minimumSizeHint());
    NonClientInsets insets = FrameInsets(frame);
    QRect outer = Placement(ownerWindow, QSize(size.width() + insets.left + insets.right, size.height() + insets.top + insets.bottom));
    SetWindowPos(frame, nullptr, outer.left(), outer.top(), outer.width(), outer.height(), SWP_NOZORDER | SWP_NOACTIVATE);
    if (FindWindowBySerial(serial)) dialog.setGeometry(ClientRectInWidget(frame));

    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    if (FindWindowBySerial(serial)) {
        // Modal over the whole program, as the program's own dialogs are.
        host->setWindowModality(Qt::ApplicationModal);
        QWidget* focus = dialog.focusWidget();
        dialog.show();
        // A dialog may put the focus on a field of its own as it is shown
        // (the file dialog on its file name).
        if (QWidget* shown = dialog.focusWidget()) focus = shown;
        ShowWindow(frame, SW_SHOW);
        if (FindWindowBySerial(serial)) {
            host->activateWindow();
            // The focus goes where the dialog put it, else to its first field.
            QWidget* first = focus && dialog.isAncestorOf(focus) ? focus : nullptr;
            for (QWidget* w = dialog.nextInFocusChain(); !first && w && w != &dialog; w = w->nextInFocusChain())
                if (dialog.isAncestorOf(w) && w->isVisibleTo(&dialog) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) first = w;
            if (first) first->setFocus(Qt::TabFocusReason);
        }
    }
    if (ShownHook()) {
        QPointer<QDialog> guard(&dialog);
        QTimer::singleShot(0, &loop, [guard] {
            CommonDialogShownHook hook = ShownHook();
            if (guard && hook && guard->isVisible())
                hook(*guard);
        });
    }
    if (FindWindowBySerial(serial) && dialog.isVisible()) loop.exec(QEventLoop::DialogExec);

    const int result = dialog.result();
    Frames().erase(serial);
    TakeOut(dialog);
    if (HWND live = FindWindowBySerial(serial)) DestroyWindow(live);
    if (HWND previous = beforeSerial ? FindWindowBySerial(beforeSerial) : nullptr) SetFocus(previous);
    return result;
}

}  // namespace detail
