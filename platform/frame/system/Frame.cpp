// The platform's window frame: geometry, hit testing and painting.

#include "platform/frame/system/Frame.h"

#include "platform/window/system/IconObject.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionTitleBar>
#include <QWidget>

#include <algorithm>

namespace detail {

namespace {

// BorderFor and ShowsCaptionIcon both test this bit: it is enough to earn the dialog border, and
// it keeps the icon off the caption.
constexpr DWORD kModalFrame = DS_MODALFRAME;

QStyle* Style() { return QApplication::style(); }

// WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together, so the whole mask is compared; a
// plain bit test would take a window with only WS_BORDER for a captioned one.
bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

// The floor of 2 leaves room for DialogBorder to be one pixel thinner and still visible: a style
// width of 4 gives 4 and 3, a width of 0 gives 2 and 1.
int ThickBorder() { return std::max(2, Style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth)); }
int DialogBorder() { return std::max(1, ThickBorder() - 1); }

int CaptionHeight() {
    QStyleOptionTitleBar option;
    option.fontMetrics = QFontMetrics(QApplication::font());
    return std::max(1, Style()->pixelMetric(QStyle::PM_TitleBarHeight, &option));
}

// The order of the tests matters. Maximized beats every style bit, and WS_BORDER comes last
// because WS_CAPTION contains it; tested earlier, it would cut a captioned window's border to 1.
int BorderFor(DWORD style, bool maximized) {
    if (maximized) return 0;
    if (style & WS_THICKFRAME) return ThickBorder();
    if (HasCaption(style) || (style & WS_DLGFRAME) || (style & kModalFrame)) return DialogBorder();
    if (style & WS_BORDER) return 1;
    return 0;
}

bool IsMaximized(HWND window) {
    return window->widget && (window->widget->windowState() & Qt::WindowMaximized);
}

// Minimised is either the window's own iconic flag or the toolkit's state, so both are asked.
bool IsMinimized(HWND window) {
    return window->iconic || (window->widget && (window->widget->windowState() & Qt::WindowMinimized));
}

// A window the platform shows minimised itself has a thin border and no
// caption.
int BorderOf(HWND window) {
    return window->iconic ? DialogBorder() : BorderFor(window->style, IsMaximized(window));
}

QIcon CaptionIcon(HWND window) {
    HICON icon = window->icons[ICON_SMALL] ? window->icons[ICON_SMALL] : window->icons[ICON_BIG];
    if (!icon) return QIcon();
    return QIcon(QPixmap::fromImage(IconImage(icon, Style()->pixelMetric(QStyle::PM_SmallIconSize))));
}

bool ShowsCaptionIcon(HWND window) {
    return (window->style & WS_SYSMENU) && !(window->style & kModalFrame);
}

QStyleOptionTitleBar TitleBarOption(HWND window) {
    QStyleOptionTitleBar option;
    QWidget* widget = window->widget;
    option.initFrom(widget);
    option.rect = CaptionRect(window);
    option.text = widget->windowTitle();
    option.icon = CaptionIcon(window);
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint;
    if (window->style & WS_SYSMENU) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (window->style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
        if (window->style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
    }
    option.titleBarFlags = flags;
    // Styles read activation from the title bar's own state, in the style's
    // state flags (as a sub-window's title bar tells them), not from the
    // window state's flag of that name.
    bool active = widget->isActiveWindow();
    option.titleBarState = int(widget->windowState() & ~Qt::WindowActive) | (active ? int(QStyle::State_Active) : 0);
    if (active) option.state |= QStyle::State_Active;
    else option.state &= ~QStyle::State_Active;
    // Styles that fill the caption with the highlight (windows) tell an
    // inactive caption only by the palette's inactive highlight; where the
    // palette has the same for both, an inactive caption takes the palette's
    // dark shade instead, so that it still looks inactive.
    QPalette& palette = option.palette;
    if (palette.color(QPalette::Inactive, QPalette::Highlight) == palette.color(QPalette::Active, QPalette::Highlight)) {
        palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Inactive, QPalette::Dark));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Inactive, QPalette::WindowText));
    }
    option.subControls = QStyle::SC_TitleBarLabel;
    if (ShowsCaptionIcon(window)) option.subControls |= QStyle::SC_TitleBarSysMenu;
    if (window->style & WS_SYSMENU) {
        option.subControls |= QStyle::SC_TitleBarCloseButton;
        if (window->style & WS_MINIMIZEBOX) option.subControls |= QStyle::SC_TitleBarMinButton;
        if (window->style & WS_MAXIMIZEBOX) option.subControls |= QStyle::SC_TitleBarMaxButton;
        if (window->style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) option.subControls |= QStyle::SC_TitleBarNormalButton;
    }
    option.activeSubControls = QStyle::SC_None;
    return option;
}

