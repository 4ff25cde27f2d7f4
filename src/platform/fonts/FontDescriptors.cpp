#include "platform/fonts/FontDescriptors.h"

#include "platform/files/FileDescriptor.h"

#include <QStringDecoder>
#include <QtEndian>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <unicode/unistr.h>

#include <array>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick {
namespace {

struct FaceRelease {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using HeldFace = std::unique_ptr<FT_FaceRec_, FaceRelease>;

// The name IDs read.
constexpr std::array<FT_UShort, 5> kNameIds{TT_NAME_ID_FONT_FAMILY, TT_NAME_ID_FONT_SUBFAMILY, TT_NAME_ID_FULL_NAME,
                                            TT_NAME_ID_TYPOGRAPHIC_FAMILY, TT_NAME_ID_TYPOGRAPHIC_SUBFAMILY};
// How good a record is (lower is better); kNone for one that is not read.
constexpr int kNone = 4;

int rank(quint16 platform, quint16 encoding, quint16 language)
{
    if (platform == TT_PLATFORM_MICROSOFT
        && (encoding == TT_MS_ID_UNICODE_CS || encoding == TT_MS_ID_UCS_4 || encoding == TT_MS_ID_SYMBOL_CS))
        return language == TT_MS_LANGID_ENGLISH_UNITED_STATES ? 0 : 1;
    if (platform == TT_PLATFORM_APPLE_UNICODE)
        return 2;
    if (platform == TT_PLATFORM_MACINTOSH && encoding == TT_MAC_ID_ROMAN)
        return 3;
    return kNone;
}

QString decoded(quint16 platform, QByteArrayView bytes)
{
    if (platform == TT_PLATFORM_MACINTOSH) {
        const icu::UnicodeString text(bytes.data(), int32_t(bytes.size()), "macintosh");
        return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length()).trimmed();
    }
    QStringDecoder decoder(QStringDecoder::Utf16BE);
    return QString(decoder(bytes)).trimmed();
}

quint16 big16(QByteArrayView bytes, qsizetype at) { return qFromBigEndian<quint16>(bytes.data() + at); }

// The table `tag` of face `index` in sfnt bytes (a font or a "ttcf"
// collection) as they lie in memory; none when they are not sfnt or the
// table is not there whole.
std::optional<QByteArrayView> tableIn(QByteArrayView bytes, FT_Long index, quint32 tag)
{
    const auto big32 = [&bytes](qint64 at) -> std::optional<quint32> {
        if (at < 0 || at + 4 > bytes.size())
            return std::nullopt;
        return qFromBigEndian<quint32>(bytes.data() + at);
    };
    qint64 start = 0;
    if (big32(0) == TTAG_ttcf) {
        const std::optional<quint32> count = big32(8);
        const std::optional<quint32> offset = count && index < FT_Long(*count) ? big32(12 + 4 * index) : std::nullopt;
        if (!offset)
            return std::nullopt;
        start = *offset;
    }
    if (start + 12 > bytes.size())
        return std::nullopt;
    const quint16 tables = big16(bytes, start + 4);
    for (qint64 record = start + 12; record < start + 12 + 16 * qint64(tables); record += 16) {
        const std::optional<quint32> found = big32(record);
        const std::optional<quint32> offset = big32(record + 8);
        const std::optional<quint32> length = big32(record + 12);
        if (!found || !offset || !length)
            return std::nullopt;
        if (*found == tag)
            return qint64(*offset) + qint64(*length) <= bytes.size()
                       ? std::optional(bytes.sliced(qsizetype(*offset), qsizetype(*length)))
                       : std::nullopt;
    }
    return std::nullopt;
}

// The face's name table: where it lies in the font's bytes when they are
// in memory, else a copy in `copy`; empty when it has none.
QByteArrayView nameTable(FT_Face face, QByteArrayView memory, QByteArray& copy)
{
    if (!memory.isEmpty())
        if (const std::optional<QByteArrayView> table = tableIn(memory, face->face_index & 0xFFFF, TTAG_name))
            return *table;
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, TTAG_name, 0, nullptr, &length) != 0 || length > (FT_ULong(1) << 24))
        return {};
    copy.resize(qsizetype(length));
    if (FT_Load_Sfnt_Table(face, TTAG_name, 0, reinterpret_cast<FT_Byte*>(copy.data()), &length) != 0)
        return {};
    return copy;
}

