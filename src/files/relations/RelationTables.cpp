/*
 * Sorts files into sources and exports by extension alone, and holds the marker words. The tables
 * are function-local statics, so the references handed out stay valid until the program ends.
 */
#include "files/relations/RelationTables.h"

#include "core/files/FolderPaths.h"
#include "platform/files/FileResources.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Relations {
namespace {

QString lowerExtension(const QUrl& url)
{
    // The tables hold lower-case entries only, so "Poster.PSD" has to become "psd" before the
    // lookup.
    return pathExtension(lastPathComponent(url)).toLower();
}

} // namespace

const QSet<QString>& sourceExtensions()
{
    static const QSet<QString> extensions{
        u"psd"_s, u"psb"_s, u"ai"_s, u"indd"_s, u"idml"_s, u"sketch"_s, u"fig"_s,
        u"afdesign"_s, u"afphoto"_s, u"xd"_s, u"aep"_s, u"prproj"_s, u"drp"_s,
        u"fcpbundle"_s, u"c4d"_s, u"blend"_s, u"max"_s, u"ma"_s, u"mb"_s, u"hip"_s,
        u"kra"_s, u"xcf"_s, u"procreate"_s, u"clip"_s, u"cdr"_s,
    };
    return extensions;
}

const QSet<QString>& exportExtensions()
{
    static const QSet<QString> extensions{
        u"jpg"_s, u"jpeg"_s, u"png"_s, u"gif"_s, u"webp"_s, u"tif"_s, u"tiff"_s,
        u"pdf"_s, u"svg"_s, u"mp4"_s, u"mov"_s, u"m4v"_s, u"webm"_s, u"heic"_s,
        u"avif"_s, u"eps"_s, u"mp3"_s, u"wav"_s,
    };
    return extensions;
}

const QSet<QString>& markerWords()
{
    // A lookup matches a whole word, which is why "lowres" stands here beside "low"; add new words
    // in lower case.
    static const QSet<QString> words{
        u"final"_s, u"finale"_s, u"fin"_s, u"copy"_s, u"kopie"_s, u"копия"_s,
        u"draft"_s, u"export"_s, u"exported"_s, u"preview"_s, u"web"_s, u"print"_s,
        u"rgb"_s, u"cmyk"_s, u"srgb"_s, u"lowres"_s, u"hires"_s, u"low"_s, u"high"_s,
        u"hi"_s, u"lo"_s, u"lr"_s, u"hr"_s, u"px"_s, u"small"_s, u"large"_s,
        u"master"_s, u"new"_s, u"old"_s, u"edit"_s, u"edited"_s, u"flat"_s,
        u"flattened"_s,
    };
    return words;
}

bool isSource(const QUrl& url)
{
    return sourceExtensions().contains(lowerExtension(url));
}

bool isExport(const QUrl& url)
{
    // The entry's type is not checked: a folder named "shots.png" passes too.
    return exportExtensions().contains(lowerExtension(url));
}

} // namespace tarnwick::Relations
