/*
 * Draws one pocket as a tile and turns clicks, drags and menu choices into actions on it. The tile
 * keeps no copy of the contents: painting, the badge and the menu read the store's list at the
 * tile's index, and the store's signals lead to follow(), which asks for a thumbnail where one is
 * needed and repaints. The hovered pocket is shared through the application state, claimed on
 * enter and given up on leave, hide and destruction. Files, pastes and unloads go to the store and
 * the application's command objects.
 */
#include "ui/shelf/ShelfSlotView.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/AdaptiveColor.h"
#include "core/theme/Appearance.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "files/clipboard/Clipboard.h"
#include "platform/sound/SystemBeep.h"
#include "platform/text/Localization.h"
#include "remote/shelf/ShelfStore.h"
#include "state/AppState.h"
#include "state/clipboard/ClipboardCommands.h"
#include "state/opening/OpeningCommands.h"
#include "state/shelf/PocketCommands.h"
#include "ui/fileviews/ThumbView.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/RowEnvironment.h"
#include "ui/kit/ThemedPopover.h"
#include "ui/menus/ContextClickCatcher.h"
#include "ui/menus/MenuModel.h"
#include "ui/shelf/ShelfLook.h"
#include "ui/shelf/ShelfPopover.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>

namespace tarnwick {
namespace {

constexpr double kGlyphSize = 16;
constexpr double kSnippetSize = 9;
constexpr double kBadgeSide = 16;

// Measuring and drawing both take their font from here, so the theme's letter spacing counts in
// the fit as well as on screen.
QFont snippetFont(double size)
{
    QFont font = Typography::contentFont(size, QFont::Medium);
    font.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
    return font;
}

// Half the side comes off the centre on both axes: in an area of 100 by 56 at the origin, a side
// of 16 gives a square at 42, 20.
QRectF centredSquare(const QRectF& area, double side)
{
    return {area.center().x() - side / 2, area.center().y() - side / 2, side, side};
}

} // namespace

ShelfSlotView::ShelfSlotView(AppState& app, int index, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , index_(index)
    , thumb_(new ThumbView(this))
    , popover_(new ThemedPopover(
          *this, [this] { return new ShelfPopover(app_, index_); }, Qt::RightEdge))
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAcceptDrops(true);
    setAttribute(Qt::WA_Hover);
    // Pockets count from zero in the code and from one in the texts the user reads.
    const qint64 number = index_ + 1;
    setToolTip(localizedNumbers(QStringLiteral("Pocket %lld — drop files here, Ctrl+V pastes into it, Ctrl+C copies "
                                               "its contents, click to see what's inside, E or D empties it"),
                                {number}));
    setAccessibleName(localizedNumbers(QStringLiteral("Pocket %lld — drop files here, Ctrl+V pastes into it, Ctrl+C "
                                                      "copies its contents, click to see what's inside"),
                                       {number}));
    themedContextMenu(*this, [this](MenuModel& menu) { buildMenu(menu); });
    connect(popover_, &ThemedPopover::dismissed, this, [this] { update(); });
    // The tile draws the thumbnail itself in paintEvent, so it has to repaint when the picture
    // changes.
    connect(thumb_, &ThumbView::changed, this, qOverload<>(&QWidget::update));
    // The signal names the pocket that changed, and a tile passes over the others.
    connect(&app_.shelf(), &ShelfStore::slotsChanged, this, [this](int pocket) {
        if (pocket == index_)
            follow();
    });
    // No pocket is looked at here, so each tile reads its face again; a snippet that turns up late
    // replaces the thumbnail.
    connect(&app_.shelf(), &ShelfStore::snippetsChanged, this, [this] { follow(); });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
    // This first request uses the size before layout; resizeEvent asks again once the row has
    // given the tile its width.
    follow();
}

// A tile deleted under the pointer can't count on a leave event, and its claim would otherwise
// stay behind and keep the keys pointed at this pocket.
ShelfSlotView::~ShelfSlotView() { giveUpHover(); }

// A filled pocket has a symbol only above a snippet; with a thumbnail the result is empty. Under
// Bauhaus the number stops at 4, so index 0 gives "1.square.fill" and index 3 or above gives
// "4.square.fill".
QString ShelfSlotView::faceSymbol() const
{
    if (!app_.shelf().slots()[size_t(index_)].isEmpty())
        return faceSnippet() ? QStringLiteral("doc.text") : QString();
    if (Theme::isBauhaus())
        return QString::number(std::min(index_ + 1, 4)) + QStringLiteral(".square.fill");
    return QStringLiteral("tray");
}

std::optional<QString> ShelfSlotView::faceSnippet() const
{
    const QList<FileItem>& items = app_.shelf().slots()[size_t(index_)];
    if (items.isEmpty())
        return std::nullopt;
    // Only the first item is looked up, by its URL; a note further down the list doesn't change
    // the face.
    const auto snippet = app_.shelf().snippets().constFind(items.first().url);
    if (snippet == app_.shelf().snippets().cend())
        return std::nullopt;
    return *snippet;
}

std::optional<int> ShelfSlotView::badgeCount() const
{
    // Zero becomes no value, which lets the painter skip the badge without a test of its own.
    const qsizetype count = app_.shelf().slots()[size_t(index_)].size();
    return count > 0 ? std::optional<int>(int(count)) : std::nullopt;
}

// The hover flag is tested first, so the clipboard is asked only while the pointer is over the
// tile.
bool ShelfSlotView::showsClipboardHint() const { return hovering_ && Clipboard::canPaste(); }

// The smaller side decides: a tile 80 wide and 56 high gives 44.8.
double ShelfSlotView::thumbnailSide() const { return 0.8 * std::min(width(), height()); }

void ShelfSlotView::follow()
{
    const QList<FileItem>& items = app_.shelf().slots()[size_t(index_)];
    // The thumbnail is asked only for a face that shows one.
    if (!items.isEmpty() && !faceSnippet())
        thumb_->show(items.first(), thumbnailSide(), true);
    // The repaint is needed even when no thumbnail is asked for, because the glyph, the snippet
    // and the badge are read from the store while painting.
    update();
}

// The thumbnail's side follows from the tile's size, so a new size needs a new request.
void ShelfSlotView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    follow();
}

