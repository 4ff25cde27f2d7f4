/*
 * Builds the shelf's shared measures and buttons from the current theme. Both radii go through
 * byStyle, so the choice between styles is made in one place.
 */
#include "ui/shelf/ShelfLook.h"

#include "core/theme/ThemeRoles.h"
#include "ui/glyphs/SymbolCatalog.h"
#include "ui/kit/SheetButton.h"

#include <QAbstractButton>
#include <QToolButton>

namespace tarnwick::ShelfLook {

double cornerRadius() { return byStyle(10, 4, 6); }

// Instrument is asked first and wins if both tests hold.
double byStyle(double instrument, double teenage, double other)
{
    return Theme::isInstrument() ? instrument : Theme::isTeenage() ? teenage : other;
}

double shareRadius() { return byStyle(12, 6, 8); }

// `parent` must not be null: its pixel ratio is used to render the icon. The label is the only
// text, as the button shows none.
QAbstractButton* symbolButton(const QString& symbol, const QString& label, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    // Symbolic icons come in one dark ink: tinted, they read on dark panes.
    button->setIcon(QIcon(SymbolCatalog::tinted(symbol, 12, Theme::textDim().resolve(), parent->devicePixelRatioF())));
    button->setIconSize(QSize(12, 12));
    button->setToolTip(label);
    button->setAccessibleName(label);
    return button;
}

QAbstractButton* textButton(const QString& title, QWidget* parent)
{
    return new SheetButton(title, SheetButtonStyle::Weight::normal, parent);
}

} // namespace tarnwick::ShelfLook
