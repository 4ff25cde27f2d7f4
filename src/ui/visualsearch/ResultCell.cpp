/*
 * Builds the texts of one search result, computes where each part goes and paints it. layout() is
 * the single source of positions: it measures with the same fonts and texts that paint() and
 * paintThumbnail() draw with, and leaves a rectangle empty for a part that is not shown. Both
 * painters move the origin to the cell's corner and share drawThumbnail(), so a thumbnail redrawn
 * alone lands where the full paint put it. Nothing is cached between calls; fonts and colours are
 * looked up anew from the theme.
 */
#include "ui/visualsearch/ResultCell.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/SignalColors.h"
#include "ui/media/MomentPlayer.h"
#include "ui/visualsearch/ResultThumb.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// badge() adds these margins around the content and drawThumbnail() takes the side and top room
// off again, so both must use the same values.
constexpr double kBadgeInset = 5;
constexpr double kBadgeSideRoom = 6;
constexpr double kBadgeTopRoom = 3;
constexpr double kLabelGap = 3;

QFont tracked(QFont font)
{
    font.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
    return font;
}

QFont lineFont() { return tracked(Typography::contentFont(11)); }
// Unlike lineFont() this carries no theme tracking, so the two are measured separately wherever
// the info row is sized.
QFont lengthFont() { return Typography::contentFont(11); }

QFont exactFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(9);
    font.setWeight(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    return font;
}

QFont momentFont() { return Typography::contentFont(10, QFont::DemiBold); }

double radius() { return Theme::radius(6); }

QColor cellFill()
{
    return Theme::resolved().glass ? Theme::glassCard().resolve() : Theme::base().resolve();
}

// Rounded up so a row is never shorter than its font: a height of 13.4 gives 14.
double lineHeight(const QFont& font) { return std::ceil(QFontMetricsF(font).height()); }

// A badge's plate for a text (and a glyph before it) at a corner of the
// thumbnail, set off the corner by kBadgeInset.
QRectF badge(const QRectF& thumb, double contentWidth, double contentHeight, bool bottom)
{
    // Content of 30 by 12 gives a plate of 42 by 18. At the bottom, the plate's lower edge ends 5
    // above the thumbnail's.
    const QSizeF size(contentWidth + 2 * kBadgeSideRoom, contentHeight + 2 * kBadgeTopRoom);
    const double top = bottom ? thumb.bottom() - kBadgeInset - size.height() : thumb.top() + kBadgeInset;
    return {QPointF(thumb.left() + kBadgeInset, top), size};
}

double lengthWidth(const QString& text)
{
    // The 11 is the side of the film glyph that paint() draws before the text; the two have to
    // change together.
    return 11 + kLabelGap + QFontMetricsF(lengthFont()).horizontalAdvance(text);
}

void drawPlate(QPainter& painter, const QRectF& plate, const QColor& fill)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(plate, radius(), radius());
}

// The reasons on at most kReasonLines lines, the last one cut at its end.
void drawReasons(QPainter& painter, const QRectF& box, const QString& text)
{
    if (text.isEmpty())
        return;
    const QFont font = lineFont();
    QTextLayout layout(text, font);
    QTextOption option;
    // Entries have no-break spaces inside, so one alone may be wider than the box. Breaking
    // anywhere is the fallback that keeps such an entry from running past the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const double height = QFontMetricsF(font).height();
    layout.beginLayout();
    double y = 0;
    for (int line = 0; line < ResultCell::kReasonLines; ++line) {
        QTextLine row = layout.createLine();
        if (!row.isValid())
            break;
        row.setLineWidth(box.width());
        // On the last permitted line, everything from its start is elided as one string if text
        // remains after it. With 60 characters and a second line covering 25 to 46, 25 + 22 is
        // below 60, so the text from 25 on is cut to the width with an ellipsis.
        if (line == ResultCell::kReasonLines - 1 && row.textStart() + row.textLength() < text.size()) {
            const QString rest = QFontMetricsF(font).elidedText(text.mid(row.textStart()), Qt::ElideRight, box.width());
            painter.setFont(font);
            painter.drawText(QRectF(box.left(), box.top() + y, box.width(), height), Qt::AlignLeft | Qt::AlignTop,
                             rest);
            break;
        }
        row.draw(&painter, QPointF(box.left(), box.top() + y));
        y += height;
    }
    layout.endLayout();
}

} // namespace

