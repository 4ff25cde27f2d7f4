/*
 * Fills a SheetState from comparisons and turns its results into summary text. Each run is a
 * coroutine that hands a closure to the work pool, resumes with an optional result, gives up if
 * the view has gone, and otherwise copies the result into the state. All four runs finish through
 * end(), whose single signal covers the fields written just before it. The closures touch no
 * state; the video run reports progress by queued calls instead.
 */
#include "search/visual/VisualDiffRuns.h"

#include "core/recordings/MediaVideoCheck.h"
#include "media/images/ImageConvert.h"
#include "platform/threads/OnWorkPool.h"
#include "search/visual/VisualDiffVideos.h"

#include <QFileInfo>

#include <cmath>

namespace tarnwick::VisualDiff {
namespace {

using namespace Qt::StringLiterals;

// One comparison's full outcome, built on the work pool and moved back whole, so that no field of
// the state is written off its own thread.
struct Pictures {
    QImage first;
    QImage second;
    Comparison comparison;
};

// Emits nothing itself: end() has to follow, or the views are not told of the new pictures.
void showPictures(SheetState& state, Pictures pictures)
{
    state.imageA = std::move(pictures.first);
    state.imageB = std::move(pictures.second);
    state.heat = std::move(pictures.comparison.heat);
    state.result = std::move(pictures.comparison.result);
}

// The run's one write at its end: `working` off and the error, if any.
void end(SheetState& state, const std::optional<QString>& failure)
{
    state.working = false;
    // Without a failure `error` keeps the value it had.
    if (failure)
        state.error = failure;
    Q_EMIT state.changed();
}

} // namespace

Kind kindOf(const QUrl& first)
{
    // suffix() takes what follows the last dot, so "scan.v2.PDF" gives "pdf".
    const QString extension = QFileInfo(first.path()).suffix().toLower();
    if (extension == u"pdf")
        return Kind::pdf;
    return MediaConvert::isVideo(first, extension) ? Kind::video : Kind::image;
}

bool SheetState::showsModes() const
{
    // A picture needs a result first, while a video qualifies before its run has ended.
    return (kind == Kind::image && result) || kind == Kind::video;
}

QStringList SheetState::summaryLines() const
{
    QStringList lines;
    switch (kind) {
    case Kind::image:
        if (result)
            lines = describe(*result);
        break;
    case Kind::pdf:
        for (const PageDiff& page : pages)
            lines.append(pageLine(page));
        break;
    case Kind::video:
        for (const TimeRange& range : ranges)
            lines.append(rangeLine(range));
        break;
    }
    return lines;
}

// Small shares can round down to nothing: 0.004 is 0.4 percent and prints as "0% pixels", although
// the page is listed as changed.
QString pageLine(const PageDiff& page)
{
    // std::round rounds halves away from zero.
    QString line = u"Page %1 changed (%2% pixels"_s.arg(page.page).arg(qint64(std::round(page.changedShare * 100)));
    if (page.textChanges >= 1)
        line += u", %1 text lines"_s.arg(page.textChanges);
    return line + u')';
}

QString rangeLine(const TimeRange& range)
{
    return timeLabel(range.start) + u'–' + timeLabel(range.end) + u" changed"_s;
}

QString summaryText(const QStringList& lines)
{
    return lines.join(u'\n');
}

QCoro::Task<> runPictures(std::shared_ptr<SheetState> state, QPointer<QObject> view, FilePair pair)
{
    auto work = [&pair]() -> std::optional<Pictures> {
        try {
            QImage first = ImageConvert::loadImage(pair.first).image;
            QImage second = ImageConvert::loadImage(pair.second).image;
            // Has to come before the moves below, which empty both images.
            Comparison comparison = compareImages(first, second, kPictureSide, true);
            return Pictures{std::move(first), std::move(second), std::move(comparison)};
        } catch (const std::exception&) {
            // Either picture failing to load ends here, so there is never half a result; the
            // exception stops on the worker and becomes the error text.
            return std::nullopt;
        }
    };
    // std::ref passes the closure without copying it. The closure and the `pair` it refers to both
    // live in the coroutine's frame and so outlast the wait.
    std::optional<Pictures> pictures = co_await onWorkPool(std::ref(work));
    // The QPointer turns null when the view is destroyed, which can happen during the wait above,
    // so it is tested after resuming and before any write.
    if (!view)
        co_return;
    if (pictures)
        showPictures(*state, std::move(*pictures));
    end(*state, pictures ? std::nullopt : std::optional(u"Cannot read both images"_s));
}

QCoro::Task<> runPDFs(std::shared_ptr<SheetState> state, QPointer<QObject> view, FilePair pair)
{
    auto work = [&pair] { return VisualDiff::comparePDFs(pair.first, pair.second); };
    const std::optional<DocumentDiff> diff = co_await onWorkPool(std::ref(work));
    if (!view)
        co_return;
    // On failure the pages and counts of an earlier run stay beside the new error.
    if (diff) {
        state->pages = diff->pages;
        state->pageCounts = {diff->pageCount, diff->otherPageCount};
    }
    end(*state, diff ? std::nullopt : std::optional(u"Cannot read the PDFs"_s));
}

QCoro::Task<> runVideos(std::shared_ptr<SheetState> state, QPointer<QObject> view, FilePair pair)
{
    // Each value hops to the main thread on its own; a hop that arrives
    // after the state has gone is dropped with it.
    SheetState* target = state.get();
    // Called on the pool's thread, so it only queues the write for the state's own thread. The
    // view is tested inside the queued call because it may go after the call was posted.
    const Progress relay = [target, view](double fraction) {
        QMetaObject::invokeMethod(
            target,
            [target, view, fraction] {
                if (!view)
                    return;
                target->progress = fraction;
                Q_EMIT target->changed();
            },
            Qt::QueuedConnection);
    };
    auto work = [&pair, &relay] { return VisualDiff::compareVideos(pair.first, pair.second, relay); };
    const std::optional<VideoDiff> diff = co_await onWorkPool(std::ref(work));
    if (!view)
        co_return;
    if (diff) {
        state->ranges = diff->ranges;
        state->durations = {diff->duration, diff->otherDuration};
    }
    end(*state, diff ? std::nullopt : std::optional(u"Cannot read the videos"_s));
}

QCoro::Task<> runPage(std::shared_ptr<SheetState> state, QPointer<QObject> view, FilePair pair, qint64 page)
{
    auto work = [&pair, page]() -> std::optional<Pictures> {
        std::optional<std::pair<QImage, QImage>> drawn = renderPages(pair.first, pair.second, page, kPageViewDpi);
        if (!drawn)
            return std::nullopt;
        Comparison comparison = compareImages(drawn->first, drawn->second, kPictureSide, false);
        return Pictures{std::move(drawn->first), std::move(drawn->second), std::move(comparison)};
    };
    std::optional<Pictures> pictures = co_await onWorkPool(std::ref(work));
    if (!view)
        co_return;
    if (pictures)
        showPictures(*state, std::move(*pictures));
    // No error is passed even when nothing was drawn, so a page missing from one document just
    // leaves the previous pictures showing.
    end(*state, std::nullopt);
}

} // namespace tarnwick::VisualDiff
