#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QSet>
#include <QString>

#include <optional>

// Named byte values kept by the file system beside a file's data.
//
// Contract on Linux:
// - Callers name attributes in the Mac vocabulary; only the "user." namespace
//   is touched. "com.apple.metadata:_kMDItemUserTags" is "user.xdg.tags",
//   "com.apple.metadata:kMDItemFinderComment" is "user.xdg.comment", and any
//   other name N is "user." + N. Listing maps back the same way and leaves
//   out every name outside "user." (security, trusted, system attributes).
// - Symbolic links are followed; a write creates or replaces the value.
// - Paths and names reach the system as UTF-8.
// - Nothing throws and nothing keeps state: every function may run on any
//   thread, and failures come back through the result.
namespace tarnwick {

// The two attributes that live under the names the Linux desktop shares.
inline constexpr QLatin1StringView kUserTagsAttribute{"com.apple.metadata:_kMDItemUserTags"};
inline constexpr QLatin1StringView kFinderCommentAttribute{"com.apple.metadata:kMDItemFinderComment"};

// Reads up to `size` bytes of the attribute into the front of `buffer`, which
// must already hold at least `size` bytes; the buffer keeps its length. Returns
// the number of bytes read, negative on failure (no such attribute or file,
// value larger than `size`, `size` larger than the buffer).
qint64 readXattr(QByteArray& buffer, const QString& path, const QString& name, qint64 size);

// The whole value of the attribute: its size asked first, then read into a
// buffer of that size. No value (absent, empty, unreadable) when the read
// gives less than one byte.
std::optional<QByteArray> readXattrValue(const QString& path, const QString& name);

// The same by the system's own names: native path bytes and the name
// systemAttributeName gives, for callers that read one attribute of many
// files and convert neither name for every file.
std::optional<QByteArray> readNativeXattrValue(const QByteArray& path, const QByteArray& systemName);

// The same for the open file `file`: the attribute of the very file that
// was opened, whatever has since been put at its path.
std::optional<QByteArray> readXattrValue(int file, const QString& name);

// The whole value decoded as UTF-8 text, kept exactly as stored; no value
// when there is none or the bytes are not valid UTF-8.
std::optional<QString> readXattrText(const QString& path, const QString& name);

// A value decoded as UTF-8 text, kept exactly as stored; none when the bytes
// are not valid UTF-8.
std::optional<QString> xattrText(QByteArrayView value);

// The name the system knows the attribute by ("user.xdg.tags" ...), for
// callers that read many files' attributes by their native paths.
QByteArray systemAttributeName(const QString& name);

// Sets the attribute to exactly `bytes` (an empty array sets an empty value).
bool writeXattr(const QByteArray& bytes, const QString& name, const QString& path);

// Removes the attribute. True when it was removed or was not there.
bool removeXattr(const QString& name, const QString& path);

// The same two on the open file `file`, whose native path `faultPath` is
// only what the fault seam is asked about.
bool writeXattr(int file, const QByteArray& bytes, const QString& name, const QByteArray& faultPath);
bool removeXattr(int file, const QString& name, const QByteArray& faultPath);

// The names of the item's attributes: the empty set when it has none, no
// value when listing fails (missing file, no permission). Names that are not
// valid UTF-8 come back with replacement characters. Cheap enough to call for
// every entry of a large folder: one system call when the names are short.
std::optional<QSet<QString>> extendedAttributeNames(const QString& path);

// The same listing for native path bytes, with the error number of a failed
// listing (0 when it succeeded), so that a caller listing many entries of one
// volume can stop asking once the volume says it keeps no attributes
// (ENOTSUP). The fault seam's `listAttributes` call can refuse it.
struct AttributeNames {
    std::optional<QSet<QString>> names;
    int error = 0;
};
AttributeNames listExtendedAttributeNames(const QByteArray& nativePath);

} // namespace tarnwick
