/*
 * Reads a still or sampled video frames, measures them in parallel and passes the results to
 * findings() and snapshot(). In scanNow() the first readable frame fixes the logo templates,
 * frames gather in a batch, and measureBatch() spreads a batch over the work pool and waits for
 * it. Pictures are dropped once measured; the frame data, a JPEG and the size live on. Steps
 * carries the reading and measuring functions, so a scan can run with others in their place. The
 * scan() overloads wrap scanNow() in a task and supply its stop question.
 */
#include "checks/safezone/SafeZoneScan.h"

#include "checks/safezone/SafeZonePicture.h"
#include "checks/safezone/SafeZoneSampleTimes.h"
#include "checks/safezone/TextBoxes.h"
#include "checks/specs/TitleLook.h"
#include "core/jobs/CancelFlag.h"
#include "media/images/PictureReading.h"
#include "media/video/VideoFrames.h"
#include "platform/files/NativePath.h"
#include "platform/threads/OnWorkPool.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFuture>

#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <mutex>
#include <utility>

namespace tarnwick::SafeZoneScan {
namespace {

constexpr int kJpegQuality = 80;
// The decoding threads of the frames read.
constexpr int kReadThreads = 4;

// The frame plane the logo is searched in; none when the picture cannot
// be drawn.
std::optional<TemplateMatch::Plane> planeOf(const QImage& picture)
{
    // Templates and searched frames both get their plane here. The arguments must stay common to
    // both, because LogoMatch::find() answers none for a plane of another size than prepared.
    return TemplateMatch::grayPlane(picture, kPlaneSide, 0, 0, true);
}

// The templates of the guide's first logo files for frames like `first`,
// and what the findings are told of the logo.
std::pair<Templates, LogoSource> prepareLogo(const std::optional<Guide>& guide, const QImage& first)
{
    if (!guide)
        return {{}, LogoSource::noGuide()};
    if (guide->logoFiles.isEmpty())
        return {{}, LogoSource::noLogoFile(guide->name)};
    const std::optional<TemplateMatch::Plane> plane = planeOf(first);
    // Told as noGuide although a guide was chosen: that kind also covers frames that cannot be
    // searched.
    if (!plane)
        return {{}, LogoSource::noGuide()};
    Templates templates;
    bool loaded = false;
    for (const QUrl& file : guide->logoFiles.first(std::min<qsizetype>(kMostLogoFiles, guide->logoFiles.size()))) {
        const std::optional<QImage> logo = logoImage(file);
        if (!logo)
            continue;
        // Set before preparing, so a logo that reads but yields no templates still counts as
        // searched. The report then says it was not found, not that its file can't be read.
        loaded = true;
        if (std::optional<LogoMatch::Prepared> prepared = LogoMatch::prepare(*logo, plane->width, plane->height))
            templates.push_back(std::move(*prepared));
    }
    if (!loaded)
        return {{}, LogoSource::unreadable(guide->name, guide->logoFiles.first().fileName())};
    return {std::move(templates), LogoSource::searched(guide->name)};
}

// A frame read and waiting to be measured, and what is kept of it once
// measured: the frame and its picture's JPEG and size.
struct Sampled {
    double time = 0;
    QImage picture;
};
struct Measured {
    SafeZoneCheck::Frame frame;
    std::optional<QByteArray> jpeg;
    QSize size;
};

// The batch measured at once on the work pool, answers stored by index so
// they keep the frames' time order whichever finishes first.
void measureBatch(QList<Sampled>& batch, const Templates& templates, bool looks, const Steps& steps,
                  QList<Measured>& measured)
{
    // Results of earlier batches stay in front: with 8 measured and 4 waiting, the tasks fill
    // places 8 to 11.
    const qsizetype first = measured.size();
    measured.resize(first + batch.size());
    // Each task writes its own place; taken before any starts, so no task
    // touches the lists themselves.
    Measured* const places = measured.data() + first;
    const Sampled* const frames = batch.constData();
    QList<QFuture<void>> running;
    for (qsizetype i = 0; i < batch.size(); ++i) {
        // Only the index is captured by value. The rest refers to this call's locals and
        // arguments, which is why the function must not return before the tasks have finished.
        running.append(QtConcurrent::run(&workPool(), [&, i] {
            const Sampled& sampled = frames[i];
            Measured& place = places[i];
            place.frame = steps.measureFrame(sampled.picture, templates, looks, sampled.time);
            place.jpeg = jpeg(sampled.picture);
            place.size = sampled.picture.size();
        }));
    }
    for (QFuture<void>& task : running)
        task.waitForFinished();
    // Frees the pictures and readies the list for the next batch. It has to follow the waiting,
    // since the tasks read the pictures through `frames`.
    batch.clear();
}

} // namespace

Steps Steps::real()
{
    // One opening of the video for all its moments, which rise: decoding
    // goes on from one frame to the next instead of seeking back to a key
    // frame each time. A call for another video opens that one.
    struct Open {
        std::mutex lock;
        QByteArray path;
        std::optional<VideoFrames::FrameReader> reader;
    };
    // Shared so that copies of the reading function use one reader and one lock; each call of
    // real() starts with its own.
    const auto open = std::make_shared<Open>();
    return {[open](const QUrl& video, double seconds) {
                // Held through the decoding as well, so the reader serves one call at a time and
                // is not replaced during a read.
                const std::lock_guard<std::mutex> held(open->lock);
                const QByteArray path = nativePath(video);
                if (!open->reader || open->path != path) {
                    open->reader.emplace(path, kReadThreads);
                    open->path = path;
                }
                return open->reader->frameAt(seconds, kFrameTolerance, kFrameSide);
            },
            measure};
}

std::optional<Outcome> scanNow(const Request& request, const std::function<bool()>& stop, const Steps& steps)
{
    QElapsedTimer clock;
    clock.start();
    const bool video = request.kind == Preflight::Kind::video;

    Templates templates;
    LogoSource logo;
    bool prepared = false;
    QList<Sampled> batch;
    QList<Measured> measured;
    // Every frame read joins the batch; the first one sets the logo's
    // templates to its size, and a full batch is measured before reading on.
    const auto take = [&](double time, QImage picture) {
        // A flag of its own, because empty templates are a valid result: without a guide, testing
        // them would prepare again for each frame.
        if (!prepared) {
            std::tie(templates, logo) = prepareLogo(request.guide, picture);
            prepared = true;
        }
        batch.append({time, std::move(picture)});
    };
    if (video) {
        // The sample count limits the even moments and the cut moments separately. With 12
        // samples, a 60 s video gives at most 24 times, while one of 5.5 s has 6 even ones.
        for (double time : sampleTimes(request.cuts, request.samples, request.samples, request.duration)) {
            // Asked before each read and again before each batch is measured; a stopped scan
            // returns none, not a partial outcome.
            if (stop())
                return std::nullopt;
            QImage picture = steps.readFrame(request.url, time);
            // An unreadable moment is left out, so an index into `measured` need not match one
            // into the sample times.
            if (picture.isNull())
                continue;
            take(time, std::move(picture));
            // Measuring here keeps at most kBatch decoded pictures in memory, however long the
            // video is.
            if (batch.size() == kBatch) {
                if (stop())
                    return std::nullopt;
                measureBatch(batch, templates, request.looks, steps, measured);
            }
        }
    } else if (std::optional<QImage> picture = stillPicture(request.url)) {
        take(0, std::move(*picture));
    }
    // The frames short of a full batch, or the single still.
    if (!batch.isEmpty()) {
        if (stop())
            return std::nullopt;
        measureBatch(batch, templates, request.looks, steps, measured);
    }
    // Nothing could be read. The answer is the same none that a stopped scan gives.
    if (measured.isEmpty())
        return std::nullopt;

    Outcome outcome;
    outcome.frames = measured.size();
    for (const Measured& frame : measured)
        outcome.marked.append(frame.frame);
    const Findings findings = SafeZoneScan::findings(outcome.marked, request.zone, video, logo, request.profile);
    outcome.items = findings.items;
    // `marked` was filled in the order of `measured`, so the findings' index fits both. When they
    // picture no frame, the first one is shown.
    if (const qsizetype index = findings.picturedFrame.value_or(0); index >= 0 && index < measured.size()) {
        const Measured& pictured = measured[index];
        // Without a JPEG only the snapshot is missing; the items still stand.
        if (pictured.jpeg)
            outcome.snapshot = SafeZoneCheck::snapshot(pictured.frame, request.zone, video, *pictured.jpeg,
                                                       pictured.size.width(), pictured.size.height());
    }
    outcome.seconds = double(clock.nsecsElapsed()) / 1e9;
    return outcome;
}

QCoro::Task<std::optional<Outcome>> scan(QUrl url, Preflight::Kind kind, PreflightProfile::SafeZone zone,
                                         PreflightProfile profile, QList<double> cuts, double duration,
                                         std::optional<Guide> guide, int samples, bool looks)
{
    // Not a coroutine itself: it returns the task of the overload below, which takes over the
    // moved arguments and is never told to stop.
    return scan(std::move(url), kind, std::move(zone), std::move(profile), std::move(cuts), duration,
                std::move(guide), samples, looks, std::function<bool()>([] { return false; }));
}

QCoro::Task<std::optional<Outcome>> scan(QUrl url, Preflight::Kind kind, PreflightProfile::SafeZone zone,
                                         PreflightProfile profile, QList<double> cuts, double duration,
                                         std::optional<Guide> guide, int samples, bool looks,
                                         std::function<bool()> isCancelled)
{
    const Request request{std::move(url), kind,     std::move(zone), std::move(profile), std::move(cuts),
                          duration,       std::move(guide), samples,  looks};
    // The lambda refers to `request` and `isCancelled`, which live in the coroutine's frame and so
    // outlast the wait.
    co_return co_await onWorkPool([&] { return scanNow(request, isCancelled); });
}

QCoro::Task<std::optional<Outcome>> scan(QUrl url, Preflight::Kind kind, PreflightProfile::SafeZone zone,
                                         PreflightProfile profile, QList<double> cuts, double duration,
                                         std::optional<Guide> guide, int samples, bool looks,
                                         const CancelFlag& cancel)
{
    const Request request{std::move(url), kind,     std::move(zone), std::move(profile), std::move(cuts),
                          duration,       std::move(guide), samples,  looks};
    // The flag is referred to, not copied, so the caller has to keep it alive until the task is
    // done.
    const CancelFlag* flag = &cancel;
    co_return co_await onWorkPool([&] { return scanNow(request, [flag] { return flag->isCancelled(); }); });
}

std::optional<QImage> stillPicture(const QUrl& file)
{
    std::optional<PictureReading::DecodedPicture> decoded = PictureReading::decodePicture(file, kFrameSide);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded->picture);
}