// The style's sub-control that stands for a caption hit-test code.
QStyle::SubControl SubControlFor(HWND window, LRESULT code) {
    switch (code) {
    case HTSYSMENU: return QStyle::SC_TitleBarSysMenu;
    case HTCLOSE: return QStyle::SC_TitleBarCloseButton;
    case HTMINBUTTON: return IsMinimized(window) ? QStyle::SC_TitleBarNormalButton : QStyle::SC_TitleBarMinButton;
    case HTMAXBUTTON: return IsMaximized(window) ? QStyle::SC_TitleBarNormalButton : QStyle::SC_TitleBarMaxButton;
    default: return QStyle::SC_None;
    }
}

constexpr QStyle::SubControls kButtonControls =
    QStyle::SC_TitleBarMinButton | QStyle::SC_TitleBarMaxButton | QStyle::SC_TitleBarNormalButton | QStyle::SC_TitleBarCloseButton;

// A caption button: the style's raised (or, pressed, sunken) tool-button
// face, and the glyph in the palette's text colour for buttons, which the
// palette keeps legible on that face, light or dark.
void PaintCaptionButton(HWND window, QPainter& painter, const QRect& rect, QStyle::SubControl control, bool pressed) {
    QWidget* widget = window->widget;
    QStyleOption face;
    face.initFrom(widget);
    face.rect = rect;
    // The pointer over the window is not over the button.
    face.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
    face.state |= QStyle::State_Enabled | (pressed ? QStyle::State_Sunken : QStyle::State_Raised);
    widget->style()->drawPrimitive(QStyle::PE_PanelButtonTool, &face, &painter, widget);

    const int side = std::min(rect.width(), rect.height());
    const int inset = std::max(3, side / 4);
    QRect glyph(0, 0, side - 2 * inset, side - 2 * inset);
    glyph.moveCenter(rect.center());
    if (pressed) glyph.translate(1, 1);
    const int line = std::max(1, side / 12);
    const QColor ink = face.palette.color(QPalette::ButtonText);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    switch (control) {
    case QStyle::SC_TitleBarMinButton:
        painter.fillRect(QRect(glyph.left(), glyph.bottom() - line, glyph.width(), line + 1), ink);
        break;
    case QStyle::SC_TitleBarMaxButton:
        painter.fillRect(QRect(glyph.left(), glyph.top(), glyph.width(), line + 1), ink);
        painter.setPen(QPen(ink, 1));
        painter.drawRect(glyph.adjusted(0, 0, -1, -1));
        break;
    case QStyle::SC_TitleBarNormalButton: {
        // Two windows, the front one lower left.
        const int shift = std::max(2, glyph.width() / 4);
        QRect back = glyph.adjusted(shift, 0, 0, -shift), front = glyph.adjusted(0, shift, -shift, 0);
        painter.setPen(QPen(ink, 1));
        painter.fillRect(QRect(back.left(), back.top(), back.width(), line + 1), ink);
        painter.drawLine(back.right(), back.top(), back.right(), back.bottom());
        painter.drawLine(front.right() + 1, back.bottom(), back.right(), back.bottom());
        painter.fillRect(front, face.palette.color(QPalette::Button));
        painter.fillRect(QRect(front.left(), front.top(), front.width(), line + 1), ink);
        painter.drawRect(front.adjusted(0, 0, -1, -1));
        break;
    }
    case QStyle::SC_TitleBarCloseButton:
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(ink, 1.5 * line, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(glyph.topLeft()) + QPointF(0.5, 0.5), QPointF(glyph.bottomRight()) + QPointF(0.5, 0.5));
        painter.drawLine(QPointF(glyph.bottomLeft()) + QPointF(0.5, 0.5), QPointF(glyph.topRight()) + QPointF(0.5, 0.5));
        break;
    default:
        break;
    }
    painter.restore();
}

}  // namespace

