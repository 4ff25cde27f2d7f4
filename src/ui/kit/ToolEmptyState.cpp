#include "ui/kit/ToolEmptyState.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/ThemeText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tarnwick {

ToolEmptyState::ToolEmptyState(const QString& symbol, const QString& title, const QString& description,
                               QWidget* parent)
    : QWidget(parent)
    , symbol_(new GlyphImage(symbol, kSymbolSize, Theme::textDim().resolve()))
    , title_(new ThemeText({.size = 17, .weight = QFont::Bold, .face = ThemeText::Face::interface, .tracking = true},
                           title))
    , description_(new ThemeText(
          {.size = 13, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }, .wraps = true},
          description))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(10);
    column->addStretch(1);
    column->addWidget(symbol_, 0, Qt::AlignHCenter);
    column->addWidget(title_, 0, Qt::AlignHCenter);
    // Centred by stretches rather than by alignment, so the column gives
    // the wrapped text the height its lines need at the width it gets.
    description_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    description_->setMaximumWidth(kDescriptionWidth);
    description_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(description_, 100);
    centred->addStretch(1);
    column->addLayout(centred);
    column->addStretch(1);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this,
            [this] { symbol_->setInk(Theme::textDim().resolve()); });
}

void ToolEmptyState::setDescription(const QString& description)
{
    description_->setText(description);
}

} // namespace tarnwick