std::optional<QImage> logoImage(const QUrl& file)
{
    // Tried as a picture first; only a file that does not decode is rendered as a document, such
    // as a PDF.
    if (std::optional<PictureReading::DecodedPicture> decoded = PictureReading::decodePicture(file, kLogoSide))
        return std::move(decoded->picture);
    if (std::optional<PictureReading::Rendering> drawn = PictureReading::renderDocument(file, kLogoSide))
        return std::move(drawn->picture);
    return std::nullopt;
}

QList<QRectF> tallEnough(const QList<QRectF>& boxes)
{
    QList<QRectF> kept;
    for (const QRectF& box : boxes) {
        // The limit is inclusive, and the boxes kept stay in their order.
        if (box.height() >= kLeastTitleHeight)
            kept.append(box);
    }
    return kept;
}

QList<QRectF> titleBoxes(const QImage& picture)
{
    return tallEnough(TextBoxes::recognizedTextBoxes(picture));
}

std::optional<qsizetype> strongest(const QList<std::optional<TemplateMatch::Peak>>& matches)
{
    std::optional<qsizetype> best;
    for (qsizetype i = 0; i < matches.size(); ++i) {
        // The comparison is strict, so the earlier template wins a tie: scores of none, 0.7 and
        // 0.7 give index 1. Without a single match the answer is none.
        if (matches[i] && (!best || matches[i]->score > matches[*best]->score))
            best = i;
    }
    return best;
}

SafeZoneCheck::Frame measure(const QImage& picture, const Templates& templates, bool looks, double time)
{
    SafeZoneCheck::Frame frame;
    frame.time = time;
    frame.titles = titleBoxes(picture);
    if (looks) {
        for (const QRectF& title : frame.titles) {
            // Titles whose look cannot be measured are skipped, so `looks` can be shorter than
            // `titles` and must not be paired with it by index.
            if (std::optional<TitleLook> look = TitleLook::measure(picture, title))
                frame.looks.append(*look);
        }
    }
    if (!templates.empty()) {
        if (const std::optional<TemplateMatch::Plane> plane = planeOf(picture)) {
            QList<std::optional<TemplateMatch::Peak>> matches;
            for (const LogoMatch::Prepared& logo : templates)
                matches.append(LogoMatch::find(logo, *plane, picture));
            if (const std::optional<qsizetype> best = strongest(matches))
                frame.logo = matches[*best]->rect;
        }
    }
    return frame;
}

std::optional<QByteArray> jpeg(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // A null picture, a buffer that won't open and a failed encoding all end as none.
    if (picture.isNull() || !buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "JPG", kJpegQuality))
        return std::nullopt;
    return bytes;
}

} // namespace tarnwick::SafeZoneScan
