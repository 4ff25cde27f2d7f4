#pragma once

class QWidget;

namespace tarnwick {

class ThemeText;
class ToolProgressBar;

// A footer's progress while its job runs: a bar in the signal orange, at
// least 120 and at most `widest` points wide, over a dim 12-point line the
// footer writes the progress into. The column owns both; the footer places
// the column in its row.
struct DeckProgressColumn {
    QWidget* column = nullptr;
    ToolProgressBar* bar = nullptr;
    ThemeText* line = nullptr;
};

DeckProgressColumn deckProgressColumn(int widest);

} // namespace tarnwick
