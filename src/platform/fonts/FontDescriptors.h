#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

typedef struct FT_LibraryRec_* FT_Library;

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

    FontDescriptors();
    ~FontDescriptors();
    FontDescriptors(const FontDescriptors&) = delete;
    FontDescriptors& operator=(const FontDescriptors&) = delete;

    // The file at a native path, a final link followed.
    QList<std::optional<FontDescriptor>> ofFile(const QByteArray& path);
    // The entry `name` of the open folder `folder`; a final link is
    // followed only when `followLink`.
    QList<std::optional<FontDescriptor>> ofEntry(int folder, const char* name, bool followLink);
    // A font held in memory.
    QList<std::optional<FontDescriptor>> ofData(const QByteArray& data);

    // The weight of an OS/2 weight class, as above.
    static double weightOfClass(int weightClass);

private:
    QList<std::optional<FontDescriptor>> ofOpenFile(int fd);

    struct Buffers;
    FT_Library library_ = nullptr;
    std::unique_ptr<Buffers> buffers_;
};

} // namespace tarnwick
