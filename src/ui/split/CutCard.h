#pragma once

#include "media/split/SplitVideoModel.h"

#include <QWidget>

#include <functional>

class QBoxLayout;

namespace tarnwick {

class DeckSecondaryButton;
class PillSwitch;
class ThemeText;

// The content of the split tool's "Cut" card, 10 apart: the save mode
// switch ("Keep quality · fast" / "Frame-exact · re-encode", the stored
// "splitMode"), the sentence that says what the mode does (wrapping), and
// the destination ("Saves to “Holiday shots” in Videos" after a folder
// symbol) with "Change…" beside it, or under it when the form is narrow.
// The switch and "Change…" are disabled while saving; "Change…" runs
// `choose`. Main thread.
class CutCard : public QWidget {
    Q_OBJECT
public:
    CutCard(SplitVideoModel& model, std::function<void()> choose, QWidget* parent = nullptr);

    static QString modeNote(bool exact);

    PillSwitch& modeSwitch() const { return *switch_; }
    ThemeText& note() const { return *note_; }
    ThemeText& destination() const { return *destination_; }
    DeckSecondaryButton& changeButton() const { return *change_; }
    bool stacked() const { return stacked_; }

private:
    void follow();
    void arrange();

    SplitVideoModel& model_;
    PillSwitch* switch_;
    ThemeText* note_;
    ThemeText* destination_;
    DeckSecondaryButton* change_;
    QWidget* line_;
    QBoxLayout* place_;
    bool stacked_ = false;
};

} // namespace tarnwick
