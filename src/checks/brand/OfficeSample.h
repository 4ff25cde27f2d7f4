#pragma once

#include "checks/brand/LayoutSample.h"

// An office package (PowerPoint, Word, Excel) read in memory from its zip
// members: no member is written to the disk and no link is followed.
namespace tarnwick::BrandCheck {

// The most unpacked bytes of one XML part, of all XML parts together, and
// of all pictures together; a package past a bound is read as far as it.
inline constexpr qint64 kXmlPartBytes = 8ll << 20;
inline constexpr qint64 kXmlBytes = 64ll << 20;
inline constexpr qint64 kPictureBytes = 64ll << 20;

// The text of every XML part with its tags blanked, one line after each;
// the `srgbClr` colours by their share of all counted; the `typeface` and
// `w:ascii` fonts each once, theme fonts ("+mn-lt") left out; the pictures
// of every "media" folder. None when the file is no zip package.
std::optional<Sample> officeSample(const QUrl& file, const QString& kind);

} // namespace tarnwick::BrandCheck
