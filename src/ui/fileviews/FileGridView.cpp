// The half of FileGridView that follows the tab and draws: the layout of
// the cells for the width, the laid-out rows, the painting of cells and
// band, the rename field and the answers to the tab's changes.

#include "ui/fileviews/FileGridView.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "files/clipboard/CutMark.h"
#include "state/AppState.h"
#include "ui/fileviews/FileContextMenuHost.h"
#include "ui/fileviews/GridCell.h"
#include "ui/fileviews/InlineRenameField.h"
#include "ui/fileviews/ListSelectionChrome.h"
#include "ui/fileviews/ThumbView.h"
#include "ui/kit/ListPalette.h"
#include "ui/menus/ThemedMenu.h"
#include "ui/notifications/AppNotifier.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

// Opacities of the accent colour for the selection band's inside and its outline.
constexpr double kBandFill = 0.14;
constexpr double kBandStroke = 0.85;

// The first position in `from`…`to` of the shown items whose URL is `url`.
std::optional<qsizetype> positionIn(const DisplayRows& items, const QUrl& url, qsizetype from, qsizetype to)
{
    // `to` is exclusive, and the caller keeps both bounds within the items; an empty range finds
    // nothing.
    for (qsizetype at = from; at < to; ++at) {
        if (items[at].url == url)
            return at;
    }
    return std::nullopt;
}

} // namespace

// The menu host is a child of this view and asks for `tab_` at each click, so setTab need not tell
// it of a change. The final restyle call gives the first palette and layout.
FileGridView::FileGridView(AppState& app, PaneSide side, QWidget* parent, std::shared_ptr<Clock> typingClock)
    : QAbstractScrollArea(parent)
    , app_(app)
    , side_(side)
    , filterKeys_(app, side, std::move(typingClock))
    , menus_(new FileContextMenuHost(app, side, *this, [this] { return tab_.data(); }, ThemedMenu::shared()))
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The pane's card shows through between the cells.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    viewport()->setMouseTracking(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);

    // The request reaches every grid; the side and visibility tests leave it to the one that is
    // meant.
    connect(&AppNotifier::shared(), &AppNotifier::fileGridViewFocusRequest, this, [this](PaneSide asked) {
        if (asked == side_ && isVisible())
            setFocus(Qt::OtherFocusReason);
    });
    connect(&AppNotifier::shared(), &AppNotifier::fileGridViewNavigate, this, [this](int key, bool shift) {
        const std::optional<GridMove> step = gridMove(key);
        if (step && app_.activeSide() == side_ && isVisible())
            move(*step, shift);
    });
    connect(&app.pane(side).focus(), &PaneFocus::isOnChanged, viewport(), [this] { viewport()->update(); });
    connect(&CutMark::shared(), &CutMark::urlsChanged, viewport(), [this] { viewport()->update(); });
    const auto restyle = [this] {
        // The platform's scroll bar takes the theme's colours from the palette.
        setPalette(listPalette(palette()));
        relayout();
    };
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, restyle);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, restyle);
    restyle();
}

FileGridView::~FileGridView()
{
    // QObject would cut these connections itself, but only in its base destructor. Cutting them
    // first keeps a signal from the tab from reaching a view whose members are already gone.
    for (const QMetaObject::Connection& connection : std::as_const(tabWatch_))
        disconnect(connection);
}

void FileGridView::setTab(TabModel* tab, double iconSize)
{
    const bool newTab = tab != tab_;
    const bool newSize = iconSize != iconSize_;
    // Stored before either branch, since both lead to relayout, which reads it. A new tab already
    // lays out through folderChanged, so a size change that comes with it needs no second pass.
    iconSize_ = iconSize;
    if (newTab) {
        tab_ = tab;
        watchTab();
        folderChanged();
    } else if (newSize) {
        relayout();
    }
}

