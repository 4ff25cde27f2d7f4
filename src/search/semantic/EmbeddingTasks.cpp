/*
 * Turns files into sample pictures, has the encoder embed them and writes the vectors and part
 * codes to the index. Sampling branches on the kind of file: a video gives several timed frames,
 * anything else at most one still. Decoding and embedding are finished before the index is
 * written, so a file that yields nothing leaves its stored entries alone. The catch-up runs this
 * over the files without vectors and records a miss with the modification time, which later
 * decides whether a file is tried again.
 */
#include "search/semantic/EmbeddingTasks.h"

#include "media/images/PixelPrep.h"
#include "media/video/VideoFrames.h"
#include "platform/files/NativePath.h"
#include "search/semantic/PartSet.h"
#include "search/semantic/SemanticEncoder.h"
#include "search/visual/PictureAnalysis.h"
#include "search/visual/VideoAnalysis.h"
#include "search/visual/VisualAnalysis.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace tarnwick::EmbeddingTasks {
namespace {

QList<Frame> videoFrames(const QUrl& file, const Sources& sources, const CancelFlag* cancel)
{
    const QByteArray path = nativePath(file);
    const std::optional<VideoFrames::Facts> facts = VideoFrames::facts(path);
    // A missing, infinite, zero or negative duration leaves nothing to spread samples over, so
    // such a video gives no frames.
    if (!facts || !std::isfinite(facts->duration) || facts->duration <= 0)
        return {};
    const std::optional<QList<ShotSource::Shot>> shots = sources.shots->analysis(path);
    // An analysis that found no shots counts like none at all, and the times are then spread over
    // the duration.
    const QList<double> times = shots && !shots->isEmpty()
                                    ? ShotSource::sampleTimes(*shots, kMostVideoFrames, kShotSpacing)
                                    : VisualAnalysis::sampleTimes(kMostVideoFrames, facts->duration);
    QList<Frame> frames;
    for (const double time : times) {
        // Frames taken so far are still returned, so a caller that cancels can receive a partial
        // list.
        if (cancel && cancel->isCancelled())
            break;
        const QImage picture = VideoFrames::frameAt(path, time, kFrameTolerance, kFrameSide);
        if (!picture.isNull())
            frames.append({PixelPrep::flattened(picture), time});
    }
    return frames;
}

std::optional<QImage> stillPicture(const QUrl& file, const Sources& sources)
{
    // This test must come first, because rendering or decoding below would read the file's
    // content.
    if (sources.placeholders->isDataless(file))
        return VisualAnalysis::quickLookThumbnail(file, kFrameSide);
    // A document that fails to render ends here and is not tried as a picture.
    if (VisualAnalysis::documentExtensions().contains(VisualAnalysis::lowerExtension(file))) {
        if (std::optional<VisualAnalysis::Rendering> rendering = VisualAnalysis::renderDocument(file, kFrameSide))
            return std::move(rendering->picture);
        return std::nullopt;
    }
    if (std::optional<VisualAnalysis::DecodedPicture> decoded = VisualAnalysis::decodePicture(file, kFrameSide))
        return PixelPrep::downscaled(decoded->picture, kFrameSide);
    return std::nullopt;
}

// The encoder's models are loaded once here, not per frame; a failure stays
// in the encoder and shows as embeddings that fail.
void prepareFully(SemanticEncoder& encoder)
{
    // An encoder that has already recorded a load error is not asked to load again.
    if (encoder.loadError())
        return;
    try {
        encoder.prepare();
    } catch (const std::exception&) {
    }
}

// Loads only the image side, which is enough for part codes: they are computed from pictures
// alone.
void prepareImage(SemanticEncoder& encoder)
{
    if (encoder.loadError())
        return;
    try {
        encoder.prepareImage();
    } catch (const std::exception&) {
    }
}

} // namespace

double modificationTime(const QUrl& file)
{
    struct stat status {};
    if (::stat(nativePath(file).constData(), &status) != 0)
        return 0;
    // The nanoseconds stay as a fraction. A double still resolves well below a microsecond at
    // today's values, far finer than the one second needsEmbedding compares with.
    return double(status.st_mtim.tv_sec) + double(status.st_mtim.tv_nsec) / 1e9;
}

bool isVideo(const QUrl& file)
{
    return VisualAnalysis::videoExtensions().contains(VisualAnalysis::lowerExtension(file));
}

QList<Frame> frames(const QUrl& file, const Sources& sources, const CancelFlag* cancel)
{
    // A dataless video is seen through its thumbnail like any placeholder:
    // decoding frames would download it.
    if (isVideo(file) && !sources.placeholders->isDataless(file))
        return videoFrames(file, sources, cancel);
    const std::optional<QImage> picture = stillPicture(file, sources);
    if (!picture || picture->isNull())
        return {};
    // The missing time is what tells a still from a video frame once it is stored.
    return {Frame{PixelPrep::flattened(*picture), std::nullopt}};
}

