#include "ui/findfiles/FindFilesHitsTable.h"

#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "ui/findfiles/FindFilesResultsModel.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>

#include <algorithm>
#include <optional>

namespace tarnwick {
namespace {

// The folder column keeps the end of a long path, where the hit's own
// folder is; the other columns cut in the middle.
class HitDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->textElideMode = index.column() == FindFilesResultsModel::folder ? Qt::ElideLeft : Qt::ElideMiddle;
        const bool small = index.column() != FindFilesResultsModel::name;
        option->font = Typography::contentFont(small ? 11 : 13);
        if (small)
            option->palette.setColor(QPalette::Text, Theme::textDim().resolve());
    }
};

// A scroll bar that paints again only when what it draws changes: once its
// handle is at its least length, rows arriving far below the screen move
// neither the handle nor the ends' states.
class SteadyScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void sliderChange(SliderChange change) override
    {
        if (change == SliderRangeChange && drawn_ && look(*drawn_) == drawnLook_)
            return;
        QScrollBar::sliderChange(change);
    }

    void paintEvent(QPaintEvent* event) override
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        drawnLook_ = look(option);
        drawn_ = std::move(option);
        QScrollBar::paintEvent(event);
    }

private:
    struct Look {
        QRect handle;
        bool atStart = false;
        bool atEnd = false;
        bool operator==(const Look&) const = default;
    };

    // What the bar would draw at its present range and value, in the
    // state it was last drawn in.
    Look look(QStyleOptionSlider option) const
    {
        option.rect = rect();
        option.minimum = minimum();
        option.maximum = maximum();
        option.sliderPosition = sliderPosition();
        option.sliderValue = value();
        option.singleStep = singleStep();
        option.pageStep = pageStep();
        return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
                value() <= minimum(), value() >= maximum()};
    }

    std::optional<QStyleOptionSlider> drawn_;
    Look drawnLook_;
};

} // namespace

FindFilesHitsTable::FindFilesHitsTable(FindFilesResultsModel& model, int rowHeight, QWidget* parent)
    : QTableView(parent)
{
    setVerticalScrollBar(new SteadyScrollBar(Qt::Vertical, this));
    setModel(&model);
    setItemDelegate(new HitDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setWordWrap(false);
    setIconSize(QSize(FindFilesResultsModel::kIconSize, FindFilesResultsModel::kIconSize));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    horizontalHeader()->hide();
    // Fixed and stretched sections: nothing measures the rows as batches
    // arrive.
    horizontalHeader()->setSectionResizeMode(FindFilesResultsModel::name, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(FindFilesResultsModel::folder, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(FindFilesResultsModel::size, QHeaderView::Fixed);
    horizontalHeader()->resizeSection(FindFilesResultsModel::size, 84);
    QPalette shades = palette();
    shades.setColor(QPalette::Base, Theme::pane().resolve());
    setPalette(shades);

    connect(&model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int) {
        // The row whose last pixel line is on screen; none while the rows
        // leave room below them. Every row is one height and none is
        // hidden, so it is counted out rather than looked up, which would
        // make the header add up every row's place after each insertion.
        const int height = verticalHeader()->defaultSectionSize();
        const int lastShown = (verticalHeader()->offset() + viewport()->height() - 1) / std::max(height, 1);
        if (lastShown >= this->model()->rowCount() || first <= lastShown) {
            onlyBelow_ = false;
            return;
        }
        // Rows below the screen only grow the scroll range: that is done
        // now rather than on the table's timer, a loop turn later, which
        // would be started and run for every batch.
        executeDelayedItemsLayout();
    });
    const auto changed = [this] { onlyBelow_ = false; };
    connect(&model, &QAbstractItemModel::modelReset, this, changed);
    connect(&model, &QAbstractItemModel::layoutChanged, this, changed);
    connect(&model, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(&model, &QAbstractItemModel::rowsMoved, this, changed);
    connect(&model, &QAbstractItemModel::columnsInserted, this, changed);
    connect(&model, &QAbstractItemModel::columnsRemoved, this, changed);
    connect(&model, &QAbstractItemModel::columnsMoved, this, changed);
}

void FindFilesHitsTable::doItemsLayout()
{
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    if (onlyBelow_) {
        // The rows on screen stay as they are and the rows are all one
        // height, so the page the scroll bar steps stays too: only its
        // range grows, by the rows that came.
        if (rows > laidOutRows_) {
            QScrollBar& bar = *verticalScrollBar();
            const int step = verticalScrollMode() == ScrollPerItem ? 1 : verticalHeader()->defaultSectionSize();
            // A bar already shown stays shown as its range grows: the
            // scroll area, told of every new range, would lay out its
            // bars and viewport again for nothing after each batch. The
            // value stays inside a range that only grows.
            const bool stays = bar.isVisibleTo(this) && bar.maximum() > bar.minimum();
            const QSignalBlocker quiet(stays ? &bar : nullptr);
            bar.setMaximum(bar.maximum() + (rows - laidOutRows_) * step);
        }
        laidOutRows_ = rows;
        return;
    }
    QTableView::doItemsLayout();
    onlyBelow_ = true;
    laidOutRows_ = rows;
}

void FindFilesHitsTable::updateGeometries()
{
    // Laying out the table stretches the name and folder columns to a new
    // width of the rows (a scroll bar appearing beside them). The header
    // would tell the table, and the table repaint the rows on a timer, a
    // loop turn after the rows were painted at those very widths: the rows
    // are marked for repainting now instead, with the rest of this turn's
    // painting, and the header's signals held back.
    QHeaderView& header = *horizontalHeader();
    {
        const QSignalBlocker quiet(header);
        QTableView::updateGeometries();
    }
    QList<int> widths(header.count());
    for (int column = 0; column < header.count(); ++column)
        widths[column] = header.sectionSize(column);
    if (widths != laidOutWidths_) {
        laidOutWidths_ = std::move(widths);
        viewport()->update();
    }
}

bool FindFilesHitsTable::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::LayoutDirectionChange:
        onlyBelow_ = false;
        break;
    default:
        break;
    }
    return QTableView::event(event);
}

} // namespace tarnwick
