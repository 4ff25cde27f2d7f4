#pragma once

#include "ui/deck/DeckSaveFolder.h"

#include <QAbstractButton>
#include <QUrl>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace tarnwick {

class PillSwitch;
class ThemeText;
class UpscaleSheetState;

// The content of the upscale page's "Save destination" card and its folder
// button: the switch of "Same folder" and "Other pane" (no position lit
// while a chosen folder is the destination), then the destination line
// (UpscaleDeckText::destinationText: dim, one line cut at its start, or the
// problem in the danger colour, wrapped) and the first result's planned
// name (13, cut in the middle, its tooltip the same).
//
// Contract: the folder button asks for a folder ("Save Here"), starting in
// the chosen folder, else in the first picture's folder; picking one makes
// it the destination, cancelling changes nothing. Switch and button are
// disabled while the job runs, and a folder picked meanwhile is not taken.
// Main thread.
class UpscaleDestinationCard : public QWidget {
    Q_OBJECT
public:
    using ChooseFolder = DeckSaveFolder::Choose;

    // `choose` asks for the folder; FolderChooser::present when empty.
    explicit UpscaleDestinationCard(UpscaleSheetState& sheet, ChooseFolder choose = {}, QWidget* parent = nullptr);

    void follow();
    // Asks for a folder and takes the answer.
    QCoro::Task<> chooseFolder();

    // The card's accessory; the caller places it.
    QAbstractButton& folderButton() const { return *folder_; }
    PillSwitch& destinationSwitch() const { return *switch_; }
    ThemeText& destinationLine() const { return *line_; }
    ThemeText& nameLine() const { return *name_; }

private:
    UpscaleSheetState& sheet_;
    ChooseFolder choose_;
    QAbstractButton* folder_;
    PillSwitch* switch_;
    ThemeText* line_;
    ThemeText* name_;
};

} // namespace tarnwick
