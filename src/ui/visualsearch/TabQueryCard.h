#pragma once

#include "ui/visualsearch/QueryFrame.h"

class QHBoxLayout;

namespace tarnwick {

class DeckMainButton;
class PictureChip;
class ThemeText;
class WordsField;

// The tab form's query card: the picture chip, the words field (2 to 6
// lines, at least 56 points tall, 40 when compact) and the action row, on
// the card's fill (the glass card fill, white at 6 % dark and 45 % light,
// when the theme has glass on, else the elevated colour) with corners
// Theme::radius(20) (16 compact), padded 20 (14 compact), its border lit
// in the signal orange at 60 % (QueryFrame). A picture dropped on it that
// cannot be decoded is named in the note.
//
// The action row: the slot of the picture button (pictureButtonSlot, an
// empty row position the search by picture fills with "Add image"), the
// hint "or paste Ctrl+V" (not when compact), a flexible gap of at least 8,
// and the main button "Search", enabled while the state can search and no
// search runs; it and Return in the words run the search.
// Main thread.
class TabQueryCard : public QueryFrame {
    Q_OBJECT
public:
    explicit TabQueryCard(VisualSearchState& state, QWidget* parent = nullptr);

    void setCompact(bool compact);
    bool compact() const { return compact_; }

    WordsField& words() const { return *words_; }
    PictureChip& chip() const { return *chip_; }
    ThemeText& hint() const { return *hint_; }
    DeckMainButton& searchButton() const { return *search_; }
    QHBoxLayout& pictureButtonSlot() const { return *pictureSlot_; }

private:
    void refresh();

    bool compact_ = false;
    PictureChip* chip_;
    WordsField* words_;
    QHBoxLayout* pictureSlot_;
    ThemeText* hint_;
    DeckMainButton* search_;
};

} // namespace tarnwick