bool ResultCell::isVideo(const VisualQuery::Match& match) { return match.asset.duration.has_value(); }

QUrl ResultCell::url(const VisualQuery::Match& match) { return fileURL(match.asset.path); }

QString ResultCell::name(const VisualQuery::Match& match)
{
    // Without a slash lastIndexOf() gives -1, so mid(0) returns the whole path.
    return match.asset.path.mid(match.asset.path.lastIndexOf(u'/') + 1);
}

QString ResultCell::reasons(const VisualQuery::Match& match)
{
    QStringList entries;
    // The loop takes each reason by value because replace() changes it. With no-break spaces
    // inside entries, a line can wrap at the ordinary spaces around the separator.
    for (QString reason : match.reasons)
        entries.append(reason.replace(u' ', QChar(0x00A0)));
    return entries.join(u" · "_s);
}

QString ResultCell::toolTip(const VisualAsset& asset)
{
    QStringList entries;
    for (const VisualAsset::Label& label : asset.labels.mid(0, kMostLabels))
        entries.append(u"%1 %2%"_s.arg(label.name).arg(qint64(std::trunc(label.confidence * 100))));
    return entries.join(u", "_s);
}

std::optional<double> ResultCell::thumbTime(const VisualQuery::Match& match)
{
    // A time on a picture's match is dropped here, which also keeps moment() and thus the badge
    // away from pictures.
    return isVideo(match) ? match.time : std::nullopt;
}

std::optional<QString> ResultCell::moment(const VisualQuery::Match& match)
{
    if (const std::optional<double> time = thumbTime(match))
        return MomentPlayer::momentTime(*time);
    return std::nullopt;
}

std::optional<QString> ResultCell::length(const VisualAsset& asset)
{
    if (!asset.duration)
        return std::nullopt;
    return MomentPlayer::momentTime(*asset.duration);
}

std::optional<QString> ResultCell::pixelSize(const VisualAsset& asset)
{
    if (asset.width < 1 || asset.height < 1)
        return std::nullopt;
    return localizedNumbers(u"%lld×%lld"_s, {asset.width, asset.height});
}

QList<QColor> ResultCell::swatches(const VisualAsset& asset)
{
    QList<QColor> colours;
    // layout() caps its circles at the same kMostSwatches, so paint() can use one index for both
    // lists.
    for (const VisualAsset::Swatch& swatch : asset.colors.mid(0, kMostSwatches))
        colours.append(hexColor(swatch.hex));
    return colours;
}

