#pragma once

#include "checks/brand/BookPages.h"
#include "checks/brand/BrandGuide.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// Typeface family names a brand book writes or embeds, the roles its text
// ties them to, and the type-scale percentages it states: the evidence the
// typography reader holds the model's answer against. Pure; never fails
// (an expression that cannot be built finds nothing).
namespace tarnwick::BrandAnalyzer {

// A role and the family the text ties to it.
struct RolePair {
    QString role;
    QString family;

    friend bool operator==(const RolePair&, const RolePair&) = default;
};

// Up to 30 candidate families, in the order found: names with a weight
// ("Acme Grotesk Bold"; not after a stop word nor "Use…"), names before
// Font, Sans or Serif, the well-known families the text writes, then each
// embedded font's family (subset tag and style after "-" dropped, camel
// case spaced: ABCDEF+HelveticaNeue-Bold gives Helvetica Neue); never two
// of one font key.
QStringList typefaceNames(const QList<Page>& pages, const QStringList& documentFonts);

// Appends the name trimmed of spaces and tabs, unless it is shorter than
// 3 characters or a listed name has its font key.
void addTypefaceName(const QString& name, QStringList& names);

// Whether the guide backs a family the model named: its font key has 3
// characters or more and is that of a found name, or `loweredText` (the
// guide text in lower case) holds the name in lower case, or holds its
// font key once reduced to letters and numbers ("brand-sans").
bool isConfirmedFamily(const QString& family, const QStringList& fontsFound, const QString& loweredText);

// The families the text sets headlines, subheads, body, captions and
// buttons in ("Headlines are set in Brand Sans", "Use Brand Serif for
// body text", "Body copy: Brand Serif"), at most one per role, in that
// order; longer families tried first, those of 3 characters or fewer
// never.
QList<RolePair> typefaceRoles(const QString& text, const QStringList& families);

// Longest first by characters; equal lengths keep their order.
void sortByLength(QStringList& names);
// Removes the typefaces whose role and family are a pair's.
void removeListedPairs(QList<BrandGuide::Typeface>& typefaces, const QList<RolePair>& pairs);
// Removes the alternatives (priority 2 or more, no fallback) whose family's
// font key is one of `keys`.
void removeSecondaryDuplicates(QList<BrandGuide::Typeface>& typefaces, const QSet<QString>& keys);
// By the role's place in `order` (an unlisted role after all), then by
// priority; stable.
void sortTypefaces(QList<BrandGuide::Typeface>& typefaces, const QStringList& order);

// The answer's {min, max} under `key` as two fractions (numbers up to 1
// read as fractions already): 0 < min ≤ max ≤ 100, both stated by the
// text, the minimum beside a heading word; none otherwise.
std::optional<std::pair<double, double>> percentRange(const QString& key, const QJsonObject& answer,
                                                      const QString& text);
// Whether the text writes the percentage (a range "60–70 %" too) within 80
// characters after a heading word, or within 60 before one, with no full
// stop between.
bool percentNearHeading(double percent, const QString& text);

} // namespace tarnwick::BrandAnalyzer
