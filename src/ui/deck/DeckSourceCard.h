#pragma once

#include "ui/deck/DeckCardBackground.h"

#include <QUrl>

#include <optional>

namespace tarnwick {

class DeckFileTile;
class DeckSymbol;
class ThemeText;
class ThumbnailCache;

// The card naming a tool's source: the file's bare tile (none without a
// URL), its title (13 medium, cut in the middle) over its note (11 in the
// dim colour, cut at the end), then, at least `gap` later, an arrow and
// the tool's symbol in the signal orange; outlined, padded. Texts are
// localised. Main thread.
class DeckSourceCard : public DeckCardBackground {
    Q_OBJECT
public:
    DeckSourceCard(const std::optional<QUrl>& url, const QString& title, const QString& note, const QString& symbol,
                   double gap, QWidget* parent = nullptr);
    DeckSourceCard(const std::optional<QUrl>& url, const QString& title, const QString& note, const QString& symbol,
                   double gap, ThumbnailCache& cache, QWidget* parent = nullptr);

    DeckFileTile* tile() const { return tile_; }
    ThemeText& title() const { return *title_; }
    ThemeText& note() const { return *note_; }
    DeckSymbol& symbol() const { return *symbol_; }

private:
    DeckFileTile* tile_ = nullptr;
    ThemeText* title_;
    ThemeText* note_;
    DeckSymbol* symbol_;
};

} // namespace tarnwick