// The other frame functions start from this test, directly or through CaptionRect; a window that
// fails it gets zero insets, empty rectangles and HTNOWHERE, and nothing is painted.
bool HasPlatformFrame(HWND window) {
    return LiveWindow(window) && !IsChild(window) && window->widget && window->painted;
}

// Only the top inset carries the caption. With a border of 3 and a caption of 20 the insets are 3
// at the left, right and bottom and 23 at the top; maximized, they are 0 and 20.
NonClientInsets FrameInsetsForStyle(DWORD style, bool maximized) {
    int border = BorderFor(style, maximized);
    NonClientInsets insets{border, border, border, border};
    if (HasCaption(style)) insets.top += CaptionHeight();
    return insets;
}

NonClientInsets FrameInsets(HWND window) {
    if (!HasPlatformFrame(window)) return NonClientInsets{};
    if (window->iconic) {
        int border = BorderOf(window);
        return NonClientInsets{border, border, border, border};
    }
    return FrameInsetsForStyle(window->style, IsMaximized(window));
}

// Writes *value only when it returns true; for an index that is not a frame metric it is left
// untouched.
bool FrameSystemMetric(int index, int* value) {
    switch (index) {
    case SM_CYCAPTION: *value = CaptionHeight(); return true;
    case SM_CXFRAME:
    case SM_CYFRAME: *value = ThickBorder(); return true;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: *value = DialogBorder(); return true;
    case SM_CXBORDER:
    case SM_CYBORDER: *value = 1; return true;
    default: return false;
    }
}

QRect CaptionRect(HWND window) {
    if (!HasPlatformFrame(window) || !HasCaption(window->style) || window->iconic) return QRect();
    int border = BorderOf(window);
    // In widget coordinates: a widget 300 wide with a border of 3 has its caption at (3, 3), 294
    // wide. The floor of 0 covers a widget narrower than its two borders.
    return QRect(border, border, std::max(0, window->widget->width() - 2 * border), CaptionHeight());
}

QRect CaptionButtonRect(HWND window, LRESULT code) {
    QRect caption = CaptionRect(window);
    if (caption.isEmpty()) return QRect();
    QStyleOptionTitleBar option = TitleBarOption(window);
    QStyle::SubControl control = SubControlFor(window, code);
    // A button the window's style does not grant gets an empty rectangle, which contains no point,
    // so a click there counts as plain caption.
    if (control == QStyle::SC_None || !(option.subControls & control)) return QRect();
    return Style()->subControlRect(QStyle::CC_TitleBar, &option, control, window->widget);
}

