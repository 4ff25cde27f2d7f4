#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

// Which files of a compression run may be reduced at the same time: two
// whose lighter copies would compete for one name never are. Blocking (the
// volume is asked whether it folds case); any thread.
namespace tarnwick::Compressor {

// The name a source's lighter copy claims: the result folder (`destination`,
// else the source's own folder) with the source's name without its
// extension, keyed by pathKey, so it is exact where the volume tells case
// apart and folded where it does not. The copy's extension plays no part:
// photo.png and photo.heic of one folder claim one key.
QString reduceOutputKey(const QUrl& source, const std::optional<QUrl>& destination);

// The position in `waiting` of the first file whose key is not in
// `claimed`; none when every waiting file's key is claimed, or none waits.
std::optional<qsizetype> firstUnclaimed(const QList<QUrl>& waiting, const QSet<QString>& claimed,
                                        const std::optional<QUrl>& destination);

} // namespace tarnwick::Compressor