// Paints from back to front: fill, edge, face, badge, clipboard hint. The face is the empty glyph,
// the snippet or the thumbnail, chosen by the same tests that faceSymbol and faceSnippet make.
void ShelfSlotView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double radius = ShelfLook::cornerRadius();
    const QRectF bounds = QRectF(rect());

    QColor fill;
    // A drag over the tile outranks the dark and light fills, and its accent colour is thinned to
    // 20 % so the face stays readable.
    if (targeted_) {
        fill = Theme::sidebarAccent().resolve();
        fill.setAlphaF(0.2);
    } else if (Theme::isDark()) {
        fill = QColor(0, 0, 0);
        fill.setAlphaF(0.22);
    } else {
        fill = Theme::sidebarText(1).resolve();
        fill.setAlphaF(0.055);
    }
    QPainterPath shape;
    shape.addRoundedRect(bounds, radius, radius);
    painter.fillPath(shape, fill);
    if (targeted_ || hovering_) {
        // Drawn inside the edge: the pen straddles a path 1 point in.
        QPainterPath edge;
        // The radius shrinks with the path to keep the corners concentric, and stops at 0 for
        // styles with square corners.
        edge.addRoundedRect(bounds.adjusted(1, 1, -1, -1), std::max(0.0, radius - 1), std::max(0.0, radius - 1));
        painter.setPen(QPen(Theme::sidebarAccent().resolve(), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(edge);
    }

    const QList<FileItem>& items = app_.shelf().slots()[size_t(index_)];
    if (items.isEmpty()) {
        // The Bauhaus numbered square is painted without an ink, while the tray takes the dim
        // sidebar text colour.
        const std::optional<QColor> ink = Theme::isBauhaus() ? std::nullopt
                                                             : std::optional<QColor>(Theme::sidebarTextDim(0.9).resolve());
        GlyphImage::paint(painter, centredSquare(bounds, kGlyphSize), faceSymbol(), ink, false);
    } else if (const std::optional<QString> snippet = faceSnippet()) {
        const QRectF textArea = bounds.adjusted(3, 0, -3, 0);
        // The largest size down to 70 % at which the snippet fits in two lines.
        double size = kSnippetSize;
        QRectF needed;
        // Tries 9, 8.7, 8.4 points and so on. Each step measures the wrapped text at the tile's
        // width in a rectangle too tall to limit it, and the half point added to two lines allows
        // for rounding.
        for (; size >= kSnippetSize * 0.7; size -= 0.3) {
            const QFontMetricsF metrics(snippetFont(size));
            needed = metrics.boundingRect(QRectF(0, 0, textArea.width(), 1e6), Qt::AlignHCenter | Qt::TextWordWrap,
                                          *snippet);
            if (needed.height() <= 2 * metrics.lineSpacing() + 0.5)
                break;
        }
        // When no size fits, the loop ends with a size below the floor, and this brings it back to
        // 6.3. The measured height is then more than two lines, which the cap below cuts down.
        size = std::max(size, kSnippetSize * 0.7);
        const QFontMetricsF metrics(snippetFont(size));
        const double textHeight = std::min(needed.height(), 2 * metrics.lineSpacing());
        // Glyph, 1 point of gap and text are centred as one block: with 20 points of text the
        // block is 37 high, so its top lies 18.5 above the centre.
        const double top = bounds.center().y() - (kGlyphSize + 1 + textHeight) / 2;
        GlyphImage::paint(painter, QRectF(bounds.center().x() - kGlyphSize / 2, top, kGlyphSize, kGlyphSize),
                          faceSymbol(), std::nullopt, false);
        painter.setFont(snippetFont(size));
        painter.setPen(Theme::sidebarText(1).resolve());
        const QRectF lines(textArea.left(), top + kGlyphSize + 1, textArea.width(), textHeight);
        painter.save();
        // Cuts off what runs past the second line at the smallest size. The restore lifts the clip
        // again, or it would cut the badge and the hint as well.
        painter.setClipRect(lines);
        painter.drawText(lines, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, *snippet);
        painter.restore();
    } else {
        const QRectF square = centredSquare(bounds, thumbnailSide());
        QPainterPath clip;
        clip.addRoundedRect(square, radius, radius);
        // The rounded clip holds for the thumbnail alone; the badge is drawn after the restore and
        // may lie outside the square.
        painter.save();
        painter.setClipPath(clip);
        thumb_->paint(painter, square, RowContext::of(*this));
        painter.restore();
    }

    if (const std::optional<int> count = badgeCount()) {
        QFont font = Typography::contentFont(9, QFont::Bold);
        font.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
        const QString text = QString::number(*count);
        const double textWidth = QFontMetricsF(font).horizontalAdvance(text);
        // Text 5 points wide keeps the badge at 16, and text 12 wide makes it 18. The right edge
        // stays put, so a longer number grows to the left.
        const double badgeWidth = std::max(kBadgeSide, textWidth + 6);
        // Over the corner: 3 points out to the right and up, kept inside the
        // tile's own area so nothing is cut off.
        const QRectF badge(bounds.right() - badgeWidth, bounds.top(), badgeWidth, kBadgeSide);
        // The corners are at most 4 points and get sharper along with the tile's own.
        const double badgeRadius = std::min(4.0, radius);
        QPainterPath plate;
        plate.addRoundedRect(badge, badgeRadius, badgeRadius);
        const QColor accent = Theme::sidebarAccent().resolve();
        painter.fillPath(plate, accent);
        painter.setFont(font);
        painter.setPen(rgbColor(Theme::onAccentRGB()));
        painter.drawText(badge, Qt::AlignCenter, text);
    }

    if (showsClipboardHint()) {
        const double side = 10;
        GlyphImage::paint(painter, QRectF(bounds.left() + 3, bounds.bottom() - 3 - side, side, side),
                          QStringLiteral("doc.on.clipboard"), Theme::sidebarAccent().resolve(), false);
    }
}

// Clears the claim only if it is still this tile's. When the pointer goes from tile 0 to tile 1
// and tile 1 has already set 1, the late leave of tile 0 finds 1 instead of 0 and changes nothing.
void ShelfSlotView::giveUpHover()
{
    if (app_.hoveredPocket() == index_)
        app_.setHoveredPocket(std::nullopt);
}

void ShelfSlotView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    hovering_ = true;
    app_.setHoveredPocket(index_);
    update();
}

