/*
 * Drives a dialog as a user would and reads back what it shows. The driver keeps no window handle
 * between calls but looks the window up afresh, because input it sends can close the dialog or
 * destroy a control. Window handles are turned into Qt widgets, which receive the simulated keys
 * and clicks. ScopedDialogHook places a callback in the shared modal dialog hook and hands it a
 * driver for each dialog reported there.
 */
#include "platform/testing/DialogTesting.h"

#include "platform/base/system/Codec.h"
#include "platform/dialog/system/DialogManager.h"
#include "platform/gdi/system/GdiInternals.h"
#include "platform/window/system/WindowObject.h"
#include "platform/testing/WindowTesting.h"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QWindow>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTest>

#include <algorithm>
#include <cstring>

namespace {

// Null both for a dead handle and for a live window without a widget, so callers need a single
// test.
QWidget* WidgetOf(HWND window) {
    HWND live = detail::LiveWindow(window);
    return live ? live->widget.data() : nullptr;
}

}  // namespace

HWND DialogDriver::Hwnd() const {
    return detail::LiveWindow(m_dialog->GetSafeHwnd());
}

UINT DialogDriver::TemplateId() const {
    return m_dialog->GetTemplateId();
}

bool DialogDriver::IsOpen() const {
    HWND window = Hwnd();
    return window && IsWindowVisible(window);
}

CString DialogDriver::Caption() const {
    CString text;
    if (Hwnd()) m_dialog->GetWindowText(text);
    return text;
}

HWND DialogDriver::Control(int id) const {
    HWND window = Hwnd();
    return window ? GetDlgItem(window, id) : nullptr;
}

CRect DialogDriver::ControlRect(int id) const {
    HWND control = Control(id);
    if (!control) return CRect();
    CRect rect;
    GetWindowRect(control, &rect);
    // From screen to dialog coordinates: a control at (110, 220) in a dialog whose client area
    // starts at (100, 200) gives (10, 20).
    m_dialog->ScreenToClient(&rect);
    return rect;
}

CString DialogDriver::ControlText(int id) const {
    CString text;
    if (HWND control = Control(id)) CWnd::FromHandle(control)->GetWindowText(text);
    return text;
}

HWND DialogDriver::Focus() const {
    // Not limited to this dialog: the result may be a window outside it, or null.
    return GetFocus();
}

bool DialogDriver::ControlFont(int id, LOGFONTA* font) const {
    HWND control = detail::LiveWindow(Control(id));
    if (!control || !font) return false;
    HWND window = Hwnd();
    // A painted control takes the dialog's font, or the application's when the dialog has none;
    // other controls carry their own on the widget.
    QFont shown = control->painted ? (window && window->font ? detail::FontOf(window->font) : QApplication::font())
                                   : control->widget->font();
    detail::FromQFont(shown, font);
    // QFontInfo names the family really used for drawing, which can differ from the one asked for,
    // and that name replaces the face.
    std::string face = detail::FromQString(QFontInfo(shown).family());
    face.resize(std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
    std::memcpy(font->lfFaceName, face.c_str(), face.size() + 1);
    return true;
}

int DialogDriver::EditLineCount(int id) const {
    HWND control = detail::LiveWindow(Control(id));
    auto* edit = control ? qobject_cast<QPlainTextEdit*>(control->widget.data()) : nullptr;
    if (!edit) return 0;
    int lines = 0;
    // Counts lines as wrapped, not paragraphs: one paragraph wrapped over three lines plus an
    // empty one gives 3 + 1 = 4. A block not laid out yet counts as one.
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next())
        lines += block.layout() ? std::max(1, block.layout()->lineCount()) : 1;
    return lines;
}

std::vector<CString> DialogDriver::EditLines(int id) const {
    HWND control = detail::LiveWindow(Control(id));
    auto* edit = control ? qobject_cast<QPlainTextEdit*>(control->widget.data()) : nullptr;
    std::vector<CString> lines;
    if (!edit) return lines;
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        QTextLayout* layout = block.layout();
        // Such a block is returned whole, matching the single line EditLineCount counts for it.
        if (!layout || layout->lineCount() == 0) {
            lines.emplace_back(detail::FromQString(text));
            continue;
        }
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // Line positions are relative to their block, so they index straight into its text.
            lines.emplace_back(detail::FromQString(text.mid(line.textStart(), line.textLength())));
        }
    }
    return lines;
}

