/*
 * Describes a face for display: labelled rows of information, sample characters and the formats of
 * a family. The rows and the samples both go through one helper that opens the face's file anew
 * with its own reader, so they share no state between calls. A face that can no longer be read
 * gives an empty list. The formats come from the faces alone, without touching a file.
 */
#include "fonts/library/FontLibrary.h"

#include "core/files/FileFormatting.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/fonts/FontDescriptors.h"
#include "platform/text/Localization.h"

#include <QFileInfo>

#include <array>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The name rows: label and name ID, in the order shown.
struct NameRow {
    // Kept as plain text so the table can be constexpr; it is localized when the row is made.
    const char* label;
    unsigned short id;
};
constexpr std::array<NameRow, 8> kNameRows{{{"Full name", 4},
                                            {"PostScript", 6},
                                            {"Designer", 9},
                                            {"Manufacturer", 8},
                                            {"Version", 5},
                                            {"Copyright", 0},
                                            {"License", 13},
                                            {"Trademark", 7}}};

// Derived from `kNameRows` so that the name at a given position always belongs to the label at the
// same position. A row added to the table, with its array size raised, is then asked for without
// further change.
constexpr std::array<unsigned short, kNameRows.size()> kNameIds = [] {
    std::array<unsigned short, kNameRows.size()> ids{};
    for (std::size_t row = 0; row < kNameRows.size(); ++row)
        ids[row] = kNameRows[row].id;
    return ids;
}();

// The blocks sample characters are taken from, in this order.
constexpr std::array<std::pair<char32_t, char32_t>, 7> kSampleBlocks{{{0x0020, 0x007E},
                                                                      {0x00A0, 0x024F},
                                                                      {0x0370, 0x03FF},
                                                                      {0x0400, 0x04FF},
                                                                      {0x2000, 0x206F},
                                                                      {0x20A0, 0x20CF},
                                                                      {0x2100, 0x214F}}};

// None when the reader gets no details for the face at that index. The IDs and blocks are fixed,
// so callers differ only in how many sample characters they want.
std::optional<FontFaceDetails> detailsOf(const FontFace& face, int sampleLimit)
{
    FontDescriptors reader;
    return reader.detailsOf(nativePath(face.file), face.index, kNameIds, kSampleBlocks, sampleLimit);
}

} // namespace

QList<FontInfoRow> FontLibrary::infoRows(const FontFace& face)
{
    // The rows show no sample characters, so the limit is 0.
    const std::optional<FontFaceDetails> details = detailsOf(face, 0);
    if (!details)
        return {};
    QList<FontInfoRow> rows;
    // Names the font leaves empty get no row, so the number of rows varies from face to face.
    for (std::size_t row = 0; row < kNameRows.size(); ++row)
        if (!details->names[row].isEmpty())
            rows.append({localized(QString::fromLatin1(kNameRows[row].label)), details->names[row]});
    rows.append({localized(u"Glyphs"_s), QString::number(details->glyphs)});
    // Starts from the CSS class rather than the raw weight: an italic, monospaced face of weight
    // 0.4 reads "700 italic · monospaced" before localization.
    QString weight = QString::number(face.weightClass());
    if (face.italic)
        weight += u' ' + localized(u"italic"_s);
    if (face.monospaced)
        weight += u" · "_s + localized(u"monospaced"_s);
    rows.append({localized(u"Weight"_s), weight});
    // The size comes from a separate look at the file, which may fail even after the details were
    // read; only this row is then left out.
    if (const std::optional<EntryStatus> file = targetStatus(nativePath(face.file)))
        rows.append({localized(u"File"_s), QFileInfo(localPath(face.file)).fileName() + u" · "_s + formatBytes(file->size)});
    return rows;
}

QStringList FontLibrary::sampleCharacters(const FontFace& face, int limit)
{
    const std::optional<FontFaceDetails> details = detailsOf(face, limit);
    QStringList characters;
    // A failed read and a face with none of these characters both give an empty list.
    if (details)
        for (const char32_t code : details->characters)
            characters.append(QString::fromUcs4(&code, 1));
    return characters;
}

QString FontLibrary::familyFormats(const QList<FontFace>& faces)
{
    QStringList formats;
    for (const FontFace& face : faces)
        if (!formats.contains(face.format))
            formats.append(face.format);
    // Sorted so that the text does not depend on the order of the faces: TTF, OTF, TTF gives
    // "OTF/TTF".
    formats.sort();
    return formats.join(u'/');
}

} // namespace tarnwick
