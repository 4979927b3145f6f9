// Frame controls: the parts of the window frame a program may draw itself.
// Only the size grip is used; it is drawn by the toolkit's style so that it
// looks like the grips of the desktop's other programs.
#include "platform/window/Window.h"

#include "platform/gdi/system/GdiInternals.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state) {
    if (!dc || !rect || type != DFC_SCROLL || !(state & DFCS_SCROLLSIZEGRIP)) return FALSE;
    QImage* target = detail::TargetImage(dc);
    if (!target) return FALSE;
    QRect area(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    if (area.isEmpty()) return TRUE;

    // Styles draw the grip as their own size-grip widget would, in a
    // rectangle at 0,0: some (windows) measure from 0,0 whatever the
    // rectangle says, others (fusion) reach a little beyond it. So the grip
    // is drawn at 0,0 onto a painter moved to the corner and held to it.
    QStyle* style = QApplication::style();
    QStyleOptionSizeGrip option;
    option.rect = QRect(QPoint(0, 0), area.size());
    option.corner = Qt::BottomRightCorner;
    option.palette = QApplication::palette();
    option.state = QStyle::State_Enabled;
    QPainter painter(target);
    painter.translate(area.topLeft());
    painter.setClipRect(option.rect);
    painter.fillRect(option.rect, option.palette.color(QPalette::Window));
    style->drawControl(QStyle::CE_SizeGrip, &option, &painter);
    return TRUE;
}
