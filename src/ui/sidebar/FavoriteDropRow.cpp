/*
 * Paints the dashed target at the end of the favourites and appends what is dropped on it. Drag
 * enter and leave set `targeted_`, which picks the glyph and the colours at the next paint. A drop
 * has to clear it as well, since Qt sends no leave event after a drop. The list itself belongs to
 * the sidebar layout, which receives the files.
 */
#include "ui/sidebar/FavoriteDropRow.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "state/sidebar/SidebarLayout.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/ColorSteps.h"
#include "ui/sidebar/SidebarDrops.h"
#include "ui/strips/StripText.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace tarnwick {
namespace {

// Kept free to the left of the glyph and to the right of the text.
constexpr double kPadding = 8;
constexpr double kSpacing = 4;
constexpr double kGlyph = 13;

// The platform's tertiary text: the text colour, faint.
QColor tertiary()
{
    return withOpacity(Theme::text().resolve(), 0.26);
}

} // namespace

FavoriteDropRow::FavoriteDropRow(AppState& app, QWidget* parent) : QWidget(parent), app_(app)
{
    setAcceptDrops(true);
    setFixedHeight(kHeight);
    const QString hint = localized(QStringLiteral("Drag anything here to add it to Favorites"));
    setToolTip(hint);
    setAccessibleName(hint);
    // Colours are resolved during each paint, so a theme change needs no more than a repaint. The
    // qOverload picks the `update` that takes no arguments.
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
}

void FavoriteDropRow::setTargeted(bool targeted)
{
    if (targeted_ == targeted)
        return;
    targeted_ = targeted;
    update();
}

void FavoriteDropRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = Theme::sidebarAccent().resolve();
    const QColor ink = targeted_ ? accent : tertiary();

    // The dashes lie inside the edge.
    const double radius = Theme::cornerRadius();
    QPen dashes(targeted_ ? accent : withOpacity(Theme::sidebarStroke(0.45).resolve(), 0.70), 1);
    // Dash lengths count in pen widths, so at width 1 they are 3 on and 3 off. Flat caps keep
    // that; Qt's default square caps would stretch it to 4 on and 2 off.
    dashes.setDashPattern({3, 3});
    dashes.setCapStyle(Qt::FlatCap);
    dashes.setJoinStyle(Qt::MiterJoin);
    dashes.setMiterLimit(10);
    painter.setPen(dashes);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

    // In a row 25 high the glyph starts at (25 - 13) / 2 = 6.
    const QRectF box(kPadding, (height() - kGlyph) / 2, kGlyph, kGlyph);
    GlyphImage::paint(painter, box,
                      targeted_ ? QStringLiteral("plus.circle.fill") : QStringLiteral("plus.circle"), ink, false);
    const QFont font = StripText::tracked(Typography::contentFont(10));
    // The glyph ends at 8 + 13 = 21, so the text starts at 25 and, in a row 200 wide, gets 200 - 8
    // - 21 - 4 = 167. Below a width of 33 the result would be negative, hence the floor of 0.
    const QRectF text(box.right() + kSpacing, 0, std::max(0.0, width() - kPadding - box.right() - kSpacing), height());
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     QFontMetricsF(font).elidedText(localized(QStringLiteral("Drop files or folders here")),
                                                    Qt::ElideRight, text.width()));
}

void FavoriteDropRow::dragEnterEvent(QDragEnterEvent* event)
{
    if (SidebarDrops::files(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setTargeted(true);
}

void FavoriteDropRow::dragLeaveEvent(QDragLeaveEvent* event)
{
    QWidget::dragLeaveEvent(event);
    setTargeted(false);
}

void FavoriteDropRow::dropEvent(QDropEvent* event)
{
    setTargeted(false);
    const QList<QUrl> urls = SidebarDrops::files(event->mimeData());
    if (urls.isEmpty()) {
        event->ignore();
        return;
    }
    // The current count is the index just past the last favourite: with four of them the files go
    // in at 4.
    app_.sidebar().insertFavorites(urls, app_.sidebar().favorites().size());
    event->acceptProposedAction();
}

} // namespace tarnwick
