#pragma once

#include "media/formats/HipScene.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <utility>
#include <vector>

namespace tarnwick {

// The short account of a Maya scene on the scene preview's summary card:
// the version that saved it, the renderers it needs, the playback range,
// the linear unit, its node counts, the scenes it references and the files
// it points to with whether each can be found. A binary scene (".mb") is
// summed up from its chunk structure and its printable strings alone; the
// ASCII reader fills the same record with the same text detectors.
// Synchronous; any thread.
struct MayaInfo {
    std::optional<QString> version;
    QStringList renderers;
    // first ≤ last
    std::optional<std::pair<double, double>> frameRange;
    std::optional<QString> units;
    qint64 meshes = 0;
    qint64 proceduralMeshes = 0;
    qint64 locators = 0;
    qint64 cameras = 0;
    qint64 joints = 0;
    qint64 transforms = 0;
    QStringList references;
    std::vector<HipScene::Reference> files;

    bool operator==(const MayaInfo&) const = default;

    // The summary of a binary scene, whose folder is `folder`; none when the
    // bytes are no Maya binary file ("FOR4" or "FOR8", at least 17 bytes).
    static std::optional<MayaInfo> fromBinary(QByteArrayView bytes, const QUrl& folder);

    // Redshift, Arnold, V-Ray, RenderMan and Octane, in that order, for the
    // plug-in names the text holds.
    static QStringList renderersIn(QStringView text);
    // The first "playbackOptions -min A -max B"; none unless A ≤ B.
    static std::optional<std::pair<double, double>> frameRangeIn(const QString& text);
    // The texts that look like paths of scene, picture, cache or sound
    // files (a slash, a known extension, no " -" of a command line, at most
    // 399 characters), each once, sorted as the file browser sorts names.
    static std::vector<HipScene::Reference> referencedFiles(const QStringList& texts, const QUrl& folder);
    // A drive-letter or network path is elsewhere; any other is found when
    // something exists there (a relative one inside `folder`).
    static HipScene::Reference::Status status(const QString& path, const QUrl& folder);

    // Groups are entered this deep at most; a deeper one ends its level.
    static constexpr int kMostGroupDepth = 64;
    // Counts the group types of the chunks between `from` and `to` into
    // `counts` and sets `version` from the first "VERS" chunk. A damaged
    // chunk ends the level it is on.
    static void scanChunks(QByteArrayView bytes, qsizetype from, qsizetype to, bool wide,
                           QHash<QByteArray, qint64>& counts, std::optional<QString>& version, int depth = 1);
    // Four upper-case letters, digits or spaces at `at`, before `end`.
    static bool isChunkTag(QByteArrayView bytes, qsizetype at, qsizetype end);
    // Runs of printable bytes (32–126, 192–255) at least `minimumLength`
    // long, as UTF-8 with invalid sequences replaced.
    static QStringList printableRuns(QByteArrayView bytes, qsizetype minimumLength);
};

} // namespace tarnwick
