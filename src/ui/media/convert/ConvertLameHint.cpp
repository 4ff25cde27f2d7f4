/*
 * Assembles a fixed hint, a sentence with an info symbol and a field with the install command,
 * entirely in the constructor. It follows no model and holds no condition of its own, so whether
 * it is shown is up to its owner.
 */
#include "ui/media/convert/ConvertLameHint.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/kit/FormIndent.h"
#include "ui/kit/RowOrColumnLayout.h"
#include "ui/kit/TerminalCommandField.h"
#include "ui/kit/ThemeText.h"

#include <QHBoxLayout>

namespace tarnwick {

ConvertLameHint::ConvertLameHint(QWidget* parent)
    : QWidget(parent)
    , label_(new ThemeText({.size = 11, .ink = [] { return Theme::textDim().resolve(); }, .wraps = true},
                           localized(QStringLiteral("MP3 needs LAME — neither LAME nor ffmpeg is installed"))))
    , command_(new TerminalCommandField(kCommand, localizedFilled(QStringLiteral("Install %@"), {QStringLiteral("LAME")}),
                                        11, TerminalCommandField::Surface::deck))
{
    auto* said = new QWidget;
    auto* line = new QHBoxLayout(said);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    // Aligned to the top so the symbol stays beside the first line when the sentence wraps.
    line->addWidget(new DeckSymbol(QStringLiteral("info.circle"), 11, [] { return Theme::textDim().resolve(); }), 0,
                    Qt::AlignTop);
    // Wrapped where the form is too narrow for the whole sentence.
    line->addWidget(label_, 1);
    auto* content = new QWidget;
    // The symbol and sentence share one widget, so they move as a unit when the command goes
    // beside or below them.
    new RowOrColumnLayout(said, command_, 6, 4, content);
    auto* indent = new FormIndent(content, this);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(indent);
}

} // namespace tarnwick
