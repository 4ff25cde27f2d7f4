#pragma once

#include "fonts/convert/ConvertError.h"
#include "fonts/convert/FontConvert.h"

#include <QByteArray>
#include <QString>

// The plain sfnt container of TrueType and OpenType files. Pure functions,
// any thread.
namespace tarnwick::FontConvert {

// The most tables a written directory can describe: from 4096 on its
// searchRange no longer fits 16 bits.
inline constexpr qsizetype kMostWrittenTables = 4095;

// The font of a plain font file: the directory's tables in its order, each
// copied out; checksums are not checked. Throws ConvertError::unreadable
// (`name`) for no tables, a directory past the end or a table past the end.
Font readSFNT(const QByteArray& bytes, const QString& name);

// The font as an sfnt file: tables sorted by tag, each padded to 4 bytes,
// checksums recomputed, head's checkSumAdjustment filled in, flavor "OTTO"
// for CFF outlines and 0x00010000 otherwise. Throws ConvertError::failed
// (`name`) for a font of no tables or more than kMostWrittenTables, or one
// whose file would need offsets beyond 32 bits.
QByteArray writeSFNT(const Font& font, const QString& name = {});

// The font as the sfnt writer leaves it, read back: sorted tables, head
// adjusted, the written flavor. What the web font writers pack.
Font normalized(const Font& font, const QString& name = {});

} // namespace tarnwick::FontConvert
