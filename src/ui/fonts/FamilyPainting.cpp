/*
 * Holds the stateless drawing and measuring that delegates share, so that rows and cards look and
 * react alike. Geometry functions return rectangles that callers use for both painting and hit
 * tests. Line heights and line counts are measured in the system font, while the preview itself is
 * drawn in the face's font and cut at its box, so a layout does not depend on which face it shows.
 * The measurements keep their last result in unguarded statics, which ties them to one thread.
 */
#include "ui/fonts/FamilyPainting.h"

#include "core/theme/Appearance.h"
#include "core/theme/Typography.h"
#include "fonts/library/FontLibrary.h"
#include "platform/text/Localization.h"
#include "ui/fonts/FaceSample.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/strips/StripText.h"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QHelpEvent>
#include <QFontMetricsF>
#include <QModelIndex>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace tarnwick::FamilyPainting {

// With size 16 and middle 24 the switch runs from 16 to 32 down and is 1.75 * 16 = 28 wide.
QRectF switchRect(double left, double middle, double size) { return {left, middle - size / 2, 1.75 * size, size}; }

void paintSwitch(QPainter& painter, const QRectF& track, ActivationSwitch::Level level)
{
    ActivationSwitch::paintSwitch(painter, track, ActivationSwitch::lookFor(level, Theme::isDark()));
}

QString switchHelp(ActivationSwitch::Level level)
{
    // Only the on level reads as enabled; any other level gets the text that offers to activate.
    return level == ActivationSwitch::Level::on ? localized(QStringLiteral("Enabled — click to deactivate"))
                                                : localized(QStringLiteral("Disabled — click to activate"));
}

QRectF symbolRect(double left, double middle, double side) { return {left, middle - side / 2, side, side}; }

void paintSymbol(QPainter& painter, const QRectF& rect, const QString& symbol, const QColor& ink)
{
    GlyphImage::paint(painter, rect, symbol, ink, false);
}

Click leftClick(const QEvent& event, const QModelIndex& index)
{
    const auto type = event.type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return {};
    // The cast is valid only because the types let through above are all mouse events.
    const auto& mouse = static_cast<const QMouseEvent&>(event);
    if (mouse.button() != Qt::LeftButton || !index.isValid())
        return {};
    // Presses, double clicks and releases with a modifier key held are taken without a position,
    // so callers do nothing on them. A double click brings two plain releases and so acts twice.
    if (type == QEvent::MouseButtonRelease && mouse.modifiers() == Qt::NoModifier)
        return {true, mouse.position()};
    return {true, std::nullopt};
}

bool showHelp(const QHelpEvent& event, QAbstractItemView& view, const QString& help)
{
    if (help.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event.globalPos(), help, view.viewport());
    return true;
}

QFont trackedFont(double size, QFont::Weight weight, bool content)
{
    return StripText::tracked(content ? Typography::contentFont(size, weight) : Typography::font(size, weight));
}

QFont rowNameFont() { return trackedFont(13, QFont::DemiBold, true); }
QFont rowSmallFont(QFont::Weight weight) { return trackedFont(11, weight); }
QFont rowCodeFont() { return trackedFont(10); }
QFont rowButtonFont() { return Typography::font(11); }

double advance(const QFont& font, const QString& text)
{
    return std::ceil(QFontMetricsF(font).horizontalAdvance(text));
}

QString countText(qsizetype count) { return localizedNumbers(QStringLiteral("%lld"), {qint64(count)}); }

QColor faded(QColor color, double opacity)
{
    // Scales the alpha the colour already has: 0.5 at an opacity of 0.5 becomes 0.25.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

ThemeText::Style captionStyle(std::function<QColor()> ink)
{
    ThemeText::Style style;
    style.size = 11;
    style.face = ThemeText::Face::interface;
    style.tracking = true;
    style.ink = std::move(ink);
    return style;
}

QString previewText(const FontLibrary& library, const FontFace& face)
{
    const QString& text = library.state().previewText;
    return text.isEmpty() ? face.family : text;
}

namespace {

// Keeps one size only. The reference is good until a call with another size replaces the metrics,
// so use it at once and do not store it. Sizes below 1 are raised to 1 because Qt needs a point
// size above zero.
const QFontMetricsF& systemMetrics(double size)
{
    // Rows ask for every family at one size: the metrics are kept for it.
    static double at = -1;
    static std::optional<QFontMetricsF> metrics;
    if (!metrics || at != size) {
        QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        system.setPointSizeF(std::max(1.0, size));
        metrics.emplace(system);
        at = size;
    }
    return *metrics;
}

} // namespace

double lineHeight(double size) { return std::ceil(systemMetrics(size).lineSpacing()); }

int previewLines(const QString& text, double size, double width, int lines)
{
    // A limit of one line or less needs no measuring.
    if (lines <= 1)
        return 1;
    // Every family row asks with the one sample text: its width is kept.
    static QString measured;
    static double measuredSize = -1;
    static double advance = 0;
    // The width is not part of the key, since it is compared only afterwards; resizing a list
    // therefore measures nothing again.
    if (measuredSize != size || measured != text) {
        advance = systemMetrics(size).horizontalAdvance(text);
        measured = text;
        measuredSize = size;
    }
    // Tells only whether the text fits on one line, not how many it needs. With lines at 3 and
    // width at 400, an advance of 450 gives 3 although two might hold it, and exactly 400 gives 1.
    return advance > width ? lines : 1;
}

namespace {

void paintWrapped(QPainter& painter, const QRectF& box, const QFont& font, const QString& text, const QColor& ink,
                  bool centered)
{
    painter.save();
    // Intersecting keeps the clip the view has already set; replacing it could let a preview paint
    // outside the area being redrawn. The save and restore around it keep the narrower clip from
    // reaching later drawing.
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(box, (centered ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop | Qt::TextWordWrap, text);
    painter.restore();
}

} // namespace

void paintPreview(QPainter& painter, const QRectF& box, FontLibrary& library, const FontFace& face, double size,
                  const QString& text, const QColor& ink, bool centered)
{
    paintWrapped(painter, box, FaceSample::sampleFont(library, face, size), text, ink, centered);
}

void paintPlaceholder(QPainter& painter, const QRectF& box, double size, const QString& text, const QColor& ink,
                      bool centered)
{
    paintWrapped(painter, box, FaceSample::systemFont(std::max(1.0, size)), text, ink, centered);
}

} // namespace tarnwick::FamilyPainting
