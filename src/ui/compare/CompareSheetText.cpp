/*
 * Turns compared entries and the folder model's state into the words, counts and colour roles that
 * the compare views show. The functions keep no state and change nothing: each works from its
 * arguments alone, and several return a flag or an ink next to the text so that the view picks the
 * actual colour. They build on each other, detailLine on detailText and that on statusWord, while
 * the counts behind the summary, the tiles and the notes come from the same two counting
 * functions.
 */
#include "ui/compare/CompareSheetText.h"

#include "core/files/FileFormatting.h"
#include "core/files/FolderPaths.h"
#include "platform/text/Localization.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::CompareSheetText {
namespace {

using Status = CompareEntry::Status;
using Filter = CompareEntry::Filter;

const QString kDot = u" · "_s;

// Pairs each filter with the status of the same name; all lets everything through.
bool keeps(Filter filter, Status status)
{
    switch (filter) {
    case Filter::all: return true;
    case Filter::onlyLeft: return status == Status::onlyLeft;
    case Filter::onlyRight: return status == Status::onlyRight;
    case Filter::differs: return status == Status::differs;
    case Filter::identical: return status == Status::identical;
    }
    return false;
}

QString onlyText(const QString& side) { return pseudoMarked(localized(u"%1 only"_s).arg(side)); }

} // namespace

SideNames sideNames(const QUrl& left, const QUrl& right)
{
    const QString leftName = lastPathComponent(left);
    const QString rightName = lastPathComponent(right);
    // Two folders called Photos in different places could not be told apart by name, so both get
    // their side instead. The comparison is case-sensitive: Photos and photos keep their names.
    if (leftName == rightName)
        return {localized(u"Left"_s), localized(u"Right"_s)};
    return {leftName, rightName};
}

qint64 count(const QList<CompareEntry>& entries, Status status)
{
    return std::count_if(entries.cbegin(), entries.cend(), [status](const CompareEntry& e) { return e.status == status; });
}

qint64 notComparedCount(const QList<CompareEntry>& entries)
{
    // Looks only at the notCompared mark, not at the status, so an entry counted here is also in
    // one of the status counts.
    return std::count_if(entries.cbegin(), entries.cend(),
                         [](const CompareEntry& e) { return e.notCompared.has_value(); });
}

Summary summary(const QList<CompareEntry>& entries, bool compared, bool running)
{
    const qint64 left = count(entries, Status::onlyLeft);
    const qint64 right = count(entries, Status::onlyRight);
    const qint64 differs = count(entries, Status::differs);
    // Zero differences mean a match only once a result is there and nothing runs; before that the
    // same zeros are shown as plain counts.
    if (compared && !running && left + right + differs == 0) {
        if (entries.isEmpty())
            return {localized(u"Identical — the folders match"_s), true};
        return {pseudoMarked(localized(u"Identical — %1 match"_s).arg(countPhrase(entries.size(), u"item"_s))), true};
    }
    // The numbers fill the placeholders in order, so the list must keep the order of the text:
    // left, right, different.
    return {pseudoMarked(
                localizedNumbers(u"only left: %lld · only right: %lld · different: %lld"_s, {left, right, differs})),
            false};
}

std::optional<PhaseLabel> phaseLabel(const CompareFolderModel& model)
{
    // The order is a precedence: sync and undo are asked before running(), so the more specific
    // word wins if both hold.
    if (model.syncing())
        return PhaseLabel{localized(u"SYNCING"_s), Ink::signal};
    if (model.undoing())
        return PhaseLabel{localized(u"UNDOING"_s), Ink::signal};
    if (model.running())
        return PhaseLabel{localized(u"COMPARING"_s), Ink::signal};
    if (!model.compared())
        return std::nullopt;
    // Entries that could not be compared prevent the word IDENTICAL even when no difference was
    // found.
    if (model.differenceCount() > 0 || notComparedCount(model.entries()) > 0)
        return PhaseLabel{localized(u"RESULTS"_s), Ink::plain};
    return PhaseLabel{localized(u"IDENTICAL"_s), Ink::match};
}

QString tableWord(Status status)
{
    switch (status) {
    case Status::onlyLeft: return localized(u"Only left"_s);
    case Status::onlyRight: return localized(u"Only right"_s);
    case Status::differs: return localized(u"Different"_s);
    case Status::identical: return localized(u"Identical"_s);
    }
    return {};
}

QString tableSize(const CompareEntry& entry, bool left)
{
    // An item found only on the other side has no size here, and a dash keeps that apart from an
    // empty file. Folders go through formatBytes too, unlike in sideText.
    if (entry.status == (left ? Status::onlyRight : Status::onlyLeft))
        return u"—"_s;
    return formatBytes(left ? entry.leftSize : entry.rightSize);
}

QString statusWord(const CompareEntry& entry, const SideNames& names)
{
    switch (entry.status) {
    case Status::onlyLeft: return onlyText(names.left);
    case Status::onlyRight: return onlyText(names.right);
    case Status::identical: return localized(u"Identical"_s);
    case Status::differs:
        // newerSide is negative for left, positive for right and 0 when neither can be named,
        // which leaves the plain word.
        if (const int newer = entry.newerSide(); newer != 0)
            return pseudoMarked(localized(u"Different · %1 is newer"_s).arg(newer < 0 ? names.left : names.right));
        return localized(u"Different"_s);
    }
    return {};
}

