#pragma once

#include "media/split/SplitVideoModel.h"

#include <QPointer>
#include <QString>

class QWidget;

namespace tarnwick {

class DeckFooter;
class DeckMainButton;
class DeckSecondaryButton;
class ThemeText;
class ToolProgressBar;

// The split tool's footer over its model: at its start the progress bar
// (at most 220 wide) and its line with Stop while analysing or saving,
// once saved the green line of what was written ("3 files in “Holiday
// shots”", cut in the middle) and Close, else the line of what the save
// leaves ("Original stays untouched", "2 left out") while an analysis is
// there, and Close; at its end the main button that splits the kept shots,
// enabled only when ready with a kept shot, and once saved "Show files".
//
// Contract: `make` builds the footer for the phase as it stands (the
// caller puts it in and takes the old one out); `refresh` brings its texts,
// bar and the main button's title and enabling up to date without a new
// footer. Stop runs `stop`, Close `close`, the main button `split`, and
// `showFiles` once saved.
// Main thread.
class SplitFooter {
public:
    struct Actions {
        std::function<void()> stop;
        std::function<void()> close;
        std::function<void()> split;
        std::function<void()> showFiles;
    };

    SplitFooter(const SplitVideoModel& model, Actions actions);

    // "Finding shots…", or "Saving shot 3 of 7…" for the save's progress.
    static QString progressText(const SplitVideoModel& model);
    // "Split into shots", "Save the shot" or "Split into 7 shots".
    static QString mainTitle(const SplitVideoModel& model);
    // "2 left out", "Original stays untouched", or empty without an analysis.
    static QString restingText(const SplitVideoModel& model);

    DeckFooter* make();
    void refresh();

    // The parts of the footer last made; none where that footer has none.
    DeckMainButton* mainButton() const;
    DeckSecondaryButton* secondary() const;
    ThemeText* line() const;
    ToolProgressBar* bar() const;

private:
    bool running() const;

    const SplitVideoModel& model_;
    Actions actions_;
    QPointer<DeckMainButton> main_;
    QPointer<DeckSecondaryButton> secondary_;
    QPointer<ThemeText> line_;
    QPointer<ToolProgressBar> bar_;
};

} // namespace tarnwick
