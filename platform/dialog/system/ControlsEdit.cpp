// The "EDIT" class: multi-line edits backed by the toolkit's plain-text
// editor, single-line ones by its line editor. The text lives in the widget;
// WM_SETTEXT and WM_GETTEXT convert it at this boundary.
#include "platform/base/system/Codec.h"
#include "platform/dialog/Edit.h"
#include "platform/dialog/system/Controls.h"
#include "platform/window/system/WindowObject.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextBoundaryFinder>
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

// Wrapping at blanks, with a word too long for a line broken anywhere, makes
// the toolkit look ahead from every line's end to the next place where a
// line may break; a run of L characters without one costs about L * L /
// (characters per line), which for a long label without blanks grows into
// minutes. The cost below is the sum of the squared lengths of the runs
// longer than kShortRun (shorter ones cost at most a line's look-ahead).
// While it stays within the budget (one run of 8,192 characters, or a
// megabyte in runs of 64: some tens of milliseconds) lines wrap at blanks;
// past it they wrap anywhere, which is still wrapped, in linear time.
constexpr qsizetype kShortRun = 64;
constexpr std::int64_t kWordWrapBudget = std::int64_t(1) << 26;

// The look-ahead cost of `text`, given up a little past the budget.
std::int64_t LookAheadCost(const QString& text) {
    if (text.size() <= kShortRun) return 0;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    std::int64_t cost = 0;
    qsizetype last = 0;
    for (qsizetype at = breaks.toNextBoundary(); at >= 0 && cost <= kWordWrapBudget; at = breaks.toNextBoundary()) {
        const std::int64_t run = at - last;
        if (run > kShortRun) cost += run * run;
        last = at;
    }
    return std::min(cost, kWordWrapBudget + 1);
}

QTextOption::WrapMode WrapModeFor(std::int64_t cost) {
    return cost > kWordWrapBudget ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
}

// What both editors share: the toolkit's events reach them as the control's
// own, and what the user types is made encodable before the editor sees it.
template <class Editor>
class EncodableEdit : public Editor {
public:
    EncodableEdit(HWND window, QWidget* parent) : Editor(parent), m_serial(window->serial) {}

protected:
    bool event(QEvent* event) override {
        ControlEventScope scope(m_serial);
        return Editor::event(event);
    }

    // The editor's own handling of a key.
    void EditorKeyPress(QKeyEvent* event) {
        if (auto copy = EncodableKey(event)) {
            Editor::keyPressEvent(copy.get());
            event->setAccepted(copy->isAccepted());
            return;
        }
        Editor::keyPressEvent(event);
    }

    void inputMethodEvent(QInputMethodEvent* event) override {
        if (auto copy = EncodableCommit(event)) {
            Editor::inputMethodEvent(copy.get());
            return;
        }
        Editor::inputMethodEvent(event);
    }

    std::uint64_t m_serial;
};

