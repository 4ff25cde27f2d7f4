#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;

namespace tarnwick {

class AppState;
class ChecksumSheetModel;
class DeckMainButton;
class DeckMenu;
class DeckSecondaryButton;
class GlyphImage;
class NoteEditor;
class ThemeText;
class ToolDeckScaffold;
class ToolTab;
class ToolTabJob;

// The checksum tool in a tool tab: the algorithm row with its weak-algorithm
// note, one card per file (its digest with "Copy hash" and the match line,
// its error, its reading progress or "Waiting…"), the "Compare with a
// checksum" card, and the deck footer; the page head shows HASHING, MATCH
// or NO MATCH.
//
// Contract:
// - Hashing starts when the page is first shown (ChecksumSheetModel::open);
//   the menu is disabled while a job runs, and a new choice hashes every
//   file again, keeping the pasted text.
// - A card's outline and digest colour follow its verdict against the
//   pasted list: green when its digest is among them, red when an entry
//   that speaks of it differs, the plain card otherwise.
// - The job drives the tab's busy flag, and the tab's Stop stops it; the
//   footer shows "Reading name…" and Stop while it runs, else "Copy all";
//   Close stops the job and closes the tab.
// Main thread; the state and the tool outlive it.
class ChecksumPage : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSpacing = 22;
    static constexpr double kCompactSpacing = 16;
    static constexpr int kEditorHeight = 78;

    ChecksumPage(AppState& app, ToolTab& tool, QWidget* parent = nullptr);
    ~ChecksumPage() override;

    class FileCard;

    ChecksumSheetModel& model() const { return *model_; }
    ToolDeckScaffold& deck() const { return *deck_; }
    DeckMenu& algorithmMenu() const { return *menu_; }
    ThemeText& weakNote() const { return *weak_; }
    ThemeText& emptyNote() const { return *empty_; }
    const QList<FileCard*>& cards() const { return cards_; }
    NoteEditor& expectedEditor() const { return *editor_; }
    ThemeText& expectedPlaceholder() const { return *placeholder_; }
    ThemeText& compareTitle() const { return *compareTitle_; }
    ThemeText& compareDetail() const { return *compareDetail_; }
    DeckSecondaryButton& suggestionButton() const { return *suggest_; }
    ThemeText& readingLabel() const { return *reading_; }
    DeckSecondaryButton& stopButton() const { return *stop_; }
    DeckSecondaryButton& copyAllButton() const { return *copyAll_; }
    DeckSecondaryButton& closeButton() const { return *close_; }
    DeckMainButton& saveButton() const { return *save_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* algorithmRow();
    QWidget* compareSection();
    QWidget* footer();
    void follow();
    void close();

    std::unique_ptr<ChecksumSheetModel> model_;
    ToolTabJob* job_;
    ToolDeckScaffold* deck_;
    DeckMenu* menu_ = nullptr;
    ThemeText* weak_ = nullptr;
    ThemeText* empty_ = nullptr;
    QWidget* cardColumn_ = nullptr;
    QList<FileCard*> cards_;
    NoteEditor* editor_ = nullptr;
    ThemeText* placeholder_ = nullptr;
    QWidget* compareCard_ = nullptr;
    ThemeText* compareIcon_ = nullptr;
    QWidget* compareGlyph_ = nullptr;
    QWidget* compareBusy_ = nullptr;
    ThemeText* compareTitle_ = nullptr;
    ThemeText* compareDetail_ = nullptr;
    DeckSecondaryButton* suggest_ = nullptr;
    QWidget* running_ = nullptr;
    ThemeText* reading_ = nullptr;
    DeckSecondaryButton* stop_ = nullptr;
    DeckSecondaryButton* copyAll_ = nullptr;
    DeckSecondaryButton* close_ = nullptr;
    DeckMainButton* save_ = nullptr;
};

// One file's card on the checksum page.
class ChecksumPage::FileCard : public QWidget {
    Q_OBJECT
public:
    FileCard(const ChecksumSheetModel& model, const QUrl& file, std::function<void()> copy, QWidget* parent = nullptr);

    const QUrl& file() const { return file_; }
    ThemeText& name() const { return *name_; }
    ThemeText& subtitle() const { return *subtitle_; }
    DeckSecondaryButton& copyButton() const { return *copy_; }
    ThemeText& digest() const { return *digest_; }
    ThemeText& matchLine() const { return *matchText_; }
    ThemeText& error() const { return *error_; }
    QWidget& progress() const { return *progress_; }
    ThemeText& progressText() const { return *progressText_; }
    ThemeText& waiting() const { return *waiting_; }
    // The outline drawn now: none without a verdict in the dark.
    std::optional<QColor> outline() const;
    QColor fill() const;

    void follow();
    void followProgress();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void relayout();

    const ChecksumSheetModel& model_;
    QUrl file_;
    std::optional<bool> verdict_;
    ThemeText* name_;
    ThemeText* subtitle_;
    DeckSecondaryButton* copy_;
    ThemeText* digest_;
    QWidget* match_;
    GlyphImage* matchGlyph_;
    ThemeText* matchText_;
    QWidget* errorRow_;
    ThemeText* error_;
    QWidget* progress_;
    QWidget* bar_;
    ThemeText* progressText_;
    ThemeText* waiting_;
};

} // namespace tarnwick
