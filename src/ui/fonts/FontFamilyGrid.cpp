/*
 * Lays the families out as equal cells in a wrapping icon view, one model row per family. The
 * usable width decides the column count, and the one cell size worked out from it goes to both the
 * delegate and the view. That happens on construction, on show and on resize; colours are handled
 * apart from it, when the light preview or the theme changes.
 */
#include "ui/fonts/FontFamilyGrid.h"

#include "core/theme/ThemeNotifier.h"
#include "ui/fonts/FamilyActions.h"
#include "ui/fonts/FamilyCardDelegate.h"
#include "ui/fonts/FontFamilyModel.h"
#include "ui/fonts/FontManagerState.h"
#include "ui/fonts/ScrollTarget.h"
#include "ui/menus/ContextClickCatcher.h"

#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

// Half the spacing stands around each card, the rest at the viewport's edges.
constexpr int kMargin = FontFamilyGrid::kSpacing / 2;

} // namespace

FontFamilyGrid::FontFamilyGrid(FamilyActions& actions, QWidget* parent)
    : QListView(parent)
    , actions_(actions)
    , model_(new FontFamilyModel(actions.state(), false, this))
    , delegate_(new FamilyCardDelegate(*model_, actions, this))
{
    setFrameShape(QFrame::NoFrame);
    // Icon mode by default lets items be moved and dragged; the static movement and disabled
    // dragging below keep the cards where the layout puts them.
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setDragEnabled(false);
    setMouseTracking(true);
    setViewportMargins(kMargin, kMargin, kMargin, kMargin);
    setModel(model_);
    setItemDelegate(delegate_);
    FontManagerState& state = actions_.state();
    connect(&state, &FontManagerState::scrollTargetChanged, this, [this] { serveScrollTarget(); });
    connect(&state, &FontManagerState::lightPreviewChanged, this, [this] { showLook(); });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { showLook(); });
    themedContextMenuAt(*this, [this](MenuModel& menu, QPoint at) {
        // Each row here is a family, so the row is enough to find it; a point on no card adds
        // nothing to the menu.
        const QModelIndex index = indexAt(at);
        if (index.isValid())
            actions_.familyMenu(menu, model_->familyOf(index.row()));
    });
    placeCells();
    showLook();
}

FontFamilyGrid::~FontFamilyGrid() = default;

// Three cards have two gaps between them, so one gap is added before dividing: 804 gives 816 / 272
// = 3, while 803 gives 2.
int FontFamilyGrid::columns(int innerWidth)
{
    return std::max(1, (innerWidth + kSpacing) / (kLeastColumn + kSpacing));
}

int FontFamilyGrid::usableWidth() const
{
    // What the view lays its cells out in: it keeps room for a scroll bar
    // that may come.
    int width = maximumViewportSize().width();
    if (verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded)
        width -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    return width;
}

int FontFamilyGrid::columnCount() const
{
    // The cells hold half the spacing around each card, so they span the
    // grid's inner width and one spacing more.
    return columns(usableWidth() - kSpacing);
}

// At a usable width of 850 three columns fit and a cell is 849 / 3 = 283 wide, so a row ends one
// pixel short of the edge. In a narrow view the single cell stays 272 wide.
void FontFamilyGrid::placeCells()
{
    const int count = columnCount();
    // The view wraps a row whose cells reach its last pixel column.
    const int cell = std::max(kLeastColumn + kSpacing, (usableWidth() - 1) / count);
    const QSize size(cell, int(std::ceil(FamilyCardDelegate::cardHeight())) + kSpacing);
    // The delegate has the size before setGridSize makes the view lay out again.
    delegate_->setCellSize(size);
    setGridSize(size);
}

void FontFamilyGrid::showEvent(QShowEvent* event)
{
    QListView::showEvent(event);
    placeCells();
    // A target set before this view was built reached it through no signal. The cells are placed
    // first so that the scroll goes by their new size.
    serveScrollTarget();
}

void FontFamilyGrid::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    placeCells();
}

void FontFamilyGrid::serveScrollTarget()
{
    serveScrollTargetOf(*this, actions_.state(), [this](const QString& name) {
        if (const std::optional<int> row = model_->rowOf(name))
            scrollTo(model_->index(*row), QAbstractItemView::PositionAtTop);
    });
}

void FontFamilyGrid::showLook()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, actions_.state().previewSurface());
    palette.setColor(QPalette::Window, actions_.state().previewSurface());
    setPalette(palette);
    setAutoFillBackground(true);
    viewport()->update();
}

} // namespace tarnwick
