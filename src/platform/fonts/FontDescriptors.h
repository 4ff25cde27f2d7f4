#pragma once

#include "platform/files/FileDescriptor.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>
#include <optional>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_Open_Args_ FT_Open_Args;

namespace tarnwick {

// What FreeType tells of one face of a font file.
struct FontDescriptor {
    QString family;     // typographic family (name 16), else the family (1); empty when none
    QString postScript; // the PostScript name; empty when none
    QString style;      // typographic style (name 17), else the style (2); empty when none
    QString fullName;   // the full name (name 4); empty when none
    double weight = 0;  // −1 thinnest, 0 regular, 1 heaviest
    bool italic = false;
    bool monospaced = false;
    qint64 glyphs = 0;

    friend bool operator==(const FontDescriptor&, const FontDescriptor&) = default;
};

// What the information of one face reads: name records by ID, the glyph
// count and the characters the face maps.
struct FontFaceDetails {
    std::vector<QString> names; // one per ID asked for, "" for none
    qint64 glyphs = 0;
    QList<char32_t> characters;
};

// The faces of font files through FreeType: one entry per face in the
// file's order (the position is the face index), none for a face FreeType
// cannot read, so the others keep their positions. Names come from the
// sfnt name table (Windows Unicode English first, then any Windows or
// Unicode record, then Macintosh Roman), FreeType's own names without one;
// the weight maps the OS/2 weight class linearly between the points 100
// −0.8, 200 −0.6, 300 −0.4, 400 0, 500 0.23, 600 0.3, 700 0.4, 800 0.56 and
// 900 0.62 (held at the ends; a font without OS/2 is 0.4 when bold, else 0).
//
// Contract: a file is read only when it is a regular file of at most
// kMostBytes, opened without waiting, and never read whole: mapped while a
// read lease keeps writers off it, else read a window at a time as
// FreeType asks; anything else gives no faces. One object per thread
// at a time (FreeType's library is not shared between threads); nothing
// throws.
class FontDescriptors {
public:
    static constexpr qint64 kMostBytes = qint64(256) << 20;

    // How files are read: mapped (under a read lease, else a window at a
    // time), or always a window at a time, for readers on several threads
    // at once, whose mappings would each stop the others' processors when
    // they end.
    enum class Access { mapped, windowed };

    explicit FontDescriptors(Access access = Access::mapped);
    ~FontDescriptors();
    FontDescriptors(const FontDescriptors&) = delete;
    FontDescriptors& operator=(const FontDescriptors&) = delete;

    // The file at a native path, a final link followed.
    QList<std::optional<FontDescriptor>> ofFile(const QByteArray& path);
    // The entry `name` of the open folder `folder`; a final link is
    // followed only when `followLink`.
    QList<std::optional<FontDescriptor>> ofEntry(int folder, const char* name, bool followLink);
    // The entry opened as ofEntry opens it, for reading later or elsewhere
    // (ofOpenFile): only a regular file, looked at before it is opened so
    // that no device is, and opened without waiting, so that a pipe put
    // there meanwhile cannot hold the reader. Not open otherwise.
    static FileDescriptor openEntry(int folder, const char* name, bool followLink);
    // The open file `fd` (not taken over).
    QList<std::optional<FontDescriptor>> ofOpenFile(int fd);
    // A font held in memory.
    QList<std::optional<FontDescriptor>> ofData(const QByteArray& data);

    // Face `index` of the file at a native path: the best record of each
    // name ID, the glyph count, and the characters of the ranges (in order,
    // surrogates passed over) the face maps, at most `limit`; none when
    // the file has no such face.
    std::optional<FontFaceDetails> detailsOf(const QByteArray& path, int index, std::span<const unsigned short> nameIds,
                                             std::span<const std::pair<char32_t, char32_t>> ranges, int limit);

    // The weight of an OS/2 weight class, as above.
    static double weightOfClass(int weightClass);

private:
    // Hands FreeType's way into the open regular file to `read`: mapped
    // under a read lease, else a window at a time.
    void withOpenFile(int fd, const std::function<void(const FT_Open_Args&)>& read);

    struct Buffers;
    Access access_;
    FT_Library library_ = nullptr;
    std::unique_ptr<Buffers> buffers_;
};

} // namespace tarnwick