class MultiLineEdit : public EncodableEdit<QPlainTextEdit> {
public:
    MultiLineEdit(HWND window, QWidget* parent) : EncodableEdit(window, parent) {
        // Lines wrap at the edit's width, at blanks where there are any.
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        setTabChangesFocus(true);
        setHorizontalScrollBarPolicy((window->style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy((window->style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        if (!(window->style & WS_BORDER)) setFrameStyle(QFrame::NoFrame);
        setFocusPolicy((window->style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
        // Told before the layout sees a change, so that it lays the text out
        // in the mode the changed text needs.
        connect(document(), &QTextDocument::contentsChange, this, &MultiLineEdit::TextChanging);
        SetText(ToQString(window->text));
    }

    // The whole text, as set by a program: not modified by the user.
    void SetText(const QString& text) {
        QString shown = text;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // The mode goes first, so that the text is laid out only once.
        UseWrapMode(WrapModeFor(LookAheadCost(shown)));
        setPlainText(shown);
        document()->setModified(false);
        // Typing then adds to the text, as in a line editor.
        moveCursor(QTextCursor::End);
    }

protected:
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
        EditorKeyPress(event);
    }

    bool canInsertFromMimeData(const QMimeData* source) const override { return source->hasText(); }

    void insertFromMimeData(const QMimeData* source) override {
        if (!source->hasText()) return;
        const QString text = KeepEncodable(source->text());
        // A paste that needs wrapping anywhere by itself switches before it
        // goes in, rather than after a first layout in the other mode.
        if (LookAheadCost(text) > kWordWrapBudget) UseWrapMode(QTextOption::WrapAnywhere);
        insertPlainText(text);
    }

private:
    void UseWrapMode(QTextOption::WrapMode mode) {
        if (wordWrapMode() != mode) setWordWrapMode(mode);
    }

    // Each block keeps its own cost as its user state, so that a change
    // measures only the blocks it touched. While lines wrap at blanks and
    // the touched blocks cost nothing, the sum cannot have grown.
    void TextChanging(int position, int /*removed*/, int added) {
        QTextDocument* doc = document();
        const QTextBlock last = doc->findBlock(position + added);
        bool costly = false;
        for (QTextBlock block = doc->findBlock(position); block.isValid(); block = block.next()) {
            // A block's length counts its line break.
            const int cost = block.length() - 1 > kShortRun ? int(LookAheadCost(block.text())) : 0;
            block.setUserState(cost);
            costly = costly || cost > 0;
            if (block == last) break;
        }
        if (!costly && wordWrapMode() != QTextOption::WrapAnywhere) return;
        std::int64_t cost = 0;
        for (QTextBlock block = doc->begin(); block.isValid() && cost <= kWordWrapBudget; block = block.next())
            cost += std::max(block.userState(), 0);
        UseWrapMode(WrapModeFor(cost));
    }
};

class SingleLineEdit : public EncodableEdit<QLineEdit> {
public:
    SingleLineEdit(HWND window, QWidget* parent) : EncodableEdit(window, parent) {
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
            setModified(true);
            setCursorPosition(std::min<int>(position, int(kept.size())));
        });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (IsEnter(event) || event->key() == Qt::Key_Escape) {
            event->ignore();
            return;
        }
        EditorKeyPress(event);
    }
};

// The edit's text in UTF-8, line breaks as CR LF. While it shows the text
// last set, that text comes back byte for byte, so that bytes outside any
// UTF-8 sequence are not rewritten by reading them.
std::string EditText(HWND window) {
    QString text;
    if (auto* multi = dynamic_cast<MultiLineEdit*>(window->widget.data())) {
        text = multi->document()->toRawText();
        text.replace(QChar(QChar::ParagraphSeparator), QStringLiteral("\r\n"));
        text.replace(QChar(QChar::LineSeparator), QStringLiteral("\r\n"));
    } else if (auto* single = dynamic_cast<SingleLineEdit*>(window->widget.data())) {
        text = single->text();
    } else {
        return window->text;
    }
    if (text == ToQString(window->text)) return window->text;
    return FromQString(text);
}

void SetEditText(HWND window, const std::string& text) {
    if (auto* multi = dynamic_cast<MultiLineEdit*>(window->widget.data())) {
        multi->SetText(ToQString(text));
    } else if (auto* single = dynamic_cast<SingleLineEdit*>(window->widget.data())) {
        single->setText(ToQString(text));
        single->setModified(false);
    }
}

BOOL EditModified(HWND window) {
    if (auto* multi = dynamic_cast<MultiLineEdit*>(window->widget.data())) return multi->document()->isModified();
    if (auto* single = dynamic_cast<SingleLineEdit*>(window->widget.data())) return single->isModified();
    return FALSE;
}

void SetEditModified(HWND window, bool modified) {
    if (auto* multi = dynamic_cast<MultiLineEdit*>(window->widget.data()))
        multi->document()->setModified(modified);
    else if (auto* single = dynamic_cast<SingleLineEdit*>(window->widget.data()))
        single->setModified(modified);
}

}  // namespace

bool SetEditTextCounted(HWND window, std::string_view text) {
    HWND live = LiveWindow(window);
    if (!live || !(dynamic_cast<MultiLineEdit*>(live->widget.data()) || dynamic_cast<SingleLineEdit*>(live->widget.data())))
        return false;
    live->text.assign(text);
    SetEditText(live, live->text);
    return true;
}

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
    case EM_GETMODIFY:
        return EditModified(window);
    case EM_SETMODIFY:
        SetEditModified(window, wParam != 0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace detail
