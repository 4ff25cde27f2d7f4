/*
 * Turns PDF files into page records and cuts from them, for one topic, a text that fits a
 * character budget. Repeated lines are stripped file by file before the records are made, so
 * running headers do not add to a page's score. selectPages then scores the pages, compacts and
 * shortens their text, packs the blocks in score order and puts them back in page order. Apart
 * from the reading of the files, the results depend on the arguments alone.
 */
#include "checks/brand/BookPages.h"

#include "core/files/FolderPaths.h"
#include "media/documents/ConvertError.h"
#include "media/documents/PdfSource.h"
#include "platform/text/Graphemes.h"
#include "platform/text/IcuRegex.h"
#include "platform/text/Trimming.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandAnalyzer {
namespace {

// Occurrences of `word` in `text`, each search going on after the last.
qint64 occurrences(const QString& text, const QString& word)
{
    qint64 count = 0;
    // Going on by the word's length keeps matches apart: "aa" stands twice in "aaaa". The word
    // must not be empty, as an empty one would be found at the same place without end.
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + word.size()))
        ++count;
    return count;
}

// The file's pages' texts; none when it does not open as a PDF without a
// password.
std::optional<QStringList> documentTexts(const QUrl& file, const CancelFlag& stop,
                                         const BrandImport::Recognizer& recognize)
{
    // The source must outlive the call to pageTexts, which reads from its document, so both stand
    // in one block and a ConvertError from either gives no texts.
    try {
        const DocumentConvert::PdfSource source(file);
        return BrandImport::pageTexts(source.document(), kRecognizedPagesPerFile, stop, recognize);
    } catch (const DocumentConvert::ConvertError&) {
        return std::nullopt;
    }
}

} // namespace

// The lists are built once and handed out by reference. Entries count independently, so text
// matching a phrase and a word inside it scores for both: "stavby layoutu" also holds "layout" and
// gives 2.
const QStringList& topicWords(Topic topic)
{
    static const QStringList colours{u"colour"_s, u"color"_s, u"palette"_s, u"pantone"_s, u"cmyk"_s, u"swatch"_s,
                                     u"tint"_s,   u"цвет"_s,  u"палитр"_s,  u"barv"_s,    u"odstín"_s};
    static const QStringList typography{
        u"typograph"_s, u"typeface"_s, u"font"_s,    u"headline"_s, u"subhead"_s,      u"body copy"_s,
        u"heading"_s,   u"caps"_s,     u"italic"_s,  u"sentence case"_s, u"шрифт"_s,   u"заголов"_s,
        u"кегл"_s,      u"písm"_s,     u"nadpis"_s,  u"řez"_s,      u"bodycopy"_s,     u"verzál"_s};
    static const QStringList logoLayout{
        u"logo"_s,     u"pecten"_s,       u"clear space"_s, u"clearspace"_s,    u"exclusion"_s,
        u"grid"_s,     u"margin"_s,       u"layout"_s,      u"column"_s,        u"corner radius"_s,
        u"edge"_s,     u"position"_s,     u"логотип"_s,     u"охранн"_s,        u"сетк"_s,
        u"отступ"_s,   u"поля"_s,         u"mřížk"_s,       u"okraj"_s,         u"ochrann"_s,
        u"zóna"_s,     u"umístění"_s,     u"velikost loga"_s, u"stavby layoutu"_s, u"formát"_s};
    // The straight and the curly apostrophe are different characters to a substring search, so
    // "don't" is listed with each.
    static const QStringList rules{
        u"don't"_s,  u"don’t"_s,  u"do not"_s,     u"dos"_s,        u"mandatory"_s, u"must"_s,
        u"should"_s, u"never"_s,  u"always"_s,     u"avoid"_s,      u"ensure"_s,    u"minimum"_s,
        u"maximum"_s, u"%"_s,     u"нельзя"_s,     u"не использ"_s, u"обязательн"_s, u"всегда"_s,
        u"избега"_s, u"nepouž"_s, u"vždy"_s,       u"povinn"_s,     u"nesmí"_s,     u"nesměj"_s,
        u"nelze"_s,  u"musí"_s,   u"výhradně"_s,   u"zakáz"_s,      u"doporuč"_s,   u"upozornění"_s};
    switch (topic) {
    case Topic::colours: return colours;
    case Topic::typography: return typography;
    case Topic::logoLayout: return logoLayout;
    case Topic::rules: return rules;
    }
    // Reached only by a value outside the four enumerators; a reference to some list has to be
    // returned even then.
    return colours;
}

QList<Page> pages(const QList<QUrl>& files, const CancelFlag& stop, const BrandImport::Recognizer& recognize)
{
    QList<Page> all;
    for (const QUrl& file : files) {
        if (stop.isCancelled())
            break;
        const std::optional<QStringList> texts = documentTexts(file, stop, recognize);
        if (!texts)
            continue;
        const QString doc = nameWithoutExtension(file);
        // Repeats are sought within one file, so the threshold follows that file's page count and
        // a line shared by two books does not add up across them.
        const QStringList cleaned = removingRepeatedLines(*texts);
        // A page left empty by the cleaning keeps its place in the list, so the numbers after it
        // do not shift.
        for (qsizetype index = 0; index < cleaned.size(); ++index)
            all.append({doc, index + 1, cleaned[index]});
    }
    return all;
}

