#pragma once

#include "remote/transfers/TransferStage.h"

#include <QObject>

namespace tarnwick {

class DeckMainButton;
class DeckSecondaryButton;
class DirectTransferSheet;
class ThemeText;

// The sheet's footer for the stage at hand: a leading part (Cancel, End
// session, Close, with the note of the moving and the idle stage) and the
// main button (Codes match, Accept, Pause or Resume, New transfer, Connect
// or Get a code; none while connecting or waiting).
//
// Contract:
// - The footer is made again only when its parts change; otherwise the
//   main button's enabled state is brought up to date in place. Connect
//   needs a code text (spaces count); Get a code needs files and a relay
//   address.
// - A footer being replaced is disabled at once, so a Return while the old
//   one waits for deletion reaches only the new main button.
// Main thread; the sheet outlives it.
class TransferFooter : public QObject {
    Q_OBJECT
public:
    enum class Leading { cancel, endSession, cancelRunning, closeFinished, closeIdle };
    enum class Main { none, codesMatch, accept, pause, resume, newTransfer, connect, getCode };

    static Leading leadingFor(DirectTransfer::Stage::Kind stage);
    static Main mainFor(DirectTransfer::Stage::Kind stage, bool paused, int page);

    explicit TransferFooter(DirectTransferSheet& sheet);

    void follow();

    Leading leading() const { return leading_; }
    Main main() const { return main_; }
    DeckSecondaryButton& leadingButton() const { return *leadingButton_; }
    // The note before the leading button while moving or idle.
    ThemeText* note() const { return note_; }
    DeckMainButton* mainButton() const { return mainButton_; }

private:
    void rebuild();
    bool mainEnabled() const;

    DirectTransferSheet& sheet_;
    Leading leading_ = Leading::closeIdle;
    Main main_ = Main::none;
    bool built_ = false;
    // The parts of the footer now shown; each footer is made with new ones.
    DeckSecondaryButton* leadingButton_ = nullptr;
    ThemeText* note_ = nullptr;
    DeckMainButton* mainButton_ = nullptr;
};

} // namespace tarnwick
