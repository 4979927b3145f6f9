#include "platform/testing/TreeViewPeer.h"

#include "platform/testing/KeyTesting.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTreeView>
#include <QWheelEvent>

#include <algorithm>
#include <vector>

namespace {

// The view offers its delegate the column's width, but a row's label gets
// what the row's indentation leaves of it; wrapping at that width gives the
// row the height of its wrapped label, no more and no less.
class WrappedRowDelegate : public QStyledItemDelegate {
public:
    explicit WrappedRowDelegate(QTreeView* view) : QStyledItemDelegate(view), m_view(view) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        int depth = m_view->rootIsDecorated() ? 1 : 0;
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
            ++depth;
        QStyleOptionViewItem row = option;
        row.rect.setWidth(std::max(m_view->columnWidth(0) - depth * m_view->indentation(), 1));
        return QStyledItemDelegate::sizeHint(row, index);
    }

private:
    QTreeView* m_view;
};

// What the event loop does after input: the paints the view asked for.
void PaintRequested() {
    for (int i = 0; i < 2; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace

struct CTreeViewPeer::Impl {
    QStandardItemModel model;
    QTreeView view;
    std::vector<QStandardItem*> items;
    QImage image;
    // An image of the viewport at the screen's device pixel ratio, as the
    // window system's would be.
    void MakeImage() {
        const qreal dpr = view.viewport()->devicePixelRatioF();
        image = QImage(view.viewport()->size() * dpr, QImage::Format_RGB32);
        image.setDevicePixelRatio(dpr);
    }
    // Paints the viewport into the image, as an expose would.
    void Paint() { view.viewport()->render(&image); }
};

CTreeViewPeer::CTreeViewPeer(int width, int height, Scrolling scrolling) : m_impl(std::make_unique<Impl>()) {
    QTreeView& view = m_impl->view;
    view.setModel(&m_impl->model);
    view.setItemDelegate(new WrappedRowDelegate(&view));
    view.setHeaderHidden(true);
    view.setWordWrap(true);
    view.setTextElideMode(Qt::ElideNone);
    // A tree this size always needs the bar, and the rows' heights follow
    // the width it leaves.
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view.setVerticalScrollMode(scrolling == Scrolling::PerPixel ? QAbstractItemView::ScrollPerPixel : QAbstractItemView::ScrollPerItem);
    view.resize(width, height);
}

CTreeViewPeer::~CTreeViewPeer() = default;

void CTreeViewPeer::Add(const std::string& label, int parent) {
    auto* item = new QStandardItem(QString::fromLatin1(label.data(), int(label.size())));
    item->setEditable(false);
    if (parent < 0)
        m_impl->model.appendRow(item);
    else
        m_impl->items[std::size_t(parent)]->appendRow(item);
    m_impl->items.push_back(item);
}

void CTreeViewPeer::Show() {
    m_impl->view.expandAll();
    m_impl->view.show();
    PaintRequested();
    m_impl->MakeImage();
    m_impl->Paint();
    QScrollBar* bar = m_impl->view.verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    PaintRequested();
    m_impl->Paint();
}

void CTreeViewPeer::Repaint() { m_impl->Paint(); }

void CTreeViewPeer::ScrollStep() {
    QScrollBar* bar = m_impl->view.verticalScrollBar();
    const int next = bar->value() + bar->singleStep();
    bar->setValue(next >= bar->maximum() ? bar->maximum() / 2 : next);
    m_impl->Paint();
}

void CTreeViewPeer::SetCurrentAt(double fraction) {
    QTreeView& view = m_impl->view;
    const int y = std::clamp(int(view.viewport()->height() * fraction), 0, view.viewport()->height() - 1);
    view.setCurrentIndex(view.indexAt(QPoint(view.viewport()->width() / 2, y)));
    PaintRequested();
}

bool CTreeViewPeer::CurrentHasChildren() const { return m_impl->model.hasChildren(m_impl->view.currentIndex()); }

void CTreeViewPeer::Key(UINT virtualKey) {
    ToolkitWidgetKeyClick(&m_impl->view, virtualKey);
    PaintRequested();
}

void CTreeViewPeer::Wheel(int angleDelta) {
    QWidget* viewport = m_impl->view.viewport();
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(0, 0), QPoint(0, angleDelta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
    PaintRequested();
}

void CTreeViewPeer::ClickMarker() {
    QTreeView& view = m_impl->view;
    const QRect row = view.visualRect(view.currentIndex());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(row.left() - view.indentation() / 2, row.center().y()));
    PaintRequested();
}
