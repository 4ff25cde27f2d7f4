/*
 * Sets a tinted glyph beside a wrapping text and paints the rounded tint behind them by hand. Each
 * paint reads the theme afresh, but the glyph holds the ink it was given, so a theme change has to
 * renew that ink as well as ask for a repaint.
 */
#include "ui/meetings/MeetingErrorBox.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/ThemeText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace tarnwick {

MeetingErrorBox::MeetingErrorBox(QWidget* parent)
    : QWidget(parent),
      symbol_(new GlyphImage(u"exclamationmark.triangle.fill"_s, 11, Theme::dangerText(), this)),
      text_(new ThemeText({.size = 11, .tracking = true, .wraps = true}, QString(), this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(8);
    // Both are aligned to the top, so the triangle stays level with the first line when the text
    // wraps.
    row->addWidget(symbol_, 0, Qt::AlignTop);
    row->addWidget(text_, 1, Qt::AlignTop);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        symbol_->setInk(Theme::dangerText());
        update();
    });
}

void MeetingErrorBox::setText(const QString& text)
{
    text_->setText(text);
}

void MeetingErrorBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Theme::cornerRadius();
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    QColor fill = Theme::danger();
    fill.setAlphaF(float(kFillOpacity));
    painter.fillPath(shape, fill);
}

} // namespace tarnwick
