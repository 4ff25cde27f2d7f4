#include "platform/fonts/FontDescriptors.h"

#include "platform/files/FileDescriptor.h"

#include <QStringDecoder>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <unicode/unistr.h>

#include <array>
#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick {
namespace {

struct FaceRelease {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using HeldFace = std::unique_ptr<FT_FaceRec_, FaceRelease>;

// The name IDs read, and how good the record found for each is so far
// (lower is better; kNone when there is none).
constexpr std::array<FT_UShort, 5> kNameIds{TT_NAME_ID_FONT_FAMILY, TT_NAME_ID_FONT_SUBFAMILY, TT_NAME_ID_FULL_NAME,
                                            TT_NAME_ID_TYPOGRAPHIC_FAMILY, TT_NAME_ID_TYPOGRAPHIC_SUBFAMILY};
constexpr int kNone = 4;

int rank(const FT_SfntName& name)
{
    if (name.platform_id == TT_PLATFORM_MICROSOFT
        && (name.encoding_id == TT_MS_ID_UNICODE_CS || name.encoding_id == TT_MS_ID_UCS_4
            || name.encoding_id == TT_MS_ID_SYMBOL_CS))
        return name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES ? 0 : 1;
    if (name.platform_id == TT_PLATFORM_APPLE_UNICODE)
        return 2;
    if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN)
        return 3;
    return kNone;
}

QString decoded(const FT_SfntName& name)
{
    const char* bytes = reinterpret_cast<const char*>(name.string);
    if (name.platform_id == TT_PLATFORM_MACINTOSH) {
        const icu::UnicodeString text(bytes, int32_t(name.string_len), "macintosh");
        return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length()).trimmed();
    }
    QStringDecoder decoder(QStringDecoder::Utf16BE);
    return QString(decoder(QByteArrayView(bytes, qsizetype(name.string_len)))).trimmed();
}

// The best record of each name ID of kNameIds, in that order.
std::array<QString, kNameIds.size()> names(FT_Face face)
{
    std::array<QString, kNameIds.size()> found;
    std::array<int, kNameIds.size()> best;
    best.fill(kNone);
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt index = 0; index < count; ++index) {
        FT_SfntName name{};
        if (FT_Get_Sfnt_Name(face, index, &name) != 0)
            continue;
        for (std::size_t id = 0; id < kNameIds.size(); ++id) {
            if (name.name_id != kNameIds[id])
                continue;
            const int quality = rank(name);
            if (quality >= best[id])
                break;
            if (QString text = decoded(name); !text.isEmpty()) {
                found[id] = std::move(text);
                best[id] = quality;
            }
            break;
        }
    }
    return found;
}

FontDescriptor describe(FT_Face face)
{
    const auto [family, style, fullName, typographicFamily, typographicStyle] = names(face);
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

// Every face FreeType opens from `args`, by index.
QList<std::optional<FontDescriptor>> facesOf(FT_Library library, const FT_Open_Args& args)
{
    QList<std::optional<FontDescriptor>> found;
    FT_Face raw = nullptr;
    FT_Long count = 0;
    if (FT_Open_Face(library, &args, 0, &raw) == 0) {
        const HeldFace first(raw);
        count = first->num_faces;
        found.append(describe(first.get()));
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
        found.append(describe(face.get()));
    }
    return found;
}

unsigned long readAt(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count)
{
    if (count == 0)
        return offset > stream->size ? 1 : 0; // a seek: 0 when it is possible
    unsigned long done = 0;
    while (done < count) {
        const ssize_t read = ::pread(int(stream->descriptor.value), buffer + done, count - done, off_t(offset + done));
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            break;
        done += static_cast<unsigned long>(read);
    }
    return done;
}

} // namespace

FontDescriptors::FontDescriptors()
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
    // Looked at before it is opened, so that no device is opened, and
    // opened without waiting, so that a pipe put there meanwhile cannot
    // hold the reader.
    struct stat before;
    if (::fstatat(folder, name, &before, followLink ? 0 : AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(before.st_mode))
        return {};
    const FileDescriptor fd(
        ::openat(folder, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW)));
    if (!fd.isOpen())
        return {};
    return ofOpenFile(fd.get());
}

QList<std::optional<FontDescriptor>> FontDescriptors::ofOpenFile(int fd)
{
    struct stat status;
    if (library_ == nullptr || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0
        || status.st_size > kMostBytes)
        return {};
    FT_StreamRec stream{};
    stream.size = static_cast<unsigned long>(status.st_size);
    stream.descriptor.value = fd;
    stream.read = readAt;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &stream;
    return facesOf(library_, args);
}

QList<std::optional<FontDescriptor>> FontDescriptors::ofData(const QByteArray& data)
{
    if (library_ == nullptr || data.isEmpty())
        return {};
    FT_Open_Args args{};
    args.flags = FT_OPEN_MEMORY;
    args.memory_base = reinterpret_cast<const FT_Byte*>(data.constData());
    args.memory_size = FT_Long(data.size());
    return facesOf(library_, args);
}

} // namespace tarnwick
