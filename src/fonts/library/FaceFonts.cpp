/*
 * Makes a QFont for one particular face of a font file by registering that face with Qt as an
 * application font. The face is first brought to plain sfnt bytes, then registered, and the family
 * name Qt reports for it is what the QFont asks for. drawnFaces_ keeps the outcome for each face
 * id, so the file is read once until forgetDrawnFaces removes the registrations.
 */
#include "fonts/library/FontLibrary.h"

#include "fonts/convert/CollectionSplit.h"
#include "fonts/convert/ConvertError.h"
#include "fonts/convert/FontConversion.h"
#include "fonts/convert/Sfnt.h"
#include "fonts/convert/Woff.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/fonts/FontDescriptors.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QtEndian>

namespace tarnwick {
namespace {

// The plain sfnt bytes of the face: a collection's member split out, a
// web font unpacked; none when the file has no such face or is no font.
std::optional<QByteArray> sfntOf(const FontFace& face)
{
    const WholeFile read = readWholeFile(nativePath(face.file), FontDescriptors::kMostBytes);
    if (read.error != 0)
        return std::nullopt;
    const QString name = localPath(face.file);
    try {
        switch (FontConvert::sniff(read.content)) {
        case FontConvert::Container::sfnt:
            // A file with a single font has only face 0; another index gives none.
            return face.index == 0 ? std::optional(read.content) : std::nullopt;
        case FontConvert::Container::collection: {
            const QList<FontConvert::Font> members = FontConvert::splitCollection(read.content, name);
            // The file is read anew here, so the index is tested against the members it holds now.
            if (face.index < 0 || face.index >= members.size())
                return std::nullopt;
            return FontConvert::writeSFNT(members[face.index]);
        }
        case FontConvert::Container::woff:
            return face.index == 0 ? std::optional(FontConvert::writeSFNT(FontConvert::readWOFF(read.content, name)))
                                   : std::nullopt;
        case FontConvert::Container::woff2:
            // Byte 4 of a WOFF2 header starts the flavour, the big-endian sfnt version of the font
            // inside, which readWOFF2 takes as an argument.
            return face.index == 0 ? std::optional(FontConvert::writeSFNT(FontConvert::readWOFF2(
                                         read.content, qFromBigEndian<quint32>(read.content.constData() + 4), name)))
                                   : std::nullopt;
        case FontConvert::Container::unrecognized:
            return std::nullopt;
        }
    } catch (const FontConvert::ConvertError&) {
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<QFont> FontLibrary::font(const FontFace& face, double size)
{
    const QString id = face.id();
    auto known = drawnFaces_.constFind(id);
    if (known == drawnFaces_.cend()) {
        std::optional<DrawnFace> drawn;
        if (const std::optional<QByteArray> bytes = sfntOf(face)) {
            const int added = QFontDatabase::addApplicationFontFromData(*bytes);
            const QStringList families = added >= 0 ? QFontDatabase::applicationFontFamilies(added) : QStringList();
            // A registration without a family name cannot be asked for, so it is undone at once;
            // its id would otherwise be lost.
            if (!families.isEmpty())
                drawn = DrawnFace{added, families.front()};
            else if (added >= 0)
                QFontDatabase::removeApplicationFont(added);
        }
        // A failure is stored too, as an empty value, so a file that cannot be used is not read
        // and converted at every call.
        known = drawnFaces_.insert(id, drawn);
    }
    if (!*known)
        return std::nullopt;
    // Style and size are set on each call, so one registration serves every size.
    QFont font((*known)->family);
    font.setStyleName(face.style);
    font.setPointSizeF(size);
    return font;
}

void FontLibrary::forgetDrawnFaces()
{
    // Once the application object is going, its fonts go with it.
    if (QCoreApplication::instance() == nullptr)
        return;
    // The ids are removed before the map is cleared, as it is where they are kept. A QFont handed
    // out earlier holds just the family name and does not keep the registration alive.
    for (const std::optional<DrawnFace>& drawn : std::as_const(drawnFaces_))
        if (drawn)
            QFontDatabase::removeApplicationFont(drawn->id);
    drawnFaces_.clear();
}

} // namespace tarnwick
