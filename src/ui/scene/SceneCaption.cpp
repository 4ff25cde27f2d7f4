/*
 * Draws a short text on a rounded plate that hides itself while the text is empty. The label does
 * the wrapping and cutting; this widget adds the padding to the label's measures and paints the
 * plate behind it.
 */
#include "ui/scene/SceneCaption.h"

#include "core/theme/ThemeRoles.h"
#include "ui/kit/ThemeText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace tarnwick {
namespace {

constexpr int kPaddingX = 8;
constexpr int kPaddingY = 4;

} // namespace

SceneCaption::SceneCaption(QWidget* parent) : QWidget(parent)
{
    ThemeText::Style style;
    style.size = 11;
    style.face = ThemeText::Face::interface;
    style.wraps = true;
    style.lines = kLines;
    style.cut = TextCut::atWordEnd;
    style.ink = [] { return Theme::textDim().resolve(); };
    label_ = new ThemeText(style, {}, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPaddingX, kPaddingY, kPaddingX, kPaddingY);
    column->addWidget(label_);
    // Starts hidden, as there is no text yet; setText decides from then on.
    hide();
}

void SceneCaption::setText(const QString& text)
{
    label_->setText(text);
    setVisible(!text.isEmpty());
    updateGeometry();
}

QString SceneCaption::text() const { return label_->text(); }

QString SceneCaption::shownText() const { return label_->shownText(); }

QSize SceneCaption::sizeHint() const
{
    const QFontMetricsF metrics(label_->font());
    // An advance of 100.3 gives 101 + 1 + 16 = 118, leaving the label 102, so rounding does not
    // wrap a single line.
    const int width = int(std::ceil(metrics.horizontalAdvance(label_->text()))) + 1 + 2 * kPaddingX;
    return {width, heightForWidth(width)};
}

int SceneCaption::heightForWidth(int width) const
{
    // A width of 200 measures the label at 184 and adds 8 to its height; widths up to 16 measure
    // it at 1.
    return label_->heightForWidth(std::max(1, width - 2 * kPaddingX)) + 2 * kPaddingY;
}

void SceneCaption::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()), Theme::cornerRadius(), Theme::cornerRadius());
    // Opaque whatever the theme: the scene under it never shows through.
    QColor colour = Theme::elevated().resolve();
    colour.setAlpha(255);
    painter.fillPath(plate, colour);
}

} // namespace tarnwick
