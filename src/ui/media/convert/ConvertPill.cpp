/*
 * Draws a small capsule button whose font weight, colours and cursor hang on one highlighted flag.
 * The same labelFont() serves sizeHint() and paintEvent(), so the text is measured as it is drawn.
 * Font and colours are worked out at each call and not stored.
 */
#include "ui/media/convert/ConvertPill.h"

#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "ui/kit/SignalColors.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tarnwick {

ConvertPill::ConvertPill(const QString& text, bool highlighted, QWidget* parent)
    : QAbstractButton(parent), highlighted_(highlighted)
{
    setText(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(highlighted ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ConvertPill::setHighlighted(bool highlighted)
{
    if (highlighted == highlighted_)
        return;
    highlighted_ = highlighted;
    setCursor(highlighted ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Medium text can be wider than regular, so the size hint may change with the flag and the
    // layout has to ask again.
    updateGeometry();
    update();
}

QFont ConvertPill::labelFont() const
{
    QFont font = Typography::contentFont(11, highlighted_ ? QFont::Medium : QFont::Normal);
    font.setLetterSpacing(QFont::AbsoluteSpacing, Theme::resolved().tracking);
    return font;
}

QColor ConvertPill::fill() const
{
    if (highlighted_)
        return signalOrange();
    QColor faint = Theme::text().resolve();
    faint.setAlphaF(0.07);
    return faint;
}

QColor ConvertPill::ink() const { return highlighted_ ? signalInk() : Theme::text().resolve(); }

QSize ConvertPill::sizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    // Rounded up so that no fraction of a pixel is lost: text 60.3 wide and 13.2 high gives 79 by
    // 24.
    return {int(std::ceil(metrics.horizontalAdvance(text()) + 18)), int(std::ceil(metrics.height() + 10))};
}

void ConvertPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    QPainterPath capsule;
    capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.fillPath(capsule, fill());
    painter.setFont(labelFont());
    painter.setPen(ink());
    painter.drawText(box, Qt::AlignCenter, text());
}

} // namespace tarnwick
