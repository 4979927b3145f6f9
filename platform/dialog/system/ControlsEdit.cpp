// The "EDIT" class: multi-line edits backed by the toolkit's plain-text
// editor, single-line ones by its line editor. The text lives in the widget;
// WM_SETTEXT and WM_GETTEXT convert it at this boundary.
#include "platform/base/system/Codec.h"
#include "platform/dialog/system/Controls.h"
#include "platform/window/system/WindowObject.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <algorithm>
#include <cstring>
#include <memory>

namespace detail {

namespace {

bool IsEnter(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// The same key with what it types made encodable; nullptr when it already is.
std::unique_ptr<QKeyEvent> EncodableKey(const QKeyEvent* event) {
    if (event->text().isEmpty()) return nullptr;
    QString kept = KeepEncodable(event->text());
    if (kept == event->text()) return nullptr;
    return std::make_unique<QKeyEvent>(event->type(), event->key(), event->modifiers(), kept, event->isAutoRepeat(),
                                       event->count());
}

std::unique_ptr<QInputMethodEvent> EncodableCommit(const QInputMethodEvent* event) {
    if (event->commitString().isEmpty()) return nullptr;
    QString kept = KeepEncodable(event->commitString());
    if (kept == event->commitString()) return nullptr;
    auto copy = std::make_unique<QInputMethodEvent>(event->preeditString(), event->attributes());
    copy->setCommitString(kept, event->replacementStart(), event->replacementLength());
    return copy;
}

class MultiLineEdit : public QPlainTextEdit {
public:
    MultiLineEdit(HWND window, QWidget* parent) : QPlainTextEdit(parent), m_serial(window->serial) {
        // Lines wrap at the edit's width, at blanks where there are any.
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        setTabChangesFocus(true);
        setHorizontalScrollBarPolicy((window->style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy((window->style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        if (!(window->style & WS_BORDER)) setFrameStyle(QFrame::NoFrame);
        setFocusPolicy((window->style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        setPlainText(ToQString(window->text));
        moveCursor(QTextCursor::End);
    }

protected:
    bool event(QEvent* event) override {
        ControlEventScope scope(m_serial);
        return QPlainTextEdit::event(event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        HWND window = FindWindowBySerial(m_serial);
        bool wantReturn = window && (window->style & ES_WANTRETURN);
        if (IsEnter(event) && !wantReturn) {
            if (event->modifiers() & Qt::ControlModifier) {
                insertPlainText(QStringLiteral("\n"));
                return;
            }
            // Left to the dialog, whose default button it presses.
            event->ignore();
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            event->ignore();
            return;
        }
        if (auto copy = EncodableKey(event)) {
            QPlainTextEdit::keyPressEvent(copy.get());
            event->setAccepted(copy->isAccepted());
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }

    void inputMethodEvent(QInputMethodEvent* event) override {
        if (auto copy = EncodableCommit(event)) {
            QPlainTextEdit::inputMethodEvent(copy.get());
            return;
        }
        QPlainTextEdit::inputMethodEvent(event);
    }

    bool canInsertFromMimeData(const QMimeData* source) const override { return source->hasText(); }

    void insertFromMimeData(const QMimeData* source) override {
        if (source->hasText()) insertPlainText(KeepEncodable(source->text()));
    }

private:
    std::uint64_t m_serial;
};

class SingleLineEdit : public QLineEdit {
public:
    SingleLineEdit(HWND window, QWidget* parent) : QLineEdit(parent), m_serial(window->serial) {
        setFrame((window->style & WS_BORDER) != 0);
        setFocusPolicy((window->style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        setText(ToQString(window->text));
        // Pasting and dropping have no hook of their own in the line editor;
        // whatever the user put in is made encodable afterwards.
        connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
            QString kept = KeepEncodable(text);
            if (kept == text) return;
            int position = cursorPosition();
            setText(kept);
            setCursorPosition(std::min<int>(position, int(kept.size())));
        });
    }

protected:
    bool event(QEvent* event) override {
        ControlEventScope scope(m_serial);
        return QLineEdit::event(event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (IsEnter(event) || event->key() == Qt::Key_Escape) {
            event->ignore();
            return;
        }
        if (auto copy = EncodableKey(event)) {
            QLineEdit::keyPressEvent(copy.get());
            event->setAccepted(copy->isAccepted());
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

    void inputMethodEvent(QInputMethodEvent* event) override {
        if (auto copy = EncodableCommit(event)) {
            QLineEdit::inputMethodEvent(copy.get());
            return;
        }
        QLineEdit::inputMethodEvent(event);
    }

private:
    std::uint64_t m_serial;
};

// The edit's text in Windows-1252, line breaks as CR LF.
std::string EditText(HWND window) {
    if (auto* multi = dynamic_cast<MultiLineEdit*>(window->widget.data())) {
        QString text = multi->document()->toRawText();
        text.replace(QChar(QChar::ParagraphSeparator), QStringLiteral("\r\n"));
        text.replace(QChar(QChar::LineSeparator), QStringLiteral("\r\n"));
        return FromQString(text);
    }
    if (auto* single = dynamic_cast<SingleLineEdit*>(window->widget.data())) return FromQString(single->text());
    return window->text;
}

void SetEditText(HWND window, const std::string& text) {
    if (auto* multi = dynamic_cast<MultiLineEdit*>(window->widget.data())) {
        QString shown = ToQString(text);
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        multi->setPlainText(shown);
        // Typing then adds to the text, as in a line editor.
        multi->moveCursor(QTextCursor::End);
    } else if (auto* single = dynamic_cast<SingleLineEdit*>(window->widget.data())) {
        single->setText(ToQString(text));
    }
}

}  // namespace

QWidget* MakeEditWidget(HWND window, QWidget* parentWidget) {
    if (window->style & ES_MULTILINE) return new MultiLineEdit(window, parentWidget);
    return new SingleLineEdit(window, parentWidget);
}

LRESULT EditWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETTEXT: {
        LRESULT result = DefWindowProcA(window, message, wParam, lParam);
        SetEditText(window, window->text);
        return result;
    }
    case WM_GETTEXT: {
        char* buffer = reinterpret_cast<char*>(lParam);
        int size = int(wParam);
        if (!buffer || size <= 0) return 0;
        std::string text = EditText(window);
        int n = std::min<int>(int(text.size()), size - 1);
        std::memcpy(buffer, text.data(), std::size_t(n));
        buffer[n] = '\0';
        return n;
    }
    case WM_GETTEXTLENGTH:
        return LRESULT(EditText(window).size());
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace detail
