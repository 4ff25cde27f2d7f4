#pragma once

#include "ui/deck/DeckCardBackground.h"

#include <QString>

#include <optional>

namespace tarnwick {

class Mono;

// A deck card: an optional caption row over any content, on the card
// background with its outline (deckCardBackground(true)).
//
// Contract:
// - The caption row is there only with a title or an accessory: the title,
//   localised and in capitals, as Mono without an ink of its own, a
//   flexible gap, then the accessory at the right end; spacing 10.
// - Caption and content are 12 apart when compact, 16 otherwise.
// Main thread.
class DeckCard : public DeckCardBackground {
    Q_OBJECT
public:
    DeckCard(std::optional<QString> title, QWidget* accessory, QWidget* content, QWidget* parent = nullptr);

    Mono* caption() const { return caption_; }
    QWidget* captionRow() const { return captionRow_; }
    QWidget* content() const { return content_; }

protected:
    void relayout() override;

private:
    Mono* caption_ = nullptr;
    QWidget* captionRow_ = nullptr;
    QWidget* content_;
};

} // namespace tarnwick
