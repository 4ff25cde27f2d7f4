/*
 * Builds the footer for the page's current state and decides when a new one is needed. remade
 * compares a snapshot of the main button's action and title, the status and the copied flag with
 * the last one, and returns either a fresh footer or null. After a null, refresh updates what may
 * change without a rebuild: the button's enabled state and the text of the working and notes
 * states. Clicks go back to the page. The widgets are held through guarded pointers, since the
 * footer is handed to the caller and may be deleted there.
 */
#include "ui/callnotes/CallNotesFooter.h"

#include "platform/text/Localization.h"
#include "ui/callnotes/CallNotesLooks.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/TurningArc.h"

using namespace Qt::StringLiterals;

namespace tarnwick {

using Status = CallNotesPage::Status;
using Main = CallNotesPage::Main;

CallNotesFooter::CallNotesFooter(CallNotesPage& page) : page_(page) {}

DeckFooter* CallNotesFooter::remade()
{
    const CallNotesPage::MainButton button = page_.mainButton();
    const Shown now{button.action, button.title, page_.status(), page_.copied()};
    // main_ reads null once the footer handed out earlier has been destroyed, so a new one is made
    // then even if the state is the same.
    if (shown_ == now && main_)
        return nullptr;
    shown_ = now;
    return make();
}

void CallNotesFooter::refresh()
{
    // The enabled state is not part of the snapshot, so a change of it alone makes no new footer
    // and has to be applied here.
    if (main_)
        main_->setActionEnabled(page_.mainButton().enabled);
    if (!text_)
        return;
    if (page_.status() == Status::working)
        text_->setText(page_.job().detail());
    else if (page_.status() == Status::notes)
        text_->setText(page_.savedLine());
}

DeckFooter* CallNotesFooter::make()
{
    const CallNotesPage::MainButton button = page_.mainButton();
    const Status status = page_.status();
    QList<QWidget*> leading;
    // Not every status sets both: starting has no secondary button and close has no text. Without
    // the reset the accessors could still return widgets of the previous footer while it lives.
    text_ = nullptr;
    secondary_ = nullptr;
    const auto secondary = [this, &leading](const QString& title, std::function<void()> action) {
        secondary_ = new DeckSecondaryButton(title, false, std::move(action));
        leading.append(secondary_);
    };
    switch (status) {
    case Status::starting:
    case Status::saving:
        leading.append(new TurningArc(12, CallNotesLooks::dimInk));
        text_ = CallNotesLooks::smallText(
            localized(status == Status::starting ? u"Starting…"_s : u"Saving the recording…"_s), CallNotesLooks::dimInk,
            false);
        leading.append(text_);
        break;
    case Status::recording:
        text_ = CallNotesLooks::smallText(localized(u"Recording — stop when the call ends"_s), CallNotesLooks::dimInk,
                                          false);
        leading.append(text_);
        secondary(u"Cancel"_s, [this] { page_.cancelRecording(); });
        break;
    case Status::working: {
        text_ = new ThemeText({.size = 12, .tracking = true, .ink = CallNotesLooks::dimInk, .elide = Qt::ElideRight},
                              page_.job().detail());
        leading.append(text_);
        secondary(u"Stop"_s, [this] { page_.stopJob(); });
        break;
    }
    case Status::notes:
        // Elided in the middle, so a line too long for the footer keeps both its start and its
        // end.
        text_ = new ThemeText({.size = 12, .tracking = true, .ink = CallNotesLooks::savedInk, .elide = Qt::ElideMiddle},
                              page_.savedLine());
        leading.append(text_);
        // The copied flag is in the snapshot, so when it flips remade builds a footer with the
        // other title.
        secondary(page_.copied() ? u"Copied"_s : u"Copy notes"_s, [this] { page_.copyNotes(); });
        break;
    case Status::close:
        secondary(u"Close"_s, [this] { page_.dismiss(); });
        break;
    }
    QWidget* status_line = CallNotesLooks::row(10, leading, false);
    // Copied into the click handler, so a button performs the action it was made for; a different
    // action changes the snapshot and brings a new button.
    const Main action = button.action;
    main_ = new DeckMainButton(button.title, button.enabled, button.symbol, false, [this, action] { act(action); });
    return new DeckFooter(status_line, main_);
}

void CallNotesFooter::act(Main action)
{
    switch (action) {
    case Main::startRecording: page_.startRecording(); break;
    case Main::stopAndTakeNotes: page_.stopAndTakeNotes(); break;
    // A file and a finished recording share one call; the page itself knows which source it has.
    case Main::takeNotesOnFile:
    case Main::takeNotesOnRecording: page_.takeNotes(); break;
    case Main::showFiles: page_.showFiles(); break;
    }
}

} // namespace tarnwick
