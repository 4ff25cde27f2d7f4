#include "ui/kit/SheetEmptyState.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/ThemeText.h"

#include <QVBoxLayout>

#include <algorithm>

namespace tarnwick {

SheetEmptyState::SheetEmptyState(const QString& symbol, const QString& title, const std::optional<QString>& note,
                                 bool isError, QWidget* parent)
    : QWidget(parent)
    , symbol_(new GlyphImage(symbol, 26))
    , title_(new ThemeText({.size = 13, .weight = QFont::DemiBold, .face = ThemeText::Face::interface, .tracking = true},
                           localized(title)))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    column->addStretch(1);
    column->addWidget(symbol_, 0, Qt::AlignHCenter);
    column->addWidget(title_, 0, Qt::AlignHCenter);
    if (note) {
        note_ = new ThemeText({.size = 11, .tracking = true, .ink = [] { return Theme::textDim().resolve(); },
                               .wraps = true},
                              localized(*note));
        note_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        note_->setMaximumWidth(kNoteWidth);
        // Centred, a wrapping label would be laid out at Qt's guess of a
        // width and cut to the lines of that guess: it takes its text's
        // width, up to the note's, and wraps only beyond.
        note_->setMinimumWidth(std::min(kNoteWidth, note_->fontMetrics().horizontalAdvance(note_->text()) + 1));
        column->addWidget(note_, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    const auto ink = [isError] { return isError ? Theme::danger() : Theme::textDim().resolve(); };
    symbol_->setInk(ink());
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this, ink] { symbol_->setInk(ink()); });
}

} // namespace tarnwick