void ShelfSlotView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    hovering_ = false;
    giveUpHover();
    update();
}

// A tile can be hidden with the pointer still over it, so both the flag and the claim are dropped
// here too; otherwise E or D could empty a pocket that is out of sight.
void ShelfSlotView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    hovering_ = false;
    giveUpHover();
}

void ShelfSlotView::mousePressEvent(QMouseEvent* event)
{
    // A press of another button clears the flag, so a left press followed by a right press no
    // longer counts as a click.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void ShelfSlotView::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs the left button pressed and released with the pointer still inside the tile;
    // letting go outside cancels it.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click)
        popover_->setPresented(true);
}

void ShelfSlotView::setTargeted(bool targeted)
{
    if (targeted_ == targeted)
        return;
    targeted_ = targeted;
    update();
}

void ShelfSlotView::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag without URLs is left unaccepted, so Qt doesn't deliver its drop here.
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    setTargeted(true);
}

void ShelfSlotView::dragLeaveEvent(QDragLeaveEvent* event)
{
    QWidget::dragLeaveEvent(event);
    setTargeted(false);
}

void ShelfSlotView::dropEvent(QDropEvent* event)
{
    // Qt sends no leave event when a drag ends in a drop, so the highlight has to be cleared here.
    setTargeted(false);
    const QList<QUrl> urls = event->mimeData()->urls();
    // The copies are made on a pool thread; the pocket shows them when the
    // store lists them.
    event->acceptProposedAction();
    // An empty list is accepted like any other drop but starts no copying.
    if (!urls.isEmpty())
        app_.opening().putInPocket(urls, index_);
}

