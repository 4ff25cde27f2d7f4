/*
 * Draws what a user sees while files are dragged over the sheet: a veil and one or two drop cards.
 * The owner hands over the situation through present, which stores it and asks for a repaint;
 * paintEvent then lays the veil and has paintCard draw each card from the stored values. Geometry,
 * texts and corner radius come from static functions that read only their arguments, the localised
 * texts and the theme, so they can be asked without painting. Showing and hiding the widget is
 * left to the caller.
 */
#include "ui/brand/BrandDropZonesOverlay.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/kit/SignalColors.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

constexpr double kTextPadding = 16;
constexpr double kTextSpacing = 6;
constexpr double kHighlightFill = 0.08;

// The tracking is read from the current theme at each call, so a repaint after a theme change
// picks up the new spacing.
QFont trackedFont(double size, QFont::Weight weight)
{
    QFont font = Typography::contentFont(size, weight);
    font.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
    return font;
}

} // namespace

BrandDropZonesOverlay::BrandDropZonesOverlay(QWidget* parent) : QWidget(parent)
{
    // The drag goes on reaching the sheet's drop target beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAcceptDrops(false);
    // An explicitly hidden child stays hidden when its parent is shown, so no veil appears before
    // someone shows it.
    hide();
}

void BrandDropZonesOverlay::present(BrandDropZone zone, const QString& guideName, bool canCheck, bool reading)
{
    zone_ = zone;
    guideName_ = guideName;
    canCheck_ = canCheck;
    reading_ = reading;
    update();
}

// With something to check against, a 300 by 512 overlay has a column 288 wide and 500 high: the
// guide card spans 6 to 206, the layouts card 214 to 506. The gap comes out of the layouts card,
// the guide keeping its full 40 %.
QRectF BrandDropZonesOverlay::cardRect(BrandDropZone zone, QSizeF size, bool canCheck)
{
    const QRectF column(kPadding, kPadding, size.width() - 2 * kPadding, size.height() - 2 * kPadding);
    if (!canCheck)
        return zone == BrandDropZone::guide ? column : QRectF();
    const double guideHeight = column.height() * 0.4;
    if (zone == BrandDropZone::guide)
        return QRectF(column.left(), column.top(), column.width(), guideHeight);
    const double top = column.top() + guideHeight + kSpacing;
    return QRectF(column.left(), top, column.width(), column.bottom() - top);
}

// The guide's name is put in after the lookup, so the translation key stays the same for every
// guide. Reading changes the guide card's title only.
QString BrandDropZonesOverlay::title(BrandDropZone zone, const QString& guideName, bool reading)
{
    if (zone == BrandDropZone::layouts)
        return pseudoMarked(localized(u"Check against %1"_s).arg(guideName));
    return reading ? localized(u"Still reading the guide…"_s) : localized(u"Brand guide"_s);
}

QString BrandDropZonesOverlay::subtitle(BrandDropZone zone, bool canCheck)
{
    if (zone == BrandDropZone::layouts)
        return localized(u"Drop layouts — PDF, images, video"_s);
    return canCheck ? localized(u"Drop the brandbook PDF — or its parts, or logos"_s)
                    : localized(u"Drop the brandbook PDF — one file or several parts, logos too"_s);
}

double BrandDropZonesOverlay::cornerRadius()
{
    if (Theme::isInstrument())
        return 12;
    return Theme::isTeenage() ? 6 : 8;
}

void BrandDropZonesOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor veil = Theme::base().resolve();
    veil.setAlphaF(float(kVeilOpacity));
    painter.fillRect(rect(), veil);
    paintCard(painter, BrandDropZone::guide);
    if (canCheck_)
        paintCard(painter, BrandDropZone::layouts);
}

void BrandDropZonesOverlay::paintCard(QPainter& painter, BrandDropZone zone) const
{
    const QRectF card = cardRect(zone, QSizeF(size()), canCheck_);
    const bool highlighted = zone == zone_;
    // The orange and the dim colour as they must read on the veil: titles
    // and subtitles as text, the dashed edge as an outline.
    const QColor accent = highlighted ? signalOrange() : Theme::textDim().resolve();
    const double width = highlighted ? 2 : 1;
    // A pen is centred on its path, so the path moves in by half the pen's width to keep the
    // stroke inside the card. The radius shrinks by the same amount: 8 becomes 7 for the
    // highlighted card.
    const double inset = width / 2;
    const double radius = cornerRadius();
    QPainterPath shape;
    shape.addRoundedRect(card, radius, radius);
    if (highlighted) {
        QColor fill = signalOrange();
        fill.setAlphaF(float(kHighlightFill));
        painter.fillPath(shape, fill);
    }
    // For the 2 point pen the pattern becomes 3 and 2 pen widths, for the 1 point pen 6 and 4, so
    // both cards show dashes of the same length.
    QPen edge(Theme::outlineInk(accent), width);
    // Qt counts dashes in pen widths.
    edge.setDashPattern({6 / width, 4 / width});
    // Square or round caps would lengthen each dash by the pen's width and eat into the gaps.
    edge.setCapStyle(Qt::FlatCap);
    edge.setJoinStyle(Qt::MiterJoin);
    edge.setMiterLimit(10);
    painter.setPen(edge);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(card.adjusted(inset, inset, -inset, -inset), radius - inset, radius - inset);

    const QString heading = title(zone, guideName_, reading_);
    const QString line = subtitle(zone, canCheck_);
    const QFont headingFont = trackedFont(13, QFont::Medium);
    const QFont lineFont = trackedFont(12, QFont::Normal);
    // An overlay narrower than the paddings would give a negative width; it is held at 0.
    const double textWidth = std::max(0.0, card.width() - 2 * kTextPadding);
    constexpr int kFlags = Qt::AlignHCenter | Qt::TextWordWrap;
    // The huge height leaves the text free to wrap to as many lines as it needs. Measuring uses
    // the same width and flags as the drawing below, so the boxes fit what is drawn.
    const QRectF headingBox =
        QFontMetricsF(headingFont).boundingRect(QRectF(0, 0, textWidth, 1e6), kFlags, heading);
    const QRectF lineBox = QFontMetricsF(lineFont).boundingRect(QRectF(0, 0, textWidth, 1e6), kFlags, line);
    // Both texts are centred as one block: heights of 16 and 15 with the gap of 6 make 37, which
    // in a card centred at 106 starts at 87.5.
    const double top = card.center().y() - (headingBox.height() + kTextSpacing + lineBox.height()) / 2;
    const double left = card.left() + kTextPadding;
    painter.setFont(headingFont);
    painter.setPen(highlighted ? Theme::readable(signalOrange()) : Theme::text().resolve());
    painter.drawText(QRectF(left, top, textWidth, headingBox.height()), kFlags, heading);
    painter.setFont(lineFont);
    painter.setPen(Theme::readable(accent));
    painter.drawText(QRectF(left, top + headingBox.height() + kTextSpacing, textWidth, lineBox.height()), kFlags,
                     line);
}

} // namespace tarnwick
