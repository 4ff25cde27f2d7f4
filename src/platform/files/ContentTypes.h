#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

// What a file holds, as the desktop's shared MIME database names it.
//
// Contract:
// - A type is decided by the file name alone (its extension, or the few
//   whole-name patterns such as "Makefile"); file contents are never read,
//   so asking costs no disk access.
// - The identifier is the MIME type name ("image/jpeg"). A name that matches
//   no pattern of the database has no type (never "application/octet-stream").
// - Folders have the type "inode/directory".
// - Conformance follows the database's inheritance: image = "image/..." or a
//   type that inherits one; movie the same with "video/..."; PDF =
//   "application/pdf" or a type inheriting it; presentation = one of the
//   slide-show types of PowerPoint, Keynote and OpenDocument/StarOffice
//   Impress, or a type inheriting one.
// - The description is the database's comment in the user's language.
// - Everything may run on any thread.
namespace tarnwick {

struct ContentType {
    QString identifier;
    bool isImage = false;
    bool isMovie = false;
    bool isPDF = false;
    bool isPresentation = false;

    bool operator==(const ContentType&) const = default;

    // The type of a folder.
    static ContentType folder();
    // The localised description ("JPEG image"); none when the database has
    // no text for it. Slower than the lookup itself: callers cache it.
    std::optional<QString> localizedDescription() const;
};

// Looks up the types of many file names. Asking the database is slow (tens of
// microseconds a name, one caller at a time), so names whose type can only
// follow from their extension share one answer per extension for the life of
// this object; one object serves one listing.
class ContentTypes {
public:
    // The type of a file name (the last path component); none when the name
    // matches nothing.
    std::optional<ContentType> forFileName(const QString& fileName);
    // The type the extension (without the dot, any case) alone gives.
    std::optional<ContentType> forExtension(const QString& ext);

private:
    // The type from the extension that decides it, when the name goes the
    // long way.
    std::optional<ContentType> sharedType(const QString& fileName);

    // Extension texts looked up by view: a name's extension is found without
    // a copy of it being made.
    struct ExtensionHash {
        using is_transparent = void;
        size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>{}(text); }
    };

    std::mutex mutex_;
    QHash<QString, std::optional<ContentType>> bySuffix_;
    // Answers by a name's last extension, exactly as written, where nothing
    // else of the name counts.
    std::unordered_map<std::u16string, std::optional<ContentType>, ExtensionHash, std::equal_to<>>
        byLastExtension_;
};

} // namespace tarnwick
