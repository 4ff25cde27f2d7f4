#pragma once

#include <QList>
#include <QWidget>

namespace tarnwick {

class DeckSecondaryButton;
class DirectTransferSheet;
class ThemeText;

// The "This computer" card: the name nearby computers see, where incoming
// files are saved (home as "~") with Change…, the paired computers, each
// with Forget, and the link that opens the relay card while there is a
// relay address and the card is closed. Follows the centre's folder and
// paired list and the sheet's relay state. Main thread; the sheet outlives
// it.
class ThisComputerCard : public QWidget {
    Q_OBJECT
public:
    explicit ThisComputerCard(DirectTransferSheet& sheet, QWidget* parent = nullptr);

    ThemeText& seenAs() const { return *seenAs_; }
    ThemeText& folderPath() const { return *folder_; }
    DeckSecondaryButton& changeFolderButton() const { return *change_; }
    QWidget& pairedList() const { return *paired_; }
    const QList<ThemeText*>& pairedNames() const { return pairedNames_; }
    const QList<DeckSecondaryButton*>& forgetButtons() const { return forgets_; }
    ThemeText& relayLink() const { return *relayLink_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followName();
    void followFolder();
    void followPaired();
    void followRelay();

    DirectTransferSheet& sheet_;
    ThemeText* seenAs_;
    ThemeText* folder_;
    DeckSecondaryButton* change_;
    QWidget* paired_;
    QWidget* pairedRows_;
    QList<ThemeText*> pairedNames_;
    QList<DeckSecondaryButton*> forgets_;
    ThemeText* relayLink_;
};

} // namespace tarnwick
