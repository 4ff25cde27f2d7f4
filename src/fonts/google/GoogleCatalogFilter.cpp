/*
 * Narrows the Google catalogue to the families that match a category and a search text, in one
 * pass that copies the matches.
 */
#include "fonts/google/GoogleCatalogFilter.h"

namespace tarnwick {

namespace {

QStringView trimmedOfBlanks(QStringView text)
{
    // Text of blanks alone ends up empty, which visibleGoogleFamilies takes as no search.
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (!text.isEmpty() && blank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && blank(text.back()))
        text.chop(1);
    return text;
}

} // namespace

QList<GoogleFamily> visibleGoogleFamilies(const QList<GoogleFamily>& catalog, const QString& query,
                                          const QString& category)
{
    // Lowered once here, as the loop compares it with every candidate name.
    const QString needle = trimmedOfBlanks(query).toString().toLower();
    QList<GoogleFamily> visible;
    for (const GoogleFamily& family : catalog)
        if ((category.isEmpty() || family.category == category)
            && (needle.isEmpty() || family.family.toLower().contains(needle)))
            visible.append(family);
    return visible;
}

} // namespace tarnwick
