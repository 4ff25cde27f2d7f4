#pragma once

#include "search/semantic/SemanticModel.h"
#include "search/semantic/VectorSet.h"
#include "search/visual/VisualAsset.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>

namespace tarnwick {

class VisualIndex;

// What a phrase such as "красная машина в прошлом году" or "logo top left"
// asks of a picture or video, and the search of the visual index for the
// files that fit it. The parse is rule-based over fixed word tables (Russian
// and English), never fails and looks at nothing but the phrase and the date;
// matching reads the index and explains every hit with short reasons. A
// plain value: any thread, nothing shared.
struct VisualQuery {
    // Which kind of file may match: images have no duration, videos do.
    enum class Media { all, images, videos };
    static constexpr std::array<Media, 3> allMedia{Media::all, Media::images, Media::videos};
    // Where on the picture, top to bottom and left to right; a place the
    // phrase does not name is an empty optional, never a fourth case.
    enum class Vertical { top, middle, bottom };
    enum class Horizontal { left, center, right };

    // One file that fits, with the evidence behind its score.
    struct Match {
        VisualAsset asset;
        // The weights of the evidence found added up; higher is better.
        double score = 0;
        // One short text per piece of evidence ("red 34%", "“SALE” top-left").
        QStringList reasons;
        // Where in a video the evidence was seen.
        std::optional<double> time;
        // An exact hit of search by picture; never set by the matching here.
        bool exact = false;
        // The semantic similarity ranked by; 0 without a semantic hit.
        double similarity = 0;

        friend bool operator==(const Match&, const Match&) = default;
    };

    // The two texts shown when a search found nothing, both localised.
    struct EmptyResultMessage {
        QString title;
        QString detail;
        friend bool operator==(const EmptyResultMessage&, const EmptyResultMessage&) = default;
    };

    // The phrase with white space trimmed at both ends, case kept.
    QString raw;
    std::optional<qint64> year;
    // Colour names of the colour measure, in order of first mention.
    QStringList colors;
    // "square", "9:16", "16:9", "vertical", "horizontal", "4:5" or "wide".
    std::optional<QString> aspect;
    std::optional<Horizontal> horizontal;
    std::optional<Vertical> vertical;
    // Classifier label identifiers, in order of first mention.
    QStringList labelTerms;
    // The remaining words, lower case, in order of first mention.
    QStringList textTerms;
    // The phrase asks for text, a logo, a headline or a price on the picture.
    bool wantsText = false;
    // Always all after the parse; callers set it from their media filter.
    Media media = Media::all;

    // A query with no criteria.
    VisualQuery() = default;
    // The parse of `phrase`; only the calendar year of `now` (local time) is
    // read, for "last year" and the like.
    VisualQuery(const QString& phrase, const QDateTime& now);

    // The vertical and horizontal names present, in this order, joined by
    // "-" ("top-left", "middle-center", "bottom"); none without either.
    std::optional<QString> positionLabel() const;
    // Whether any of year, colours, aspect, label terms, text terms or the
    // wish for text is set; a position or a media filter alone is no content.
    bool hasCriteria() const;

    // The eight adjective forms of a Russian stem ("прав" → "правый", …).
    static QStringList inflections(const QString& stem);

    // The word tables, each kept in its own source file in its given order
    // (the order decides ties). Stems are beginnings of lower-case words.
    static const QStringList& stopWordList();
    static const QSet<QString>& stopWords();
    static const QStringList& structureWords();
    static const QStringList& inflectionEndings();
    // {stem, colour name} rows.
    static const QList<std::pair<QString, QString>>& colorStems();
    // The rest a Cyrillic colour stem may take (an ICU pattern), and the
    // endings a Latin one may take.
    static const QString& adjectiveEndings();
    static const QStringList& colorSuffixes();
    // Stems that ask for text on the picture.
    static const QStringList& textWords();
    // {stem, classifier label} rows.
    static const QList<std::pair<QString, QString>>& labelStems();

    // Whether the asset fits, with its score and reasons. `nameTerms` are the
    // text terms the full-text search found for the file; `lenient` lets
    // missing labels, text terms and text add nothing instead of failing.
    // Media, year, aspect and colours are required either way.
    std::optional<Match> match(const VisualAsset& asset, const QSet<QString>& nameTerms, bool lenient) const;

    // Every analysed file of the index that fits, best first, at most
    // `limit`. `semanticHits` are the nearest-vector hits of the phrase, or
    // of a sample picture when `byPicture`, by path (given even when empty
    // makes matching lenient); `manifest` calibrates a phrase's hits;
    // `excluding` is a path left out (the sample picture itself).
    QList<Match> search(VisualIndex& index, const std::optional<QHash<QString, VectorSet::Hit>>& semanticHits,
                        const SemanticModel::Manifest& manifest, const std::optional<QString>& excluding,
                        bool byPicture, qsizetype limit) const;

    // The matches of a search by picture filtered and re-ordered by this
    // query's words and the phrase's hits: exact hits first in their order,
    // then the rest by similarity plus the words' similarity.
    QList<Match> refine(const QList<Match>& matches, VisualIndex& index,
                        const std::optional<QHash<QString, VectorSet::Hit>>& semanticHits,
                        const SemanticModel::Manifest& manifest, double threshold) const;

    // What to tell the user when nothing was found: too narrow, or nothing
    // to search for.
    EmptyResultMessage emptyResultMessage() const;

    // " at m:ss" for a moment of a video; empty without a time, and for a
    // time that is not finite or does not fit 64 bits.
    static QString timeSuffix(std::optional<double> seconds);

    friend bool operator==(const VisualQuery&, const VisualQuery&) = default;
};

} // namespace tarnwick
