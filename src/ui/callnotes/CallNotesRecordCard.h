#pragma once

#include "ui/deck/DeckCard.h"

#include <QAbstractButton>

class QVBoxLayout;

namespace tarnwick {

class CallNotesLive;
class CallNotesPage;
class DeckSwitchRow;
class ThemeText;

// A text that is a button: its title in the text colour, small, on no
// plate; a focus ring while it has the keyboard. Main thread.
class CallNotesTextButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CallNotesTextButton(const QString& title, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The "Record" card: the two sources' switches, or the live display while
// the recorder records; always the consent hint and the save folder, with
// "Change…" unless the page is busy. Follows the page. Main thread.
class CallNotesRecordCard : public DeckCard {
    Q_OBJECT
public:
    explicit CallNotesRecordCard(CallNotesPage& page, QWidget* parent = nullptr);

    DeckSwitchRow& micRow() const { return *mic_; }
    DeckSwitchRow& systemRow() const { return *system_; }
    ThemeText& consentHint() const { return *consent_; }
    ThemeText& folderText() const { return *folder_; }
    QAbstractButton& changeButton() const { return *change_; }
    CallNotesLive* live() const { return live_; }

    // Shows the page as it stands.
    void follow();

private:
    CallNotesPage& page_;
    QVBoxLayout* column_;
    QWidget* switches_;
    DeckSwitchRow* mic_;
    DeckSwitchRow* system_;
    CallNotesLive* live_ = nullptr;
    ThemeText* consent_;
    ThemeText* folder_;
    CallNotesTextButton* change_;
};

} // namespace tarnwick
