#pragma once

#include "ui/deck/DeckCardBackground.h"

namespace tarnwick {

class DeckSecondaryButton;
class DirectTransferSheet;
class GlyphImage;
class ThemeText;

// The card of a finished transfer, on the finished green at 10 %: "Sent to
// NAME" or "Received from NAME" under the peer's display name, the number
// of items and their bytes, and, after a receive that brought items, "Show
// in the pane". Follows the stage and the nicknames. Main thread; the
// sheet outlives it.
class TransferDoneView : public DeckCardBackground {
    Q_OBJECT
public:
    explicit TransferDoneView(DirectTransferSheet& sheet, QWidget* parent = nullptr);

    ThemeText& headline() const { return *headline_; }
    ThemeText& summary() const { return *summary_; }
    DeckSecondaryButton& showInPaneButton() const { return *show_; }

private:
    void follow();

    DirectTransferSheet& sheet_;
    ThemeText* headline_;
    ThemeText* summary_;
    DeckSecondaryButton* show_;
};

} // namespace tarnwick
