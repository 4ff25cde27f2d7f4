#pragma once

#include "checks/brand/BrandGuide.h"
#include "media/documents/color/DocumentColor.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The colours of a brand's mark, kept in a guide's `markColors` as tagged
// entries ("cmyk:0/100/80/0", "rgb:#E30613", "spot:PANTONE%20186%20C"),
// found as the colours that recur across a brand book's pages, and layout
// colours matched to them. Pure apart from markColors, which reads PDFs
// through the PDF colour helper (blocking: never on the main thread).
namespace tarnwick::BrandCheck {

// The entries of the PDFs among `files` (others skipped), each file's first
// 40 pages read; the first file's entries in its order, then the new ones
// of each next file. A file that cannot be read adds nothing.
QStringList markColors(const QList<QUrl>& files);

// The entries of one document from its pages' colour records: of the n
// pages that use any colour (none below 3), those seen on at least half of
// them rounded up (and never fewer than 3), by page count, then by text.
// CMYK neutrals, RGB colours with |a| and |b| below 6, and the "All" and
// "None" separations are no entries. A spot name's spaces are written
// "%20".
QStringList recurringMarkColors(const QList<DocumentColor>& pages);

// The spot name of an entry's value with "%20" and "#20" read as spaces.
QString spotName(const QString& value);

// The guide colour an entry stands for, named "Logo colour" with the role
// "logo": a "cmyk:" entry of exactly four numbers with their hex, an "rgb:"
// entry with the hex as written, a "spot:" entry named by its spot name
// with the grey "#808080". None for any other entry; prefixes are compared
// case-sensitively.
std::optional<BrandGuide::Color> markLogoColor(const QString& markEntry);

// The logo colours of the guide's entries that give one, in their order.
QList<BrandGuide::Color> logoColors(const BrandGuide& guide);

// The first "cmyk:" entry within the guide's CMYK tolerance of `cmyk`.
std::optional<BrandGuide::Color> matchingLogoColor(const QList<qint64>& cmyk, const BrandGuide& guide);

// The first "rgb:" entry within the guide's colour tolerance (ΔE) of
// `hex`; when either side has no Lab, only a tolerance of 99 or more
// matches. Spot entries match by name alone.
std::optional<BrandGuide::Color> matchingLogoColor(const QString& hex, const BrandGuide& guide);

} // namespace tarnwick::BrandCheck