// The best record of each name ID of `ids`, in that order ("" for none);
// only the records chosen are decoded, and records outside the table are
// passed over.
std::vector<QString> names(QByteArrayView table, std::span<const FT_UShort> ids)
{
    std::vector<QString> found(ids.size());
    if (table.size() < 6)
        return found;
    const qsizetype count = big16(table, 2);
    const qsizetype strings = big16(table, 4);
    std::vector<int> best(ids.size(), kNone);
    std::vector<qsizetype> chosen(ids.size(), 0);
    for (qsizetype record = 0; record < count && 6 + 12 * (record + 1) <= table.size(); ++record) {
        const qsizetype at = 6 + 12 * record;
        const auto id = std::find(ids.begin(), ids.end(), big16(table, at + 6));
        if (id == ids.end())
            continue;
        const auto place = std::size_t(id - ids.begin());
        const int quality = rank(big16(table, at), big16(table, at + 2), big16(table, at + 4));
        const qsizetype end = strings + big16(table, at + 10) + big16(table, at + 8);
        if (quality < best[place] && end <= table.size()) {
            best[place] = quality;
            chosen[place] = at;
        }
    }
    for (std::size_t place = 0; place < ids.size(); ++place)
        if (best[place] != kNone) {
            const qsizetype at = chosen[place];
            found[place] = decoded(big16(table, at), table.sliced(strings + big16(table, at + 10), big16(table, at + 8)));
        }
    return found;
}

FontDescriptor describe(FT_Face face, QByteArrayView memory, QByteArray& copy)
{
    const std::vector<QString> found = names(nameTable(face, memory, copy), kNameIds);
    const QString& family = found[0];
    const QString& style = found[1];
    const QString& fullName = found[2];
    const QString& typographicFamily = found[3];
    const QString& typographicStyle = found[4];
    FontDescriptor descriptor;
    descriptor.family = !typographicFamily.isEmpty() ? typographicFamily
                        : !family.isEmpty()          ? family
                                                     : QString::fromUtf8(face->family_name ? face->family_name : "");
    descriptor.style = !typographicStyle.isEmpty() ? typographicStyle
                       : !style.isEmpty()          ? style
                                                   : QString::fromUtf8(face->style_name ? face->style_name : "");
    descriptor.fullName = fullName;
    const char* postScript = FT_Get_Postscript_Name(face);
    descriptor.postScript = QString::fromLatin1(postScript ? postScript : "");
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->version != 0xFFFF)
        descriptor.weight = FontDescriptors::weightOfClass(os2->usWeightClass);
    else
        descriptor.weight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? 0.4 : 0.0;
    descriptor.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    descriptor.monospaced = FT_IS_FIXED_WIDTH(face);
    descriptor.glyphs = qint64(face->num_glyphs);
    return descriptor;
}

// The font's bytes when FreeType reads them from memory.
QByteArrayView memoryOf(const FT_Open_Args& args)
{
    return args.flags == FT_OPEN_MEMORY
               ? QByteArrayView(reinterpret_cast<const char*>(args.memory_base), args.memory_size)
               : QByteArrayView();
}

