/*
 * Shows one centred glyph as a menu button and repaints it when the theme changes. The base class
 * takes `build` and the menu; the code here supplies the fixed size, the texts and the picture. A
 * new symbol or a theme signal only asks for an update, and the ink is looked up in paintEvent, so
 * no colour of an older theme is kept.
 */
#include "ui/chrome/ToolbarIconMenu.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "platform/text/Localization.h"
#include "ui/chrome/ToolbarIconButton.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/menus/ThemedMenu.h"

#include <QPainter>

#include <optional>

namespace tarnwick {
namespace {

constexpr double kGlyph = 16;

} // namespace

ToolbarIconMenu::ToolbarIconMenu(const QString& symbol, const QString& help, Build build, QWidget* parent)
    : ToolbarIconMenu(symbol, help, std::move(build), ThemedMenu::shared(), parent)
{
}

ToolbarIconMenu::ToolbarIconMenu(const QString& symbol, const QString& help, Build build, ThemedMenu& menu,
                                 QWidget* parent)
    : ThemedMenuButton(std::move(build), menu, parent), symbol_(symbol)
{
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::NoFocus);
    setHelp(help);
    const auto repaint = [this] { update(); };
    // `this` is the context of both connections, so they end with the button and the lambda cannot
    // run on a destroyed one.
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, repaint);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, repaint);
}

void ToolbarIconMenu::setSymbol(const QString& symbol)
{
    if (symbol == symbol_)
        return;
    symbol_ = symbol;
    update();
}

void ToolbarIconMenu::setHelp(const QString& help)
{
    const QString shown = help.isEmpty() ? help : localized(help);
    setToolTip(shown);
    setAccessibleName(shown);
}

QSize ToolbarIconMenu::sizeHint() const { return {ToolbarIconButton::kWidth, ToolbarIconButton::kHeight}; }

void ToolbarIconMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::optional<QColor> ink =
        Theme::hasToolbarInk() ? std::optional<QColor>(Theme::toolbarInk().resolve()) : std::nullopt;
    // kGlyph is a double, so the division keeps halves; at 32 × 28 the glyph starts at (8, 6).
    const QRectF glyph((width() - kGlyph) / 2, (height() - kGlyph) / 2, kGlyph, kGlyph);
    GlyphImage::paint(painter, glyph, symbol_, ink, false);
}

} // namespace tarnwick
