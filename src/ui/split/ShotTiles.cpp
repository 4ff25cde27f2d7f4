/*
 * Lays the shots out as a grid that is always as tall as its rows, and turns clicks into calls on
 * the model. ShotListModel keeps a copy of the shots for the view; TileDelegate takes the times
 * from that copy but the left-out marks and pictures from the model as it paints. A change of the
 * model refreshes the copy, then relayout works out tile size, grid and height, then the viewport
 * repaints. Clicks and menu entries change only the model, whose signal starts that path.
 */
#include "ui/split/ShotTiles.h"

#include "core/theme/Appearance.h"
#include "core/theme/ControlInk.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "media/split/SplitVideoFacts.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckFlags.h"
#include "ui/menus/ContextClickCatcher.h"
#include "ui/menus/MenuModel.h"
#include "ui/menus/ThemedMenu.h"

#include <QAbstractListModel>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

constexpr double kPictureRadius = 10;
constexpr double kBadgeRadius = 5;
constexpr double kLeftOutOpacity = 0.4;
constexpr double kPlaceholderOpacity = 0.06;
constexpr double kBadgeOpacity = 0.55;
constexpr int kCaptionSize = 11;

QFont monoFont(QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(kCaptionSize);
    font.setWeight(weight);
    return font;
}

// Both the tile's height and the caption's line are built from this one value, so the caption fits
// the room kept for it.
int captionHeight() { return QFontMetrics(monoFont(QFont::Normal)).height(); }

} // namespace

// The shots as rows, told of every change of the model.
class ShotListModel : public QAbstractListModel {
public:
    explicit ShotListModel(const SplitVideoModel& model) : model_(model) { shots_ = model.shots(); }

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(shots_.size()); }

    // No display text is given, as the delegate paints from the entries themselves; this serves
    // only tooltips and screen readers.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= shots_.size())
            return {};
        if (role == Qt::ToolTipRole)
            return ShotTiles::toolTip(shots_[index.row()].shot);
        if (role == Qt::AccessibleTextRole)
            return ShotTiles::numberText(index.row());
        return {};
    }

    // Left-out marks and pictures are not part of the entries, so an equal list may still look
    // different: every row is then reported as changed. Only a list that differs resets the model,
    // which makes the view drop what it knows of the rows.
    void refresh()
    {
        const QList<SplitVideoModel::ShotEntry> now = model_.shots();
        if (now == shots_) {
            // An empty list has no first or last row to name.
            if (!shots_.isEmpty())
                Q_EMIT dataChanged(index(0), index(int(shots_.size()) - 1));
            return;
        }
        beginResetModel();
        shots_ = now;
        endResetModel();
    }

    // The row is not checked; callers pass rows of valid indexes.
    const SplitVideoModel::ShotEntry& at(int row) const { return shots_[row]; }

private:
    const SplitVideoModel& model_;
    QList<SplitVideoModel::ShotEntry> shots_;
};

namespace {

// Draws one tile inside its grid cell, the gaps right and below it left
// empty.
class TileDelegate : public QStyledItemDelegate {
public:
    // The const_cast serves only to make the view the delegate's QObject parent, which deletes it.
    TileDelegate(const SplitVideoModel& model, const ShotListModel& list, const ShotTiles& view)
        : QStyledItemDelegate(const_cast<ShotTiles*>(&view)), model_(model), list_(list), view_(view)
    {
    }

    // Claims the full grid cell, so that the view finds an item there and not just over a smaller
    // text size.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return view_.gridSize(); }

