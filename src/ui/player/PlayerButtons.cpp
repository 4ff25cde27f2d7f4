/*
 * Builds flat tool buttons that take no focus, showing either a tinted symbol or a localised
 * title. A symbol button carries its symbol's name in a dynamic property, which a theme change
 * reads back to draw the icon again.
 */
#include "ui/player/PlayerButtons.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/glyphs/SymbolCatalog.h"

#include <QToolButton>

namespace tarnwick::PlayerButtons {

void setSymbol(QToolButton& button, const QString& symbol)
{
    button.setProperty("symbol", symbol);
    // The desktop's symbolic icons are dark: drawn in the theme's text
    // colour they read on a dark band too.
    button.setIcon(QIcon(SymbolCatalog::tinted(symbol, 16, Theme::text().resolve(), button.devicePixelRatioF())));
}

QToolButton* symbol(const QString& symbol, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(symbol);
    button->setAutoRaise(true);
    setSymbol(*button, symbol);
    // With the button as context the connection ends when it is deleted, so the captured pointer
    // never outlives it. Reading the property keeps a symbol swapped in later by setSymbol.
    QObject::connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, button,
                     [button] { setSymbol(*button, button->property("symbol").toString()); });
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
