#pragma once

#include <QString>

#include <optional>
#include <variant>

namespace tarnwick {

// One path of a folder comparison (FolderCompare::compare).
struct CompareEntry {
    enum class Status { onlyLeft, onlyRight, differs, identical };
    // A group of entries a view shows: every filter but `all` keeps the
    // entries of the status of its name.
    enum class Filter { all, onlyLeft, onlyRight, differs, identical };

    // Why a byte comparison that was asked for did not happen.
    struct CloudOnly {
        friend bool operator==(const CloudOnly&, const CloudOnly&) = default;
    };
    struct Unreadable {
        QString message; // "“name”: " and the system's text
        friend bool operator==(const Unreadable&, const Unreadable&) = default;
    };
    using NotCompared = std::variant<CloudOnly, Unreadable>;

    // As the left inventory spells it; as the right one does for onlyRight.
    QString relPath;
    Status status = Status::identical;
    bool isDirectory = false;              // the left item's; the right one's for onlyRight
    qint64 leftSize = 0;                   // 0 for onlyRight
    qint64 rightSize = 0;                  // 0 for onlyLeft
    std::optional<qint64> leftDate;        // nanoseconds since 1970; none (the distant past) for onlyRight
    std::optional<qint64> rightDate;       // none for onlyLeft
    // Where the item goes on the other side when that spells a folder on
    // its way otherwise (the other Unicode form; another letter case in
    // case-insensitive comparisons), or (rightRelPath, both sides present)
    // when the right side spells it otherwise.
    std::optional<QString> rightRelPath;
    std::optional<QString> leftRelPath;    // onlyRight entries only
    std::optional<bool> rightIsDirectory;  // entries present on both sides only
    // The bytes were compared and differ while the dates match.
    bool contentDiffers = false;
    std::optional<NotCompared> notCompared;

    // Which side is newer in a differs entry: -1 the left, +1 the right,
    // when its date is at least 1.5 s later (a missing date is the distant
    // past); 0 for dates closer than that and for every other status.
    int newerSide() const;

    friend bool operator==(const CompareEntry&, const CompareEntry&) = default;
};

} // namespace tarnwick
