#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

#include <optional>

namespace tarnwick {

class AdaptiveChoice;
class FormRow;
class SheetButton;
class ThemeText;
class ToolColumns;
class ToolFileList;
class UpscaleFileRows;
class UpscaleSheetState;
class UpscaleStatusLine;

// The upscale tool as a sheet over the window (600 points wide, 12 of
// padding, on the base colour): the title "Upscale" and the count phrase of
// the pictures, then the file list (each picture's size beside it) beside
// or above the settings: Mode, the
// mode's hint, Noise (only for the fast mode), Scale, the privacy hint,
// "Save to" (beside the original, named for the factor, or the other pane,
// whose folder or problem shows under it), the status line and the buttons:
// Stop while the job runs, else Cancel (Close once a run left results) and
// Upscale, which Return presses.
//
// Contract: keeps nothing of its own; every control shows the sheet's state
// and writes through it, and the choices are disabled while the job runs.
// Upscale is enabled only when the sheet can start (UpscaleSheetState::
// canStart). Stop raises the job's flag and leaves the form as it is; Cancel
// and Close run the dismiss action (SheetDismissKey). Main thread.
class UpscaleSheetForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 600;

    explicit UpscaleSheetForm(UpscaleSheetState& sheet, QWidget* parent = nullptr);

    ThemeText& countPhrase() const { return *count_; }
    ToolFileList& fileList() const { return *fileList_; }
    UpscaleFileRows& fileRows() const { return *rows_; }
    ToolColumns& columns() const { return *columns_; }
    AdaptiveChoice& modeChoice() const { return *mode_; }
    ThemeText& modeHint() const { return *modeHint_; }
    FormRow& noiseRow() const { return *noiseRow_; }
    AdaptiveChoice& noiseChoice() const { return *noise_; }
    AdaptiveChoice& scaleChoice() const { return *scale_; }
    AdaptiveChoice& destinationChoice() const { return *destination_; }
    ThemeText& destinationLine() const { return *destinationLine_; }
    UpscaleStatusLine& statusLine() const { return *status_; }
    SheetButton& stopButton() const { return *stop_; }
    SheetButton& dismissButton() const { return *dismiss_; }
    SheetButton& upscaleButton() const { return *upscale_; }

    // "Next to the original, as “name@<factor>x”".
    static QString sameFolderLabel(int factor);
    // The file list's detail: "1920 × 1080" in plain digits; none for a
    // picture without a size.
    static std::optional<QString> sizeText(const UpscaleSheetState& sheet, const QUrl& source);

    void follow();
    void progressed();
    // Measured sizes arrived: the rows' lines and the start's rule.
    void sizesChanged();

private:
    UpscaleSheetState& sheet_;
    ThemeText* count_;
    UpscaleFileRows* rows_;
    ToolFileList* fileList_;
    ToolColumns* columns_;
    AdaptiveChoice* mode_;
    ThemeText* modeHint_;
    AdaptiveChoice* noise_;
    FormRow* noiseRow_;
    AdaptiveChoice* scale_;
    AdaptiveChoice* destination_;
    ThemeText* destinationLine_;
    UpscaleStatusLine* status_;
    SheetButton* stop_;
    SheetButton* dismiss_;
    SheetButton* upscale_;
};

} // namespace tarnwick
