#pragma once

#include "ui/visualsearch/QueryFrame.h"

class QAbstractButton;
class QHBoxLayout;

namespace tarnwick {

class PictureChip;
class WordsField;

// The window form's query row: the "sparkle.magnifyingglass" symbol in the
// accent, the picture chip while a picture is set, the one-line words
// field (content font 14) whose Return runs the search, the button that
// clears the words while there are any, and the slot of the picture button
// (pictureButtonSlot, an empty row position the search by picture fills).
// Padded 10 at the sides and 7 above and below, spacing 8, on the elevated
// colour with the style's corner radius (10 instrument, 4 teenage, else
// 6), its border lit in the accent (QueryFrame). A picture that cannot be
// decoded changes nothing and shows no note. Main thread.
class WindowQueryRow : public QueryFrame {
    Q_OBJECT
public:
    explicit WindowQueryRow(VisualSearchState& state, QWidget* parent = nullptr);

    WordsField& words() const { return *words_; }
    PictureChip& chip() const { return *chip_; }
    QAbstractButton& clearButton() const { return *clear_; }
    QHBoxLayout& pictureButtonSlot() const { return *pictureSlot_; }

private:
    void refresh();

    PictureChip* chip_;
    WordsField* words_;
    QAbstractButton* clear_;
    QHBoxLayout* pictureSlot_;
};

} // namespace tarnwick
