#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// Whether two file names name the same piece of work, from their words
// alone: "Banner.psd", "Banner 1920x1080.jpg" and "banner-final.pdf" all
// come down to the stem "banner". Names are tokenised afresh on every
// call; pure, any thread.
namespace tarnwick::Relations {

// The name without its extension, lower-cased, split at every character
// that is neither a letter nor a number, less the marker words, version
// tokens ("v2", "ver12"), pixel sizes ("1920x1080", "800x600px"), one- or
// two-digit numbers and resolutions ("300dpi"); in order, repeats kept.
QStringList stemTokens(const QString& fileName);

// Every token of the name but pixel sizes and resolutions, as a set:
// marker words, versions and short numbers stay.
QSet<QString> nameTokens(const QString& fileName);

// The stems' tokens both names share among those either has (0 when a
// stem is empty), from 0 to 1.
double nameOverlap(const QString& first, const QString& second);

// Whether `name` is the same piece of work as `reference`: equal stems; or
// the shorter stem (the reference's when both are as long) has at least two
// tokens, all found in the other, and at least half its length; or an
// overlap of at least 0.75. An empty stem is similar to nothing.
bool isSimilarName(const QString& reference, const QString& name);

} // namespace tarnwick::Relations
