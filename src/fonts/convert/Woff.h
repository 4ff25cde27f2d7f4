#pragma once

#include "fonts/convert/ConvertError.h"
#include "fonts/convert/FontConvert.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

// WOFF 1.0: the sfnt's tables, each stored as it is or as a zlib stream.
// Pure functions, any thread.
namespace tarnwick::FontConvert {

// zlib's level for the tables: its best, as a web font is written once and
// fetched many times.
inline constexpr int kWoffDeflateLevel = 9;

// The most a WOFF file's tables may add up to once inflated; a file that
// claims more is taken as unreadable rather than given the memory.
inline constexpr std::uint64_t kMostInflatedBytes = 256ull << 20;

// The font of a WOFF file, tables in directory order. Throws
// ConvertError::unreadable (`name`) for a structural fault or tables adding
// up to more than kMostInflatedBytes, ConvertError::failed (`name`,
// "damaged WOFF table <tag>") for a table that does not inflate to its
// length. The zlib header, the Adler-32 and the metadata and private
// blocks are not read.
Font readWOFF(const QByteArray& bytes, const QString& name);

// The font as a WOFF file: normalised through the sfnt writer, each table
// compressed when its zlib stream is strictly shorter. Throws what
// writeSFNT throws for a font it cannot write.
QByteArray writeWOFF(const Font& font, const QString& name = {});

// Raw DEFLATE data decoded into exactly `expectedLength` bytes (bytes
// beyond them are not decoded); none when the data end early or are
// damaged. The caller bounds `expectedLength`.
std::optional<QByteArray> inflate(const QByteArray& deflated, std::uint32_t expectedLength);

// The zlib format's Adler-32 of `bytes`.
std::uint32_t adler32(const QByteArray& bytes);

} // namespace tarnwick::FontConvert
