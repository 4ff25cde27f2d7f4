/*
 * Derives short views of a guide from its stored lists: the key colours, the font families, a
 * one-line summary and the best logo file. The summary counts what keyColors and fontFamilies
 * return, so a change to their filtering or duplicate removal changes its numbers too. primaryLogo
 * filters files by extension and ranks the rest with logoScore.
 */
#include "checks/brand/BrandGuide.h"

#include "core/files/FolderPaths.h"
#include "platform/files/FileResources.h"
#include "platform/text/Localization.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

bool hasRole(const BrandGuide::Color& color)
{
    return color.role.has_value();
}

// A word counts anywhere inside the text and case matters, so logoScore passes a lower-case name.
bool holdsAny(const QString& text, std::initializer_list<QLatin1StringView> words)
{
    return std::ranges::any_of(words, [&](QLatin1StringView word) { return text.contains(word); });
}

} // namespace

int BrandGuide::roleRank(const std::optional<QString>& role)
{
    if (role == u"primary"_s)
        return 0;
    if (role == u"secondary"_s)
        return 1;
    if (role == u"text"_s)
        return 2;
    // An absent role equals none of the texts and lands here too. keyColors drops this rank, so a
    // new key role needs one below 9.
    return 9;
}

QList<BrandGuide::Color> BrandGuide::keyColors() const
{
    QList<Color> chosen;
    // One role anywhere switches the whole palette to roles: colours without a key role drop out,
    // and the result is empty if none has one.
    if (std::ranges::any_of(colors, hasRole)) {
        for (const Color& color : colors) {
            if (roleRank(color.role) < 9)
                chosen.append(color);
        }
        std::ranges::stable_sort(chosen, {}, [](const Color& color) { return roleRank(color.role); });
    } else {
        chosen = colors;
    }
    // Duplicates go after the sort, so when a secondary "#ff0000" precedes a primary "#FF0000",
    // the primary one stays.
    QSet<QString> seen;
    QList<Color> keys;
    for (const Color& color : std::as_const(chosen)) {
        if (!seen.contains(color.hex.toUpper())) {
            seen.insert(color.hex.toUpper());
            keys.append(color);
        }
    }
    return keys;
}

QList<QString> BrandGuide::fontFamilies() const
{
    QList<QString> sources;
    if (typography && !typography->isEmpty()) {
        for (const Typeface& face : *typography)
            sources.append(face.family);
    } else {
        sources = fonts;
    }
    QSet<QString> seen;
    QList<QString> families;
    for (const QString& source : std::as_const(sources)) {
        const QString family = familyName(source);
        // "Open Sans" and "opensans" share the key "opensans"; the first spelling is kept.
        QString key = family.toLower();
        key.remove(u' ');
        if (family.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        families.append(family);
    }
    return families;
}

QString BrandGuide::summary() const
{
    // Its nouns tell a palette of roles from bare swatches.
    const qsizetype keys = keyColors().size();
    QList<QString> parts{std::ranges::any_of(colors, hasRole) ? countPhrase(keys, u"colour"_s, u"colours"_s)
                                                              : countPhrase(keys, u"swatch"_s, u"swatches"_s)};
    if (const qsizetype families = fontFamilies().size())
        parts.append(countPhrase(families, u"typeface"_s, u"typefaces"_s));
    if (!logoFiles.isEmpty())
        parts.append(countPhrase(logoFiles.size(), u"logo"_s, u"logos"_s));
    return parts.join(u" · "_s);
}

const QList<QString>& BrandGuide::logoExtensions()
{
    // Entries must be lower case, as primaryLogo lowers a file's extension before looking it up.
    static const QList<QString> extensions{u"png"_s, u"jpg"_s,  u"jpeg"_s, u"pdf"_s,  u"svg"_s,
                                           u"tif"_s, u"tiff"_s, u"heic"_s, u"webp"_s, u"gif"_s};
    return extensions;
}

int BrandGuide::logoScore(const QUrl& file)
{
    const QString name = nameWithoutExtension(file).toLower();
    const QString extension = pathExtension(lastPathComponent(file)).toLower();
    int score = 0;
    if (holdsAny(name, {"primary"_L1, "main"_L1, "positive"_L1, "master"_L1, "full"_L1}))
        score += 2;
    // Each group counts once however many words match: "primary-white" as an svg gets 2 - 3 + 1 =
    // 0.
    if (holdsAny(name, {"white"_L1, "negative"_L1, "inverse"_L1, "invert"_L1, "reversed"_L1, "knockout"_L1,
                        "mono"_L1, "black"_L1}))
        score -= 3;
    if (extension == "svg"_L1 || extension == "pdf"_L1)
        score += 1;
    return score;
}

std::optional<QUrl> BrandGuide::primaryLogo(const QList<QUrl>& files)
{
    std::optional<QUrl> best;
    int bestScore = 0;
    for (const QUrl& file : files) {
        if (!logoExtensions().contains(pathExtension(lastPathComponent(file)).toLower()))
            continue;
        const int score = logoScore(file);
        // Testing for an empty best lets a first file with a negative score in; the strict
        // comparison keeps the earlier of equals.
        if (!best || score > bestScore) {
            best = file;
            bestScore = score;
        }
    }
    return best;
}

} // namespace tarnwick