Detail detailText(const CompareEntry& entry, bool overwritesNewer, const SideNames& names)
{
    // Differing contents at the same size and date replace the status word, since those two give
    // the reader no hint of the difference.
    Detail detail{entry.contentDiffers ? localized(u"Different · same size and date, contents differ"_s)
                                       : statusWord(entry, names),
                  false};
    if (entry.notCompared) {
        if (std::holds_alternative<CompareEntry::CloudOnly>(*entry.notCompared))
            detail.text += kDot + localized(u"not compared — cloud-only"_s);
        else
            detail.text += kDot
                           + pseudoMarked(localized(u"not compared — can't be read: %1"_s)
                                              .arg(std::get<CompareEntry::Unreadable>(*entry.notCompared).message));
        detail.warns = true;
    }
    // Added to a not-compared note, not put in its place, so one entry can carry both warnings.
    if (overwritesNewer) {
        detail.text += kDot + localized(u"newer — will be replaced by an older one"_s);
        detail.warns = true;
    }
    return detail;
}

QString sideText(const CompareEntry& entry, bool left)
{
    if (entry.status == (left ? Status::onlyRight : Status::onlyLeft))
        return u"—"_s;
    if (entry.isDirectory)
        return localized(u"Folder"_s);
    return formatBytes(left ? entry.leftSize : entry.rightSize);
}

DetailLine detailLine(const CompareEntry& entry, bool overwritesNewer, const std::optional<QString>& lockReason,
                      bool narrow, const SideNames& names)
{
    const Detail detail = detailText(entry, overwritesNewer, names);
    DetailLine line{detail.text, DetailInk::dim, detail.warns || lockReason.has_value()};
    if (lockReason)
        line.text += kDot + pseudoMarked(localized(u"Will be skipped — %1"_s).arg(*lockReason));
    // The side columns are gone when narrow, so their texts join the line, left before right; an
    // item only on the left ends in its size, an arrow and a dash.
    if (narrow)
        line.text += kDot + sideText(entry, true) + u" → "_s + sideText(entry, false);
    // The strongest reason sets the ink: a locked entry that would also replace a newer file reads
    // as danger, though the text names both. Items on one side only, without a warning, stay dim.
    if (lockReason)
        line.ink = DetailInk::danger;
    else if (detail.warns)
        line.ink = DetailInk::warning;
    else if (entry.status == Status::identical)
        line.ink = DetailInk::match;
    else if (entry.status == Status::differs)
        line.ink = DetailInk::difference;
    return line;
}

QString comparingStatus(const std::optional<CompareFolderModel::ContentProgress>& progress)
{
    // Without a total of at least 1 there is no percentage to give, and the division below would
    // be by zero.
    if (!progress || progress->total < 1)
        return pseudoMarked(localized(u"Comparing…"_s));
    // Cut off, not rounded, so 199 of 200 reads 99 and not 100.
    const auto percent = qint64(std::trunc(double(progress->done) / double(progress->total) * 100));
    // The name is inserted last, so a file name that itself contains %1 or %2 is not taken for a
    // placeholder.
    return pseudoMarked(localized(u"Comparing contents: %1 % — %2"_s).arg(percent).arg(progress->name));
}

QList<Tile> filterTiles(const QList<CompareEntry>& entries, bool showIdentical, const SideNames& names)
{
    // The first tile counts the list as it was passed in, whatever the statuses; the others each
    // walk it once.
    QList<Tile> tiles{
        {Filter::all, entries.size(), localized(showIdentical ? u"All items"_s : u"All differences"_s)},
        {Filter::onlyLeft, count(entries, Status::onlyLeft), onlyText(names.left)},
        {Filter::onlyRight, count(entries, Status::onlyRight), onlyText(names.right)},
        {Filter::differs, count(entries, Status::differs), localized(u"Different"_s)},
    };
    if (showIdentical)
        tiles.append({Filter::identical, count(entries, Status::identical), localized(u"Identical"_s)});
    return tiles;
}

QList<CompareEntry> group(const QList<CompareEntry>& entries, Filter filter)
{
    // QList shares its data, so returning the whole list copies no entries. The filtered list
    // below keeps their order.
    if (filter == Filter::all)
        return entries;
    QList<CompareEntry> kept;
    for (const CompareEntry& entry : entries)
        if (keeps(filter, entry.status))
            kept.append(entry);
    return kept;
}

std::optional<ListMessage> listMessage(const QList<CompareEntry>& entries, qsizetype groupSize, bool compared)
{
    if (!compared || groupSize > 0)
        return std::nullopt;
    // Some entry differs, so only the chosen group is empty: with two differing items and the
    // left-only filter, say. Past this test everything listed is identical, and the message speaks
    // for the folders as a whole.
    if (std::any_of(entries.cbegin(), entries.cend(), [](const CompareEntry& e) { return e.status != Status::identical; }))
        return ListMessage{localized(u"Nothing in this group"_s), false};
    if (entries.isEmpty())
        return ListMessage{localized(u"Identical — the folders match"_s), true};
    return ListMessage{pseudoMarked(localized(u"Identical — %1 match"_s).arg(countPhrase(entries.size(), u"item"_s))),
                       true};
}

std::optional<QString> notComparedNote(const QList<CompareEntry>& entries)
{
    const qint64 count = notComparedCount(entries);
    // No value instead of a zero count, so the caller can tell that there is no note to show.
    if (count < 1)
        return std::nullopt;
    return pseudoMarked(localizedNumbers(u"Not compared (cloud-only or unreadable): %lld"_s, {count}));
}

} // namespace tarnwick::CompareSheetText
