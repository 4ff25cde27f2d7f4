/*
 * Shows the edit's layers as rows, topmost first with the background last, and turns clicks on
 * them into edits or selection changes. The model maps rows to layer indices and caches only the
 * row count; names, visibility and masks are read live from the controller. The delegate asks the
 * list where the eye, the mask symbol and the button lie, and the mouse handlers test those same
 * rectangles, so drawing and hit testing agree. A click writes to the controller, whose change
 * signals then bring the model, the height and the painting up to date.
 */
#include "ui/photoeditor/LayerList.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "media/photo/PhotoEditorController.h"
#include "platform/text/Localization.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/photoeditor/EditWrites.h"
#include "ui/photoeditor/PhotoBoxes.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

constexpr double kSelectedShare = 0.25;
constexpr double kBackgroundShare = 0.18;

// Letter spacing changes how wide text runs, so painting and measuring must share this font:
// shownName and maskRect measure at 13, the size paint draws names with.
QFont tracked(double size)
{
    QFont font = Typography::contentFont(size);
    font.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
    return font;
}

QString kindSymbol(const PhotoLayer& layer)
{
    if (std::holds_alternative<PhotoLayer::Image>(layer.kind))
        return u"photo"_s;
    if (std::holds_alternative<PhotoLayer::TextStyle>(layer.kind))
        return u"textformat"_s;
    // Only a shape is expected here; std::get throws for any other kind, so a new kind needs its
    // own branch above.
    return std::get<PhotoLayer::ShapeStyle>(layer.kind).ellipse ? u"circle"_s : u"rectangle"_s;
}

QString cutOut()
{
    return localized(u"cut out"_s);
}

QString backgroundTitle()
{
    return localized(u"Background"_s);
}

// Draws a row from the editor's values; the list answers where things lie.
class RowPainter : public QStyledItemDelegate {
public:
    explicit RowPainter(LayerList& list) : QStyledItemDelegate(&list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return {0, LayerList::kRowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int row = index.row();
        // The bottom 2 of the row's 30 pixels stay unpainted as the gap to the next row. rowRect
        // trims the same amount, so both arrive at the same 28-pixel box.
        const QRect box = option.rect.adjusted(0, 0, 0, -LayerList::kRowSpacing);
        const PhotoEditorController& editor = list_.rows().editor();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const std::optional<std::size_t> layerIndex = list_.rows().layerIndex(row);
        if (list_.highlighted(row)) {
            QColor fill = Theme::accent();
            fill.setAlphaF(float(layerIndex ? kSelectedShare : kBackgroundShare));
            QPainterPath shape;
            shape.addRoundedRect(QRectF(box), PhotoBoxes::radius(), PhotoBoxes::radius());
            painter->fillPath(shape, fill);
        }
        const QColor text = Theme::text().resolve();
        const QColor dim = Theme::textDim().resolve();
        const bool visible = layerIndex ? editor.edit().layers[*layerIndex].visible : editor.edit().backgroundVisible;
        const QRect eye = list_.eyeRect(row);
        GlyphImage::paint(*painter, eye, visible ? u"eye"_s : u"eye.slash"_s, visible ? text : dim, false);
        const QRect kind = eye.translated(LayerList::kSymbol + LayerList::kSpacing, 0);
        const QString symbol = layerIndex ? kindSymbol(editor.edit().layers[*layerIndex]) : u"photo.fill"_s;
        GlyphImage::paint(*painter, kind, symbol, dim, false);

        // QRect::right() is the last pixel inside, hence the + 1. In a row starting at x 0 the eye
        // is at 8, the kind's symbol at 32 and the name at 56. shownName and maskRect work out
        // that same left edge themselves, so the three must change together.
        const int nameLeft = kind.right() + 1 + LayerList::kSpacing;
        painter->setFont(tracked(13));
        painter->setPen(text);
        const QString name = list_.shownName(row);
        const QRect nameBox(nameLeft, box.top(), box.right() - LayerList::kPaddingX - nameLeft, box.height());
        painter->drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter, name);
        if (const std::optional<QRect> mask = list_.maskRect(row))
            GlyphImage::paint(*painter, *mask, u"circle.lefthalf.filled"_s, dim, false);
        if (!layerIndex && editor.edit().backgroundMaskID) {
            const QRect button = list_.bringBackRect();
            painter->setFont(tracked(11));
            painter->setPen(dim);
            // Measured with the size 11 font just set on the painter, so that the text ends one
            // gap left of the button.
            const int width = painter->fontMetrics().horizontalAdvance(cutOut());
            painter->drawText(QRect(button.left() - LayerList::kSpacing - width, box.top(), width, box.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, cutOut());
            GlyphImage::paint(*painter, button, u"xmark.circle"_s, dim, false);
        }
        painter->restore();
    }

private:
    LayerList& list_;
};

} // namespace

