/*
 * Words the preview of a copy-link step from its link lines, its files and the files Lucid gave no
 * link for. linkPreviewTitle chooses between three shapes of sentence: files still unknown, one
 * line for one file, or counts per source. linkNotes collects up to three warnings, the first of
 * them worked out by pathNote, and answers none when nothing applies. The two entry points share
 * no changing state, so they can be called in either order.
 */
#include "agent/services/LinkTexts.h"

#include "agent/services/Counted.h"
#include "core/files/FolderPaths.h"
#include "platform/files/PathKey.h"
#include "platform/text/Localization.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// The words a count of lines of each source is told with, in the order the
// title lists them.
struct SourceLabel {
    LinkSource source;
    QString label;
};

// A source without a row here would silently drop out of the counted title, so a new LinkSource
// value needs a row as well as a case in singleTitle.
const SourceLabel kLabels[] = {
    {LinkSource::lucid, u"Lucid link"_s},
    {LinkSource::drive, u"Google Drive link"_s},
    {LinkSource::earlier, u"earlier link"_s},
    {LinkSource::path, u"path"_s},
};

QString quoted(const QUrl& file)
{
    return u"“"_s + displayName(file) + u"”"_s;
}

QString singleTitle(const LinkLine& line, const QUrl& file)
{
    const QString name = quoted(file);
    switch (line.source) {
    case LinkSource::drive:
        return localized(u"Copy the Google Drive link to %1 — nothing is uploaded"_s).arg(name);
    case LinkSource::earlier:
        // The three values go into one arg() call, which fills all places in a single pass: a file
        // name that itself contains "%3" is not filled in again, as it would be with chained
        // calls.
        return localized(u"Copy the %1 link to %2 (sent %3) — nothing is uploaded"_s).arg(line.place, name, line.age);
    case LinkSource::path:
        return localized(u"Copy the path of %1 — nothing is uploaded"_s).arg(name);
    case LinkSource::lucid:
        return localized(u"Copy the Lucid link to %1 — nothing is uploaded"_s).arg(name);
    }
    return {};
}

// Sorts the lines into those that are Lucid misses, which are skipped, and the rest, then words
// the note from the files of the remaining path lines.
std::optional<QString> pathNote(const QList<LinkLine>& lines, const QList<QUrl>& lucidMissing)
{
    // Keys rather than URLs are compared, so both sides have to go through pathKey.
    QSet<QString> missed;
    for (const QUrl& file : lucidMissing)
        missed.insert(pathKey(file));
    // A LucidLink miss has its own note; its path line must not also read
    // as a path chosen on purpose.
    qsizetype kept = 0;
    QList<QUrl> paths;
    for (const LinkLine& line : lines) {
        const bool isPath = line.source == LinkSource::path;
        // A path line is skipped only when all its files are misses. With two files of which one
        // was missed, the line stays and both its files are counted.
        if (isPath && std::all_of(line.urls.begin(), line.urls.end(),
                                  [&](const QUrl& file) { return missed.contains(pathKey(file)); }))
            continue;
        ++kept;
        if (isPath)
            paths.append(line.urls);
    }
    // No path was left besides the misses, so the caller adds no sentence about paths.
    if (paths.isEmpty())
        return std::nullopt;
    if (paths.size() == kept) {
        return paths.size() == 1
            ? localized(u"This is a path on this computer — colleagues can open it only on the same shared disk. "
                        u"To send it outside instead, say “send via Úschovna”."_s)
            : localized(u"These are paths on this computer — colleagues can open them only on the same shared "
                        u"disk. To send them outside instead, say “send via Úschovna”."_s);
    }
    return paths.size() == 1
        ? localized(u"%1 is copied as a path on this computer — colleagues can open it only on the same shared "
                    u"disk."_s)
              .arg(quoted(paths.first()))
        : localized(u"%1 items are copied as paths on this computer — colleagues can open them only on the same "
                    u"shared disk."_s)
              .arg(QString::number(paths.size()));
}

} // namespace

QString linkPreviewTitle(const Step& step, const QList<QUrl>& files, const QList<LinkLine>& lines,
                         bool previousStep)
{
    // Files that are already known win over the flag: a step with previousStep set and a non-empty
    // list is worded like any other.
    if (previousStep && files.isEmpty())
        return localized(u"Copy links for the files of the previous step — nothing is uploaded"_s);
    // Both sizes must be one. A single file with two lines falls through to the counts, since one
    // sentence could not name both sources.
    if (lines.size() == 1 && files.size() == 1)
        return singleTitle(lines.first(), files.first());
    QStringList counts;
    // Walking the labels, not the lines, fixes the order of the counts whatever order the lines
    // come in; sources with no line are left out.
    for (const SourceLabel& label : kLabels) {
        const auto count = std::count_if(lines.begin(), lines.end(),
                                         [&](const LinkLine& line) { return line.source == label.source; });
        if (count > 0)
            counts.append(counted(count, label.label));
    }
    // Items are files while the counts below are lines, so the two numbers need not add up to the
    // same total.
    const QString items = counted(files.size(), u"item"_s);
    // Without any count the sentence ends after the source phrase, which avoids a dash followed by
    // nothing. "%1%2" has no space between, so a phrase has to bring its own.
    if (counts.isEmpty())
        return localized(u"Copy links for %1%2 — nothing is uploaded"_s).arg(items, step.sourcePhrase());
    return localized(u"Copy links for %1%2 — %3 · nothing is uploaded"_s)
        .arg(items, step.sourcePhrase(), counts.join(u", "_s));
}

std::optional<QString> linkNotes(const QList<LinkLine>& lines, const QList<QUrl>& lucidMissing)
{
    QStringList notes;
    if (const std::optional<QString> paths = pathNote(lines, lucidMissing))
        notes.append(*paths);
    // Depends on the misses alone, so this note appears even when pathNote stayed silent because
    // all path lines were misses.
    if (lucidMissing.size() == 1) {
        notes.append(localized(u"Lucid didn't give a link for %1 — is the Lucid app running? Its path is copied "
                               u"instead."_s)
                         .arg(quoted(lucidMissing.first())));
    } else if (lucidMissing.size() > 1) {
        notes.append(localized(u"Lucid didn't give a link for %1 items — is the Lucid app running? Their paths are "
                               u"copied instead."_s)
                         .arg(QString::number(lucidMissing.size())));
    }
    // Added once, however many lines reuse an earlier link.
    if (std::any_of(lines.begin(), lines.end(), [](const LinkLine& line) { return line.source == LinkSource::earlier; }))
        notes.append(localized(u"Reuses the link of an earlier upload — anyone with the link can open it."_s));
    if (notes.isEmpty())
        return std::nullopt;
    return notes.join(u' ');
}

} // namespace tarnwick::Agent