QColor ResultCell::hexColor(const QString& hex)
{
    QStringView digits(hex);
    if (digits.startsWith(u'#'))
        digits = digits.mid(1);
    if (digits.startsWith(u'+'))
        digits = digits.mid(1);
    bool ok = !digits.isEmpty();
    // isDigit() also accepts digits of other scripts, hence the limit to ASCII. A second sign or
    // an "0x" prefix fails here too.
    for (const QChar c : digits)
        ok = ok && (c.isDigit() || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')) && c.unicode() < 128;
    // Too many digits for 64 bits clear ok, and the next line turns that, like a value over 32
    // bits, into 0 and so black.
    const quint64 value = ok ? digits.toULongLong(&ok, 16) : 0;
    const quint32 bits = ok && value <= 0xFFFFFFFFull ? quint32(value) : 0;
    // "#1E90FF" gives red 30, green 144 and blue 255. Bits above the lower 24 are ignored and the
    // colour is always opaque.
    return QColor::fromRgbF(float(((bits >> 16) & 0xFF) / 255.0), float(((bits >> 8) & 0xFF) / 255.0),
                            float((bits & 0xFF) / 255.0), 1.0f);
}

int ResultCell::height()
{
    // Must add up the same rows and gaps as layout(). With line and info both 14 the sum is 12 +
    // 110 + 12 + 14 + 28 + 14 = 190. No match is involved, so the height varies only with the
    // fonts.
    const double line = lineHeight(lineFont());
    const double info = std::max({line, lineHeight(lengthFont()), kSwatchSide});
    return int(std::ceil(2 * kPadding + kThumbHeight + 3 * kSpacing + line + kReasonLines * line + info));
}

ResultCell::Layout ResultCell::layout(const VisualQuery::Match& match, double width)
{
    Layout placed;
    // A cell narrower than its two paddings gets an inner width of 0 instead of a negative one.
    const double inner = std::max(0.0, width - 2 * kPadding);
    const double line = lineHeight(lineFont());
    double y = kPadding;
    placed.thumb = QRectF(kPadding, y, inner, kThumbHeight);
    y += kThumbHeight + kSpacing;
    placed.name = QRectF(kPadding, y, inner, line);
    y += line + kSpacing;
    placed.reasons = QRectF(kPadding, y, inner, kReasonLines * line);
    y += kReasonLines * line + kSpacing;
    const double infoHeight = std::max({line, lineHeight(lengthFont()), kSwatchSide});
    placed.info = QRectF(kPadding, y, inner, infoHeight);

    // The trailing parts sit at the right edge, the size last.
    double trailing = placed.info.right();
    // trailing is the right limit for whatever comes next and moves left past each part placed. In
    // a cell 160 wide it starts at 154; a size 50 wide takes 104 to 154 and leaves 100, then a
    // length 40 wide takes 60 to 100 and leaves 56.
    if (const std::optional<QString> size = pixelSize(match.asset)) {
        const double w = std::ceil(QFontMetricsF(lineFont()).horizontalAdvance(*size));
        placed.pixelSize = QRectF(trailing - w, y, w, infoHeight);
        trailing -= w + kSpacing;
    }
    if (const std::optional<QString> text = length(match.asset)) {
        const double w = std::ceil(lengthWidth(*text));
        placed.length = QRectF(trailing - w, y, w, infoHeight);
        trailing -= w + kSpacing;
    }
    const int count = int(std::min<qsizetype>(match.asset.colors.size(), kMostSwatches));
    // Four circles need 4 * 8 + 3 * 4 = 44. From the left edge at 6, plus one spacing, that
    // reaches 54, which fits a trailing limit of 56; at 53 all circles would be left out, not just
    // the last.
    const double circles = count > 0 ? count * kSwatchSide + (count - 1) * kSpacing : 0;
    // The flexible space between may shrink to nothing but keeps the
    // spacing on both of its sides.
    if (count > 0 && placed.info.left() + circles + kSpacing <= trailing) {
        for (int i = 0; i < count; ++i)
            placed.swatches.append(QRectF(placed.info.left() + i * (kSwatchSide + kSpacing),
                                          y + (infoHeight - kSwatchSide) / 2, kSwatchSide, kSwatchSide));
    }

    if (match.exact) {
        const QFontMetricsF metrics(exactFont());
        placed.exact = badge(placed.thumb, metrics.horizontalAdvance(localized(u"EXACT"_s)), metrics.height(), false);
    }
    if (const std::optional<QString> text = moment(match)) {
        const QFontMetricsF metrics(momentFont());
        // The 10 is the play glyph's side, and drawThumbnail() draws it and shifts the text by the
        // same amount.
        placed.moment = badge(placed.thumb, 10 + kLabelGap + metrics.horizontalAdvance(*text), metrics.height(), true);
    }
    return placed;
}

namespace {

// The thumbnail's well, its picture clipped to the well's corners and the
// badges over it; in cell coordinates.
void drawThumbnail(QPainter& painter, const ResultCell::Layout& placed, const VisualQuery::Match& match,
                   const ResultThumb* thumb)
{
    const bool glass = Theme::resolved().glass;
    const double r = radius();
    QColor well = glass ? Theme::text().resolve() : Theme::elevated().resolve();
    // On glass the well is the text colour at 7 per cent, a tint through which the cell's fill
    // still shows.
    if (glass)
        well.setAlphaF(0.07f);
    drawPlate(painter, placed.thumb, well);
    // Without a thumb, or while its picture is null, the well stays empty but the badges are still
    // drawn.
    if (thumb) {
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        // The picture is requested in device pixels: 148 by 110 points at a ratio of 2 asks for
        // 296 by 220.
        const QSize pixels(int(std::lround(placed.thumb.width() * ratio)),
                           int(std::lround(placed.thumb.height() * ratio)));
        QImage picture = thumb->filled(pixels);
        if (!picture.isNull()) {
            // Marks the image as high-density, so drawImage() shows it at its size in points
            // instead of twice as large at a ratio of 2.
            picture.setDevicePixelRatio(ratio);
            QPainterPath clip;
            clip.addRoundedRect(placed.thumb, r, r);
            // The save and restore confine the rounded clip to the picture; the badges are painted
            // without it.
            painter.save();
            painter.setClipPath(clip);
            painter.drawImage(placed.thumb.topLeft(), picture);
            painter.restore();
        }
    }
    if (!placed.exact.isEmpty()) {
        drawPlate(painter, placed.exact, signalOrange());
        painter.setPen(Qt::white);
        painter.setFont(exactFont());
        painter.drawText(placed.exact, Qt::AlignCenter, localized(u"EXACT"_s));
    }
    if (const std::optional<QString> text = ResultCell::moment(match); text && !placed.moment.isEmpty()) {
        drawPlate(painter, placed.moment, QColor(0, 0, 0, 153));
        const QRectF content = placed.moment.adjusted(kBadgeSideRoom, kBadgeTopRoom, -kBadgeSideRoom, -kBadgeTopRoom);
        GlyphImage::paint(painter, QRectF(content.left(), content.center().y() - 5, 10, 10), u"play.fill"_s,
                          QColor(Qt::white), false);
        painter.setPen(Qt::white);
        painter.setFont(momentFont());
        painter.drawText(content.adjusted(10 + kLabelGap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, *text);
    }
}

} // namespace

void ResultCell::paintThumbnail(QPainter& painter, const QRectF& cell, const VisualQuery::Match& match,
                                const ResultThumb* thumb)
{
    const Layout placed = layout(match, cell.width());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(cell.topLeft());
    // The well lies inside the cell's padding, on its plain fill.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Source mode replaces the old pixels instead of blending with them. On glass the translucent
    // well, and the moment's plate, would otherwise build up with every redraw.
    painter.fillRect(placed.thumb, cellFill());
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    drawThumbnail(painter, placed, match, thumb);
    painter.restore();
}

void ResultCell::paint(QPainter& painter, const QRectF& cell, const VisualQuery::Match& match,
                       const ResultThumb* thumb)
{
    const Layout placed = layout(match, cell.width());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(cell.topLeft());
    // The fill covers the whole cell, so it has to come before everything else.
    drawPlate(painter, QRectF(QPointF(0, 0), cell.size()), cellFill());
    drawThumbnail(painter, placed, match, thumb);

    const QColor text = Theme::text().resolve();
    const QColor dim = Theme::textDim().resolve();
    const QFont font = lineFont();
    painter.setFont(font);
    painter.setPen(text);
    painter.drawText(placed.name, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(font).elidedText(name(match), Qt::ElideRight, placed.name.width()));
    painter.setPen(dim);
    drawReasons(painter, placed.reasons, reasons(match));

    const QList<QColor> colours = swatches(match.asset);
    painter.setPen(Qt::NoPen);
    // Runs over the placed circles, not the colours: layout() leaves the list empty when the row
    // is too narrow, although colours are there.
    for (qsizetype i = 0; i < placed.swatches.size(); ++i) {
        painter.setBrush(colours[i]);
        painter.drawEllipse(placed.swatches[i]);
    }
    // A placed rectangle means layout() got a value from length() for this same asset, which is
    // why the optional is read below without a check. The same holds for the pixel size.
    if (!placed.length.isEmpty()) {
        GlyphImage::paint(painter, QRectF(placed.length.left(), placed.length.center().y() - 5.5, 11, 11), u"film"_s,
                          dim, false);
        painter.setPen(dim);
        painter.setFont(lengthFont());
        painter.drawText(placed.length.adjusted(11 + kLabelGap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         *length(match.asset));
    }
    if (!placed.pixelSize.isEmpty()) {
        painter.setPen(dim);
        // Set again because drawing the length may have switched the painter to the untracked
        // font.
        painter.setFont(font);
        painter.drawText(placed.pixelSize, Qt::AlignRight | Qt::AlignVCenter, *pixelSize(match.asset));
    }
    painter.restore();
}

} // namespace tarnwick
