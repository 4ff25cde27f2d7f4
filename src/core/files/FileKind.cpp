/*
 * Maps a file extension to its coarse kind by turning a constant table into a hash on the first
 * lookup. Later lookups lower-case the extension and read that hash, which no longer changes.
 * Folder and file have no row: folder is never the result, file is the fallback.
 */
#include "core/files/FileKind.h"

#include <QHash>
#include <QStringList>

namespace tarnwick {
namespace {

// Each extension belongs to exactly one kind.
struct Row {
    FileKind::Value kind;
    const char* extensions; // separated by spaces
};

// Extensions must be lower case, as the lookup is, and parted by single spaces: a doubled one
// would give the empty extension a kind. The space that ends a string piece keeps "ma" and "mb"
// apart.
constexpr std::array<Row, 16> kExtensionTable{{
    {FileKind::image, "png jpg jpeg gif tif tiff webp heic bmp svg tga ico eps hdr dpx cin raw cr2 arw"},
    {FileKind::video, "mp4 mov m4v avi mkv webm mxf prores r3d"},
    {FileKind::audio, "mp3 wav aif aiff flac ogg m4a aac caf"},
    {FileKind::psd, "psd psb"},
    {FileKind::ai, "ai indd idml sketch fig afdesign"},
    {FileKind::pdf, "pdf"},
    {FileKind::text, "txt rtf md doc docx pages odt rtfd"},
    {FileKind::code, "swift js ts py json xml html css sh c h cpp m rb go rs yml yaml toml plist"},
    {FileKind::table, "xls xlsx csv numbers tsv"},
    {FileKind::slides, "ppt pptx key odp"},
    {FileKind::archive, "zip 7z rar tar gz tgz bz2 xz zst iso"},
    {FileKind::disk, "dmg img sparseimage sparsebundle"},
    {FileKind::font, "ttf otf ttc woff woff2"},
    {FileKind::exr, "exr sxr"},
    {FileKind::model,
     "blend blend1 c4d obj fbx usd usdz usda usdc abc glb gltf stl max ma "
     "mb hip hipnc hiplc 3ds dae ply 3dm skp lxo ztl zpr x3d vdb"},
    {FileKind::app, "app"},
}};

const QHash<QString, FileKind::Value>& kindsByExtension()
{
    // Built once, even when several threads make the first call together.
    static const QHash<QString, FileKind::Value> kinds = [] {
        QHash<QString, FileKind::Value> byExtension;
        for (const Row& row : kExtensionTable) {
            for (const QString& ext : QString::fromLatin1(row.extensions).split(u' '))
                byExtension.insert(ext, row.kind);
        }
        return byExtension;
    }();
    return kinds;
}

} // namespace

FileKind FileKind::fromExtension(QStringView ext)
{
    return kindsByExtension().value(ext.toString().toLower(), file);
}

} // namespace tarnwick
