/*
 * Sorts a command into tools asked for and tools forbidden by comparing it with a fixed keyword
 * table. Each row is tried first by its phrases against the whole text, then by its stems and
 * exact words against the single words, and IntentPolicy::isNegated decides which list a match
 * joins. Tag removal and upscaling are recognised after the table. The closing steps settle
 * conflicts between tools and need both lists complete, so they must stay last.
 */
#include "agent/services/IntentHints.h"

#include "agent/lexicon/QuotedNames.h"
#include "agent/planner/UpscaleIntent.h"
#include "agent/planner/WordMatching.h"
#include "agent/services/IntentPolicy.h"
#include "platform/text/SplitWords.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace tarnwick::Agent::IntentHints {
namespace {

// One tool's keywords. A stem matches a word that begins with it, a phrase matches anywhere in the
// text, and an exact entry must equal the whole word. Entries are written in lower case because
// the text they are compared with is.
struct Entry {
    Tool tool;
    QStringList stems;
    QStringList phrases;
    QSet<QString> exact;
};

// The order decides which evidence a tool gets.
const QList<Entry>& table()
{
    // A short form that begins another tool's words belongs in the exact set: "дубли" as a stem
    // would also match "дублируй", which the copy row claims through "дублир". A phrase may end in
    // a blank to close its last word, so "что на " does not match "что надо".
    static const QList<Entry> entries{
        {Tool::createFolders, {}, {"создай папк", "сделай папк", "заведи папк", "new folder", "make folder", "make a folder", "create folder", "create a folder", "vytvoř složk", "vytvor slozk", "udělej složk"}, {}},
        {Tool::select, {"выдел", "select", "vyber", "vyznač"}, {}, {}},
        {Tool::show, {"покаж", "найди", "найт", "отыщ", "show", "find", "list", "ukaž", "ukaz", "najdi", "zobraz"}, {}, {}},
        {Tool::move, {"перенес", "перемест", "перемещ", "перекин", "закин", "перетащ", "move", "přesuň", "presun"}, {}, {}},
        {Tool::copy, {"скопир", "копир", "дублир", "copy", "zkopíruj", "zkopiruj", "kopíruj", "kopiruj"}, {}, {}},
        {Tool::rename, {"переимен", "назови", "rename", "přejmenuj", "prejmenuj"}, {}, {}},
        {Tool::tag, {"помет", "тегн", "отметь", "покрась", "tag", "label", "mark", "označ", "oznac"}, {}, {}},
        {Tool::untag, {"untag"}, {}, {}},
        {Tool::open, {"открой", "зайди", "перейди", "open", "otevři", "otevri", "jdi"}, {"go to"}, {}},
        {Tool::organize, {"разлож", "раскида", "рассортир", "отсортир", "рассова", "sort", "organi", "roztřiď", "roztrid", "seřaď", "serad"}, {}, {}},
        {Tool::describe, {"опиши", "describe", "popiš", "popis"}, {"что на ", "что изображ", "what's in", "what is in", "co je na"}, {}},
        {Tool::autoTag, {}, {"метки по содерж", "auto tag", "autotag", "auto-tag", "štítky podle obsahu"}, {}},
        {Tool::preflight, {"префлайт", "preflight"}, {"проверь под", "check for instagram", "check for print"}, {}},
        {Tool::brandCheck, {"бренд", "brand", "гайдлайн", "guideline"}, {}, {}},
        {Tool::related, {"дубликат", "повторя", "исходник", "duplicat", "dupe", "duplikát", "duplikat"}, {}, {"дубли", "дублей", "дублями", "дублях"}},
        {Tool::extract, {"распак", "разархив", "раззип", "unzip", "extract", "unpack", "rozbal"}, {}, {}},
        {Tool::convert, {"конверт", "сконверт", "перегон", "перегна", "convert", "převeď", "preved", "zkonvert"}, {}, {}},
        {Tool::compress, {"сожми", "ужми", "облегч", "compress", "shrink", "zmenš", "zmens", "zkomprim"}, {}, {}},
        {Tool::archive, {"зазип", "заархив", "запак", "упакуй", "zabal"}, {}, {"zip"}},
        {Tool::share, {"поделись", "расшар", "share", "sdílej", "sdilej"}, {"скинь ссылк", "дай ссылк", "скопируй ссылк", "нужна ссылк", "send a link", "give me a link", "copy the link", "pošli odkaz", "dej odkaz", "dej mi odkaz", "zkopíruj odkaz"}, {}},
        {Tool::checksum, {"чексум", "контрольн", "checksum", "хеш", "хэш", "hash"}, {}, {"md5", "sha256", "sha1"}},
        {Tool::diskImage, {}, {"образ диска", "dmg образ", "disk image", "obraz disku"}, {}},
        {Tool::compare, {"сравни", "compare", "porovnej"}, {}, {}},
        {Tool::storyboard, {"раскадров", "storyboard"}, {}, {}},
        {Tool::downloadVideo, {"скача", "выкача", "download", "stáhn", "stahn"}, {}, {}},
        {Tool::splitVideo, {}, {"на планы", "по планам", "по склейкам", "на шоты", "into shots", "split video", "na záběry"}, {}},
        {Tool::bestParts, {"хайлайт", "highlight"}, {"лучшие куски", "лучшие моменты", "лучшие фрагменты", "best parts", "best moments", "nejlepší"}, {}},
        {Tool::resize, {"ресайз", "отресайз", "resiz"}, {"по ширине", "по высоте", "по длинной стороне", "px wide", "na šířku"}, {}},
        {Tool::deactivateFont, {}, {"выключи шрифт", "отключи шрифт", "деактивируй шрифт", "deactivate font", "disable font", "vypni písm"}, {}},
        {Tool::openTool, {"слайдшоу", "slideshow", "хекс", "синхрониз", "скриншот", "screenshot"}, {"карта размеров", "карту размеров", "size map", "visual diff", "журнал операций", "менеджер шрифтов", "font manager", "заметки звонка", "запись экрана"}, {}},
        {Tool::comment, {"комментар", "comment", "komentář", "komentar"}, {}, {}},
    };
    return entries;
}

// A hit on one of these describes the selection rather than asks for a tool.
const QStringList kSelectionAdjectives{"выделенн", "выбранн", "отмеченн", "selected", "označen", "oznacen", "vybran"};
// Together with the tag words these give the second way to ask for untagging. Neither list is
// enough alone, since "remove" may be about files and "tag" may ask for a new one.
const QStringList kTagRemovalVerbs{"сним", "убер", "удал", "сотр", "remove", "clear", "odeber", "odstraň", "odstran"};
const QStringList kTagWords{"метк", "тег", "tag", "label", "štítek", "stitek"};
// How far after a removal verb the tag word may stand.
constexpr qsizetype kTagWordReach = 3;

bool holds(const QList<Hint>& hints, Tool tool)
{
    return std::any_of(hints.cbegin(), hints.cend(), [&](const Hint& hint) { return hint.tool == tool; });
}

// Keeps the first hint per tool in the chosen list, so an earlier phrase outranks a later word as
// evidence. The two lists are checked separately: one tool may stand in both until the end of
// read().
void add(Reading& reading, Hint hint, bool negated)
{
    QList<Hint>& list = negated ? reading.negated : reading.hints;
    if (!holds(list, hint.tool))
        list.append(std::move(hint));
}

void drop(QList<Hint>& hints, Tool tool)
{
    hints.removeIf([&](const Hint& hint) { return hint.tool == tool; });
}

} // namespace

