#pragma once

#include "remote/transfers/TransferNode.h"

#include <QWidget>

class QLineEdit;

namespace tarnwick {

class DeckSecondaryButton;
class DirectTransferSheet;
class ThemeText;

// One computer of the nearby list: the laptop symbol, then its display
// name (with the advertised name after it when it has a nickname) and the
// pencil, or, while the sheet renames it, the nickname editor (the draft,
// the advertised name as placeholder, focused; Return stores, Escape
// drops); and "Send", which sends the sheet's files to it. A right-click
// opens its menu: "Rename…", and "Use Network Name" while it has a
// nickname. Main thread; the sheet outlives it.
class NearbyComputerRow : public QWidget {
    Q_OBJECT
public:
    NearbyComputerRow(DirectTransferSheet& sheet, const DirectTransfer::TransferNode::Nearby& computer,
                      QWidget* parent = nullptr);

    const DirectTransfer::TransferNode::Nearby& computer() const { return computer_; }
    // None while the editor is open.
    ThemeText* name() const { return name_; }
    ThemeText* networkName() const { return networkName_; }
    QWidget* pencil() const { return pencil_; }
    // None while the editor is closed.
    QLineEdit* editor() const { return editor_; }
    DeckSecondaryButton& sendButton() const { return *send_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DirectTransferSheet& sheet_;
    DirectTransfer::TransferNode::Nearby computer_;
    ThemeText* name_ = nullptr;
    ThemeText* networkName_ = nullptr;
    QWidget* pencil_ = nullptr;
    QLineEdit* editor_ = nullptr;
    DeckSecondaryButton* send_;
};

} // namespace tarnwick
