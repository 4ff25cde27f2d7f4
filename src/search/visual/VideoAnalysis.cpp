/*
 * Samples a video at chosen times and condenses what the frames show into one VisualAsset.
 * analyzeVideo checks the stream's facts, picks times from the shots or evenly, and analyses the
 * frames in parallel. Once all of them are done, it feeds the results to a VideoEvidence on the
 * calling thread, in the order of the times. That order matters, because the first frame to show a
 * line, a colour name or a label's best confidence decides what is kept. VideoEvidence has no
 * locking of its own.
 */
#include "search/visual/VideoAnalysis.h"

#include "media/video/VideoFrames.h"
#include "platform/files/NativePath.h"
#include "search/visual/VisualAnalysis.h"
#include "search/visual/VisualAnalysisFailure.h"

#include <QtConcurrentMap>

#include <algorithm>
#include <functional>
#include <cmath>

namespace tarnwick::VisualAnalysis {
namespace {

[[noreturn]] void corrupt(const QUrl& file)
{
    throw Failure(Failure::Reason::corruptFile, file);
}

} // namespace

VisualAsset analyzeVideo(const QUrl& file, const Services& services)
{
    VisualAsset asset = fileRecord(file);
    const QByteArray path = nativePath(file);
    const std::optional<VideoFrames::Facts> facts = VideoFrames::facts(path);
    // The duration must be finite and positive because sample times are derived from it; the size
    // goes straight into the record.
    if (!facts || !std::isfinite(facts->duration) || facts->duration <= 0 || facts->size.isEmpty())
        corrupt(file);
    asset.width = facts->size.width();
    asset.height = facts->size.height();

    const std::optional<QList<ShotSource::Shot>> shots = services.shots->analysis(path);
    // Missing and empty shot lists are treated alike, so a video without detected shots is still
    // sampled.
    const QList<double> times = shots && !shots->isEmpty()
                                    ? ShotSource::sampleTimes(*shots, kVideoFrames, kShotSpacing)
                                    : sampleTimes(kVideoFrames, facts->duration);
    // Each time is read on its own (a seek, a decode forward, the frame's
    // analysis), so the times run on several threads at once, the calling
    // one among them; what they saw is gathered in the order of the times.
    struct Seen {
        bool decoded = false;
        QList<VisualAsset::Label> labels;
        QList<VisualAsset::TextBox> lines;
        QList<VisualAsset::Swatch> colors;
    };
    // Runs on several threads at once, so it only reads what it captures and returns its findings
    // by value. The captures are references, which is sound because blockingMapped returns after
    // the last call has ended.
    const std::function<Seen(double)> look = [&](double time) {
        const QImage frame = VideoFrames::frameAt(path, time, kFrameTolerance, kSampleSide);
        // A time that gives no frame is marked as not decoded, so it is left out of the evidence
        // and does not dilute the colour averages.
        if (frame.isNull())
            return Seen{};
        return Seen{true, classify(frame, *services.classifier), recognizeText(frame), swatches(frame, 5)};
    };
    const QList<Seen> seen = QtConcurrent::blockingMapped(times, look);
    VideoEvidence evidence;
    // blockingMapped keeps the order of its input, so seen[index] belongs to times[index].
    for (qsizetype index = 0; index < times.size(); ++index) {
        if (seen[index].decoded)
            evidence.add(times[index], seen[index].labels, seen[index].lines, seen[index].colors);
    }
    if (evidence.decodedFrames() == 0)
        corrupt(file);
    asset.labels = evidence.labels();
    asset.labelTimes = evidence.labelTimes();
    asset.text = evidence.text();
    asset.colors = evidence.colors();
    asset.duration = facts->duration;
    return asset;
}

QList<double> sampleTimes(int count, double duration)
{
    // Written as a negation so that NaN is caught along with zero and negative durations.
    if (!(duration > 0))
        return {0};
    QList<double> times;
    // For 60 s and 40 frames the step is max(1.5, 2) = 2, giving 30 times from 0.5 to 58.5. For
    // 200 s it is 5, giving all 40 times up to 195.5.
    const double step = std::max(duration / count, 2.0);
    for (double start = std::min(duration * 0.5, 0.5); times.size() < count && start < duration; start += step)
        times.append(start);
    if (times.isEmpty())
        return {0};
    return times;
}

void VideoEvidence::add(double time, const QList<VisualAsset::Label>& labels,
                        const QList<VisualAsset::TextBox>& lines, const QList<VisualAsset::Swatch>& colors)
{
    ++decoded_;
    for (const VisualAsset::Label& label : labels) {
        const auto found = best_.find(label.name);
        if (found == best_.end()) {
            // A label of zero confidence gets no entry, so it appears in neither labels() nor
            // labelTimes().
            if (label.confidence > 0) {
                labelOrder_.append(label.name);
                best_.insert(label.name, {label.confidence, time});
            }
        } else if (label.confidence > found->confidence) {
            *found = {label.confidence, time};
        }
    }
    for (const VisualAsset::TextBox& line : lines) {
        const double x = line.x + line.width / 2;
        const double y = line.y + line.height / 2;
        // Compared with where the line was first kept, not last seen. Text whose centre drifts
        // through x 0.10, 0.18 and 0.26 is dropped at 0.18 but kept again at 0.26, 0.16 from the
        // first.
        const bool seen = std::any_of(lines_.begin(), lines_.end(), [&](const VisualAsset::TextBox& kept) {
            return kept.text == line.text && std::abs(kept.x + kept.width / 2 - x) < 0.1
                && std::abs(kept.y + kept.height / 2 - y) < 0.1;
        });
        if (seen)
            continue;
        VisualAsset::TextBox timed = line;
        timed.time = time;
        lines_.append(timed);
    }
    for (const VisualAsset::Swatch& swatch : colors) {
        auto found = colours_.find(swatch.name);
        if (found == colours_.end()) {
            colourOrder_.append(swatch.name);
            // The hex value of the first frame showing this name stands for it; later frames add
            // only their share.
            found = colours_.insert(swatch.name, {0, swatch.hex});
        }
        found->share += swatch.share;
    }
}

QList<VisualAsset::Label> VideoEvidence::labels() const
{
    QList<VisualAsset::Label> labels;
    // Walks the first-seen order because QHash iteration has no fixed order; with the stable sort,
    // equal labels then come out the same way each time.
    for (const QString& name : labelOrder_)
        labels.append({name, best_.value(name).confidence});
    std::stable_sort(labels.begin(), labels.end(),
                     [](const VisualAsset::Label& a, const VisualAsset::Label& b) { return a.confidence > b.confidence; });
    return labels.first(std::min<qsizetype>(labels.size(), kMostLabels));
}

QMap<QString, double> VideoEvidence::labelTimes() const
{
    QMap<QString, double> times;
    for (auto best = best_.begin(); best != best_.end(); ++best)
        times.insert(best.key(), best->time);
    return times;
}

QList<VisualAsset::Swatch> VideoEvidence::colors() const
{
    QList<VisualAsset::Swatch> colors;
    if (decoded_ == 0)
        return colors;
    for (const QString& name : colourOrder_) {
        const ColourSum& sum = colours_[name];
        // Divides by all decoded frames, not just those showing the colour: a share of 0.5 in one
        // of four frames becomes 0.125.
        colors.append({sum.hex, sum.share / decoded_, name});
    }
    std::stable_sort(colors.begin(), colors.end(),
                     [](const VisualAsset::Swatch& a, const VisualAsset::Swatch& b) { return a.share > b.share; });
    return colors.first(std::min<qsizetype>(colors.size(), 5));
}

} // namespace tarnwick::VisualAnalysis
