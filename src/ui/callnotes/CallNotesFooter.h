#pragma once

#include "ui/callnotes/CallNotesPage.h"

#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/kit/ThemeText.h"

#include <QPointer>

namespace tarnwick {

class DeckFooter;

// The page's footer as the page's state asks: the status line (a spinner
// and "Starting…" or "Saving the recording…"; "Recording — stop when the
// call ends" and Cancel; the job's detail and Stop; the saved file and
// Copy notes / Copied; Close) beside the main button. Main thread.
class CallNotesFooter {
public:
    explicit CallNotesFooter(CallNotesPage& page);

    // A new footer when what it shows changed, else none (`refresh` then
    // keeps the one shown up to date).
    DeckFooter* remade();
    void refresh();

    DeckMainButton* mainButton() const { return main_; }
    DeckSecondaryButton* secondary() const { return secondary_; }
    ThemeText* statusText() const { return text_; }

private:
    struct Shown {
        CallNotesPage::Main main;
        QString title;
        CallNotesPage::Status status;
        bool copied;
        bool operator==(const Shown&) const = default;
    };

    DeckFooter* make();
    void act(CallNotesPage::Main action);

    CallNotesPage& page_;
    std::optional<Shown> shown_;
    QPointer<DeckMainButton> main_;
    QPointer<DeckSecondaryButton> secondary_;
    QPointer<ThemeText> text_;
};

} // namespace tarnwick