void FileGridView::watchTab()
{
    // The handles are kept because the receivers differ, some being this view and some its
    // viewport. Without this step the former tab would go on driving the grid.
    for (const QMetaObject::Connection& connection : std::as_const(tabWatch_))
        disconnect(connection);
    tabWatch_.clear();
    if (!tab_)
        return;
    TabModel* tab = tab_;
    const auto repaint = [this] { viewport()->update(); };
    tabWatch_ = {
        connect(tab, &TabModel::urlChanged, this, &FileGridView::folderChanged),
        connect(&tab->listing(), &TabListing::displayItemsChanged, this, &FileGridView::itemsChanged),
        connect(&tab->selectionState(), &TabSelection::selectionChanged, this, &FileGridView::selectionChanged),
        connect(tab, &TabModel::renamingChanged, this, &FileGridView::renamingChanged),
        connect(&tab->listing(), &TabListing::dropHoverChanged, viewport(), repaint),
        connect(&tab->listing(), &TabListing::itemsChanged, viewport(), repaint),
    };
}

void FileGridView::folderChanged()
{
    // Anchor, cursor and laid-out range belong to the folder just left. The scroll position
    // returns to the top before relayout, which derives the new range from it, and the rename
    // field comes last because it is placed by that layout.
    anchor_.reset();
    cursor_.reset();
    laidOut_ = {0, 0};
    verticalScrollBar()->setValue(0);
    relayout();
    renamingChanged();
}

void FileGridView::itemsChanged()
{
    // Anchor and cursor are items: a new order or a filter leaves them be.
    relayout();
    // A rename may have started before its item was among the shown rows, in which case no field
    // was made; each change of the rows tries again.
    renamingChanged();
}

std::optional<qsizetype> FileGridView::positionOf(const std::optional<QUrl>& url) const
{
    if (!url || !tab_)
        return std::nullopt;
    const DisplayRows& items = tab_->displayItems();
    // The rows may have shrunk since the last relayout, so both ends are clamped. A range of 40 to
    // 80 becomes 40 to 50 with 50 items, and the empty 10 to 10 with 10 items; the full search
    // below then decides.
    const qsizetype laidOutEnd = std::min(laidOut_.second, items.size());
    // The cells on screen first: a click or a band picks one of them.
    const qsizetype laidOutStart = std::min(laidOut_.first, laidOutEnd);
    if (const std::optional<qsizetype> onScreen = positionIn(items, *url, laidOutStart, laidOutEnd))
        return onScreen;
    return positionIn(items, *url, 0, items.size());
}

int FileGridView::columnCount() const
{
    return GridGeometry::columnCount(viewport()->width(), iconSize_);
}

int FileGridView::nameLimit() const
{
    return GridGeometry::nameLimit(viewport()->width(), iconSize_);
}

GridGeometry FileGridView::gridGeometry() const
{
    // Uses the cell height that relayout stored last, so relayout has to set it before asking for
    // the geometry.
    return {double(viewport()->width()), iconSize_, cellHeight_};
}

QRect FileGridView::cellRect(qsizetype index) const
{
    // From content to viewport coordinates, the inverse of toContent. toAlignedRect rounds
    // outwards, so the whole cell is covered.
    return gridGeometry().cellRect(index).translated(0, -verticalScrollBar()->value()).toAlignedRect();
}

QPointF FileGridView::toContent(QPointF viewportPoint) const
{
    return viewportPoint + QPointF(0, verticalScrollBar()->value());
}

std::optional<qsizetype> FileGridView::indexAt(QPoint viewportPoint) const
{
    if (!tab_)
        return std::nullopt;
    return gridGeometry().indexAt(toContent(viewportPoint), tab_->displayItems().size());
}

