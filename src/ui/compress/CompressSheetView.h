#pragma once

#include "media/compress/CompressSheetModel.h"

#include <QWidget>

#include <memory>

class QAbstractButton;

namespace tarnwick {

class AdaptiveChoice;
class AppState;
class CompressFileRows;
class CompressProgressBar;
class CompressResultsSummary;
class SheetButton;
class SmallCheck;
class ThemeSlider;
class ThemeText;
class ThemedPicker;
class ToolColumns;
class ToolFileList;

// The "Reduce File Size" tool as a sheet over the window, 640 wide: the head
// row (the count phrase, or with two groups or more the group choice), the
// file column beside or above the settings column (target slider with the
// aimed size and percentage, the group's rows, Lock resolution, "Save to"),
// the status area (progress while running, the summary after a run) and
// the buttons: Stop while running, else Cancel (Close once a copy was made)
// and Reduce.
//
// Contract: the sources are sorted when the sheet is first shown; every
// control shows what the sheet holds and writes through its setters, which
// change nothing while the job runs, so each is disabled then. Checking
// Lock resolution also sets the methods back to compression and keep text;
// while it is on both method choices are disabled. Reduce is enabled only
// when CompressSheet::canRun says so. A progress report repaints only the
// rows being reduced. Main thread.
class CompressSheetView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 640;

    CompressSheetView(CompressSheet::Host host, CompressSheet::Services services, QWidget* parent = nullptr);
    ~CompressSheetView() override;

    // The sheet over the window of `app`, on the active tab's selection.
    static CompressSheetView* forWindow(AppState& app);

    // "Pictures are scaled down until the file fits; …85% quality…" or the
    // compression sentence, by whether pictures are compressed.
    static QString pictureNote(bool compresses);

    CompressSheetModel& sheet() const { return *sheet_; }
    ThemeText& countPhrase() const { return *count_; }
    AdaptiveChoice& groupChoice() const { return *groupChoice_; }
    ToolColumns& columns() const { return *columns_; }
    ToolFileList& fileList() const { return *fileList_; }
    CompressFileRows& fileRows() const { return *rows_; }
    ThemeSlider& slider() const { return *slider_; }
    ThemeText& targetSize() const { return *targetSize_; }
    ThemeText& percent() const { return *percent_; }
    ThemeText& nowNote() const { return *now_; }
    QWidget& codecRow() const { return *codecRow_; }
    ThemedPicker& codecPicker() const { return *codec_; }
    ThemeText& videoNote() const { return *videoNote_; }
    SmallCheck& lockToggle() const { return *lock_; }
    ThemeText& lockNote() const { return *lockNote_; }
    QWidget& imageMethodRow() const { return *imageMethodRow_; }
    AdaptiveChoice& imageMethodChoice() const { return *imageMethod_; }
    QWidget& pdfMethodRow() const { return *pdfMethodRow_; }
    AdaptiveChoice& pdfMethodChoice() const { return *pdfMethod_; }
    QWidget& jpegRow() const { return *jpegRow_; }
    SmallCheck& jpegToggle() const { return *jpeg_; }
    ThemeText& pictureNoteText() const { return *pictureNote_; }
    ThemeText& officeNote() const { return *officeNote_; }
    AdaptiveChoice& destinationChoice() const { return *destination_; }
    ThemeText& destinationLine() const { return *destinationLine_; }
    QWidget& progressBlock() const { return *progress_; }
    CompressProgressBar& overallBar() const { return *overall_; }
    ThemeText& statusText() const { return *status_; }
    CompressResultsSummary& summary() const { return *summary_; }
    SheetButton& stopButton() const { return *stop_; }
    SheetButton& dismissButton() const { return *dismiss_; }
    SheetButton& reduceButton() const { return *reduce_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void follow();
    void followProgress();

    std::unique_ptr<CompressSheetModel> sheet_;
    QList<CompressSheet::Group> shownGroups_;
    ThemeText* count_;
    AdaptiveChoice* groupChoice_;
    QWidget* groupHolder_;
    CompressFileRows* rows_;
    ToolFileList* fileList_;
    ThemeSlider* slider_;
    ThemeText* targetSize_;
    ThemeText* percent_;
    ThemeText* now_;
    QWidget* codecRow_;
    ThemedPicker* codec_;
    ThemeText* videoNote_;
    SmallCheck* lock_;
    ThemeText* lockNote_;
    QWidget* imageMethodRow_;
    AdaptiveChoice* imageMethod_;
    QWidget* pdfMethodRow_;
    AdaptiveChoice* pdfMethod_;
    QWidget* jpegRow_;
    SmallCheck* jpeg_;
    ThemeText* pictureNote_;
    ThemeText* officeNote_;
    AdaptiveChoice* destination_;
    ThemeText* destinationLine_;
    ToolColumns* columns_;
    QWidget* progress_;
    CompressProgressBar* overall_;
    ThemeText* status_;
    CompressResultsSummary* summary_;
    SheetButton* stop_;
    SheetButton* dismiss_;
    SheetButton* reduce_;
};

} // namespace tarnwick