Reading read(const QString& command)
{
    // Phrases are searched in this text and negation is looked up in its split words, so both must
    // come from the same prepared string.
    const QString s = intentText(command);
    const QStringList ws = splitWords(s);
    Reading reading;
    for (const Entry& entry : table()) {
        for (const QString& phrase : entry.phrases) {
            if (!s.contains(phrase))
                continue;
            // A text match gives no word index, so negation is judged at the first word that
            // begins with the phrase's first word. If there is no such word, the hint counts as
            // asked for.
            const QStringList phraseWords = splitWords(phrase);
            const QString first = phraseWords.isEmpty() ? phrase : phraseWords.front();
            const auto found = std::find_if(ws.cbegin(), ws.cend(), [&](const QString& word) { return word.startsWith(first); });
            const bool negated = found != ws.cend() && IntentPolicy::isNegated(ws, found - ws.cbegin());
            add(reading, {entry.tool, phrase.trimmed()}, negated);
        }
        for (qsizetype i = 0; i < ws.size(); ++i) {
            const QString& w = ws.at(i);
            const bool hit = entry.exact.contains(w) || startsWithAny(entry.stems, w);
            // "selected" begins with the stem "select" and would otherwise ask for a selection.
            // Only this word is passed over; the rest of the command still counts.
            if (hit && !startsWithAny(kSelectionAdjectives, w))
                add(reading, {entry.tool, w}, IntentPolicy::isNegated(ws, i));
        }
    }
    for (qsizetype i = 0; i < ws.size(); ++i) {
        if (!startsWithAny(kTagRemovalVerbs, ws.at(i)))
            continue;
        // The window is cut at the end of the command. In "remove the red tag" the verb is at 0,
        // the end is 4 and "tag" at 3 is found; in "remove the big red tag" it stands at 4, out of
        // reach.
        const qsizetype end = std::min(ws.size(), i + 1 + kTagWordReach);
        for (qsizetype after = i + 1; after < end; ++after) {
            if (startsWithAny(kTagWords, ws.at(after))) {
                // Negation is tested at the verb, since that is the word a "not" stands before,
                // and one tag word is enough to settle it.
                add(reading, {Tool::untag, ws.at(i)}, IntentPolicy::isNegated(ws, i));
                break;
            }
        }
    }
    // Upscaling has no row in the table: wantsUpscale alone decides, and the hint is filed as
    // asked for without a negation test here.
    if (wantsUpscale(s))
        add(reading, {Tool::upscale, QStringLiteral("upscale")}, false);
    // "remove the tag" also matches the tag row through its last word, and without this step would
    // ask for tagging and untagging at once.
    if (holds(reading.hints, Tool::untag))
        drop(reading.hints, Tool::tag);
    // In "find and select the owls" the finding only serves the selection, so one request is left.
    if (holds(reading.hints, Tool::select))
        drop(reading.hints, Tool::show);
    // A tool both asked for and forbidden counts as asked for: "copy a, do not copy b" keeps copy
    // in the hints only. Because the drops above come first, a tool they removed from the hints
    // keeps its negated entry.
    reading.negated.removeIf([&](const Hint& hint) { return holds(reading.hints, hint.tool); });
    return reading;
}

} // namespace tarnwick::Agent::IntentHints