QList<VisualIndex::PartEntry> partEntries(const QList<Frame>& frames, SemanticEncoder& encoder)
{
    QList<VisualIndex::PartEntry> entries;
    for (const Frame& frame : frames) {
        // A frame without codes is passed over, so the result can be shorter than the list of
        // frames.
        std::optional<QList<quint64>> codes = PartSet::codesFor(frame.picture, encoder);
        if (!codes)
            continue;
        // The longer side is taken from the sample, not from the original file: a frame of 512 ×
        // 288 is stored with 512.
        entries.append({frame.time, std::move(*codes),
                        qint32(std::max(frame.picture.width(), frame.picture.height()))});
    }
    return entries;
}

Stored embedFile(const QUrl& file, SemanticEncoder& encoder, SemanticEncoder* partsEncoder, VisualIndex& index,
                 const Sources& sources)
{
    const QList<Frame> samples = frames(file, sources);
    prepareFully(encoder);
    if (partsEncoder)
        prepareImage(*partsEncoder);
    QList<VisualIndex::VectorEntry> entries;
    for (const Frame& frame : samples) {
        try {
            entries.append({frame.time, encoder.embedImage(frame.picture)});
        } catch (const std::exception&) {
            // This frame stays without a vector; the others still count.
        }
    }
    // Returning before any write keeps the file's earlier vectors and parts when no frame could be
    // embedded.
    if (entries.isEmpty())
        return {};
    const QString path = VisualIndex::indexPath(file);
    index.setVectors(path, entries, encoder.manifest().key());
    // Without a parts encoder the stored parts are neither replaced nor removed.
    if (!partsEncoder)
        return {entries.size(), 0};
    const QList<VisualIndex::PartEntry> parts = partEntries(samples, *partsEncoder);
    // Stored even when empty: parts of the file's previous content must
    // not outlive its new vectors.
    index.setParts(path, parts, PartSet::tag());
    return {entries.size(), parts.size()};
}

qint64 embedParts(const QUrl& file, SemanticEncoder& encoder, VisualIndex& index, const Sources& sources)
{
    const QList<Frame> samples = frames(file, sources);
    prepareImage(encoder);
    const QList<VisualIndex::PartEntry> parts = partEntries(samples, encoder);
    // Unlike embedFile, this path writes no empty list, because the file's vectors were not
    // renewed here either.
    if (parts.isEmpty())
        return 0;
    index.setParts(VisualIndex::indexPath(file), parts, PartSet::tag());
    return parts.size();
}

bool needsEmbedding(const QString& path, const QSet<QString>& stored, const QHash<QString, double>& misses)
{
    if (stored.contains(path))
        return false;
    const auto miss = misses.constFind(path);
    if (miss == misses.constEnd())
        return true;
    // A miss recorded at 1000.0 is skipped at 1000.4 and tried again at 1001.0. A file whose
    // status cannot be read has time 0, so a miss recorded with 0 stays skipped until the file can
    // be read again.
    return std::abs(modificationTime(fileURL(path)) - *miss) >= 1.0;
}

namespace {

// The paths to embed, in the index's order, together with the recorded misses that helped to
// choose them.
struct Needing {
    QStringList paths;
    QHash<QString, double> misses;
};

Needing needing(VisualIndex& index, const SemanticEncoder& encoder)
{
    const QString model = encoder.manifest().key();
    Needing found{index.pathsWithoutVectors(model), index.misses(model)};
    // The set of stored paths is empty because the index has already left out files with vectors.
    // Only paths with a recorded miss cost a look at the file system.
    found.paths.removeIf([&](const QString& path) { return !needsEmbedding(path, {}, found.misses); });
    return found;
}

} // namespace

QStringList pathsNeedingEmbedding(VisualIndex& index, const SemanticEncoder& encoder)
{
    return needing(index, encoder).paths;
}

CatchUp embedMissing(VisualIndex& index, SemanticEncoder& encoder, const Progress& progress,
                     const Cancelled& isCancelled, const Sources& sources)
{
    // The work is read once at the start, so files indexed during the run wait for the next
    // catch-up.
    const Needing work = needing(index, encoder);
    const QString model = encoder.manifest().key();
    CatchUp counts;
    for (qsizetype position = 0; position < work.paths.size(); ++position) {
        if (isCancelled())
            break;
        const QString& path = work.paths[position];
        const QUrl file = fileURL(path);
        // The fraction counts files already done: with four files it goes 0, 0.25, 0.5, 0.75 and
        // never reaches 1 here.
        progress(file, double(position) / double(work.paths.size()));
        // No parts encoder is passed, so a catch-up writes vectors only.
        const Stored stored = embedFile(file, encoder, nullptr, index, sources);
        const double mtime = modificationTime(file);
        if (stored.vectors > 0) {
            // Only a miss that was read can need clearing.
            if (work.misses.contains(path))
                index.setMiss(path, model, std::nullopt);
            ++counts.embedded;
        } else {
            // The stored time makes needsEmbedding skip this file until its modification time
            // moves by a second or more.
            index.setMiss(path, model, mtime);
            ++counts.missed;
        }
    }
    return counts;
}

} // namespace tarnwick::EmbeddingTasks
