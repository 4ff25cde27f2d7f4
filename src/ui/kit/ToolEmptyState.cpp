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
    , title_(new ThemeText(
          {.size = 17, .weight = QFont::Bold, .face = ThemeText::Face::interface, .tracking = true, .wraps = true},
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
    // Both texts centred by stretches rather than by alignment, so the
    // column gives a wrapped text the height its lines need at the width it
    // gets: a title longer than a narrow column wraps too.
    for (ThemeText* text : {title_, description_}) {
        text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        text->setMaximumWidth(kDescriptionWidth);
        text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto* centred = new QHBoxLayout;
        centred->addStretch(1);
        centred->addWidget(text, 100);
        centred->addStretch(1);
        column->addLayout(centred);
    }
    column->addStretch(1);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this,
            [this] { symbol_->setInk(Theme::textDim().resolve()); });
}

void ToolEmptyState::setDescription(const QString& description)
{
    description_->setText(description);
}

} // namespace tarnwick
