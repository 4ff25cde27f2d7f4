#pragma once

#include <QUrl>
#include <QWidget>

#include <memory>

class QLabel;

namespace tarnwick {

class AppState;
class CompareFilesModel;
class DeckBadge;
class DeckMainButton;
class DeckSecondaryButton;
class ThemeText;
class ToolDeckScaffold;
class ToolTab;
class ToolTabJob;

// The compare-files tool in a tool tab: the cards of file A and file B
// (their sizes once a report exists), the status card, the card of the
// first differences, and the footer with Stop or Close, its hint and
// "Compare again"; the head shows COMPARING, FAILED, DIFFERENT or
// IDENTICAL.
//
// Contract:
// - Every time the page is shown and no run is under way it compares
//   again; "Compare again" does so while nothing runs. The tab's Stop and
//   the footer's Stop raise the run's flag; a stopped rerun keeps the
//   earlier report on the cards while the status card tells of the stop.
// - A rerun makes the tab busy while it reads; the first run does not
//   (running is where the page starts from).
// - A sample row shows offset, block A and block B side by side while they
//   fit the width, else stacked with "A" and "B" and wrapping hex; the
//   differing bytes are dark red-orange in the light appearance, signal
//   orange in the dark, bold. Byte blocks are selectable.
// Main thread; the state and the tool outlive it.
class CompareFilesPage : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSpacing = 20;
    static constexpr double kCompactSpacing = 16;

    CompareFilesPage(AppState& app, ToolTab& tool, QUrl left, QUrl right, QWidget* parent = nullptr);
    ~CompareFilesPage() override;

    class SampleRow;

    CompareFilesModel& model() const { return *model_; }
    ToolDeckScaffold& deck() const { return *deck_; }
    ThemeText& leftSize() const { return *leftSize_; }
    ThemeText& rightSize() const { return *rightSize_; }
    ThemeText& statusTitle() const { return *statusTitle_; }
    // The status card's lines, in order.
    QStringList statusLines() const;
    // The tint of the status card now; none for the plain card.
    std::optional<QColor> statusTint() const;
    QWidget& differencesCard() const { return *differences_; }
    DeckBadge& badge() const { return *badge_; }
    ThemeText& footnote() const { return *footnote_; }
    const QList<SampleRow*>& sampleRows() const { return samples_; }
    ThemeText& hint() const { return *hint_; }
    DeckSecondaryButton& stopButton() const { return *stop_; }
    DeckSecondaryButton& closeButton() const { return *close_; }
    DeckMainButton& againButton() const { return *again_; }

    // The colour of differing bytes on the page in the appearance given.
    static QColor byteHighlight(bool dark);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* fileCard(const QString& letter, const QUrl& file, ThemeText*& size);
    QWidget* statusCard();
    QWidget* buildDifferences();
    QWidget* footer();
    void follow();
    void close();

    std::unique_ptr<CompareFilesModel> model_;
    ToolTabJob* job_;
    ToolDeckScaffold* deck_;
    bool started_ = false;
    ThemeText* leftSize_ = nullptr;
    ThemeText* rightSize_ = nullptr;
    QWidget* status_ = nullptr;
    QWidget* statusSymbol_ = nullptr;
    QWidget* statusBusy_ = nullptr;
    ThemeText* statusTitle_ = nullptr;
    QWidget* statusLines_ = nullptr;
    QWidget* differences_ = nullptr;
    DeckBadge* badge_ = nullptr;
    QWidget* sampleColumn_ = nullptr;
    ThemeText* footnote_ = nullptr;
    QList<SampleRow*> samples_;
    ThemeText* hint_ = nullptr;
    DeckSecondaryButton* stop_ = nullptr;
    DeckSecondaryButton* close_ = nullptr;
    DeckMainButton* again_ = nullptr;
};

// One sample of the differences card.
class CompareFilesPage::SampleRow : public QWidget {
    Q_OBJECT
public:
    SampleRow(const QByteArray& left, const QByteArray& right, const QList<bool>& differing, qint64 offset,
              bool first, QWidget* parent = nullptr);

    // Whether the blocks stand one above the other now.
    bool stacked() const { return stacked_; }
    // The hex line of A (false) or B (true) as the page draws it.
    QString hexMarkup(bool right) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();
    void relayout();
    int wideWidth() const;

    QByteArray left_;
    QByteArray right_;
    QList<bool> differing_;
    bool first_;
    bool stacked_ = false;
    QList<QLabel*> hex_; // wide A, wide B, narrow A, narrow B
    QWidget* wide_;
    QWidget* narrow_;
};

} // namespace tarnwick