// Takes p in widget coordinates and tests border, then buttons, then the rest of the caption.
// HTNOWHERE also stands for a point inside the frame, so the caller has to tell the client area
// apart itself.
LRESULT FrameHitTest(HWND window, QPoint p) {
    if (!HasPlatformFrame(window)) return HTNOWHERE;
    QWidget* widget = window->widget;
    if (!widget->rect().contains(p)) return HTNOWHERE;
    // The whole of a minimised window is its caption: it moves by dragging,
    // a click restores it and a right click opens the system menu.
    if (window->iconic) return HTCAPTION;
    bool maximized = IsMaximized(window);
    int border = BorderFor(window->style, maximized);
    int w = widget->width(), h = widget->height();

    if (border > 0 && (p.x() < border || p.y() < border || p.x() >= w - border || p.y() >= h - border)) {
        if (!(window->style & WS_THICKFRAME)) return HTBORDER;
        // Corners reach along the edges as far as a caption is high, so that
        // they are easy to catch.
        int corner = std::max(border, CaptionHeight());
        // With a border of 4, a caption of 22 and a window 200 high, (2, 15) is HTTOPLEFT although
        // it lies below the top border, while (2, 60) is HTLEFT. In a window too small to keep the
        // corners apart, top wins over bottom and left over right.
        bool left = p.x() < corner, right = p.x() >= w - corner;
        bool top = p.y() < corner, bottom = p.y() >= h - corner;
        if (p.x() < border) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
        if (p.x() >= w - border) return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
        if (p.y() < border) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    }
    QRect caption = CaptionRect(window);
    if (caption.contains(p)) {
        for (LRESULT code : {HTSYSMENU, HTMINBUTTON, HTMAXBUTTON, HTCLOSE})
            if (CaptionButtonRect(window, code).contains(p)) return code;
        return HTCAPTION;
    }
    return HTNOWHERE;
}

void PrepareTopLevelWidget(HWND, QWidget* widget) {
    // Frameless, so that the window system adds no second frame around the painted one. Qt hides a
    // visible widget when its flags change, so this belongs before the widget is shown.
    widget->setWindowFlags(widget->windowFlags() | Qt::Window | Qt::FramelessWindowHint);
}

void PaintFrame(HWND window, QPainter& painter) {
    if (!HasPlatformFrame(window)) return;
    QWidget* widget = window->widget;
    NonClientInsets insets = FrameInsets(window);
    if (insets.left == 0 && insets.top == 0 && insets.right == 0 && insets.bottom == 0) return;

    // The border: the window colour, then the style's frame over it.
    QRect whole = widget->rect();
    QRegion border = QRegion(whole) - QRegion(whole.adjusted(insets.left, insets.top, -insets.right, -insets.bottom));
    painter.save();
    painter.setClipRegion(border);
    painter.fillRect(whole, widget->palette().color(QPalette::Window));
    int line = BorderOf(window);
    if (line > 0) {
        QStyleOptionFrame frame;
        frame.initFrom(widget);
        frame.rect = whole;
        frame.lineWidth = line;
        frame.midLineWidth = 0;
        if (widget->isActiveWindow()) frame.state |= QStyle::State_Active;
        widget->style()->drawPrimitive(QStyle::PE_FrameWindow, &frame, &painter, widget);
    }
    painter.restore();

    QRect caption = CaptionRect(window);
    if (!caption.isEmpty()) {
        // The style draws the caption, its title and its icon; the buttons
        // are drawn here, since styles draw their glyphs in fixed colours
        // (black, or white when active) or as black pictures, which vanish
        // on a dark palette's buttons.
        QStyleOptionTitleBar option = TitleBarOption(window);
        option.subControls &= ~kButtonControls;
        painter.save();
        painter.setClipRect(caption);
        widget->style()->drawComplexControl(QStyle::CC_TitleBar, &option, &painter, widget);
        LRESULT pressed = PressedCaptionButton(window);
        for (LRESULT code : {HTMINBUTTON, HTMAXBUTTON, HTCLOSE}) {
            QRect button = CaptionButtonRect(window, code);
            if (!button.isEmpty()) PaintCaptionButton(window, painter, button, SubControlFor(window, code), code == pressed);
        }
        painter.restore();
    }
}

void UpdateFrame(HWND window) {
    if (!HasPlatformFrame(window)) return;
    NonClientInsets insets = FrameInsets(window);
    QRect whole = window->widget->rect();
    QRegion border = QRegion(whole) - QRegion(whole.adjusted(insets.left, insets.top, -insets.right, -insets.bottom));
    // Schedules a repaint of the frame ring alone, the same region PaintFrame fills, so a change
    // of caption or activation does not redraw the client area.
    window->widget->update(border);
}

}  // namespace detail
