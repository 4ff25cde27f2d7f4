#pragma once

#include <QString>
#include <QWidget>

class QBoxLayout;
class QHBoxLayout;
class QSpacerItem;

namespace tarnwick {

class IndexCommands;
class MenuModel;
class SheetButton;
class SheetFaceButton;
class SheetFaceMenuButton;
class ThemeText;
class ThemedPopover;

// The index bar of the visual search sheet: the line with the number of
// indexed images and videos, then five controls, each at its natural size:
// the folders menu (its label "No folders indexed" or "2 folders"; one
// "Remove …" entry per indexed folder, then "Re-index all"), "Choose
// Folders…", "Index Current Folder", "Index in Background" and the
// schedule button (the daily time, or "Schedule…"), which opens the daily
// schedule editor in a popover under itself.
//
// Contract: the figures, the job, the schedule and the current folder are
// the commands'; the bar follows their changes and keeps only whether the
// popover shows. While the job runs, Choose Folders, Index Current Folder
// and Re-index all are disabled; Index Current Folder also while the
// current folder cannot be indexed; Index in Background while the current
// tab shows a virtual listing. "Index in Background" asks the sheet to
// close (`dismissRequested`) once its notice is posted. Main thread.
class IndexBar : public QWidget {
    Q_OBJECT
public:
    explicit IndexBar(IndexCommands& commands, QWidget* parent = nullptr);

    // Stacked: the count over the controls, which keep to the leading
    // edge, for a header too narrow for one row.
    void setStacked(bool stacked);
    bool stacked() const { return stacked_; }
    // The width of the one-row arrangement at the controls' natural sizes.
    int rowWidth() const;

    // "1 indexed image & video", "0 indexed images & videos".
    static QString countText(qint64 count);
    // The folders menu's label: "No folders indexed", "1 folder", "3 folders".
    static QString foldersText(qsizetype roots);
    // The entries of the folders menu as the commands stand now.
    static void foldersMenu(MenuModel& menu, IndexCommands& commands);

    ThemeText& countLabel() const { return *count_; }
    SheetFaceMenuButton& foldersButton() const { return *folders_; }
    SheetButton& chooseButton() const { return *choose_; }
    SheetButton& indexCurrentButton() const { return *current_; }
    SheetButton& backgroundButton() const { return *background_; }
    SheetFaceButton& scheduleButton() const { return *schedule_; }
    ThemedPopover& schedulePopover() const { return *popover_; }
    bool showSchedule() const { return showSchedule_; }

Q_SIGNALS:
    void dismissRequested();

private:
    void render();
    void setShowSchedule(bool shown);

    IndexCommands& commands_;
    ThemeText* count_;
    SheetFaceMenuButton* folders_;
    SheetButton* choose_;
    SheetButton* current_;
    SheetButton* background_;
    SheetFaceButton* schedule_;
    ThemedPopover* popover_;
    bool showSchedule_ = false;
    QBoxLayout* outer_;
    QHBoxLayout* controls_;
    QSpacerItem* space_;
    bool stacked_ = false;
};

} // namespace tarnwick
