#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// Who owns a file and what it permits, as the info panel shows them. The
// link itself is examined, never what it leads to. Any thread.
namespace tarnwick {

struct FileStatus {
    QString owner;  // "—" when the file could not be examined
    QString group;  // "—" when the file could not be examined
    unsigned mode = 0; // the permission bits with set-user-ID, set-group-ID and sticky (octal 7777)

    // lstat of the native path.
    static FileStatus of(const QByteArray& nativePath);

    bool operator==(const FileStatus&) const = default;
};

// The account name of a user ID when it has one in valid UTF-8, else the ID
// in decimal. Each ID is asked once per process; the answer is kept.
QString userName(uid_t uid);
// The same for groups.
QString groupName(gid_t gid);

// "rwxr-xr-x  (4755)": three triplets of the nine permission bits, two
// spaces, then the mode in octal with at least three digits. The set-ID and
// sticky bits show only in the number.
QString posixText(unsigned mode);

} // namespace tarnwick