// Every face FreeType opens from `args`, by index.
QList<std::optional<FontDescriptor>> facesOf(FT_Library library, const FT_Open_Args& args, QByteArray& table)
{
    const QByteArrayView memory = memoryOf(args);
    QList<std::optional<FontDescriptor>> found;
    FT_Face raw = nullptr;
    FT_Long count = 0;
    if (FT_Open_Face(library, &args, 0, &raw) == 0) {
        const HeldFace first(raw);
        count = first->num_faces;
        found.append(describe(first.get(), memory, table));
    } else if (FT_Open_Face(library, &args, -1, &raw) == 0) {
        // The first face is unreadable; a collection's others may be fine.
        const HeldFace header(raw);
        count = header->num_faces;
        found.append(std::nullopt);
    }
    for (FT_Long index = 1; index < count; ++index) {
        if (FT_Open_Face(library, &args, index, &raw) != 0) {
            found.append(std::nullopt);
            continue;
        }
        const HeldFace face(raw);
        found.append(describe(face.get(), memory, table));
    }
    return found;
}

// A font file read through its descriptor, with one window of it kept:
// FreeType reads a face's tables a few bytes at a time, which would
// otherwise be a system call each. The window is small, as FreeType wants
// little of each table when it opens a face and every window is copied
// whole; it starts at the page holding the read, so it must still hold
// any read of less than half a window from anywhere in that page.
struct WindowedFile {
    static constexpr unsigned long kPage = 4096;
    static constexpr unsigned long kWindow = 16 * 1024;
    static_assert(kPage - 1 + kWindow / 2 <= kWindow);

    int fd = -1;
    unsigned long start = 0; // where the window begins in the file
    unsigned long length = 0;
    std::array<unsigned char, kWindow> window;
};

// Up to `count` bytes at `offset`; how many were read.
unsigned long readFully(int fd, unsigned long offset, unsigned char* buffer, unsigned long count)
{
    unsigned long done = 0;
    while (done < count) {
        const ssize_t read = ::pread(fd, buffer + done, count - done, off_t(offset + done));
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            break;
        done += static_cast<unsigned long>(read);
    }
    return done;
}

unsigned long readAt(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count)
{
    if (count == 0)
        return offset > stream->size ? 1 : 0; // a seek: 0 when it is possible
    auto* file = static_cast<WindowedFile*>(stream->descriptor.pointer);
    if (count >= WindowedFile::kWindow / 2)
        return readFully(file->fd, offset, buffer, count);
    if (offset < file->start || offset + count > file->start + file->length) {
        file->start = offset - offset % WindowedFile::kPage;
        file->length = readFully(file->fd, file->start, file->window.data(), WindowedFile::kWindow);
    }
    if (offset < file->start || offset >= file->start + file->length)
        return 0;
    const unsigned long available = std::min(count, file->start + file->length - offset);
    std::memcpy(buffer, file->window.data() + (offset - file->start), available);
    return available;
}

} // namespace

// What one reader reuses from file to file.
struct FontDescriptors::Buffers {
    WindowedFile file;
    QByteArray nameTable;
};

FontDescriptors::FontDescriptors(Access access) : access_(access), buffers_(new Buffers)
{
    if (FT_Init_FreeType(&library_) != 0)
        library_ = nullptr;
}

FontDescriptors::~FontDescriptors()
{
    if (library_ != nullptr)
        FT_Done_FreeType(library_);
}

double FontDescriptors::weightOfClass(int weightClass)
{
    static constexpr std::array<double, 9> points{-0.8, -0.6, -0.4, 0.0, 0.23, 0.3, 0.4, 0.56, 0.62};
    if (weightClass <= 100)
        return points.front();
    if (weightClass >= 900)
        return points.back();
    const int below = weightClass / 100 - 1;
    const double share = (weightClass % 100) / 100.0;
    return points[std::size_t(below)] + share * (points[std::size_t(below) + 1] - points[std::size_t(below)]);
}

QList<std::optional<FontDescriptor>> FontDescriptors::ofFile(const QByteArray& path)
{
    return ofEntry(AT_FDCWD, path.constData(), true);
}