void DialogDriver::TypeText(int id, std::string_view utf8) {
    HWND control = Control(id);
    QWidget* widget = WidgetOf(control);
    if (!widget) return;
    SetFocus(control);
    // One key event per character, each carrying its text, so that the
    // control sees what a keyboard would send.
    for (char32_t code : QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toUcs4()) {
        // The previous key may have closed the dialog or destroyed the control, and widget would
        // then dangle.
        if (!Hwnd() || !WidgetOf(control)) return;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString::fromUcs4(&code, 1), Qt::NoModifier);
    }
}

void DialogDriver::PasteText(int id, std::string_view utf8) {
    HWND control = Control(id);
    QWidget* widget = WidgetOf(control);
    if (!widget) return;
    SetFocus(control);
    // The clipboard must be filled before Ctrl+V arrives; its former content is lost.
    QApplication::clipboard()->setText(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
}

void DialogDriver::PressKey(DialogKey key) {
    HWND window = Hwnd();
    if (!window) return;
    QWidget* target = QApplication::focusWidget();
    // Prefers Qt's focus widget, then the focus window's widget, but only when they lie in this
    // dialog; otherwise the dialog itself gets the key, so that it does not reach another window.
    if (!target || target->window() != WidgetOf(window)) {
        HWND focus = GetFocus();
        target = focus && WidgetOf(focus) && WidgetOf(focus)->window() == WidgetOf(window) ? WidgetOf(focus) : WidgetOf(window);
    }
    switch (key) {
    case DialogKey::Enter: QTest::keyClick(target, Qt::Key_Return); break;
    case DialogKey::CtrlEnter: QTest::keyClick(target, Qt::Key_Return, Qt::ControlModifier); break;
    case DialogKey::Escape: QTest::keyClick(target, Qt::Key_Escape); break;
    case DialogKey::Tab: QTest::keyClick(target, Qt::Key_Tab); break;
    case DialogKey::SelectAll: QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier); break;
    }
}

void DialogDriver::Click(int id) {
    QWidget* widget = WidgetOf(Control(id));
    if (!widget) return;
    // Sent straight to the control's widget, whatever may lie over it.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

void DialogDriver::Close() {
    if (QWidget* widget = WidgetOf(Hwnd())) widget->close();
}

void DialogDriver::Pump() const {
    PumpEvents();
}

bool DialogDriver::SavePng(const std::string& path) const {
    QWidget* widget = WidgetOf(Hwnd());
    if (!widget) return false;
    // The painted windows show their backing images once painted.
    PumpEvents();
    return widget->grab().save(QString::fromStdString(path), "PNG");
}

// Unlike Click, this sends the click to the native top-level window, so Qt itself decides which
// widget lies under the point.
void SystemMouseClick(HWND window, int x, int y) {
    QWidget* widget = WidgetOf(window);
    if (!widget) return;
    QWidget* top = widget->window();
    QWindow* handle = top->windowHandle();
    if (!handle) return;
    // x and y count from the client area's corner: with that corner at (2, 3) in the widget and
    // the widget at (50, 40) in its top-level window, (10, 10) becomes (62, 53).
    QPoint point = widget->mapTo(top, detail::ClientRectInWidget(window).topLeft() + QPoint(x, y));
    QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, point);
}

ScopedDialogHook::ScopedDialogHook(DialogHook hook) : m_hook(std::move(hook)) {
    detail::ModalDialogHook& current = detail::CurrentModalDialogHook();
    // Saved before the slot is overwritten; the earlier hook is not called while this one is in
    // place.
    m_previous = current;
    current = [this](CDialog& dialog) {
        ++m_shown;
        // The driver lives only for this call, so a hook must not keep a reference to it. The
        // dialog is counted even when the hook is empty.
        DialogDriver driver(dialog);
        if (m_hook) m_hook(driver);
    };
}

ScopedDialogHook::~ScopedDialogHook() {
    // Also drops the lambda that points to this object, so nested hooks must end innermost first.
    detail::CurrentModalDialogHook() = m_previous;
}
