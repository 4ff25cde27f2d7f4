#pragma once

#include "core/files/FileItem.h"
#include "platform/Error.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// The file layer of the text preview and editor: a file read into its text
// with everything needed to write it back unchanged in form, and written
// back safely.
//
// Contract:
// - Loading reads only a regular file (a named pipe, a device or a link to
//   one is refused without a byte read, so nothing waits), the whole of it
//   up to kCutThreshold bytes, else only its first kCutLength bytes
//   (`truncated`). A zero byte in the first kBinaryProbe bytes, unless they
//   begin with a UTF-16 byte-order mark, makes it binary.
// - Decoding never fails: a byte-order mark, else strict UTF-8 (a character
//   split by the cut dropped; no bytes at all are UTF-8), else Windows-1250 or
//   Windows-1252 as ICU's charset detector suggests them and only when every
//   byte converts, else Mac Roman. `text` has "\n" for every line break;
//   `lineEnding` is the file's first break.
// - Saving writes the text in the loaded encoding, line ending and mark,
//   into a new file beside the file and renamed over it, so a failed save
//   leaves the file as it was; the file keeps its owner and group where the
//   user may give them (`note` says what could not be kept), its permission
//   bits and its extended attributes (tags, comments). A symbolic link is written
//   through to its target, which stays where it is. Unless told to
//   overwrite, a file whose modification time moved by more than 1 ms, or
//   that is another file now (another inode at the name), is a conflict and
//   nothing is written. A path that now leads to another file than the one
//   loaded (a link put in its place) is never written, overwrite or not.
// - Names are bytes: URLs reach the disk through NativePath.
// - Blocking file I/O without shared state; any thread but the main one.
namespace tarnwick {

enum class TextEncoding { utf8, utf16LittleEndian, utf16BigEndian, windows1250, windows1252, macRoman };

enum class LineEnding { lf, crlf, cr };

struct TextFileContent {
    QString text;
    TextEncoding encoding = TextEncoding::utf8;
    LineEnding lineEnding = LineEnding::lf;
    bool hasBOM = false;
    // The content's modification time when loaded, in nanoseconds since
    // 1970; the load time where the file system keeps none.
    qint64 modified = 0;
    bool truncated = false;
    // Which file was read: the path every link led to, and its inode, so a
    // save can tell the same file from one put in its place.
    QByteArray resolvedPath;
    dev_t device = 0;
    ino_t inode = 0;
};

// A file that cannot be shown as text: it could not be opened or read (the
// system's reason), or it is binary.
class TextFileError : public Error {
public:
    TextFileError(const QString& message, bool binary) : Error(message), binary_(binary) {}
    bool isBinary() const { return binary_; }

private:
    bool binary_;
};

namespace TextFile {

inline constexpr qint64 kCutThreshold = 5 * 1024 * 1024;
inline constexpr qint64 kCutLength = 512 * 1024;
inline constexpr qint64 kBinaryProbe = 8192;
inline constexpr qint64 kCandidateLimit = 20 * 1024 * 1024;
inline constexpr qint64 kConflictToleranceNs = 1'000'000;

struct SaveResult {
    enum class Kind { saved, failed, conflict };
    Kind kind = Kind::failed;
    qint64 modified = 0; // saved: the file's new modification time (ns)
    QString message{};   // failed: the complete sentence for the user
    QString note{};      // saved: what the save could not keep, a sentence for the user; else empty
    // saved: the file written, another inode than the one loaded, which
    // the next save compares with.
    dev_t device = 0;
    ino_t inode = 0;

    bool operator==(const SaveResult&) const = default;
};

struct Decoded {
    QString text;
    TextEncoding encoding = TextEncoding::utf8;
    bool hasBOM = false;
};

// Throws TextFileError.
TextFileContent load(const QUrl& url);
SaveResult save(const QString& text, const TextFileContent& content, const QUrl& url, bool overwrite);

// The content modification time of what `url` leads to, in nanoseconds.
std::optional<qint64> modificationDate(const QUrl& url);
// "UTF-8", "UTF-16 LE", "Windows-1250", "Mac Roman", ...
QString encodingName(TextEncoding encoding);
// Whether the item may be opened as text at all (it may still turn out to
// be binary): not a folder, at most kCandidateLimit bytes, not markup or a
// document another preview shows, and a name, extension or content type
// of text.
bool isCandidate(const FileItem& item);

Decoded decode(const QByteArray& data, bool mayBeCut);
// None when the text cannot be stored in the encoding without loss.
std::optional<QByteArray> encode(const QString& text, TextEncoding encoding, LineEnding lineEnding, bool hasBOM);
LineEnding detectLineEnding(const QString& text);

} // namespace TextFile

} // namespace tarnwick
