#pragma once

#include "core/fileops/FilesQuestion.h"
#include "core/fileops/FolderQuestion.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace tarnwick {

class Mono;
class PreflightNoticeBox;
class PreflightResultArea;
class PreflightSheetState;
class SpecExtrasCard;
class SpecRowList;
class SpecSheetModel;
class SpecSourceCard;
class SpecSummaryCard;
class ThemeText;

// The preflight sheet's folder-against-sheet mode: the state's
// SpecSheetModel shown as a column of blocks, 16 apart (12 compact), each
// only when it has something to show:
// - the source card (SpecSourceCard), always;
// - the error box (the danger colour at 10 %) with the sentence of a
//   sheet that could not be read;
// - the notes on the sheet as read (the warning colour at 8 %): the
//   columns not understood ("SHEET / 1 COLUMN NOT CHECKED" over “Notes” —
//   not understood, so nothing in it is checked.) and the cells that did
//   not read ("SHEET / 2 UNREADABLE CELLS" over one line per cell);
// - after a check: the summary card, the row list (SpecRowList), the
//   files no row names (SpecExtrasCard), and for the opened row
//   "FILE / <name>" over the report area of the files mode
//   (PreflightResultArea: page switch, page, safe-zone frame).
//
// Contract:
// - It writes the model only through the choosers (load, setFolder), the
//   subfolder check (setRecursive) and opening a row: a row with a report
//   opens (selected = its name), one without closes the details; either
//   way the state's page becomes 0 (Issues). Opening the open row keeps
//   it open.
// - The sheet chooser is asked for one file (xlsx, xlsm, csv, tsv,
//   gsheet), from the open sheet's folder, else the folder; the folder
//   chooser for a folder, from the folder. A cancelled chooser changes
//   nothing.
// Main thread; the state outlives it.
class SpecSheetPanel : public QWidget {
    Q_OBJECT
public:
    using ChooseSheet = std::function<QCoro::Task<QList<QUrl>>(FileOps::FilesQuestion)>;
    using ChooseFolder = std::function<QCoro::Task<std::optional<QUrl>>(FileOps::FolderQuestion)>;

    SpecSheetPanel(PreflightSheetState& state, ChooseSheet sheetChooser, ChooseFolder folderChooser,
                   QWidget* parent = nullptr);

    // What the sheet chooser asks (a test's scripted chooser).
    void setSheetChooser(ChooseSheet sheetChooser) { chooseSheet_ = std::move(sheetChooser); }
    QCoro::Task<> chooseSheet();
    QCoro::Task<> chooseFolder();
    // Opens the row at `row` of the row list, as a click does.
    void open(int row);

    SpecSourceCard& sourceCard() const { return *source_; }
    PreflightNoticeBox& errorBox() const { return *errorBox_; }
    ThemeText& errorText() const { return *errorText_; }
    PreflightNoticeBox& unusedNote() const { return *unusedNote_; }
    Mono& unusedCaption() const { return *unusedCaption_; }
    ThemeText& unusedText() const { return *unusedText_; }
    PreflightNoticeBox& unreadableNote() const { return *unreadableNote_; }
    Mono& unreadableCaption() const { return *unreadableCaption_; }
    const QList<ThemeText*>& unreadableLines() const { return unreadableLines_; }
    QWidget& results() const { return *results_; }
    SpecSummaryCard& summaryCard() const { return *summary_; }
    SpecRowList& rowList() const { return *rowList_; }
    SpecExtrasCard& extrasCard() const { return *extras_; }
    Mono& fileCaption() const { return *fileCaption_; }
    PreflightResultArea& reportArea() const { return *reportArea_; }

private:
    void followError();
    void followTable();
    void followResult();
    void followSelected();
    void relayout();

    PreflightSheetState& state_;
    SpecSheetModel& spec_;
    ChooseSheet chooseSheet_;
    ChooseFolder chooseFolder_;
    QVBoxLayout* column_;
    SpecSourceCard* source_;
    PreflightNoticeBox* errorBox_;
    ThemeText* errorText_;
    PreflightNoticeBox* unusedNote_;
    Mono* unusedCaption_;
    ThemeText* unusedText_;
    PreflightNoticeBox* unreadableNote_;
    Mono* unreadableCaption_;
    QWidget* unreadableBody_;
    QList<ThemeText*> unreadableLines_;
    QWidget* results_;
    QVBoxLayout* resultsColumn_;
    SpecSummaryCard* summary_;
    SpecRowList* rowList_;
    SpecExtrasCard* extras_;
    Mono* fileCaption_;
    PreflightResultArea* reportArea_;
};

} // namespace tarnwick
