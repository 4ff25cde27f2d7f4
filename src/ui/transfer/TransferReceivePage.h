#pragma once

#include <QWidget>

class QLineEdit;

namespace tarnwick {

class DirectTransferSheet;
class ThemeText;
class ThisComputerCard;
class TransferRelayCard;

// The "Receive" page of the direct-transfer sheet: the Import QR card,
// "or paste the connection code", the code field (Return submits) with its
// paste button, the code's problem while there is one, the relay card and
// the "This computer" card. The field follows the sheet's code text.
// Main thread; the sheet outlives it.
class TransferReceivePage : public QWidget {
    Q_OBJECT
public:
    explicit TransferReceivePage(DirectTransferSheet& sheet, QWidget* parent = nullptr);

    QWidget& importCard() const { return *import_; }
    QLineEdit& codeField() const { return *field_; }
    QWidget& pasteButton() const { return *paste_; }
    QWidget& problemRow() const { return *problemRow_; }
    ThemeText& problem() const { return *problem_; }
    TransferRelayCard& relayCard() const { return *relay_; }
    ThisComputerCard& thisComputer() const { return *thisComputer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    DirectTransferSheet& sheet_;
    QWidget* import_;
    QLineEdit* field_;
    QWidget* paste_;
    QWidget* problemRow_;
    ThemeText* problem_;
    TransferRelayCard* relay_;
    ThisComputerCard* thisComputer_;
};

} // namespace tarnwick
