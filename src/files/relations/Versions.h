#pragma once

#include "files/relations/AgentVersion.h"

#include <QList>
#include <QString>
#include <QUrl>

// Which files are versions of one another and which of them is the latest,
// told by their names: "poster v2.psd", "poster v3.psd" and "poster
// final.psd" are one family, latest first. Any thread.
namespace tarnwick::Relations {

// The version a name carries (lower-cased first, extension dropped): the
// number of a "v" or "ver" mark of one to three digits standing between
// separators ("logo-v12" 12, "logo_ver 3" 3, "logov2" 0), 1000 more when it
// is marked final, finale or fin. Pure.
qint64 versionRank(const QString& fileName);

// The URLs in families: the same stem (stemTokens) and the same file kind
// by extension, families in the order they first appear, each ordered by
// rank, highest first, then by modification date, newest first (a date
// that cannot be read counts as the oldest). Reads the entries' own dates
// (a link's, not its target's); never fails.
QList<QList<QUrl>> versionGroups(const QList<QUrl>& urls);

// What a version choice keeps of the URLs: latest the first of each
// family, notLatest the rest of each, oldest the last of each, families in
// order; any keeps the URLs as they are. A file alone in its family is its
// own latest and oldest.
QList<QUrl> filter(const QList<QUrl>& urls, Agent::Version version);

} // namespace tarnwick::Relations
