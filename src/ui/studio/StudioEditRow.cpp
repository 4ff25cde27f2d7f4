#include "ui/studio/StudioEditRow.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/SymbolButton.h"
#include "ui/kit/ThemeText.h"

#include <QHBoxLayout>

namespace tarnwick {

using namespace Qt::StringLiterals;

StudioEditRow::StudioEditRow(const QString& symbol, const QString& text, std::function<void()> undo, QWidget* parent)
    : QWidget(parent)
    // The orange symbol marks the row's kind; it is no text, so the 3:1 of
    // a coloured edge is what it must reach.
    , symbol_(new DeckSymbol(symbol, 12, [] { return Theme::outlineInk(signalOrange()); }))
    , text_(new ThemeText({.size = 12, .tracking = true, .elide = Qt::ElideRight}, text))
    , undo_(new SymbolButton(u"xmark.circle.fill"_s, 12, [] { return Theme::textDim().resolve(); }))
{
    undo_->setHelp(localized(u"Undo this"_s));
    connect(undo_, &QAbstractButton::clicked, this, [undo = std::move(undo)] { undo(); });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(symbol_, 0, Qt::AlignVCenter);
    row->addWidget(text_, 1, Qt::AlignVCenter);
    row->addWidget(undo_, 0, Qt::AlignVCenter);
}

} // namespace tarnwick
