#pragma once

#include <QUrl>
#include <QWidget>

#include <memory>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace tarnwick {

class AppState;
class CompareFilesModel;
class GlyphImage;
class SheetButton;
class ThemeText;
class ToolEmptyState;

// The compare-files sheet, 760 × 480: the title "Compare by Content" over
// the chips of file A and file B, then the comparing or failure state, or
// the report (the summary with its symbol, the table of samples with the
// footnote, or the shared-part note), and Close as the default action.
//
// Contract:
// - One comparison per opening, started when first shown; no stop, no
//   rerun.
// - Closing stops the comparison: Close, and the window's sheet moving on
//   to another sheet or none, raise the run's flag, so a closed sheet never
//   goes on reading two large files.
// - Differing bytes of a sample are drawn in the danger colour and bold.
// Main thread; the state outlives it.
class CompareFilesSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 760;
    static constexpr int kHeight = 480;

    CompareFilesSheet(AppState& app, QUrl left, QUrl right, QWidget* parent = nullptr);
    ~CompareFilesSheet() override;

    CompareFilesModel& model() const { return *model_; }
    ThemeText& title() const { return *title_; }
    // Which of the three contents is in front: 0 comparing, 1 failed, 2 report.
    int contentIndex() const;
    ToolEmptyState& failure() const { return *failure_; }
    ThemeText& summary() const { return *summary_; }
    GlyphImage& summarySymbol() const { return *symbol_; }
    ThemeText& sharedNote() const { return *shared_; }
    ThemeText& footnote() const { return *footnote_; }
    // The sample rows of the table, in report order.
    QList<QWidget*> sampleRows() const;
    SheetButton& closeButton() const { return *close_; }

    // A byte line as rich text: each byte "%02X", the differing ones in
    // `highlight` and bold.
    static QString byteMarkup(QByteArrayView bytes, const QList<bool>& differing, const QColor& plain,
                              const QColor& highlight);
    // A selectable label for such a line in the monospaced font at `size`.
    static QLabel* byteLabel(double size, bool wraps);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* header();
    void follow();
    void close();

    AppState& app_;
    std::unique_ptr<CompareFilesModel> model_;
    bool started_ = false;
    ThemeText* title_;
    QStackedWidget* content_;
    ToolEmptyState* failure_;
    ThemeText* summary_;
    GlyphImage* symbol_;
    QScrollArea* scroll_;
    QWidget* table_;
    QVBoxLayout* rows_;
    ThemeText* shared_;
    ThemeText* footnote_;
    QWidget* filler_;
    SheetButton* close_;
};

} // namespace tarnwick
