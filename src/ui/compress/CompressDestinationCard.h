#pragma once

#include "ui/deck/DeckSaveFolder.h"

#include <QAbstractButton>
#include <QUrl>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace tarnwick {

class CompressSheetModel;
class PillSwitch;
class ThemeText;

// The content of the compress deck's "Save destination" card and its
// folder button: the pill of "Same folder", "Other pane" and "Replace" (no
// segment while a chosen folder is the destination), then the problem in
// the danger colour or the folder the copies go to, the first copy's name
// and the line on transparent pictures. The folder button asks for a
// folder ("Save Here"), starting in the chosen folder, else in the folder
// of the group's first file; picking one makes it the destination,
// cancelling changes nothing. Pill and button are disabled while the job
// runs, and a folder picked meanwhile is not taken. Main thread.
class CompressDestinationCard : public QWidget {
    Q_OBJECT
public:
    using ChooseFolder = DeckSaveFolder::Choose;

    // `choose` asks for the folder; FolderChooser::present when empty.
    CompressDestinationCard(CompressSheetModel& sheet, ChooseFolder choose = {}, QWidget* parent = nullptr);

    void follow();
    // Asks for a folder and takes the answer.
    QCoro::Task<> chooseFolder();

    // The card's accessory; the caller places it.
    QAbstractButton& folderButton() const { return *folder_; }
    PillSwitch& pill() const { return *pill_; }
    ThemeText& folderLine() const { return *label_; }
    ThemeText& nameLine() const { return *name_; }
    ThemeText& transparencyLine() const { return *transparency_; }

private:
    CompressSheetModel& sheet_;
    ChooseFolder choose_;
    QAbstractButton* folder_;
    PillSwitch* pill_;
    ThemeText* label_;
    ThemeText* name_;
    ThemeText* transparency_;
};

} // namespace tarnwick
