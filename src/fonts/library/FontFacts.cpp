#include "fonts/library/FontFacts.h"

#include <QStringDecoder>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include <memory>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

struct LibraryRelease {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceRelease {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// The full name (name ID 4) from the name table: a Windows Unicode record
// first, as every modern font has one, else a Macintosh Roman one.
std::optional<QString> fullName(FT_Face face)
{
    std::optional<QString> roman;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt index = 0; index < count; ++index) {
        FT_SfntName name{};
        if (FT_Get_Sfnt_Name(face, index, &name) != 0 || name.name_id != TT_NAME_ID_FULL_NAME)
            continue;
        const QByteArray bytes(reinterpret_cast<const char*>(name.string), qsizetype(name.string_len));
        if (name.platform_id == TT_PLATFORM_MICROSOFT
            && (name.encoding_id == TT_MS_ID_UNICODE_CS || name.encoding_id == TT_MS_ID_SYMBOL_CS)) {
            QStringDecoder decoder(QStringDecoder::Utf16BE);
            const QString text = QString(decoder(bytes)).trimmed();
            if (!text.isEmpty())
                return text;
        } else if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN && !roman) {
            roman = QString::fromLatin1(bytes).trimmed();
        }
    }
    if (roman && !roman->isEmpty())
        return roman;
    return std::nullopt;
}

} // namespace

std::optional<FontFacts> fontFacts(const QByteArray& data)
{
    // A library per call: FreeType's objects are not shared between threads.
    FT_Library raw = nullptr;
    if (data.isEmpty() || FT_Init_FreeType(&raw) != 0)
        return std::nullopt;
    const std::unique_ptr<FT_LibraryRec_, LibraryRelease> library(raw);
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library.get(), reinterpret_cast<const FT_Byte*>(data.constData()), FT_Long(data.size()), 0,
                           &face)
        != 0)
        return std::nullopt;
    const std::unique_ptr<FT_FaceRec_, FaceRelease> held(face);
    QString name = fullName(face).value_or(QString());
    if (name.isEmpty()) {
        const QString family = QString::fromUtf8(face->family_name ? face->family_name : "");
        const QString style = QString::fromUtf8(face->style_name ? face->style_name : "");
        name = style.isEmpty() || style == u"Regular"_s ? family : family + u' ' + style;
    }
    return FontFacts{name, qint64(face->num_glyphs)};
}

} // namespace tarnwick
