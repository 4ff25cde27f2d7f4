#pragma once

#include "capture/clips/ClipFinderJob.h"
#include "capture/clips/ClipSaveJob.h"
#include "ui/clips/ClipsReadiness.h"
#include "ui/deck/DeckHead.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tarnwick {

class AppState;
class ClipRowModel;
class ClipRows;
class ClipsFooter;
class DeckBadge;
class DeckCard;
class DeckCardBackground;
class DeckProgressCard;
class DeckSecondaryButton;
class DeckSourceCard;
class MenuModel;
class TabModel;
class ThemeSlider;
class ThemeText;
class ToolDeckScaffold;
class ToolTab;
class ViralityTimeline;

// The best-clips page of the split-video tool ("By meaning"): the video,
// whether a speech engine and the local model are ready, the clip length,
// the finder's progress, the found clips on a virality timeline and as a
// list to choose from, play and copy, and the footer that finds, stops,
// saves the chosen clips and shows them. The host owns both jobs, so their
// results outlive the page; the page's own state (chosen, seen, pictures,
// problem, saved transcript) starts empty each time it is made.
//
// Contract:
// - Readiness is checked when the page is first shown and when the video
//   changes: the engine in effect must be able to hear (OpenAI with a key,
//   or the on-device recogniser's model found) unless the video's
//   transcript is cached; then the model server must answer and hold the
//   reading model. The first problem shows in the banner with "Set up"
//   (Settings ▸ AI Agent) and no search can start; nor can one before the
//   check has answered, since until then the page does not know where the
//   audio would go. The engine found is the one the finder uses next.
// - Clips arriving are judged once: chosen at 60 and above, and the first
//   clip when none is; a clip left out stays out. `chosen` keeps only keys
//   of the finder's clips.
// - One picture per clip is made on the work pool, one at a time, a third
//   into the clip (at most 1.5 s in), again whenever the clip keys change;
//   a frame that cannot be read is not asked for again in that round.
// - Clicks on dots and rows change nothing while saving; the row menu's
//   "Leave out" / "Choose" still does.
// - The transcript is written beside the video as "<name> transcript.txt"
//   (the copy rule's next free name), never over an existing file, off the
//   main thread; a failed write shows in the failure lines and nothing is
//   reloaded.
// Main thread.
class ClipsDeck : public QWidget {
    Q_OBJECT
public:
    struct Source {
        std::optional<QUrl> url;
        QString details;
        double duration = 0;
        bool operator==(const Source&) const = default;
    };

    // What the page asks of the machine, replaced in tests.
    struct Services {
        // The speech engine the settings choose now.
        std::function<QCoro::Task<ClipsReadiness::Speech>()> speech;
        // The frame at a time, fitted in 360 × 360; null when none.
        std::function<QImage(const QUrl&, double)> picture;

        static Services standard();
    };

    struct Status {
        std::optional<QString> word;
        std::optional<QColor> colour;
        bool operator==(const Status&) const = default;
    };

    ClipsDeck(AppState& app, ToolTab* tool, Source source, ClipFinderJob& finder, ClipSaveJob& saver,
              std::function<QWidget*()> modeSwitch, Services services = Services::standard(),
              QWidget* parent = nullptr);
    ~ClipsDeck() override;

    // The host learns the video's facts after the page is made.
    void setSource(Source source);
    const Source& source() const { return source_; }

    static QString clipKey(const ClipFinder::Clip& clip) { return clip.id(); }
    std::vector<ClipFinder::Clip> chosenClips() const;
    bool isChosen(const ClipFinder::Clip& clip) const { return chosen_.contains(clipKey(clip)); }
    const QSet<QString>& chosen() const { return chosen_; }
    const QSet<QString>& seen() const { return seen_; }
    const QHash<QString, QImage>& thumbs() const { return thumbs_; }
    const std::optional<QString>& problem() const { return problem_; }
    // Whether the readiness check has answered since the page was shown.
    bool checked() const { return checked_; }
    const std::optional<QUrl>& savedTranscript() const { return savedTranscript_; }
    const QString& transcriptFailure() const { return transcriptFailure_; }
    bool busy() const;
    bool searching() const;

    // The longest clip as the finder gets it: the stored one within 15…300.
    double clipMax() const;
    // A slider value as stored: the nearest multiple of 5, halves up.
    static double storedLength(double value);
    // "Stories, teasers" … by the length within 15…300.
    static QString lengthHint(double seconds);

    Status status() const;
    DeckHead head() const;
    // The texts that depend on the engine and the cache.
    QString explanation() const;
    QString footnoteText() const;

    void toggle(const QString& key);
    void toggleRow(const ClipFinder::Clip& clip, bool wasChosen);
    void rowMenu(MenuModel& menu, const ClipFinder::Clip& clip, bool wasChosen);
    void chooseNewClips(const QStringList& keys);
    void find();
    void saveChosen();
    void saveTranscript();
    void showFiles();
    void close();
    void openSetup();
    void reloadHostTab();
    TabModel* hostTab() const;

