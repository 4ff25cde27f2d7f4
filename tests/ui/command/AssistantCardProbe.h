#pragma once

#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/ThemeText.h"

#include <QStringList>
#include <QWidget>

namespace tarnwick::test {

// The texts a card shows, in the order they were made (the order shown).
inline QStringList shownTexts(const QWidget& card)
{
    QStringList texts;
    for (const ThemeText* text : card.findChildren<ThemeText*>())
        texts.append(text->text());
    return texts;
}

// The text shown exactly as `text`; none when there is none.
inline ThemeText* shownText(const QWidget& card, const QString& text)
{
    for (ThemeText* label : card.findChildren<ThemeText*>())
        if (label->text() == text)
            return label;
    return nullptr;
}

// The symbols a card shows, in order.
inline QStringList shownSymbols(const QWidget& card)
{
    QStringList symbols;
    for (const GlyphImage* glyph : card.findChildren<GlyphImage*>())
        symbols.append(glyph->symbol());
    return symbols;
}

} // namespace tarnwick::test
