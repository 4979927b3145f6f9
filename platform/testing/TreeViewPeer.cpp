/*
 * Fills a Qt item model, shows it in a tree view and renders the viewport into one reused image.
 * Nodes are added first; Show then expands them, lays them out and scrolls to the middle, after
 * which Repaint and ScrollStep each render once more.
 */
#include "platform/testing/TreeViewPeer.h"

#include <QImage>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeView>

#include <vector>

struct CTreeViewPeer::Impl {
    // Members are destroyed in reverse order, so the view goes before the model it displays.
    QStandardItemModel model;
    QTreeView view;
    // Items in the order of the Add calls, so that a parent index finds its item; the model owns
    // them.
    std::vector<QStandardItem*> items;
    QImage image;
    // Paints the viewport into an image, as an expose would.
    void Paint() { view.viewport()->render(&image); }
};

CTreeViewPeer::CTreeViewPeer(int width, int height) : m_impl(std::make_unique<Impl>()) {
    m_impl->view.setModel(&m_impl->model);
    m_impl->view.setHeaderHidden(true);
    m_impl->view.setWordWrap(true);
    m_impl->view.setTextElideMode(Qt::ElideNone);
    m_impl->view.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_impl->view.resize(width, height);
    m_impl->image = QImage(width, height, QImage::Format_RGB32);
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
    // The scroll range depends on the laid-out rows, so the view is painted before the maximum is
    // read.
    m_impl->Paint();
    QScrollBar* bar = m_impl->view.verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    m_impl->Paint();
}

void CTreeViewPeer::Repaint() { m_impl->Paint(); }

void CTreeViewPeer::ScrollStep() {
    QScrollBar* bar = m_impl->view.verticalScrollBar();
    // With a maximum of 10 the values run 5, 6, 7, 8, 9 and then 5 again.
    bar->setValue(bar->value() + 1 >= bar->maximum() ? bar->maximum() / 2 : bar->value() + 1);
    m_impl->Paint();
}
