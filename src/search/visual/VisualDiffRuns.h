#pragma once

#include "media/compare/VisualDiffSheetMode.h"
#include "media/compare/VisualDiffTimeRange.h"
#include "search/visual/VisualDiff.h"
#include "search/visual/VisualDiffPages.h"

#include <QCoro/QCoroTask>

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>
#include <utility>

// What the visual diff tool shows, without drawing it: the pair, the kind,
// the results of its comparison runs, the chosen mode and the run's
// progress or error; and the runs that fill it.
//
// Contract:
// - The state lives on the main thread and says `changed` after each
//   write; a run writes it there in one hop at its end (the video run's
//   progress also on the way, each value in its own hop, the engine's
//   last 1 written last).
// - A run holds the state shared and the view that started it by a
//   QPointer: when that view is gone at the end, the results are dropped
//   (nothing is written), so closing the tool mid-run costs nothing but
//   the finished work.
// - The reading, drawing and comparing run on the work pool.
namespace tarnwick::VisualDiff {

using FilePair = std::pair<QUrl, QUrl>;

enum class Kind { image, pdf, video };

// By the first file alone: "pdf" (any case) is a PDF, a video extension
// (MediaConvert::isVideo) a video, anything else a picture. A "ts" file is
// read (its first bytes): worker threads.
Kind kindOf(const QUrl& first);

class SheetState : public QObject {
    Q_OBJECT
public:
    std::optional<FilePair> pair;
    std::optional<QImage> imageA;  // as read or drawn, full size
    std::optional<QImage> imageB;
    std::optional<QImage> heat;  // at the comparison's grid size
    std::optional<ImageResult> result;
    QList<PageDiff> pages;
    std::pair<qint64, qint64> pageCounts{0, 0};
    QList<TimeRange> ranges;
    std::pair<double, double> durations{0, 0};
    VisualDiffSheet::Mode mode = VisualDiffSheet::Mode::swipe;
    double swipe = 0.5;    // the divider, as a share of the viewer's width
    double opacity = 0.5;  // of the second over the first, overlay mode
    bool working = false;
    double progress = 0;
    // In English: the view shows it localised (SheetEmptyState).
    std::optional<QString> error;
    Kind kind = Kind::image;

    // The picture and video modes are offered: pictures once compared,
    // videos at once; never PDFs.
    bool showsModes() const;
    // What Copy Summary copies, line by line: the picture's describe()
    // lines, one pageLine per differing page, or one rangeLine per passage.
    QStringList summaryLines() const;
    // Tells the views after a change made from outside a run.
    void touch() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
};

// "Page 3 changed (12% pixels, 2 text lines)": the share as a whole
// percent rounded half away from zero, the text lines only when there are.
QString pageLine(const PageDiff& page);
// "01:05–60:00 changed": both ends in whole seconds as timeLabel writes
// them.
QString rangeLine(const TimeRange& range);
// The lines joined by line feeds, none at the end.
QString summaryText(const QStringList& lines);

// Pictures are compared on a grid of kPictureSide pixels, text read; one
// page of two PDFs is drawn at kPageViewDpi and compared on the same grid
// without text.
inline constexpr int kPictureSide = 1024;
inline constexpr double kPageViewDpi = 144;

// The runs: each ends with `working` false and either its results or, but
// for the single page, `error` set; nothing when `view` has gone.
QCoro::Task<> runPictures(std::shared_ptr<SheetState> state, QPointer<QObject> view, FilePair pair);
QCoro::Task<> runPDFs(std::shared_ptr<SheetState> state, QPointer<QObject> view, FilePair pair);
QCoro::Task<> runVideos(std::shared_ptr<SheetState> state, QPointer<QObject> view, FilePair pair);
// Page `page` (from 1) of both PDFs; when a document, the page or its
// drawing is missing only `working` ends, earlier pictures kept.
QCoro::Task<> runPage(std::shared_ptr<SheetState> state, QPointer<QObject> view, FilePair pair, qint64 page);

} // namespace tarnwick::VisualDiff
