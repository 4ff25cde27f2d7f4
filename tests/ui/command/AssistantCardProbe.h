#pragma once

#include "ui/command/AssistantCardStyle.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/ThemeText.h"

#include <QStringList>
#include <QWidget>

namespace tarnwick::test {

// The texts a card shows, in the order they were made (the order shown),
// its chips' among them.
inline QStringList shownTexts(const QWidget& card)
{
    QStringList texts;
    for (const QWidget* widget : card.findChildren<QWidget*>()) {
        if (const auto* text = qobject_cast<const ThemeText*>(widget))
            texts.append(text->text());
        else if (const auto* chip = qobject_cast<const AssistantCardStyle::Chip*>(widget))
            texts.append(chip->text());
    }
    return texts;
}

// The chip that shows exactly `text`; none when there is none.
inline AssistantCardStyle::Chip* shownChip(const QWidget& card, const QString& text)
{
    for (AssistantCardStyle::Chip* chip : card.findChildren<AssistantCardStyle::Chip*>())
        if (chip->text() == text)
            return chip;
    return nullptr;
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
