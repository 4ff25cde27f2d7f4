#pragma once

#include "checks/preflight/PreflightKind.h"
#include "checks/preflight/PreflightProfile.h"
#include "checks/preflight/PreflightReport.h"
#include "checks/safezone/LogoMatch.h"
#include "checks/safezone/SafeZoneFindings.h"
#include "checks/safezone/SafeZoneSnapshot.h"
#include "checks/safezone/SafeZoneVerdict.h"
#include "media/tools/TemplateMatch.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <vector>

namespace tarnwick {
class CancelFlag;
}

// The working half of the safe-zone check: the moments of a video worth
// looking at (or the one picture of a still) are read, each frame's text
// lines found (with their looks when asked) and searched for the brand's
// logo, and the frames judged into the titles' and the logo's items with a
// JPEG snapshot of the frame that shows them best.
//
// Frames are read one after another (a VideoFrames::FrameReader, upright,
// long side at most kFrameSide, the video opened once for all its moments)
// and measured four at a time on the work pool, so at most four decoded
// frames are held; each measured frame keeps only its JPEG for the
// snapshot. A stop is asked before each frame is read and
// before each batch; a batch that started finishes first, and a stop during
// the last batch is not seen. A stopped scan, and one that read no frame,
// has no outcome.
namespace tarnwick::SafeZoneScan {

// The long side frames and stills are read at; the long side logo files
// are read at; the long side of the planes the logo is searched in.
inline constexpr int kFrameSide = 1080;
inline constexpr int kLogoSide = 1024;
inline constexpr int kPlaneSide = 512;
// How far from the asked time a video frame may lie, in seconds.
inline constexpr double kFrameTolerance = 0.15;
// How many frames are measured at once.
inline constexpr int kBatch = 4;
// The lowest text line that counts as a title, a fraction of the height.
inline constexpr double kLeastTitleHeight = 0.012;
// How many of a guide's logo files are tried.
inline constexpr int kMostLogoFiles = 2;

// The brand guide whose logo is searched for: its name and its logo files
// as the brand store gives them.
struct Guide {
    QString name;
    QList<QUrl> logoFiles;

    friend bool operator==(const Guide&, const Guide&) = default;
};

struct Outcome {
    QList<Preflight::Item> items;             // the findings' items, titles first
    std::optional<SafeZoneSnapshot> snapshot; // absent when it could not be made
    qsizetype frames = 0;                     // how many frames were measured
    double seconds = 0;                       // wall-clock time of the scan
    QList<SafeZoneCheck::Frame> marked;       // the measured frames, in time order

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// What one scan is asked: the file and its kind (a video, else one still
// picture), the zone and profile its findings judge by, the cut times and
// duration of a video, the guide (none for no logo search), how many even
// moments (and at most how many cut moments) to sample, and whether to
// measure the titles' looks.
struct Request {
    QUrl url;
    Preflight::Kind kind = Preflight::Kind::video;
    PreflightProfile::SafeZone zone;
    PreflightProfile profile;
    QList<double> cuts;
    double duration = 0;
    std::optional<Guide> guide;
    int samples = 40;
    bool looks = false;
};

// The three ways to run a scan, alike but for the stop: none, a closure
// that answers true to stop, or a CancelFlag (which must outlive the scan).
QCoro::Task<std::optional<Outcome>> scan(QUrl url, Preflight::Kind kind, PreflightProfile::SafeZone zone,
                                         PreflightProfile profile, QList<double> cuts, double duration,
                                         std::optional<Guide> guide, int samples, bool looks);
QCoro::Task<std::optional<Outcome>> scan(QUrl url, Preflight::Kind kind, PreflightProfile::SafeZone zone,
                                         PreflightProfile profile, QList<double> cuts, double duration,
                                         std::optional<Guide> guide, int samples, bool looks,
                                         std::function<bool()> isCancelled);
QCoro::Task<std::optional<Outcome>> scan(QUrl url, Preflight::Kind kind, PreflightProfile::SafeZone zone,
                                         PreflightProfile profile, QList<double> cuts, double duration,
                                         std::optional<Guide> guide, int samples, bool looks,
                                         const CancelFlag& cancel);

// The logo templates a scan searches every frame with.
using Templates = std::vector<LogoMatch::Prepared>;

// The parts of a scan that touch files and run the recogniser, which a
// test may wrap: reading the video frame at a time (a null picture when
// there is none) and measuring one frame. The real reading keeps the last
// video it read open, for one scan's rising times (copies share it).
struct Steps {
    std::function<QImage(const QUrl& video, double seconds)> readFrame;
    std::function<SafeZoneCheck::Frame(const QImage& picture, const Templates& templates, bool looks, double time)>
        measureFrame;

    static Steps real();
};

// The scan in place, blocking its thread (never the main one); `stop`
// answers true to stop.
std::optional<Outcome> scanNow(const Request& request, const std::function<bool()>& stop,
                               const Steps& steps = Steps::real());

// A still picture upright, its long side at most kFrameSide (HEIF
// included); none when it cannot be read.
std::optional<QImage> stillPicture(const QUrl& file);
// A logo file upright, its long side at most kLogoSide: a picture, else a
// PDF's first page or an SVG drawn; none when it cannot be read.
std::optional<QImage> logoImage(const QUrl& file);

// The text lines of the picture at least kLeastTitleHeight high, in the
// recogniser's order.
QList<QRectF> titleBoxes(const QImage& picture);
// Those of `boxes` at least kLeastTitleHeight high, in order.
QList<QRectF> tallEnough(const QList<QRectF>& boxes);

// The frame at `time` as measured: its titles, their looks when `looks`,
// and where the templates' best match puts the logo.
SafeZoneCheck::Frame measure(const QImage& picture, const Templates& templates, bool looks, double time);
// The index of the match with the highest score, the earliest among
// equals; none when there is no match.
std::optional<qsizetype> strongest(const QList<std::optional<TemplateMatch::Peak>>& matches);

// The picture as JPEG of quality 80; none when it cannot be encoded.
std::optional<QByteArray> jpeg(const QImage& picture);

} // namespace tarnwick::SafeZoneScan
