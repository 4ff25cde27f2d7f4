/*
 * Paints a two-word prompt with a marker behind the second word and a sparkle after it, all laid
 * out by hand from font metrics. One state flag picks the ink of the second word and one fraction
 * gives the marker's width. Changing the flag starts an animation whose values are written into
 * that fraction, and each value asks for a repaint. Measuring and painting take the same font and
 * the same gaps, so they have to change together.
 */
#include "ui/command/JustAskMark.h"

#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/Motion.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

namespace tarnwick {
namespace {

constexpr double kGap = 3;
constexpr double kMarkerPadding = 3;

QColor sparkleInk()
{
    return Theme::isBauhausGlass() ? QColor(0x5E9C8A) : QColor::fromRgbF(0.36f, 0.61f, 0.91f);
}

} // namespace

JustAskMark::JustAskMark(double size, QWidget* parent) : QWidget(parent), size_(size)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The words are painted and no label holds them, so assistive tools can read them only through
    // this name.
    setAccessibleName(localized(QStringLiteral("Just ask")));
    animation_.setDuration(280);
    animation_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        sweep_ = value.toDouble();
        update();
    });
}

QFont JustAskMark::face() const
{
    QFont font = Typography::contentFont(size_, QFont::DemiBold);
    // Letter spacing widens the advances too, which is why sizeHint and paintEvent both measure
    // with this font.
    font.setLetterSpacing(QFont::AbsoluteSpacing, Theme::resolved().tracking);
    return font;
}

QSize JustAskMark::sizeHint() const
{
    // The sum follows the steps of x in paintEvent. At size 16 the fixed parts are 3 + 6 + 3 + 12
    // = 24 points on top of the two text advances, rounded up so that the sparkle isn't cut off.
    const QFontMetricsF metrics(face());
    const double width = metrics.horizontalAdvance(localized(QStringLiteral("Just"))) + kGap
        + metrics.horizontalAdvance(localized(QStringLiteral("ask."))) + 2 * kMarkerPadding + kGap + 0.75 * size_;
    return QSize(int(std::ceil(width)), int(std::ceil(metrics.height() + 3)));
}

void JustAskMark::setLit(bool lit)
{
    if (lit == lit_)
        return;
    lit_ = lit;
    // Stopped before either branch, since a sweep still running would overwrite the value set at
    // once under reduced motion.
    animation_.stop();
    if (Motion::reduced()) {
        sweep_ = lit ? 1 : 0;
        update();
        return;
    }
    // Starts from the marker's present width, so a change halfway, say at 0.4, turns back from
    // there without a jump.
    animation_.setStartValue(sweep_);
    animation_.setEndValue(lit ? 1.0 : 0.0);
    animation_.start();
}

void JustAskMark::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

void JustAskMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = face();
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    // Raised 1.5 points, centred on the row.
    const double baseline = (height() + metrics.ascent() - metrics.descent()) / 2 - 1.5;
    const QColor text = Theme::text().resolve();
    const QString just = localized(QStringLiteral("Just"));
    const QString ask = localized(QStringLiteral("ask."));
    double x = 0;
    painter.setPen(text);
    painter.drawText(QPointF(x, baseline), just);
    x += metrics.horizontalAdvance(just) + kGap;
    const double askWidth = metrics.horizontalAdvance(ask) + 2 * kMarkerPadding;
    // The left edge stays put and only the width is scaled: at 0.5 a 30-point marker covers its
    // left 15 points.
    if (sweep_ > 0) {
        const QRectF marker(x, baseline - metrics.ascent(), askWidth * sweep_, metrics.ascent() + metrics.descent());
        painter.fillRect(marker, QColor(kMarkerOrange));
    }
    // The ink follows the flag and not the sweep, so it changes at once while the marker is still
    // moving.
    painter.setPen(lit_ ? QColor(Qt::white) : text);
    painter.drawText(QPointF(x + kMarkerPadding, baseline), ask);
    x += askWidth + kGap;
    // The sparkle's bottom sits 0.45 of the size above the baseline.
    const double sparkle = 0.75 * size_;
    // At size 16 the square is 12 points wide, with its bottom 7.2 and its top 19.2 points above
    // the baseline.
    const QRectF box(x, baseline - 0.45 * size_ - sparkle, sparkle, sparkle);
    GlyphImage::paint(painter, box, QStringLiteral("sparkle"), sparkleInk(), false);
}

} // namespace tarnwick