QList<std::optional<FontDescriptor>> FontDescriptors::ofEntry(int folder, const char* name, bool followLink)
{
    const FileDescriptor fd = openEntry(folder, name, followLink);
    if (!fd.isOpen())
        return {};
    return ofOpenFile(fd.get());
}

FileDescriptor FontDescriptors::openEntry(int folder, const char* name, bool followLink)
{
    struct stat before;
    if (::fstatat(folder, name, &before, followLink ? 0 : AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(before.st_mode))
        return {};
    return FileDescriptor(::openat(folder, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW)));
}

QList<std::optional<FontDescriptor>> FontDescriptors::ofOpenFile(int fd)
{
    QList<std::optional<FontDescriptor>> found;
    withOpenFile(fd, [&](const FT_Open_Args& args) { found = facesOf(library_, args, buffers_->nameTable); });
    return found;
}

void FontDescriptors::withOpenFile(int fd, const std::function<void(const FT_Open_Args&)>& read)
{
    struct stat status;
    if (library_ == nullptr || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0
        || status.st_size > kMostBytes)
        return;
    const auto size = static_cast<std::size_t>(status.st_size);
    // Mapped, as FreeType maps a file itself, only while a read lease
    // holds off anybody who would open it to write or truncate it (their
    // call waits until the lease goes): a mapped file cut short under the
    // reader would end the program.
    if (access_ == Access::mapped && ::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
        void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped != MAP_FAILED) {
            FT_Open_Args args{};
            args.flags = FT_OPEN_MEMORY;
            args.memory_base = static_cast<const FT_Byte*>(mapped);
            args.memory_size = FT_Long(size);
            read(args);
            ::munmap(mapped, size);
        }
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        if (mapped != MAP_FAILED)
            return;
    }
    // Without a lease (a file open for writing, somebody else's, a network
    // volume), or when asked, it is read through the descriptor, a window
    // at a time.
    WindowedFile& file = buffers_->file;
    file.fd = fd;
    file.start = 0;
    file.length = 0;
    FT_StreamRec stream{};
    stream.size = static_cast<unsigned long>(size);
    stream.descriptor.pointer = &file;
    stream.read = readAt;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &stream;
    read(args);
}

std::optional<FontFaceDetails> FontDescriptors::detailsOf(const QByteArray& path, int index,
                                                          std::span<const FT_UShort> nameIds,
                                                          std::span<const std::pair<char32_t, char32_t>> ranges,
                                                          int limit)
{
    struct stat before;
    if (::stat(path.constData(), &before) != 0 || !S_ISREG(before.st_mode))
        return std::nullopt;
    const FileDescriptor fd(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.isOpen())
        return std::nullopt;
    std::optional<FontFaceDetails> found;
    withOpenFile(fd.get(), [&](const FT_Open_Args& args) {
        FT_Face raw = nullptr;
        if (index < 0 || FT_Open_Face(library_, &args, index, &raw) != 0)
            return;
        const HeldFace face(raw);
        FontFaceDetails details;
        details.names = names(nameTable(face.get(), memoryOf(args), buffers_->nameTable), nameIds);
        details.glyphs = qint64(face->num_glyphs);
        for (const auto& [first, last] : ranges)
            for (char32_t code = first; code <= last && qsizetype(details.characters.size()) < limit; ++code)
                if ((code < 0xD800 || code > 0xDFFF) && FT_Get_Char_Index(face.get(), code) != 0)
                    details.characters.append(code);
        found = std::move(details);
    });
    return found;
}

QList<std::optional<FontDescriptor>> FontDescriptors::ofData(const QByteArray& data)
{
    if (library_ == nullptr || data.isEmpty())
        return {};
    FT_Open_Args args{};
    args.flags = FT_OPEN_MEMORY;
    args.memory_base = reinterpret_cast<const FT_Byte*>(data.constData());
    args.memory_size = FT_Long(data.size());
    return facesOf(library_, args, buffers_->nameTable);
}

} // namespace tarnwick
