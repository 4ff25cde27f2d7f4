#pragma once

#include "platform/Error.h"

#include <QString>
#include <QUrl>

#include <variant>

// Renaming one item in place, for the rename command, the inline editors of
// the file lists and the agent's rename steps. No journal entry: callers
// keep their own record of what was renamed.
//
// Contract:
// - A proposed name equal to the item's own (in composed form) changes
//   nothing, whatever spaces it holds. Any other is trimmed of white space
//   and line breaks first, then passes the one check of new names
//   (nameFault) and the colon this command refuses besides.
// - Nothing that is already in the folder is ever replaced: the rename
//   itself refuses an occupied name (renameat2 with RENAME_NOREPLACE), so an
//   item that appears after the name was looked at is safe too. Only the
//   item itself may hold the new name, when the names differ in letter case
//   alone on a volume that folds case; that rename is a plain one, and
//   where the kernel takes it for a rename onto itself and keeps the old
//   spelling, the item moves through a hidden name as in a batch rename.
// - Where the volume cannot rename without replacing (EINVAL, ENOSYS,
//   ENOTSUP) the name is looked at first and a plain rename follows.
// - Every refusal and failure leaves the disk as it was. Synchronous, on
//   the caller's thread; no state.
namespace tarnwick::SingleRename {

// Why one rename did not happen; what() is the message the caller shows.
class Problem : public Error {
public:
    enum class Kind { taken, failed, empty, slash, unusable };

    // Another item of the folder has the (trimmed) name.
    static Problem taken(const QString& name);
    // The system refused the rename; `reason` is its text for the error.
    static Problem failed(const QString& reason);
    // The name is empty, "." or "..".
    static Problem empty();
    // The name holds "/" or ":".
    static Problem slash();
    // The disk would read the name otherwise or could not hold it (a NUL
    // character, more than 255 bytes); `reason` says which.
    static Problem unusable(const QString& reason);

    Kind kind() const { return kind_; }
    // The name of `taken`, the system's text of `failed`, the reason of
    // `unusable`; empty otherwise.
    const QString& detail() const { return detail_; }

    friend bool operator==(const Problem& a, const Problem& b)
    {
        return a.kind_ == b.kind_ && a.detail_ == b.detail_;
    }

private:
    Problem(Kind kind, const QString& detail, const QString& message);

    Kind kind_;
    QString detail_;
};

// The item's URL after the rename (the same URL for an unchanged name), or
// the problem.
using Result = std::variant<QUrl, Problem>;

Result rename(const QUrl& item, const QString& proposedName);

} // namespace tarnwick::SingleRename

namespace tarnwick {

// Whether both local URLs name one entry on disk (device and inode; a final
// link is the entry itself); false when either names nothing.
bool isSameFile(const QUrl& first, const QUrl& second);

} // namespace tarnwick
