#pragma once

#include <QWidget>

class QAbstractButton;
class QProgressBar;

namespace tarnwick {

class NoteEditor;
class ReduvadaSheet;
class SegmentedChoice;
class SheetButton;
class SheetField;
class SheetTextField;
class ThemeText;

// The Úschovna send as a sheet over the window, 540 × 470 on the base
// colour: the title and the files' subtitle, the content of the job's
// phase (the form, packing, the progress block, the result card, the
// failure) and the button bar at the bottom.
//
// Contract:
// - The form writes the sheet's state; the failure of the check shows
//   under it as soon as it is known, and "From" has the note "Recipients
//   see it as the sender." only while "To" names someone.
// - Buttons by phase: idle Cancel and Send (disabled while the sheet
//   cannot send), busy Stop, done Done, failed Close and Try Again. Ctrl+Esc
//   clicks Cancel, Stop or Close; Return clicks Send or Done while it is
//   enabled.
// - The progress bar stands at sent ÷ total, at 0 without progress or a
//   total of 0; the rate and time left show only for a rate above 0.
// Main thread; the sheet owns the dialog.
class ReduvadaDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 470;

    explicit ReduvadaDialog(ReduvadaSheet& sheet, QWidget* parent = nullptr);

    ThemeText& subtitle() const { return *subtitle_; }
    QWidget& form() const { return *form_; }
    SheetTextField& toField() const { return *to_; }
    SheetTextField& fromField() const { return *from_; }
    SheetField& fromRow() const { return *fromRow_; }
    NoteEditor& messageEditor() const { return *message_; }
    SegmentedChoice& languagePicker() const { return *language_; }
    ThemeText& problemLine() const { return *problem_; }
    QWidget& packing() const { return *packing_; }
    ThemeText& packingText() const { return *packingText_; }
    QWidget& sending() const { return *sending_; }
    QProgressBar& progressBar() const { return *bar_; }
    ThemeText& amountsText() const { return *amounts_; }
    ThemeText& rateText() const { return *rate_; }
    ThemeText& fileText() const { return *file_; }
    QWidget& result() const { return *result_; }
    ThemeText& resultText() const { return *resultText_; }
    ThemeText& linkText() const { return *link_; }
    ThemeText& failureText() const { return *failure_; }
    SheetButton& cancelButton() const { return *cancel_; }
    SheetButton& sendButton() const { return *send_; }
    SheetButton& stopButton() const { return *stop_; }
    SheetButton& doneButton() const { return *done_; }
    SheetButton& closeButton() const { return *close_; }
    SheetButton& tryAgainButton() const { return *tryAgain_; }
    SheetButton& copyButton() const { return *copy_; }
    SheetButton& openButton() const { return *open_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildForm();
    QWidget* buildPacking();
    QWidget* buildSending();
    QWidget* buildResult();
    QWidget* buildBar();
    void followFiles();
    void followForm();
    void followPhase();
    void followProgress();

    ReduvadaSheet& sheet_;
    ThemeText* subtitle_ = nullptr;
    QWidget* form_ = nullptr;
    SheetTextField* to_ = nullptr;
    SheetTextField* from_ = nullptr;
    SheetField* fromRow_ = nullptr;
    NoteEditor* message_ = nullptr;
    SegmentedChoice* language_ = nullptr;
    ThemeText* problem_ = nullptr;
    QWidget* packing_ = nullptr;
    ThemeText* packingText_ = nullptr;
    QWidget* sending_ = nullptr;
    QProgressBar* bar_ = nullptr;
    ThemeText* amounts_ = nullptr;
    ThemeText* rate_ = nullptr;
    ThemeText* file_ = nullptr;
    QWidget* result_ = nullptr;
    ThemeText* resultText_ = nullptr;
    ThemeText* link_ = nullptr;
    ThemeText* failure_ = nullptr;
    SheetButton* cancel_ = nullptr;
    SheetButton* send_ = nullptr;
    SheetButton* stop_ = nullptr;
    SheetButton* done_ = nullptr;
    SheetButton* close_ = nullptr;
    SheetButton* tryAgain_ = nullptr;
    SheetButton* copy_ = nullptr;
    SheetButton* open_ = nullptr;
};

} // namespace tarnwick