// Recomputes everything that depends on width, icon size, item count or scroll position: the
// scroll range, the laid-out cells, their pictures and the rename field. Whatever changes one of
// these ends here.
void FileGridView::relayout()
{
    cellHeight_ = GridCell::height(iconSize_);
    const GridGeometry grid = gridGeometry();
    const qsizetype count = tab_ ? tab_->displayItems().size() : 0;
    const int height = viewport()->height();
    QScrollBar& bar = *verticalScrollBar();
    // Rounded up so the last fraction of a pixel can be reached: content of 1000.4 in a viewport
    // of 600 scrolls from 0 to 401. Content that fits gives 0.
    bar.setRange(0, std::max(0, int(std::ceil(grid.contentHeight(count))) - height));
    bar.setPageStep(std::max(height, 1));
    // A third of a cell for each step, so a cell height of 120 scrolls by 40.
    bar.setSingleStep(std::max(1, int(cellHeight_ / 3)));

    // Read after setRange, which may have pulled the value back into a shorter range.
    const double top = bar.value();
    const auto [first, end] = grid.rowsIn(top, top + height, count);
    const qsizetype rows = grid.rowCount(count);
    const qsizetype firstRow = std::max<qsizetype>(0, first - kOverscanRows);
    const qsizetype endRow = std::min(rows, end + kOverscanRows);
    // Rows become item positions, half-open and cut at the item count because the last row may be
    // partly filled: with 5 columns and 23 items an end row of 5 gives 25, cut to 23.
    laidOut_ = {std::min(count, firstRow * grid.columns), std::min(count, endRow * grid.columns)};

    // Only the cells laid out keep their pictures.
    if (tab_) {
        const DisplayRows& items = tab_->displayItems();
        QSet<QUrl> kept;
        for (qsizetype at = laidOut_.first; at < laidOut_.second; ++at)
            kept.insert(items[at].url);
        // Pictures are keyed by URL, so one survives when its item merely moves within the
        // laid-out range. erase returns the next entry, hence the step forward only for those
        // kept.
        for (auto thumb = thumbs_.begin(); thumb != thumbs_.end();) {
            if (kept.contains(thumb.key())) {
                ++thumb;
            } else {
                delete thumb.value();
                thumb = thumbs_.erase(thumb);
            }
        }
    }
    // The field is a child widget and does not move with the painted cells, so each scroll has to
    // place it anew.
    placeRenameField();
    viewport()->update();
}

ThumbView& FileGridView::thumbFor(const FileItem& item)
{
    // The lookup inserts a null pointer for an unknown URL, and the reference lets the new view be
    // stored straight into that entry.
    ThumbView*& thumb = thumbs_[item.url];
    if (!thumb) {
        thumb = new ThumbView(this);
        connect(thumb, &ThumbView::changed, viewport(), [this] { viewport()->update(); });
    }
    // Passed on every call, so an existing picture view also learns of a changed item or icon
    // size.
    thumb->show(item, iconSize_, false);
    return *thumb;
}

