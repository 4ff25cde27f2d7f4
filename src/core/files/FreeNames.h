#pragma once

#include "platform/Error.h"
#include "platform/files/NewName.h"

#include <QString>
#include <QUrl>

#include <functional>

// The two ways of finding a name that is not taken yet in an item's folder.
// Both look at the disk itself, so a volume that folds letter case sees
// "A.txt" as taken by "a.txt" and a case-sensitive one does not. Any
// directory entry takes its name, a symbolic link to nothing included. They
// touch no shared state and may run on any thread. A free name is only free
// at the moment it was looked at: whoever creates the item must do so with
// a call that fails when the name has been taken since.
//
// A search gives up after maximumNameTries numbered names (NewName.h) and
// throws NoFreeName: past them something keeps taking names, or the volume
// answers every name as taken, and looking on would hang the caller.
namespace tarnwick::FileOps {

// No free name was found for an item; the sentence names it and its folder.
class NoFreeName : public Error {
public:
    explicit NoFreeName(const QUrl& wanted);
    // The name the rule found can't be used (see NewName.h).
    NoFreeName(const QUrl& wanted, NameFault fault);
};

// The copy rule, for duplicates, new folders and files, archives and
// aliases, as Linux file managers write it: "Report.pdf" is kept when
// nothing is there, else becomes "Report (copy).pdf", then
// "Report (copy 2).pdf", "Report (copy 3).pdf" and so on. Only the last
// extension stands apart ("archive.tar (copy).gz"); a name without one gets
// no dot ("Photos (copy 2)"). A copy of a copy counts on instead of
// stacking marks ("Report (copy).pdf" gives "Report (copy 2).pdf"). A name
// near the 255-byte limit loses whole characters before its mark so the
// copy's name still fits. The name found passes the one name check, else
// throws NoFreeName, as when every name tried is taken.
QUrl duplicateURL(const QUrl& url);

// The numbered rule, for "keep both": "photo.jpg" is kept when nothing is
// there, else becomes "photo 2.jpg", then "photo 3.jpg" and so on. With
// `splitExtension` the name is split by splitName, so a ".tar" pair stays
// together ("archive 2.tar.gz"); without it the number ends the whole name
// ("Old.Projects 2"). Throws NoFreeName.
QUrl numberedURL(const QUrl& url, bool splitExtension);

// The search both rules make, for other numbering rules: `url` when no
// entry is there, else the first of candidate(first), candidate(first + 1)
// ... (names in the same folder) that no entry holds. Throws NoFreeName
// after maximumNameTries candidates.
QUrl firstFreeURL(const QUrl& url, qint64 first, const std::function<QString(qint64 number)>& candidate);

} // namespace tarnwick::FileOps