LayerRows::LayerRows(PhotoEditorController& editor, QObject* parent)
    : QAbstractListModel(parent), editor_(editor), shown_(int(editor.edit().layers.size()) + 1)
{
}

// The view must learn of a changed row count through a model reset, so shown_ changes only between
// the begin and end calls. With an equal count, layers may still have been renamed, reordered or
// hidden, so all rows are reported as changed. The Background row keeps the count at 1 or more,
// which makes index(now - 1) valid.
void LayerRows::refresh()
{
    const int now = int(editor_.edit().layers.size()) + 1;
    if (now != shown_) {
        beginResetModel();
        shown_ = now;
        endResetModel();
        return;
    }
    Q_EMIT dataChanged(index(0), index(now - 1));
}

int LayerRows::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children, so a valid parent has none to report.
    return parent.isValid() ? 0 : shown_;
}

QVariant LayerRows::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    // Gives the full name; the shortened one on screen comes from shownName.
    const std::optional<std::size_t> layer = layerIndex(index.row());
    return layer ? editor_.edit().layers[*layer].name : backgroundTitle();
}

// Turns the order round: with 3 layers, row 0 is index 2, row 2 is index 0, and row 3, the
// Background, gives none. A row out of range gives none as well, so callers treat it like the
// Background.
std::optional<std::size_t> LayerRows::layerIndex(int row) const
{
    const int count = int(editor_.edit().layers.size());
    if (row < 0 || row >= count)
        return std::nullopt;
    return std::size_t(count - 1 - row);
}

int LayerRows::backgroundRow() const
{
    return int(editor_.edit().layers.size());
}

// The inverse of layerIndex: with 3 layers, the one at index 0 is on row 2.
std::optional<int> LayerRows::rowOf(const QUuid& id) const
{
    const std::vector<PhotoLayer>& layers = editor_.edit().layers;
    for (std::size_t index = 0; index < layers.size(); ++index)
        if (layers[index].id == id)
            return int(layers.size() - 1 - index);
    return std::nullopt;
}

LayerList::LayerList(PhotoEditorController& editor, QWidget* parent)
    : QListView(parent), editor_(editor), rows_(new LayerRows(editor, this))
{
    setModel(rows_);
    setItemDelegate(new RowPainter(*this));
    setUniformItemSizes(true);
    // The highlight comes from the controller's selected layer through highlighted(), so the view
    // keeps no selection of its own.
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Without tracking, move events arrive only while a button is held, and the tooltips would not
    // follow the pointer.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&editor_, &PhotoEditorController::editChanged, this, &LayerList::follow);
    connect(&editor_, &PhotoEditorController::selectedLayerChanged, this, [this] { viewport()->update(); });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { viewport()->update(); });
}

// The model is refreshed first because the size hint is computed from its row count;
// updateGeometry then makes the surrounding layout ask for the new height.
void LayerList::follow()
{
    rows_->refresh();
    viewport()->update();
    updateGeometry();
}

QRect LayerList::rowRect(int row) const
{
    return visualRect(rows_->index(row)).adjusted(0, 0, 0, -kRowSpacing);
}

QRect LayerList::eyeRect(int row) const
{
    const QRect box = rowRect(row);
    // The + 1 makes up for QRect::center() rounding down: in a box from y 0 to 27 the centre is
    // 13, so the symbol covers 6 to 21 with 6 pixels free on either side.
    return {box.left() + kPaddingX, box.center().y() - kSymbol / 2 + 1, kSymbol, kSymbol};
}

QRect LayerList::bringBackRect() const
{
    const QRect box = rowRect(rows_->backgroundRow());
    // right() is inclusive, so 1 is added back: in a row 200 wide the button covers 176 to 191,
    // leaving the 8 pixels of padding.
    return {box.right() - kPaddingX - kSymbol + 1, box.center().y() - kSymbol / 2 + 1, kSymbol, kSymbol};
}

