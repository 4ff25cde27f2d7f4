/*
 * Answers from the name alone whether a file is a picture: the extension is lower-cased and looked
 * up in a set that merges the ImageFormat extensions with the further ones listed here. Both sets
 * are built on first use and then only read, so threads can share them.
 */
#include "media/images/PictureFiles.h"

#include "media/images/ImageFormat.h"
#include "platform/files/FileResources.h"

using namespace Qt::StringLiterals;

namespace tarnwick {

const QSet<QString>& furtherPictureExtensions()
{
    static const QSet<QString> extensions{
        u"heics"_s, u"hdr"_s, u"jxl"_s, u"svg"_s, u"dcm"_s, u"dicom"_s, u"pbm"_s, u"pgm"_s,
        u"ppm"_s,   u"pnm"_s, u"sgi"_s, u"rgb"_s, u"dds"_s, u"mpo"_s,   u"pict"_s, u"pct"_s,
        u"dng"_s,   u"cr2"_s, u"cr3"_s, u"crw"_s, u"nef"_s, u"nrw"_s,   u"arw"_s,  u"srf"_s,
        u"sr2"_s,   u"raf"_s, u"orf"_s, u"rw2"_s, u"pef"_s, u"srw"_s,   u"x3f"_s,  u"3fr"_s,
        u"erf"_s,   u"mrw"_s, u"dcr"_s, u"kdc"_s, u"iiq"_s, u"mos"_s,   u"fff"_s,  u"rwl"_s,
    };
    return extensions;
}

bool isPicture(const QUrl& url)
{
    // Lower-casing here lets "SHOT.NEF" match the entry "nef"; the lookup itself is
    // case-sensitive.
    return isPictureExtension(pathExtension(url.fileName()).toLower());
}

bool isPictureExtension(const QString& lowerExtension)
{
    // One lookup in a set made of both lists, without a copy of the text.
    static const QSet<QString> extensions = [] {
        // The first insert detaches this copy, so the shared further set stays as it was.
        QSet<QString> all = furtherPictureExtensions();
        for (const ImageFormat format : ImageFormat::allCases) {
            for (const QString& extension : format.extensions())
                all.insert(extension);
        }
        return all;
    }();
    return extensions.contains(lowerExtension);
}

} // namespace tarnwick
