#pragma once

#include "remote/transfers/TransferRecords.h"

#include <QString>
#include <QWidget>

namespace tarnwick {

class DeckSecondaryButton;
class DirectTransferSheet;
class Mono;
class ThemeText;
class ToolProgressBar;

// The card of a running transfer: "TO “NAME”" or "FROM “NAME”" under the
// peer's display name, the current file, the bar in the signal orange, the
// detail line (amounts, then the reconnect, the pause or the speed and the
// time left) and, while the centre counts a stall, the notice that says
// what usually holds the other side, with "Copy Diagnostics".
//
// Contract: follows the centre's stage, progress, pause, reconnect, stall
// and nicknames; shows nothing of its own outside `moving`. Main thread;
// the sheet outlives it.
class TransferProgressCard : public QWidget {
    Q_OBJECT
public:
    explicit TransferProgressCard(DirectTransferSheet& sheet, QWidget* parent = nullptr);

    // The file alone for fewer than two files, else "2 of 5: path".
    static QString fileLine(const DirectTransfer::Progress& progress);
    // done ÷ total, capped at 1; 0 without a positive total.
    static double fraction(const DirectTransfer::Progress& progress);
    // "1.2 MB of 3 MB", then "  ·  connection lost — reconnecting…", or
    // "  ·  paused", or the speed and, with an estimate, the time left.
    static QString detail(const DirectTransfer::Progress& progress, bool reconnecting, bool paused);
    // What a stall of `seconds` means on the sending or the receiving side.
    static QString stallNotice(bool sending, int seconds);

    Mono& title() const { return *title_; }
    ThemeText& file() const { return *file_; }
    ToolProgressBar& bar() const { return *bar_; }
    ThemeText& detailLine() const { return *detail_; }
    QWidget& stall() const { return *stall_; }
    ThemeText& stallText() const { return *stallText_; }
    DeckSecondaryButton& copyDiagnosticsButton() const { return *copy_; }

private:
    void follow();

    DirectTransferSheet& sheet_;
    Mono* title_;
    ThemeText* file_;
    ToolProgressBar* bar_;
    ThemeText* detail_;
    QWidget* stall_;
    ThemeText* stallText_;
    DeckSecondaryButton* copy_;
};

} // namespace tarnwick
