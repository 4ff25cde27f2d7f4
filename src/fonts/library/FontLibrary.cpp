#include "fonts/library/FontLibrary.h"

#include "platform/files/NativePath.h"

#include <ft2build.h>
#include FT_FREETYPE_H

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

} // namespace

const QSet<QString>& FontLibrary::fontExtensions()
{
    static const QSet<QString> extensions{u"ttf"_s, u"otf"_s, u"ttc"_s, u"otc"_s,
                                          u"dfont"_s, u"woff"_s, u"woff2"_s};
    return extensions;
}

QList<FontFace> FontLibrary::faces(const QUrl& file)
{
    // A library per call: FreeType's objects are not shared between threads.
    FT_Library raw = nullptr;
    if (FT_Init_FreeType(&raw) != 0)
        return {};
    const std::unique_ptr<FT_LibraryRec_, LibraryRelease> library(raw);
    const QByteArray path = nativePath(file);
    QList<FontFace> found;
    FT_Long count = 1;
    for (FT_Long index = 0; index < count; ++index) {
        FT_Face face = nullptr;
        if (FT_New_Face(library.get(), path.constData(), index, &face) != 0)
            break;
        const std::unique_ptr<FT_FaceRec_, FaceRelease> held(face);
        count = face->num_faces;
        found.append({file, int(index), QString::fromUtf8(face->family_name ? face->family_name : ""),
                      QString::fromUtf8(face->style_name ? face->style_name : "")});
    }
    return found;
}

} // namespace tarnwick
