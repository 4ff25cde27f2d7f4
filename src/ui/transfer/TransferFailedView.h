#pragma once

#include "ui/deck/DeckCardBackground.h"

namespace tarnwick {

class DirectTransferSheet;
class ThemeText;

// The card of a failed transfer, on the danger colour at 10 %: the
// failure's sentence as the centre wrote it, selectable so it can be
// copied. Follows the stage. Main thread; the sheet outlives it.
class TransferFailedView : public DeckCardBackground {
    Q_OBJECT
public:
    explicit TransferFailedView(DirectTransferSheet& sheet, QWidget* parent = nullptr);

    ThemeText& message() const { return *message_; }

private:
    void follow();

    DirectTransferSheet& sheet_;
    ThemeText* message_;
};

} // namespace tarnwick
