#pragma once

#include "agent/services/LinkLines.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

// Small comparisons the run's copy_link, organize and deactivate_font steps
// make. Pure, apart from pathKey's one question to the volume; any thread.
namespace tarnwick::Agent {

// The lines' texts, in order.
QStringList linkTexts(const QList<LinkLine>& lines);
// Some line is a file's path rather than a shared link.
bool hasPathLink(const QList<LinkLine>& lines);
// Every line's files, line after line; duplicates stay.
QList<QUrl> linkURLs(const QList<LinkLine>& lines);
// The path keys of the URLs (pathKey: "." and ".." resolved, letter case
// folded only on volumes that fold it), in order.
QStringList pathKeys(const QList<QUrl>& urls);
// The two URLs name the same item: equal path keys.
bool pathsMatch(const QUrl& a, const QUrl& b);
// The font file's path, "." and ".." resolved and letter case kept, is one
// of the font library's activated paths (exact text).
bool isActivatedFont(const QUrl& font, const QSet<QString>& activated);

} // namespace tarnwick::Agent
