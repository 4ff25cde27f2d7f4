#pragma once

#include "core/jobs/CancelFlag.h"
#include "search/history/SearchHistory.h"
#include "search/query/VisualQuery.h"
#include "search/semantic/SemanticModel.h"
#include "search/semantic/VectorSet.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

class Defaults;
class VisualIndex;
class VisualIndexJob;
class VisualSearchResults;

// What one visual search view holds while it is open, in either form: the
// words and the sample picture, the parsed query, the results, the media
// choice and the history
// (both stored settings shared by every view), and the runs that fill the
// results: the words search, Find Similar and the hand-over to the search
// by picture. No widgets: the sheet and its sections read it and call it.
//
// Contract:
// - Main thread only. The index is read only on worker threads
//   (QtConcurrent on the work pool); every answer comes back to the main
//   thread carrying the `runGeneration` it was started with and is dropped
//   there when a newer run or a reset has moved the counter since.
// - `run` with a picture hands over to the picture search (`pictureSearch`,
//   set by whoever owns it; without one a picture run starts nothing).
//   Otherwise it parses the words with the media choice; words with no
//   year, colour, aspect, label or text term and no wish for text end with
//   empty results and nothing recorded; other words go first into the
//   history (at most kHistoryLimit, equal-but-for-case entries replaced)
//   and start the words search: the phrase's model hits (none without a
//   ready model), then the index's ranking of at most kMostMatches.
// - `findSimilar` needs the chosen model installed and runnable here (else
//   its unavailable sentence in `imageNote` and nothing else changes); it
//   searches the file's stored vector against the others (top
//   kSimilarHits, score at least kSimilarMinimum), never listing the file
//   itself; no stored vector gives the "isn’t described" note.
// - `mediaRaw` is the stored word; anything but "images" and "videos"
//   reads as all. Changing the choice repeats the picture search, Find
//   Similar or a words run (blank words: nothing).
// - `dropPictures` takes the first file whose extension names a picture
//   format, decodes it on a worker through ImageQuerySearch::loadPicture
//   at kPictureSide (QImageReader within its allocation limit, scaled while
//   read), and only then sets the picture, drops the cached picture
//   matches and starts the picture search; a picture that cannot be
//   decoded leaves everything as it was, with `imageNote` naming the file
//   when the caller asks for it. A later drop supersedes an earlier one
//   still decoding.
// - `pastePicture` takes picture data the same way, scaled to kPictureSide
//   on a worker; `takePicture` is the drop with its own answer to a
//   picture that cannot be decoded (a paste goes on to the text).
// - The picture search (PictureSearch) owns the runs by picture and writes
//   their fields through its section below: a fresh run cancels the one
//   before and raises both generations, a refinement only runGeneration.
// - When the shared indexing job ends the cached picture matches are
//   dropped and a non-empty query is run again. The indexed folders and
//   their count are the sheet's IndexFigures', not held here.
// - `changed` follows every change of a field the views show.
class VisualSearchState : public QObject {
    Q_OBJECT
public:
    static constexpr int kHistoryLimit = 8;
    static constexpr int kChipLimit = 3;
    static constexpr qsizetype kMostMatches = 200;
    static constexpr qsizetype kSimilarHits = 60;
    static constexpr float kSimilarMinimum = 0.5f;
    static constexpr int kPictureSide = 1024;
    static inline const QString kMediaKey = QStringLiteral("visualSearchMedia");
    static inline const QString kHistoryKey = QStringLiteral("visualSearchHistory");

    // The verified matches of the last picture search, kept by that search
    // for re-filtering; any new picture or ended indexing drops them.
    struct PictureMatches {
        qint64 generation = 0;
        QString media;
        QList<VisualQuery::Match> matches;
    };

    // The ranking of the index for a parsed query and the phrase's model
    // hits; blocking, on a worker thread.
    using Ranking = std::function<QList<VisualQuery::Match>(
        const VisualQuery& query, VisualIndex& index, const std::optional<QHash<QString, VectorSet::Hit>>& hits,
        const SemanticModel::Manifest& manifest)>;

    // What the state works with; the defaults are the program's own.
    struct Services {
        // None: the shared index.
        VisualIndex* index = nullptr;
        // None: the shared indexing job.
        VisualIndexJob* job = nullptr;
        Defaults* settings = nullptr;
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
        // The words search's ranking; VisualQuery::search by default.
        Ranking ranking;
    };

    explicit VisualSearchState(QObject* parent = nullptr);
    explicit VisualSearchState(Services services, QObject* parent = nullptr);
    ~VisualSearchState() override;

    // --- Words, parse and results ---
    const QString& query() const { return query_; }
    void setQuery(const QString& text);
    const VisualQuery& parsed() const { return parsed_; }
    VisualSearchResults& results() const { return *results_; }
    const QList<VisualQuery::Match>& matches() const;
    bool searching() const { return searching_; }
    bool usedSemantic() const { return usedSemantic_; }
    const std::optional<QUrl>& similarTo() const { return similarTo_; }
    const std::optional<QString>& imageNote() const { return imageNote_; }
    qint64 runGeneration() const { return runGeneration_; }

    // --- The sample picture ---
    const std::optional<QImage>& queryImage() const { return queryImage_; }
    const QString& queryImageName() const { return queryImageName_; }
    const std::optional<QUrl>& queryImageURL() const { return queryImageURL_; }
    const std::optional<PictureMatches>& pictureMatches() const { return pictureMatches_; }
    bool wordsByModel() const { return wordsByModel_; }
    bool verifying() const { return verifying_; }
    qint64 imageGeneration() const { return imageGeneration_; }
    // A drag of files is over a drop target of the view.
    bool imageDrop() const { return imageDrop_; }
    void setImageDrop(bool over);
    // Whether a dropped picture is still being decoded.
    bool decoding() const { return decodeGeneration_ != appliedDecode_; }

