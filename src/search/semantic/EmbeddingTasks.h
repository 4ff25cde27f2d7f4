#pragma once

#include "core/jobs/CancelFlag.h"
#include "media/video/ShotSource.h"
#include "remote/cloud/CloudPlaceholders.h"
#include "search/index/VisualIndex.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

class SemanticEncoder;

// What the image encoder is shown of a file, and how its embeddings and part
// codes reach the visual index: one sample of a picture or document, up to
// 24 of a video, each at most 512 pixels and flattened to opaque sRGB so a
// transparent logo looks the same here as in a query. A catch-up embeds
// every indexed file that has no vector of the model yet and remembers the
// files that gave none, until they change.
//
// Contract: every function blocks (decoding, the encoder, the index's
// queue): worker threads only. The index is used in single turns, never
// held while a file is decoded or embedded. Nothing throws: a file that
// gives no sample, or an encoder that fails, stores nothing.
namespace EmbeddingTasks {

// The longer side of every sample, the most samples of a video, the
// spacing of samples inside a long shot and how far a video frame may lie
// from its time.
inline constexpr int kFrameSide = 512;
inline constexpr int kMostVideoFrames = 24;
inline constexpr double kShotSpacing = 10;
inline constexpr double kFrameTolerance = 0.5;

// One sample: a still picture has no time.
struct Frame {
    QImage picture;
    std::optional<double> time;
};

// Where samples come from: the cloud placeholders (a dataless file is seen
// through its cached thumbnail only, never read) and the shots of videos.
struct Sources {
    std::shared_ptr<const CloudSync::CloudPlaceholders> placeholders = CloudSync::CloudPlaceholders::system();
    std::shared_ptr<const ShotSource> shots = ShotSource::system();
};

// What one file stored: vector entries and part entries.
struct Stored {
    qint64 vectors = 0;
    qint64 parts = 0;
    friend bool operator==(const Stored&, const Stored&) = default;
};

// What a catch-up did: files that got vectors, files recorded as misses.
struct CatchUp {
    qint64 embedded = 0;
    qint64 missed = 0;
    friend bool operator==(const CatchUp&, const CatchUp&) = default;
};

using Progress = std::function<void(const QUrl& file, double fraction)>;
using Cancelled = std::function<bool()>;

// The file's modification time in seconds since 1970; 0 when its status
// cannot be read. Links are followed, as the index keeps the target.
double modificationTime(const QUrl& file);

// Whether the file is a video by its lower-cased extension.
bool isVideo(const QUrl& file);

// The samples of the file, possibly none. A video's samples are taken
// inside its shots or, without shots, at even times; a frame that cannot be
// decoded is passed over. `cancel`, when given, is asked between video
// frames and ends the sampling with what was taken.
QList<Frame> frames(const QUrl& file, const Sources& sources = {}, const CancelFlag* cancel = nullptr);

// One entry per frame whose part codes the encoder computes, with the
// frame's longer side.
QList<VisualIndex::PartEntry> partEntries(const QList<Frame>& frames, SemanticEncoder& encoder);

// Embeds the frames of the file and stores them under the encoder's model
// key, replacing the file's vectors; nothing is written when no frame
// embeds. With a parts encoder, the part codes of the same frames are
// stored too, an empty list included (which removes the file's old parts).
Stored embedFile(const QUrl& file, SemanticEncoder& encoder, SemanticEncoder* partsEncoder, VisualIndex& index,
                 const Sources& sources = {});

// The part codes of the file alone; none computed leaves the old parts.
qint64 embedParts(const QUrl& file, SemanticEncoder& encoder, VisualIndex& index, const Sources& sources = {});

// Whether a file without a stored vector needs one: always, unless a miss
// was recorded and its modification time has moved by less than a second.
bool needsEmbedding(const QString& path, const QSet<QString>& stored, const QHash<QString, double>& misses);

// The indexed paths, in the index's order, that need embedding under the
// encoder's model.
QStringList pathsNeedingEmbedding(VisualIndex& index, const SemanticEncoder& encoder);

// Embeds every path that needs it, in order, telling `progress` each file
// and its fraction before it is embedded, and asking `isCancelled` before
// each file (a file in work is finished and stored).
CatchUp embedMissing(VisualIndex& index, SemanticEncoder& encoder, const Progress& progress,
                     const Cancelled& isCancelled, const Sources& sources = {});

} // namespace EmbeddingTasks
} // namespace tarnwick
