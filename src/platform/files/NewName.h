#pragma once

#include <QByteArrayView>
#include <QString>

// The one check of a name a command is about to give an item it makes or
// renames. The system reads a name only up to its first NUL and splits it at
// every "/", so such a name would reach another entry than the one meant
// (one that may already exist, or one in another folder); "." and ".." name
// folders that exist already, and a name longer than the file system's limit
// fails only once the item is half made.
//
// Contract:
// - The bytes checked are those the file system stores (nativePath of the
//   text), so a name that is not UTF-8 is measured as stored.
// - It only looks at the name: whether the name is taken is the caller's
//   question. Nothing touches the disk; it may run on any thread.
// - Each command words its own "can't be used" error from the fault.
namespace tarnwick {

enum class NameFault {
    none,
    empty,    // no bytes at all
    nul,      // holds a NUL character
    slash,    // holds "/"
    dots,     // is "." or ".."
    tooLong,  // longer than 255 bytes as stored
};

// The longest name the file systems we write to store, in bytes.
inline constexpr qsizetype maximumNameBytes = 255;

// How many numbered names ("photo 2.jpg", "photo 3.jpg" ...) a search for a
// free one tries before it gives up with an error: past them something
// keeps taking names, and looking on would hang the caller.
inline constexpr qint64 maximumNameTries = 10'000;

NameFault nameFault(QByteArrayView storedName);
// The fault of a name kept as path text (see NativePath.h).
NameFault nameFault(const QString& name);

inline bool isUsableName(const QString& name) { return nameFault(name) == NameFault::none; }

// Why a name with this fault can't be used, as a clause a command's own
// sentence ends with ("it holds a NUL character"); empty for none.
QString nameFaultReason(NameFault fault);

} // namespace tarnwick