void ShelfSlotView::putSelectionHere()
{
    const QSet<QUrl> selected = app_.pane(app_.activeSide()).activeTab()->selectedURLs();
    if (selected.isEmpty()) {
        systemBeep();
        return;
    }
    QList<QUrl> urls(selected.begin(), selected.end());
    // A QSet has no fixed order; sorting by the URL's text hands the files over in the same order
    // for the same selection.
    std::ranges::sort(urls, [](const QUrl& a, const QUrl& b) { return a.toString() < b.toString(); });
    app_.opening().putInPocket(urls, index_);
}

void ShelfSlotView::openPocketFolder()
{
    app_.pane(app_.activeSide()).activeTab()->navigate(app_.shelf().pocketFolder(index_), true);
}

void ShelfSlotView::buildMenu(MenuModel& menu)
{
    // Actions run after the menu closes, by when the tile may be gone.
    const QPointer<ShelfSlotView> self(this);
    // Most actions capture only the application state and the index, so they work even when the
    // tile has gone. The two that call the tile's own methods go through the guarded pointer and
    // do nothing once it is null.
    AppState& app = app_;
    const int pocket = index_;
    // Read once as the menu is built, so the entries are on or off by the contents at that moment,
    // not at the moment of the choice.
    const bool filled = !app_.shelf().slots()[size_t(index_)].isEmpty();
    menu.setMinWidth(MenuModel::kDefaultMinWidth);
    menu.item(QStringLiteral("Paste from Clipboard"), true, [&app, pocket] { app.shelf().paste(pocket); });
    menu.item(QStringLiteral("Copy Contents"), filled, [&app, pocket] { app.clipboard().copyPocket(pocket); });
    menu.item(QStringLiteral("Put Selection Here"), true, [self] {
        if (self)
            self->putSelectionHere();
    });
    menu.separator();
    // This entry and the next run the same command and differ only in the last argument, false for
    // Unload All and true for Take All.
    menu.item(QStringLiteral("Unload All to Current Folder"), true,
              [&app, pocket] { app.pockets().unloadPocket(pocket, false); });
    menu.item(QStringLiteral("Take All to Current Folder"), true,
              [&app, pocket] { app.pockets().unloadPocket(pocket, true); });
    menu.separator();
    menu.item(QStringLiteral("Open Pocket Folder"), true, [self] {
        if (self)
            self->openPocketFolder();
    });
    menu.item(QStringLiteral("Empty Pocket (E or D)"), filled, [&app, pocket] { app.shelf().empty(pocket); });
}

} // namespace tarnwick
