#pragma once

#include "core/fileops/FilesQuestion.h"
#include "search/indexer/IndexerEncoders.h"
#include "search/picture/ImageQuerySearch.h"
#include "ui/visualsearch/VisualSearchState.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

namespace tarnwick {

// The search by picture of one visual search view: what a picture set by
// a drop, a paste or the chooser starts, and what words or a media change
// do to it afterwards. It is the state's picture search (its hook) for as
// long as it lives.
//
// Contract:
// - Main thread; the model, the index and the check run on worker threads.
// - `run` with the matches of the last finished search kept for this very
//   picture and media: only the words are embedded again and the kept
//   matches re-filtered by them. Otherwise a fresh search: the one before
//   is cancelled and stale; a picture under kSmallestSide on its shorter
//   side gets the too-small note and nothing runs; else the match stage
//   (the chosen model's encoder and the base model's for parts, the
//   phrase's hits, ImageQuerySearch::find over the index, at most
//   kMostMatches ranked, refined by the words) shows its results at once,
//   and the check of at most kMostCandidates candidates then marks the
//   exact ones, is kept for refinement and shown refined by the words.
// - An answer applies only while the run that asked for it is current;
//   a stale or cancelled one is dropped without a word.
// - No model to use: no results and the model's unavailable sentence.
//   Nothing found: "Nothing like this in the index yet — …" when the
//   search itself found nothing or there are no words, else "Nothing like
//   this picture matches these words — …".
// - Each finished check writes one timing line under
//   "tarnwick.visualsearch": milliseconds only, never a path.
class PictureSearch : public QObject {
    Q_OBJECT
public:
    static constexpr double kWordsFloor = 0.02;

    using Choose = std::function<QCoro::Task<QList<QUrl>>(FileOps::FilesQuestion)>;

    // What the search works with; the defaults are the program's own.
    struct Services {
        // Blocking: the chosen model's encoder ready, with the base
        // model's for parts when it loads.
        std::function<IndexerEncoders::Pair()> encoders = IndexerEncoders::acquire;
        // Loads a candidate to check; none: ImageQuerySearch's own.
        ImageQuerySearch::CandidateLoader load;
        // Asks for one picture file; none: the file chooser over the
        // active window.
        Choose choose;
    };

    explicit PictureSearch(VisualSearchState& state);
    PictureSearch(VisualSearchState& state, Services services);

    void run();
    // The chooser of one picture ("Search"); a chosen picture that cannot
    // be decoded is named in the note and the picture before stays.
    QCoro::Task<> choosePicture();

    static QString nothingInIndex();
    static QString nothingWithWords();

private:
    // What the match stage answers: the model's unavailable sentence, or
    // what it found, its first results and the words' hits.
    struct Matched {
        std::optional<QString> unavailable;
        ImageQuerySearch::Found found;
        QList<VisualQuery::Match> matches;
        std::optional<QHash<QString, VectorSet::Hit>> words;
        SemanticModel::Manifest calibration;
    };
    struct Checked {
        QList<VisualQuery::Match> final;
        QList<VisualQuery::Match> refined;
        qint64 answeredAt = 0;
    };

    static Matched match(const QImage& picture, const VisualQuery& words, VisualIndex& index,
                         const CancelFlag& cancel, const Services& services);
    static Checked check(const QImage& picture, const Matched& matched, const VisualQuery& words,
                         VisualIndex& index, const CancelFlag& cancel, const Services& services,
                         const QElapsedTimer& clock);
    static QCoro::Task<> pictureTask(QPointer<VisualSearchState> state, Services services, QImage picture,
                                     VisualQuery words, VisualSearchState::PictureRun run);
    static QCoro::Task<> refineTask(QPointer<VisualSearchState> state, QList<VisualQuery::Match> kept,
                                    VisualQuery words, qint64 generation);

    VisualSearchState& state_;
    Services services_;
};

} // namespace tarnwick