    ToolDeckScaffold& scaffold() const { return *scaffold_; }
    DeckSourceCard& sourceCard() const { return *sourceCard_; }
    QWidget& banner() const { return *banner_; }
    ThemeText& bannerText() const { return *bannerText_; }
    DeckSecondaryButton& setUpButton() const { return *setUp_; }
    DeckCard& lengthCard() const { return *lengthCard_; }
    ThemeText& lengthText() const { return *lengthText_; }
    ThemeSlider& slider() const { return *slider_; }
    ThemeText& hint() const { return *hint_; }
    ThemeText& explanationText() const { return *explanation_; }
    DeckProgressCard& progressCard() const { return *progress_; }
    QWidget& finderFailureRow() const { return *finderFailureRow_; }
    ThemeText& finderFailure() const { return *finderFailure_; }
    QWidget& saverFailureRow() const { return *saverFailureRow_; }
    ThemeText& saverFailure() const { return *saverFailure_; }
    QWidget& transcriptFailureRow() const { return *transcriptFailureRow_; }
    ThemeText& transcriptFailureText() const { return *transcriptFailureText_; }
    ViralityTimeline& timeline() const { return *timeline_; }
    QWidget& results() const { return *results_; }
    DeckBadge& badge() const { return *badge_; }
    DeckSecondaryButton& transcriptButton() const { return *transcriptButton_; }
    ClipRows& rows() const { return *rows_; }
    ClipRowModel& rowModel() const { return *rowModel_; }
    QWidget& footnote() const { return *footnote_; }
    ThemeText& footnoteLabel() const { return *footnoteLabel_; }
    ClipsFooter& footer() const { return *footer_; }
    ClipFinderJob& finder() const { return finder_; }
    ClipSaveJob& saver() const { return saver_; }

private:
    static QCoro::Task<> checking(QPointer<ClipsDeck> deck, quint64 round);
    static QCoro::Task<> lookingForCache(QPointer<ClipsDeck> deck);
    static QCoro::Task<> loadingThumbnails(QPointer<ClipsDeck> deck, quint64 round);
    static QCoro::Task<> writingTranscript(QPointer<ClipsDeck> deck, QUrl video, QString text);

    void build(std::function<QWidget*()> modeSwitch);
    QWidget* buildBanner();
    QWidget* buildLengthCard();
    QWidget* buildResults();
    QWidget* failureRow(ThemeText*& text);
    void buildSourceCard();
    void follow();
    void followClips();
    void checkReadiness();
    void restartThumbnails();
    QStringList keys() const;

    AppState& app_;
    QPointer<ToolTab> tool_;
    Source source_;
    ClipFinderJob& finder_;
    ClipSaveJob& saver_;
    Services services_;

    QSet<QString> chosen_;
    QSet<QString> seen_;
    QHash<QString, QImage> thumbs_;
    std::optional<QString> problem_;
    std::optional<QUrl> savedTranscript_;
    QString transcriptFailure_;
    bool appeared_ = false;
    bool checked_ = false;
    bool remote_ = false;
    bool cached_ = false;
    quint64 checkRound_ = 0;
    quint64 thumbRound_ = 0;
    QStringList shownKeys_;
    std::optional<ClipFinderJob::Phase> lastFinderPhase_;

    ToolDeckScaffold* scaffold_ = nullptr;
    QWidget* sourceHolder_ = nullptr;
    DeckSourceCard* sourceCard_ = nullptr;
    QWidget* banner_ = nullptr;
    ThemeText* bannerText_ = nullptr;
    DeckSecondaryButton* setUp_ = nullptr;
    DeckCard* lengthCard_ = nullptr;
    ThemeText* lengthText_ = nullptr;
    ThemeSlider* slider_ = nullptr;
    ThemeText* hint_ = nullptr;
    ThemeText* explanation_ = nullptr;
    DeckProgressCard* progress_ = nullptr;
    QWidget* finderFailureRow_ = nullptr;
    ThemeText* finderFailure_ = nullptr;
    QWidget* saverFailureRow_ = nullptr;
    ThemeText* saverFailure_ = nullptr;
    QWidget* transcriptFailureRow_ = nullptr;
    ThemeText* transcriptFailureText_ = nullptr;
    ViralityTimeline* timeline_ = nullptr;
    QWidget* results_ = nullptr;
    DeckBadge* badge_ = nullptr;
    DeckSecondaryButton* transcriptButton_ = nullptr;
    ClipRowModel* rowModel_ = nullptr;
    ClipRows* rows_ = nullptr;
    QWidget* footnote_ = nullptr;
    ThemeText* footnoteLabel_ = nullptr;
    std::unique_ptr<ClipsFooter> footer_;
};

} // namespace tarnwick