void FileGridView::paintEvent(QPaintEvent* event)
{
    if (!tab_)
        return;
    QPainter painter(viewport());
    const GridGeometry grid = gridGeometry();
    const DisplayRows& items = tab_->displayItems();
    const double scroll = verticalScrollBar()->value();
    // Painting works in content coordinates: the exposed rectangle moves down by the scroll value
    // and the painter moves up by it. At scroll 300 an exposed strip from 0 to 100 paints the rows
    // between 300 and 400.
    const QRectF dirty = QRectF(event->rect()).translated(0, scroll);
    const auto [first, end] = grid.rowsIn(dirty.top(), dirty.bottom(), items.size());
    // Staying inside the laid-out range keeps thumbFor from creating pictures that the next
    // relayout would delete; the item count guards against rows removed since that layout.
    const qsizetype from = std::max(first * grid.columns, laidOut_.first);
    const qsizetype to = std::min({end * grid.columns, laidOut_.second, items.size()});
    const QSet<QUrl>& selection = tab_->selection();
    const std::optional<QUrl> dropFolder = tab_->hoveredDropFolder();
    const std::optional<QUrl>& renaming = tab_->renaming();
    const int limit = nameLimit();
    GridCell::State state;
    state.row.focus = &app_.pane(side_).focus();
    painter.translate(0, -scroll);
    for (qsizetype at = from; at < to; ++at) {
        const FileItem& item = items[at];
        state.row.selected = selection.contains(item.url);
        state.cut = CutMark::shared().isCut(item.url);
        // An empty optional equals no URL, so without a hovered folder or a rename no cell is
        // marked.
        state.dropTarget = dropFolder == item.url;
        state.renaming = renaming == item.url;
        const ThumbView* thumb = item.isParentLink ? nullptr : &thumbFor(item);
        GridCell::paint(painter, grid.cellRect(at), item, thumb, iconSize_, limit, state);
    }
    if (marquee_) {
        // The band is held in content coordinates and is at least 1 wide and high, so a drag
        // straight across or down still shows a line.
        const QRectF band(marquee_->topLeft(), QSizeF(std::max(1.0, marquee_->width()), std::max(1.0, marquee_->height())));
        QColor fill = Theme::accent();
        fill.setAlphaF(float(kBandFill));
        QColor stroke = Theme::accent();
        stroke.setAlphaF(float(kBandStroke));
        painter.fillRect(band, fill);
        painter.setPen(QPen(stroke, 1));
        painter.setBrush(Qt::NoBrush);
        // Stroked inside its border: the line is inset by half its width.
        painter.drawRect(band.adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

void FileGridView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void FileGridView::scrollContentsBy(int, int)
{
    // The distances are ignored: relayout reads the bar's value itself, lays out the rows that
    // came into reach and repaints the whole viewport.
    relayout();
}

void FileGridView::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    relayout();
    if (app_.activeSide() == side_) {
        // After the grid is in its window, or the focus does not stay.
        QTimer::singleShot(0, this, [this] {
            // Asked again because the view may have been hidden before the timer fired.
            if (isVisible())
                setFocus(Qt::OtherFocusReason);
        });
    }
}

void FileGridView::selectionChanged()
{
    if (!tab_)
        return;
    // A hidden grid can still be watching its tab, and stays silent here.
    if (isVisible())
        ListSelectionChrome::tellFollower(app_, *tab_);
    const QSet<QUrl>& selection = tab_->selection();
    // Only a single selected item moves the cursor; with none or several it stays where it was, as
    // it does when the item is not among the shown rows.
    if (selection.size() == 1) {
        const QUrl& only = *selection.cbegin();
        if (const std::optional<qsizetype> at = positionOf(only)) {
            cursor_ = only;
            // Scrolls just far enough to show the cell, and only while the grid has the focus.
            // With a viewport of 500 at scroll 200, a cell from 650 to 760 moves the bar to 260.
            if (hasFocus()) {
                const QRectF frame = gridGeometry().cellRect(*at);
                QScrollBar& bar = *verticalScrollBar();
                if (frame.top() < bar.value())
                    bar.setValue(int(std::floor(frame.top())));
                else if (frame.bottom() > bar.value() + viewport()->height())
                    bar.setValue(int(std::ceil(frame.bottom())) - viewport()->height());
            }
        }
    }
    viewport()->update();
}

void FileGridView::renamingChanged()
{
    if (!tab_ || !tab_->renaming()) {
        viewport()->update();
        return;
    }
    // An existing field is kept, so a change of the rows in the middle of a rename does not throw
    // away what was typed.
    if (!renameField_) {
        const DisplayRows& items = tab_->displayItems();
        const std::optional<qsizetype> at = positionOf(tab_->renaming());
        if (!at)
            return;
        renameField_ = new InlineRenameField(app_, *tab_, items[*at], GridCell::fontSize(iconSize_), true, viewport());
        // Placed before it is shown, so it does not appear first in the viewport's corner.
        placeRenameField();
        renameField_->show();
    }
    viewport()->update();
}

void FileGridView::placeRenameField()
{
    if (!renameField_ || !tab_ || !tab_->renaming())
        return;
    const DisplayRows& items = tab_->displayItems();
    const std::optional<qsizetype> at = positionOf(tab_->renaming());
    if (!at) {
        renameField_->hide();
        return;
    }
    const QRect cell = cellRect(*at);
    const GridCell::Layout parts = GridCell::layout(items[*at], cell.width(), iconSize_, nameLimit());
    // The name's frame is relative to its cell, and the cell is already in the coordinates of the
    // viewport, the field's parent. A cell at (120, 80) with its name at (4, 90) puts the field at
    // (124, 170).
    renameField_->setGeometry(parts.nameFrame.translated(cell.topLeft()).toAlignedRect());
}

} // namespace tarnwick