    // --- The index ---
    VisualIndex& index() const;
    VisualIndexJob& job() const;

    // --- Stored settings ---
    VisualQuery::Media media() const;
    // The index of the media switch: all 0, images 1, videos 2.
    int mediaSelection() const;
    static QString mediaWord(VisualQuery::Media media);
    static VisualQuery::Media mediaOf(const QString& word);
    QStringList history() const;
    void writeHistory(const QStringList& entries);
    // The example phrases, localised, in their order.
    static QStringList examplePhrases();
    // The chips of the history row: every distinct entry, then examples
    // while fewer than kChipLimit.
    QList<SearchHistory::Chip> historyChips() const;
    void removeFromHistory(const QString& phrase);
    void clearHistory();

    // --- Predicates ---
    // Trimmed words, or a picture.
    bool canSearch() const;
    // The "Looking for" line is shown: the parse has content, or a Find
    // Similar file, or a picture without a note.
    bool showsSummary() const;
    // The history row is shown: no words, no picture, no parsed content and
    // no Find Similar.
    bool idle() const;

    // --- Operations ---
    void run();
    void clearWords();
    void search(const QString& text);
    void findSimilar(const QUrl& file);
    void setMediaSelection(int index);
    void mediaChanged();
    // The end of an indexing job.
    void indexingEnded();
    // Answers whether a file of the list has a picture extension, so the
    // drop is taken; the decode and what follows come later.
    bool dropPictures(const QList<QUrl>& files, bool noteFailure);
    // As above, `undecodable` called with the file instead when its picture
    // cannot be decoded (a paste goes on to the clipboard's text).
    bool takePicture(const QList<QUrl>& files, std::function<void(const QUrl& file)> undecodable);
    // Picture data of the clipboard, "Pasted picture": scaled on a worker
    // to kPictureSide, superseding a decode still running as a drop does.
    void pastePicture(const QImage& data);
    // Sets the picture as a drop, paste or open panel does once decoded.
    void setPicture(const QImage& picture, const QString& name, const std::optional<QUrl>& file);
    // Forgets the picture; a running picture search's answers are dropped.
    void clearPicture();
    void removePicture();

    // The picture search, which the picture search's owner hands in; called
    // by every run while a picture is set.
    void setPictureSearch(std::function<void()> search) { pictureSearch_ = std::move(search); }
    void runPictureSearch();
    // What the picture search reports of itself: a search runs, and its
    // closest candidates are being checked.
    void showPictureProgress(bool searching, bool verifying);

    // "Couldn’t open “NAME” as a picture — …"
    static QString undecodableNote(const QString& name);

    // --- What the picture search writes (PictureSearch) ---
    // One fresh picture search: the picture generation it was started
    // with and its cancel flag.
    struct PictureRun {
        qint64 generation = 0;
        std::shared_ptr<const CancelFlag> cancel;
    };
    // The words of `query` parsed with the media choice.
    VisualQuery wordsQuery() const;
    // A fresh search begins: the running one is cancelled and goes stale
    // (new flag, both generations raised), and the note, the check, the
    // results and the kept matches are cleared.
    PictureRun startPictureRun();
    // Whether the run's answers still apply: its generation is current and
    // its flag clear.
    bool isCurrent(const PictureRun& run) const;
    // A refinement of the kept matches begins: a new run generation, no
    // note, searching; its answer applies while runGeneration is the one
    // returned.
    qint64 startRefine();
    // The matches of the picture search shown, with the note to show.
    void showPictureMatches(QList<VisualQuery::Match> matches, bool wordsByModel, std::optional<QString> note);
    void keepPictureMatches(PictureMatches kept);
    void setImageNote(std::optional<QString> note);

Q_SIGNALS:
    void changed();

private:
    void apply(const std::function<void()>& change);
    void startWords(const VisualQuery& parsed, qint64 generation);
    static QCoro::Task<> wordsTask(QPointer<VisualSearchState> self, VisualQuery parsed, qint64 generation,
                                   VisualIndex* index, Ranking ranking);
    static QCoro::Task<> similarTask(QPointer<VisualSearchState> self, QString path, QUrl file,
                                     SemanticModel::Manifest manifest, VisualQuery::Media media, qint64 generation,
                                     VisualIndex* index);
    // The picture `work` makes on a worker, set as `name` from `file`
    // unless a later decode superseded it; `undecodable` when it makes none.
    static QCoro::Task<> decodeTask(QPointer<VisualSearchState> self, std::function<std::optional<QImage>()> work,
                                    QString name, std::optional<QUrl> file, qint64 generation,
                                    std::function<void()> undecodable);
    Defaults& settings() const;

    Services services_;
    VisualSearchResults* results_;
    QString query_;
    VisualQuery parsed_;
    bool searching_ = false;
    bool usedSemantic_ = false;
    std::optional<QUrl> similarTo_;
    std::optional<QString> imageNote_;
    qint64 runGeneration_ = 0;
    std::optional<QImage> queryImage_;
    QString queryImageName_;
    std::optional<QUrl> queryImageURL_;
    std::optional<PictureMatches> pictureMatches_;
    bool wordsByModel_ = false;
    bool verifying_ = false;
    qint64 imageGeneration_ = 0;
    std::shared_ptr<CancelFlag> imageCancel_ = std::make_shared<CancelFlag>();
    bool imageDrop_ = false;
    qint64 decodeGeneration_ = 0;
    qint64 appliedDecode_ = 0;
    bool jobRunning_ = false;
    std::function<void()> pictureSearch_;
};

} // namespace tarnwick
