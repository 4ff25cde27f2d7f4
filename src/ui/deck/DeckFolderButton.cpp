/*
 * Draws a bare folder glyph over the whole button; a click comes out as the inherited clicked
 * signal.
 */
#include "ui/deck/DeckFolderButton.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/glyphs/GlyphImage.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace tarnwick {

DeckFolderButton::DeckFolderButton(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setToolTip(localized(u"Choose a folder…"_s));
    setAccessibleName(localized(u"Choose a folder…"_s));
}

void DeckFolderButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Fading through the painter leaves the colour itself alone, which is resolved again at each
    // paint.
    painter.setOpacity(isEnabled() ? 1.0 : kDisabledOpacity);
    GlyphImage::paint(painter, QRectF(rect()), u"folder"_s, Theme::textDim().resolve(), false);
}

} // namespace tarnwick
