/*
 * Asks FreeType for the PostScript name of a font held in memory. The library and the face are
 * each given to an owner as soon as they exist, so every return path releases them. Any failure
 * yields no name instead of an error.
 */
#include "fonts/convert/PostScriptName.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

namespace tarnwick::FontConvert {
namespace {

struct LibraryRelease {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceRelease {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

} // namespace

std::optional<QString> postScriptName(const QByteArray& font)
{
    // A library of its own per call: FreeType's objects are not shared
    // between threads.
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0)
        return std::nullopt;
    const std::unique_ptr<FT_LibraryRec_, LibraryRelease> library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Memory_Face(rawLibrary, reinterpret_cast<const FT_Byte*>(font.constData()), FT_Long(font.size()), 0,
                           &rawFace)
        != 0)
        return std::nullopt;
    // Declared after the library so that it is released first: FT_Done_FreeType also destroys the
    // library's remaining faces, and a later FT_Done_Face would touch freed memory.
    const std::unique_ptr<FT_FaceRec_, FaceRelease> face(rawFace);
    const char* name = FT_Get_Postscript_Name(rawFace);
    if (name == nullptr || *name == '\0')
        return std::nullopt;
    return QString::fromLatin1(name);
}

} // namespace tarnwick::FontConvert
