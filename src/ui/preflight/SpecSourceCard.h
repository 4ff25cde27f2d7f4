#pragma once

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace tarnwick {

class PreflightCardBox;
class SheetButton;
class SmallCheck;
class SpecSheetModel;
class ThemeText;

// The source card of the folder-against-sheet panel, on the card surface
// padded 20 (14 compact), its lines 12 apart: the sheet line ("Spec
// sheet", the sheet's name or "Choose an .xlsx or .csv…", and "Choose…"
// or "Change…"), the folder line ("Folder", its name or "—", "Change…"),
// the "Include subfolders" check bound to the model's `recursive` and
// disabled while a check runs, and once a sheet is read its counts
// ("12 deliverables in 3 sections"). The buttons run the choosers they are
// given; they stay enabled during a check. Follows the model. Main
// thread; the model outlives it.
class SpecSourceCard : public QWidget {
    Q_OBJECT
public:
    SpecSourceCard(SpecSheetModel& spec, std::function<void()> chooseSheet, std::function<void()> chooseFolder,
                   QWidget* parent = nullptr);

    ThemeText& sheetValue() const { return *sheetValue_; }
    SheetButton& sheetButton() const { return *sheetButton_; }
    ThemeText& folderValue() const { return *folderValue_; }
    SheetButton& folderButton() const { return *folderButton_; }
    SmallCheck& subfolders() const { return *subfolders_; }
    ThemeText& counts() const { return *counts_; }

private:
    void follow();
    void relayout();

    SpecSheetModel& spec_;
    QVBoxLayout* card_;
    ThemeText* sheetValue_;
    SheetButton* sheetButton_;
    ThemeText* folderValue_;
    SheetButton* folderButton_;
    SmallCheck* subfolders_;
    ThemeText* counts_;
};

} // namespace tarnwick
