#include "ui/sizemap/SizeTilePainter.h"

#include "core/files/FileFormatting.h"
#include "core/files/SizeCategory.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "ui/kit/SignalColors.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tarnwick::SizeTilePainter {
namespace {

// Where a text is placed by its corner and may run as far as the clip lets it.
constexpr double kRoom = 10000;
constexpr double kCharacterWidth = 0.58;

QPainterPath shape(const QRectF& r, double radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

QFont textFont(double size, QFont::Weight weight)
{
    QFont font = Typography::font(size, weight);
    font.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
    return font;
}

} // namespace

Colors tileColors(const SizeTile& tile)
{
    const QColor light(249, 249, 249), dark(17, 17, 17);
    if (!tile.node) {
        QColor fill(51, 51, 51);
        fill.setAlphaF(0.7f);
        return {fill, QColor(167, 167, 167), false};
    }
    switch (sizeCategory(tile.node->url, tile.node->isFolder)) {
    case SizeCategory::folder:
        return {QColor(0, 0, 0), light, true};
    case SizeCategory::image:
        return {light, dark, false};
    case SizeCategory::video:
        return {QColor(232, 80, 2), light, false};
    case SizeCategory::audio:
        return {QColor(100, 100, 100), light, false};
    case SizeCategory::document:
        return {QColor(167, 167, 167), dark, false};
    case SizeCategory::archive:
    case SizeCategory::app:
    case SizeCategory::other:
        break;
    }
    return {QColor(51, 51, 51), light, false};
}

bool isSelected(const SizeTile& tile, const std::optional<QUrl>& selected)
{
    return tile.node && selected && tile.node->url == *selected;
}

QString shareText(double share)
{
    if (share >= 10)
        return QString::number(qint64(std::round(share))) + QStringLiteral(" %");
    return QString::asprintf("%.1f %%", share);
}

QString fittedLabel(const QString& label, double avail, double fontSize)
{
    const double each = fontSize * kCharacterWidth;
    if (!(avail < double(label.size()) * each))
        return label;
    const qsizetype fitting = qsizetype(std::floor(avail / each));
    qsizetype kept = std::max<qsizetype>(fitting - 1, 1);
    // Never half a character beyond the basic plane.
    if (kept < label.size() && label.at(label.size() - kept).isLowSurrogate())
        ++kept;
    return u'…' + label.right(kept);
}

QList<Text> texts(const SizeTile& tile, qint64 reference)
{
    const QRectF r = tile.rect.adjusted(2, 2, -2, -2);
    const double w = r.width(), h = r.height();
    if (!(w >= 34 && h >= 22) || (tile.hasInner && tile.header == 0))
        return {};
    const double fs = w >= 140 && h >= 60 ? 13 : 11;
    const double pad = w >= 90 ? 10 : 6;
    const double reserve = tile.hasInner && w >= 120 ? 70 : 0;
    const QString label = tile.node ? tile.node->name : QString::number(tile.smallCount) + QStringLiteral(" small items");
    QList<Text> result{
        {fittedLabel(label, w - 2 * pad - reserve, fs), {r.left() + pad, r.top() + pad - 2}, false, fs, QFont::Medium}};
    if (tile.hasInner) {
        if (w >= 120)
            result.append({formatBytes(tile.size), {r.right() - pad, r.top() + pad - 1}, true, 11});
    } else if (h >= 74 && w >= 120) {
        const double share = double(tile.size) / double(std::max<qint64>(reference, 1)) * 100;
        const double left = r.left() + pad;
        const double right = r.left() + std::max(pad + 70, w * 0.5);
        const double caption = r.bottom() - pad - 28, value = r.bottom() - pad - 13;
        result.append({QStringLiteral("SIZE:"), {left, caption}, false, 10, QFont::Normal, 0.75});
        result.append({QStringLiteral("SHARE:"), {right, caption}, false, 10, QFont::Normal, 0.75});
        result.append({formatBytes(tile.size), {left, value}, false, 11});
        result.append({shareText(share), {right, value}, false, 11});
    } else if (h >= 40 && w >= 70) {
        result.append({formatBytes(tile.size), {r.left() + pad, r.bottom() - pad - 11}, false, 10});
    }
    return result;
}

void paintTiles(QPainter& painter, const QList<SizeTile>& tiles, const std::optional<QString>& hovered,
                const std::optional<QUrl>& selected, const std::shared_ptr<SizeNode>& shown)
{
    // Shares of a folder of no size or one byte are of one byte.
    const qint64 reference = shown && shown->size >= 2 ? shown->size : 1;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const SizeTile& tile : tiles) {
        const QRectF r = tile.rect.adjusted(2, 2, -2, -2);
        if (!(r.width() > 1 && r.height() > 1))
            continue;
        const double radius = std::min(std::min(r.width(), r.height()) * 0.25, 12.0);
        const QPainterPath outline = shape(r, radius);
        const Colors colors = tileColors(tile);
        painter.fillPath(outline, colors.fill);
        if (colors.outline)
            painter.strokePath(outline, QPen(QColor(42, 42, 42), 1));
        const QPainterPath ring = shape(r.adjusted(1, 1, -1, -1), std::max(radius - 1, 0.0));
        if (hovered && *hovered == tile.id)
            painter.strokePath(ring, QPen(signalOrange(), 2));
        else if (isSelected(tile, selected))
            painter.strokePath(ring, QPen(colors.label, 1.5));

        const QList<Text> written = texts(tile, reference);
        if (written.isEmpty())
            continue;
        painter.save();
        painter.setClipPath(outline);
        for (const Text& text : written) {
            QColor ink = colors.label;
            ink.setAlphaF(float(ink.alphaF() * text.opacity));
            painter.setPen(ink);
            painter.setFont(textFont(text.size, text.weight));
            const QRectF box = text.alignRight ? QRectF(text.at.x() - kRoom, text.at.y(), kRoom, kRoom)
                                               : QRectF(text.at, QSizeF(kRoom, kRoom));
            painter.drawText(box, Qt::AlignTop | (text.alignRight ? Qt::AlignRight : Qt::AlignLeft), text.text);
        }
        painter.restore();
    }
    painter.restore();
}

} // namespace tarnwick::SizeTilePainter
