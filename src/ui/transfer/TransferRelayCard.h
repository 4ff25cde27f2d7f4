#pragma once

#include <QWidget>

class QLineEdit;

namespace tarnwick {

class DeckSecondaryButton;
class DirectTransferSheet;

// The "Relay for codes" card: what the relay is for, the address field
// bound to the sheet's relay text, and Save, disabled while the text makes
// no address (canSaveRelay). Shown while the sheet asks for it
// (showsRelayCard). One on each page, both over the same sheet state.
// Main thread; the sheet outlives it.
class TransferRelayCard : public QWidget {
    Q_OBJECT
public:
    explicit TransferRelayCard(DirectTransferSheet& sheet, QWidget* parent = nullptr);

    QLineEdit& field() const { return *field_; }
    DeckSecondaryButton& saveButton() const { return *save_; }

private:
    void follow();

    DirectTransferSheet& sheet_;
    QLineEdit* field_;
    DeckSecondaryButton* save_;
};

} // namespace tarnwick
