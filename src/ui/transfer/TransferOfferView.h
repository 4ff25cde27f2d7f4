#pragma once

#include "remote/transfers/TransferRecords.h"

#include <QString>
#include <QUrl>
#include <QWidget>

#include <optional>

namespace tarnwick {

class DeckSecondaryButton;
class DirectTransferSheet;
class Mono;
class ThemeText;

// What another computer offers: "FROM “NAME”" under the network name it
// gave, the one file's path or "N files", the total size and the folder it
// will be saved to (home as "~"), for several files the first six paths
// and how many more, and "Save somewhere else…", the save-folder chooser.
//
// Contract: follows the stage and the centre's folder, so the size line
// names the folder Accept would answer with at that moment. The two long
// lines keep to two lines, cut in the middle. Main thread; the sheet
// outlives it.
class TransferOfferView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kListed = 6;

    explicit TransferOfferView(DirectTransferSheet& sheet, QWidget* parent = nullptr);

    // The one file's path, else "N files".
    static QString mainLine(const DirectTransfer::Offer& offer);
    // "1.5 MB · saves to ~/Downloads".
    static QString sizeLine(const DirectTransfer::Offer& offer, const QUrl& folder);
    // For two files or more the first six paths, one a line, and "… and N
    // more" beyond them; none for one file.
    static std::optional<QString> listing(const DirectTransfer::Offer& offer);

    Mono& title() const { return *title_; }
    // The texts in full; the labels may show them cut.
    const QString& mainText() const { return main_; }
    const QString& sizeText() const { return size_; }
    ThemeText& listLabel() const { return *list_; }
    DeckSecondaryButton& saveElsewhereButton() const { return *elsewhere_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();
    void fit();

    DirectTransferSheet& sheet_;
    QString main_;
    QString size_;
    Mono* title_;
    ThemeText* mainLabel_;
    ThemeText* sizeLabel_;
    ThemeText* list_;
    DeckSecondaryButton* elsewhere_;
};

} // namespace tarnwick
