/*
 * Stacks a heading and an optional content widget in a column and paints the rounded ground behind
 * them. Colour and radius are read at each paint, so the repaint asked for on didChange is enough
 * to follow a new theme.
 */
#include "ui/meetings/SectionCard.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/kit/ThemeText.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tarnwick {

// The title is looked up as given and upper-cased afterwards, since the capitals would not match
// the key.
SectionCard::SectionCard(const QString& title, QWidget* content, QWidget* parent)
    : QWidget(parent),
      heading_(new ThemeText({.size = 11, .face = ThemeText::Face::interface,
                              .ink = [] { return Theme::textDim().resolve(); }},
                             QLocale().toUpper(localized(title)), this)),
      content_(content)
{
    heading_->setContentsMargins(4, 0, 0, 0);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(kSpacing);
    column->addWidget(heading_);
    // Null content leaves a card with its heading alone.
    if (content_)
        column->addWidget(content_);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
}

void SectionCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Theme::cornerRadius();
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(shape, Theme::pane().resolve());
}

} // namespace tarnwick
