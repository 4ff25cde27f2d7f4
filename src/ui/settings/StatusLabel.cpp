/*
 * Puts a glyph, a text and an optional caption in a row. The two texts take their colour as a
 * function, while the glyph takes a finished colour and is given a new one when the theme changes.
 */
#include "ui/settings/StatusLabel.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/ThemeText.h"

#include <QHBoxLayout>

namespace tarnwick {

// The ink must hold a callable, since it is called right here for the glyph. Without a caption
// caption_ stays null.
StatusLabel::StatusLabel(const QString& symbol, const QString& text, std::function<QColor()> ink,
                         const std::optional<QString>& caption, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    glyph_ = new GlyphImage(symbol, 12, ink());
    text_ = new ThemeText({.size = 11, .ink = ink}, text);
    row->addWidget(glyph_);
    row->addWidget(text_);
    if (caption) {
        row->addSpacing(4);
        caption_ = new ThemeText({.size = 10, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }},
                                 *caption);
        row->addWidget(caption_);
    }
    // The last use of ink, so it can be moved; the text was given its own copy above. With this as
    // the context, the connection ends with the label.
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this,
            [this, ink = std::move(ink)] { glyph_->setInk(ink()); });
}

// The colour is looked up inside the function and not before it, so each call gives the current
// theme's accent.
StatusLabel* StatusLabel::accented(const QString& symbol, const QString& text, const std::optional<QString>& caption)
{
    return new StatusLabel(symbol, text, [] { return Theme::accentInk().resolve(); }, caption);
}

StatusLabel* StatusLabel::dimmed(const QString& symbol, const QString& text, const std::optional<QString>& caption)
{
    return new StatusLabel(symbol, text, [] { return Theme::textDim().resolve(); }, caption);
}

} // namespace tarnwick