QString LayerList::shownName(int row) const
{
    const std::optional<std::size_t> layer = rows_->layerIndex(row);
    if (!layer)
        return backgroundTitle();
    const PhotoLayer& shown = editor_.edit().layers[*layer];
    const QFontMetrics metrics(tracked(13));
    const QRect box = rowRect(row);
    const int left = box.left() + kPaddingX + 2 * (kSymbol + kSpacing);
    // A mask symbol follows the name, so its 24 pixels are taken off the room: a row 200 wide
    // leaves 135 pixels for a plain name and 111 for a masked one. The max keeps a very narrow row
    // from asking for a negative width.
    const int mask = shown.maskID ? kSymbol + kSpacing : 0;
    return metrics.elidedText(shown.name, Qt::ElideMiddle, std::max(0, box.right() - kPaddingX - mask - left));
}

std::optional<QRect> LayerList::maskRect(int row) const
{
    const std::optional<std::size_t> layer = rows_->layerIndex(row);
    if (!layer || !editor_.edit().layers[*layer].maskID)
        return std::nullopt;
    const QRect eye = eyeRect(row);
    const int nameLeft = eye.left() + 2 * (kSymbol + kSpacing);
    // Measures the name as shortened, so the symbol sits right behind the visible text.
    const int width = QFontMetrics(tracked(13)).horizontalAdvance(shownName(row));
    return QRect(nameLeft + width + kSpacing, eye.top(), kSymbol, kSymbol);
}

bool LayerList::highlighted(int row) const
{
    const std::optional<QUuid>& selected = editor_.selectedLayer();
    if (!selected)
        return row == rows_->backgroundRow();
    // An empty optional equals no row, so a selected id that is not among the layers highlights
    // nothing, not even the Background.
    return rows_->rowOf(*selected) == row;
}

QSize LayerList::sizeHint() const
{
    // Three layers and the Background make 4 rows, 120 pixels. With a fixed vertical policy and no
    // scroll bars, this height is what keeps the rows in view.
    return {200, rows_->rowCount() * kRowHeight};
}

QSize LayerList::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

// Tests run from the most specific target to the whole row: the eye, then the button, then the row
// itself. Moving the row test up would make a click on the eye select the layer. The base class is
// not called, so QListView's own press handling stays out.
void LayerList::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const QModelIndex hit = indexAt(at);
    if (!hit.isValid() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const int row = hit.row();
    const std::optional<std::size_t> layer = rows_->layerIndex(row);
    if (eyeRect(row).contains(at)) {
        if (layer) {
            const std::size_t index = *layer;
            EditWrites::change(editor_, [index](PhotoEdit& edit) {
                edit.layers[index].visible = !edit.layers[index].visible;
            });
        } else {
            EditWrites::write(editor_, &PhotoEdit::backgroundVisible, !editor_.edit().backgroundVisible);
        }
    } else if (!layer && editor_.edit().backgroundMaskID && bringBackRect().contains(at)) {
        EditWrites::write(editor_, &PhotoEdit::backgroundMaskID, std::optional<QUuid>());
    } else if (layer) {
        editor_.setSelectedLayer(editor_.edit().layers[*layer].id);
        editor_.setLayerTool(PhotoLayerTool::move);
    } else {
        editor_.setSelectedLayer(std::nullopt);
    }
    event->accept();
}

void LayerList::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // The button counts only while the background is cut out. The Background row has no mask
    // rectangle, so the two tips cannot compete.
    const bool onBringBack = editor_.edit().backgroundMaskID && bringBackRect().contains(at);
    const QModelIndex hit = indexAt(at);
    const std::optional<QRect> mask = hit.isValid() ? maskRect(hit.row()) : std::nullopt;
    QString tip;
    if (onBringBack)
        tip = localized(u"Bring the background back"_s);
    else if (mask && mask->contains(at))
        tip = localized(u"Has a mask"_s);
    // Set on every move, so that an empty tip clears the last one once the pointer leaves a
    // symbol.
    setToolTip(tip);
    event->accept();
}

void LayerList::mouseReleaseEvent(QMouseEvent* event)
{
    // Kept from the base class, which did not see the matching press either.
    event->accept();
}

void LayerList::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A second click is one more click: the eye toggles again.
    mousePressEvent(event);
}

} // namespace tarnwick