    void paint(QPainter* painter, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const SplitVideoModel::ShotEntry& entry = list_.at(index.row());
        const bool out = model_.leftOut().contains(entry.id);
        // The place comes from tileRect and not from the option's rectangle, because grid cells
        // are cut to whole points while tiles share the exact width.
        const QRect cell = view_.tileRect(index.row());
        const double width = view_.currentTileWidth();
        const QRectF picture(cell.left(), cell.top(), width, width * 9 / 16);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setOpacity(out ? kLeftOutOpacity : 1.0);

        QPainterPath rounded;
        const double radius = Theme::radius(kPictureRadius);
        rounded.addRoundedRect(picture, radius, radius);
        // This inner save is there for the clip: its restore frees the outline and caption from
        // it. The opacity was set before the save, so the restore brings back the faded value and
        // full strength has to be set again after it.
        painter->save();
        painter->setClipPath(rounded);
        painter->fillRect(picture, DeckColors::at(Theme::text().resolve(), kPlaceholderOpacity));
        if (const auto found = model_.pictures().find(entry.id); found != model_.pictures().end()) {
            // Filling the frame: the picture is cropped, never letterboxed.
            const QImage& image = *found;
            // An upright image of 90 by 160 in a picture of 160 by 90 grows to 160 by 284.4;
            // centred, it overhangs by 97.2 above and below, and the clip cuts that off.
            const QSizeF covered = QSizeF(image.size()).scaled(picture.size(), Qt::KeepAspectRatioByExpanding);
            const QRectF target(picture.center().x() - covered.width() / 2, picture.center().y() - covered.height() / 2,
                                covered.width(), covered.height());
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawImage(target, image);
        }
        // Drawn inside the clip and the opacity, so the number fades with a left-out picture.
        drawNumber(*painter, picture, index.row());
        painter->restore();
        // The picture fades; its outline and caption stay at full strength,
        // so a left-out tile's dashes and its "skipped" still read.
        painter->setOpacity(1.0);
        drawOutline(*painter, picture, radius, out);
        drawCaption(*painter, QRectF(cell.left(), picture.bottom() + ShotTiles::kCaptionGap, width, captionHeight()),
                    entry, out);
        painter->restore();
    }

private:
    static void drawNumber(QPainter& painter, const QRectF& picture, int position)
    {
        const QFont font = monoFont(QFont::DemiBold);
        const QString text = ShotTiles::numberText(position);
        const QFontMetricsF metrics(font);
        // The badge sits 6 in from the corner; the extra 12 and 4 leave 6 at each side of the
        // centred text and 2 above and below.
        const QRectF badge(picture.left() + 6, picture.top() + 6, metrics.horizontalAdvance(text) + 12,
                           metrics.height() + 4);
        QPainterPath back;
        const double radius = Theme::radius(kBadgeRadius);
        back.addRoundedRect(badge, radius, radius);
        painter.fillPath(back, QColor(0, 0, 0, int(255 * kBadgeOpacity)));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter, text);
    }

    static void drawOutline(QPainter& painter, const QRectF& picture, double radius, bool out)
    {
        if (!out && Theme::isDark())
            return;
        QPen pen(Theme::controlOutline().resolve(), 1);
        if (out) {
            pen.setDashPattern({4, 3});
            // Dash lengths count in pen widths, here 1. Qt's default square cap would add half a
            // width to each end and turn 4 on, 3 off into 5 on, 2 off.
            pen.setCapStyle(Qt::FlatCap);
            pen.setJoinStyle(Qt::MiterJoin);
            pen.setMiterLimit(10);
        }
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Inside the picture's edge: half the line in.
        painter.drawRoundedRect(picture.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    }

    static void drawCaption(QPainter& painter, const QRectF& line, const SplitVideoModel::ShotEntry& entry, bool out)
    {
        painter.setFont(monoFont(QFont::Normal));
        painter.setPen(Theme::text().resolve());
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, SplitVideo::timecode(entry.shot.start));
        QFont right = Typography::contentFont(kCaptionSize);
        // Read from the theme at each paint, so a new tracking shows with the next repaint.
        right.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
        painter.setFont(right);
        painter.setPen(Theme::textDim().resolve());
        // The length takes the right end of the line whose left end holds the start time: a shot
        // from 10 to 14.5 s reads "4.5 s", with a point in any locale.
        const QString length = out ? localized(u"skipped"_s)
                                   : QString::asprintf("%.1f s", entry.shot.end - entry.shot.start);
        painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, length);
    }

    const SplitVideoModel& model_;
    const ShotListModel& list_;
    const ShotTiles& view_;
};

} // namespace

ShotTiles::ShotTiles(SplitVideoModel& model, QWidget* parent)
    : QListView(parent), model_(model), list_(new ShotListModel(model))
{
    list_->setParent(this);
    setModel(list_);
    setItemDelegate(new TileDelegate(model_, *list_, *this));
    setViewMode(QListView::IconMode);
    // Icon mode by itself lets items be dragged about; Static holds them to the grid.
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setWrapping(true);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No scroll bar is needed, as relayout fixes the height to hold every row.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&model_, &SplitVideoModel::changed, this, [this] {
        // The copy must be refreshed first, because relayout counts the rows in it.
        list_->refresh();
        relayout();
        viewport()->update();
    });
    new ContextClickCatcher(
        *this,
        [this](QPoint point) -> std::shared_ptr<MenuModel> {
            const QModelIndex index = indexAt(point);
            return index.isValid() ? menuFor(list_->at(index.row()).id) : nullptr;
        },
        ThemedMenu::shared());
    // A switch to or from narrow changes the least column width, and with it columns, tile size
    // and height.
    DeckFlags::watch(*this, [this] { relayout(); });
    relayout();
}

// A row of n columns has n - 1 gaps, so one gap is added to the width to count each column with
// its gap. At 520 that gives 532 / 162, so 3 columns, or 532 / 130, so 4 when narrow. A width too
// small for one column still gets one.
int ShotTiles::columns(double width, bool narrow)
{
    return std::max(1, int(std::floor((width + kColumnGap) / (leastWidth(narrow) + kColumnGap))));
}

