/*
 * Paints and measures the cells of a file list without holding any cell data: each paint asks the
 * controller for the cell at the index and draws it inside the section less its column spacing,
 * while the size hint adds that same spacing back.
 */
#include "ui/filelist/FileListDelegate.h"

#include "ui/filelist/FileListController.h"
#include "ui/kit/RowEnvironment.h"

#include <QAbstractItemView>
#include <QPainter>

namespace tarnwick {

FileListDelegate::FileListDelegate(const FileListController& controller, QObject* parent)
    : QStyledItemDelegate(parent), controller_(controller)
{
}

// The right side takes what the halving leaves over, so an odd spacing of 17 becomes 8 on the left
// and 9 on the right.
QRect FileListDelegate::cellRect(const QRect& section)
{
    const int leading = FileListController::kIntercellSpacing / 2;
    return section.adjusted(leading, 0, -(FileListController::kIntercellSpacing - leading), 0);
}

void FileListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!controller_.state() || index.column() >= controller_.columns().size() || !option.widget)
        return;
    // The selection's blocks are painted behind the rows by the list's
    // ShadingView; the row's selection only picks the inks.
    const RowContext row = RowContext::of(*option.widget, option.state.testFlag(QStyle::State_Selected));
    controller_.cell(index, row).paint(*painter, cellRect(option.rect));
}

QSize FileListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Until the controller has a state there is no scale, so the text's own height serves.
    const std::optional<FileListState>& state = controller_.state();
    const QSize text = QStyledItemDelegate::sizeHint(option, index);
    return {text.width() + FileListController::kIntercellSpacing,
            state ? FileListController::rowHeight(state->scale) : text.height()};
}

} // namespace tarnwick