QStringList removingRepeatedLines(const QStringList& texts)
{
    if (texts.size() < 6)
        return texts;
    QHash<QString, qsizetype> pagesHolding;
    for (const QString& text : texts) {
        // A set for each page, because pages are counted and not lines: a line printed three times
        // on one page adds 1.
        QSet<QString> lines;
        for (const QString& line : text.split(u'\n')) {
            const QString trimmed = trimmedOfSpacesAndTabs(line);
            if (characterCount(trimmed) >= 2)
                lines.insert(trimmed);
        }
        for (const QString& line : std::as_const(lines))
            ++pagesHolding[line];
    }
    // Six to nine pages need 4 holders, 25 pages need 100 / 10 = 10. Multiplying first matters, as
    // 4 * (25 / 10) would give 8.
    const qsizetype threshold = texts.size() < 10 ? 4 : 4 * texts.size() / 10;
    QSet<QString> repeated;
    for (auto entry = pagesHolding.cbegin(); entry != pagesHolding.cend(); ++entry) {
        if (entry.value() >= threshold)
            repeated.insert(entry.key());
    }
    if (repeated.isEmpty())
        return texts;
    QStringList rebuilt;
    for (const QString& text : texts) {
        QStringList kept;
        for (const QString& line : text.split(u'\n')) {
            // The lookup uses the trimmed form that was counted, while the line itself is kept, so
            // surviving lines retain their indentation.
            if (!repeated.contains(trimmedOfSpacesAndTabs(line)))
                kept.append(line);
        }
        rebuilt.append(kept.join(u'\n'));
    }
    return rebuilt;
}

qint64 topicScore(Topic topic, const QString& text)
{
    const QString lowered = text.toLower();
    qint64 score = 0;
    for (const QString& word : topicWords(topic))
        score += occurrences(lowered, word);
    return score;
}

QString compactLines(const QString& text)
{
    QStringList kept;
    for (const QString& line : text.split(u'\n')) {
        const QString trimmed = trimmedOfSpacesAndTabs(line);
        if (!trimmed.isEmpty())
            kept.append(trimmed);
    }
    return kept.join(u" / "_s);
}

QString withoutColourLines(const QString& text)
{
    // One match drops the whole line, words included, so "Use Pantone 300 on covers" goes too.
    static const IcuRegex colourValue(uR"((?i)cmyk|rgb|hex|pantone|#[0-9a-f]{6})"_s);
    QStringList kept;
    for (const QString& line : text.split(u'\n')) {
        if (!colourValue.matches(line))
            kept.append(line);
    }
    return kept.join(u'\n');
}

QString selectPages(const QList<Page>& pages, Topic topic, qsizetype budget, qsizetype perPage, bool dropColourLines)
{
    struct Scored {
        qsizetype index;
        qint64 score;
    };
    QList<Scored> scored;
    for (qsizetype index = 0; index < pages.size(); ++index) {
        // The full text is scored, before colour lines are dropped, so a page can earn its rank
        // from words that do not reach its block.
        if (const qint64 score = topicScore(topic, pages[index].text); score > 0)
            scored.append({index, score});
    }
    // The sort must be stable: the entries were added in page order, and that is what orders equal
    // scores.
    std::ranges::stable_sort(scored, std::greater<>(), &Scored::score);
    QList<std::pair<qsizetype, QString>> taken;
    qsizetype total = 0;
    for (const Scored& page : std::as_const(scored)) {
        const Page& chosen = pages[page.index];
        const QString compacted = compactLines(dropColourLines ? withoutColourLines(chosen.text) : chosen.text);
        // Measured after the cuts, so a page that held little but colour values is passed over
        // here and uses none of the budget.
        if (characterCount(compacted) < 21)
            continue;
        // The limit covers the text alone and the label comes on top: with perPage 1600 and
        // "[Guide p3] " a block can reach 1611 characters.
        const QString block = u'[' + chosen.doc + u" p"_s + QString::number(chosen.number) + u"] "_s +
                              leftCharacters(compacted, perPage);
        const qsizetype length = characterCount(block);
        // Passing over rather than stopping lets a shorter, lower-scoring page fill the gap: at
        // 8000 of 9000, a block of 1200 is skipped and a later one of 900 still taken.
        if (total + length > budget)
            continue;
        total += length;
        taken.append({page.index, block});
    }
    std::ranges::sort(taken, {}, &std::pair<qsizetype, QString>::first);
    QStringList blocks;
    for (const auto& [index, block] : std::as_const(taken))
        blocks.append(block);
    return blocks.join(u'\n');
}

bool mentionsTypography(const QString& text)
{
    // A list of its own, not the topic's words: "headline" or "caps" alone scores for the topic
    // but does not count as speaking of typography.
    static const QStringList words{u"typograph"_s, u"typografi"_s, u"typeface"_s, u"font"_s,
                                   u"шрифт"_s,     u"типограф"_s,  u"písm"_s,     u"schrift"_s};
    const QString lowered = text.toLower();
    return std::ranges::any_of(words, [&](const QString& word) { return lowered.contains(word); });
}

} // namespace tarnwick::BrandAnalyzer
