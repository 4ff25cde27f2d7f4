#pragma once

#include "files/compare/CompareEntry.h"
#include "ui/compare/CompareFolderModel.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// What the compare-folders sheet and its tool page write about a result:
// the side names, the counts, the summary, the head's word, the filter
// tiles and every text of an entry's row. No state; main thread (the texts
// are translated).
namespace tarnwick::CompareSheetText {

// Each folder's last path component, or "Left" and "Right" when both end
// in the same one.
struct SideNames {
    QString left;
    QString right;
    friend bool operator==(const SideNames&, const SideNames&) = default;
};
SideNames sideNames(const QUrl& left, const QUrl& right);

qint64 count(const QList<CompareEntry>& entries, CompareEntry::Status status);
qint64 notComparedCount(const QList<CompareEntry>& entries);

// The options bar's text: "Identical — 3 items match" or "Identical — the
// folders match" once a finished comparison found no difference, else the
// three counts (those of the previous result while one runs).
struct Summary {
    QString text;
    bool identical = false;
    friend bool operator==(const Summary&, const Summary&) = default;
};
Summary summary(const QList<CompareEntry>& entries, bool compared, bool running);

// The tool page head's word: SYNCING, UNDOING, COMPARING (signal orange),
// RESULTS (the head's own colour), IDENTICAL (green); none before a result.
enum class Ink { plain, signal, match };
struct PhaseLabel {
    QString word;
    Ink ink = Ink::plain;
    friend bool operator==(const PhaseLabel&, const PhaseLabel&) = default;
};
std::optional<PhaseLabel> phaseLabel(const CompareFolderModel& model);

// The results table's status column: "Only left", "Only right", …
QString tableWord(CompareEntry::Status status);
// The table's size column: "—" for the side without the item, else its size.
QString tableSize(const CompareEntry& entry, bool left);

// A row's status phrase: "Photos only", "Different · Photos is newer",
// "Different", "Identical".
QString statusWord(const CompareEntry& entry, const SideNames& names);
// The second line of a row before lock and narrow additions, and whether
// it carries a warning (not compared, or a newer file to be replaced).
struct Detail {
    QString text;
    bool warns = false;
    friend bool operator==(const Detail&, const Detail&) = default;
};
Detail detailText(const CompareEntry& entry, bool overwritesNewer, const SideNames& names);
// A size column of the list: "—" without the item, "Folder", or the size.
QString sideText(const CompareEntry& entry, bool left);

// The whole detail line: the detail, the lock reason, and in the narrow
// layout the two sizes; its colour (first match wins) and whether it wraps.
enum class DetailInk { danger, warning, match, difference, dim };
struct DetailLine {
    QString text;
    DetailInk ink = DetailInk::dim;
    bool wraps = false;
    friend bool operator==(const DetailLine&, const DetailLine&) = default;
};
DetailLine detailLine(const CompareEntry& entry, bool overwritesNewer, const std::optional<QString>& lockReason,
                      bool narrow, const SideNames& names);

// "Comparing…", or "Comparing contents: 25 % — a.psd" once bytes are counted.
QString comparingStatus(const std::optional<CompareFolderModel::ContentProgress>& progress);

// The filter tiles in order; the identical one only while identical
// entries are kept.
struct Tile {
    CompareEntry::Filter filter = CompareEntry::Filter::all;
    qint64 count = 0;
    QString label;
    friend bool operator==(const Tile&, const Tile&) = default;
};
QList<Tile> filterTiles(const QList<CompareEntry>& entries, bool showIdentical, const SideNames& names);

// The entries a filter keeps, in their order.
QList<CompareEntry> group(const QList<CompareEntry>& entries, CompareEntry::Filter filter);

// What the list says in place of rows: "Nothing in this group" (dim) while
// other groups hold differences, else the identical sentence (green); none
// while the group has rows or before a result.
struct ListMessage {
    QString text;
    bool identical = false;
    friend bool operator==(const ListMessage&, const ListMessage&) = default;
};
std::optional<ListMessage> listMessage(const QList<CompareEntry>& entries, qsizetype groupSize, bool compared);

// "Not compared (cloud-only or unreadable): 2"; none below 1.
std::optional<QString> notComparedNote(const QList<CompareEntry>& entries);

} // namespace tarnwick::CompareSheetText