// Shares out what the gaps leave: at 520 with 3 columns, (520 - 24) / 3 = 165.33. The floor of 1
// keeps the tile from vanishing at width 0.
double ShotTiles::tileWidth(double width, bool narrow)
{
    const int count = columns(width, narrow);
    return std::max(1.0, (width - kColumnGap * (count - 1)) / count);
}

// Positions count from 0 and numbers from 1. Padding stops at two digits, and longer numbers are
// not cut.
QString ShotTiles::numberText(int position) { return QString::number(position + 1).rightJustified(2, u'0'); }

QString ShotTiles::toolTip(const ShotDetect::Shot& shot)
{
    return SplitVideo::timecode(shot.start) + u"–"_s + SplitVideo::timecode(shot.end);
}

std::shared_ptr<MenuModel> ShotTiles::menuFor(int id) const
{
    auto menu = std::make_shared<MenuModel>();
    // The entries capture the model and the id, not this view, so the model has to outlive the
    // menu.
    SplitVideoModel& model = model_;
    const bool editable = model.shotsEditable();
    menu->item(localized(u"Merge with previous shot"_s), id != 0 && editable, [&model, id] { model.merge(id); });
    // The state is read once, as the menu is built: the entry sets the opposite of that, so it
    // does what its title says even if the model changes meanwhile.
    const bool out = model.leftOut().contains(id);
    menu->item(localized(out ? u"Include this shot"_s : u"Leave this shot out"_s), editable,
               [&model, id, out] { model.setLeftOut(id, !out); });
    if (!model.merged().isEmpty()) {
        menu->separator();
        menu->item(localized(u"Restore all cuts"_s), true, [&model] { model.restoreCuts(); });
    }
    return menu;
}

// Works from the width asked about and leaves tile_ alone, since a layout may ask for the height
// at widths the view does not have. Rounding up keeps the last caption from being cut.
QSize ShotTiles::tileAt(int width) const
{
    const double tile = tileWidth(width, DeckFlags::narrow(*this));
    return QSize(int(std::ceil(tile)), int(std::ceil(tile * 9 / 16 + kCaptionGap + captionHeight())));
}

// At 520 with 3 columns and captions 14 high, a tile is 165.33 by 113, so position 4, column 1 of
// row 1, starts at 177, 127. Rounding each origin from the exact sum keeps errors from adding up
// along a row. The size is the tile's own, without gaps.
QRect ShotTiles::tileRect(int position) const
{
    const int count = columns(viewport()->width(), DeckFlags::narrow(*this));
    const int column = position % count, row = position / count;
    const QPoint origin(int(std::round(column * (tile_.width() + kColumnGap))),
                        int(std::round(row * (tile_.height() + kRowGap))));
    return QRect(origin - QPoint(horizontalOffset(), verticalOffset()), tile_.toSize());
}

int ShotTiles::heightForWidth(int width) const
{
    // Division rounded up: 7 shots in 3 columns make (7 + 2) / 3 = 3 rows, and no shots make 0.
    // Gaps lie only between rows, so 3 rows of 113 take 339 + 28 = 367.
    const int rows = (list_->rowCount({}) + columns(width, DeckFlags::narrow(*this)) - 1)
                     / columns(width, DeckFlags::narrow(*this));
    const QSize tile = tileAt(width);
    return rows == 0 ? 0 : rows * tile.height() + (rows - 1) * int(kRowGap);
}

QSize ShotTiles::sizeHint() const { return {int(leastWidth(false)), heightForWidth(std::max(width(), 1))}; }

// Fixing the height can bring a resize event and so a second run. It settles because the height
// follows from the width alone and comes out the same.
void ShotTiles::relayout()
{
    const int width = std::max(viewport()->width(), 1);
    const bool narrow = DeckFlags::narrow(*this);
    const double tile = tileWidth(width, narrow);
    tile_ = QSizeF(tile, tile * 9 / 16 + kCaptionGap + captionHeight());
    // The cell width is rounded down so that all columns fit: at 520, three cells of 173 take 519,
    // while three of 174 would need 522 and push the third tile to the next row.
    const int count = columns(width, narrow);
    // Each grid cell holds a tile and the gaps after it, so a click in a
    // gap belongs to the tile before it.
    setGridSize(QSize(width / count, int(std::ceil(tile_.height() + kRowGap))));
    // Without a frame or scroll bars the view is as wide as its viewport, so this height matches
    // the tile size above.
    setFixedHeight(heightForWidth(this->width()));
}

void ShotTiles::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    relayout();
}

// Only the left button reaches clickShot; whether the click changes anything is left to the model.
void ShotTiles::mouseReleaseEvent(QMouseEvent* event)
{
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        model_.clickShot(list_->at(index.row()).id);
}

} // namespace tarnwick
