#include "ui/brand/BrandReadingLine.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "ui/brand/BrandColourRow.h"
#include "ui/brand/BrandGuideCard.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/TurningArc.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace tarnwick {

BrandReadingLine::BrandReadingLine(QWidget* parent)
    : QWidget(parent), spinner_(new TurningArc(12, [] { return Theme::textDim().resolve(); })),
      text_(new ThemeText({.size = 12, .tracking = true, .wraps = true}))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    row->setSpacing(kSpacing);
    row->addWidget(spinner_, 0, Qt::AlignVCenter);
    // The reading line names files as they are called, never as markup.
    text_->setTextFormat(Qt::PlainText);
    row->addWidget(text_, 1);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
}

void BrandReadingLine::setText(const QString& line)
{
    if (text_->text() != line)
        text_->setText(line);
}

void BrandReadingLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    const double radius = BrandGuideCard::cornerRadius();
    plate.addRoundedRect(QRectF(rect()), radius, radius);
    // The same ground as a colour row's plate, so the two read as one kind.
    painter.fillPath(plate, BrandColourRow::plateFill());
}

} // namespace tarnwick
