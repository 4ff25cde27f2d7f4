#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

class QLabel;

namespace tarnwick {

class DeckCard;
class DirectTransferSheet;
class NearbyComputerRow;
class ThemeText;
class TransferDropZone;

// The "Send" page of the direct-transfer sheet: the drop zone, then, only
// while files are listed, the list of them (its header with the count and
// the total, a row per entry with its icon, name, detail and remove
// button) and the "Computers nearby" card, a row per computer the centre
// lists, or the empty text. Rows are made again whenever the files, their
// survey, the computers, their nicknames or the open editor change.
// Main thread; the sheet outlives it.
class TransferSendPage : public QWidget {
    Q_OBJECT
public:
    explicit TransferSendPage(DirectTransferSheet& sheet, QWidget* parent = nullptr);

    class FileRow;

    TransferDropZone& dropZone() const { return *drop_; }
    QWidget& fileList() const { return *fileList_; }
    ThemeText& fileSummary() const { return *summary_; }
    const QList<FileRow*>& fileRows() const { return fileRows_; }
    DeckCard& nearbyCard() const { return *nearbyCard_; }
    ThemeText& nobodyNearby() const { return *nobody_; }
    const QList<NearbyComputerRow*>& nearbyRows() const { return nearbyRows_; }
    // Where the relay card goes, under the others.
    QWidget& relaySlot() const { return *relaySlot_; }

private:
    void followFiles();
    void followSurvey();
    void followNearby();

    DirectTransferSheet& sheet_;
    TransferDropZone* drop_;
    QWidget* fileList_;
    ThemeText* summary_;
    QWidget* rowsHolder_;
    QList<FileRow*> fileRows_;
    DeckCard* nearbyCard_;
    ThemeText* nobody_;
    QWidget* nearbyHolder_;
    QList<NearbyComputerRow*> nearbyRows_;
    QWidget* relaySlot_;
};

// One listed file or folder.
class TransferSendPage::FileRow : public QWidget {
    Q_OBJECT
public:
    FileRow(DirectTransferSheet& sheet, const QUrl& file, QWidget* parent = nullptr);

    const QUrl& file() const { return file_; }
    ThemeText& name() const { return *name_; }
    ThemeText& detail() const { return *detail_; }
    QWidget& removeButton() const { return *remove_; }
    // Shows what the survey found; the icon waits for it, as finding it
    // reads the disk.
    void follow(const DirectTransferSheet& sheet);

private:
    QUrl file_;
    QLabel* icon_;
    ThemeText* name_;
    ThemeText* detail_;
    QWidget* remove_;
};

} // namespace tarnwick
