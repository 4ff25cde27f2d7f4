#include "ui/player/PlayerButtons.h"

#include "platform/text/Localization.h"
#include "ui/glyphs/SymbolCatalog.h"

#include <QToolButton>

namespace tarnwick::PlayerButtons {

QToolButton* symbol(const QString& symbol, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(symbol);
    button->setAutoRaise(true);
    button->setIcon(SymbolCatalog::icon(symbol));
    button->setToolTip(localized(tip));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QToolButton* titled(const QString& title, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(title);
    button->setAutoRaise(true);
    button->setText(localized(title));
    if (!tip.isEmpty())
        button->setToolTip(localized(tip));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace tarnwick::PlayerButtons
