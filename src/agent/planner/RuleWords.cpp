/*
 * Holds the vocabulary that planner rules look up in a command: mostly word stems and short
 * phrases in Russian, English and Czech, plus tag colours, search synonyms and generic words. Each
 * list is built on its first call and then shared, so the returned references stay valid and
 * callers cannot change them. Entries are lower-case, except the tag colours, and fit lower-cased
 * text. Some Czech entries also stand without accents, for commands typed that way.
 */
#include "agent/planner/RuleWords.h"

#include "agent/planner/AgentKind.h"

namespace tarnwick::Agent {

// Used both by swapMoveAndCopy and by settleExtractSteps, so a new stem can turn copies into moves
// and also keep move and copy steps in an extract command. The entry "убери в" includes its
// preposition, because the verb without it names no destination.
const QStringList& moveWords()
{
    static const QStringList words{"перенес", "перемест", "разлож", "убери в", "перетащ", "собер",
                                   "move",    "gather",   "přesu",  "presu",   "seber"};
    return words;
}

// Shares both uses of moveWords. The entry "duplicate to" needs its "to"; a plain "duplicate" is
// left to duplicateWords.
const QStringList& copyWords()
{
    static const QStringList words{"копи", "копир", "дублир", "copy", "duplicate to", "kopír", "kopir"};
    return words;
}

// Without one of these words settleExtractSteps removes the extract steps, so a verb missing here
// costs the user the extraction.
const QStringList& extractWords()
{
    static const QStringList words{"разархив", "распаку", "распаков",   "разжать", "extract",  "unzip",
                                   "unpack",   "decompress", "rozbal", "extrahuj", "rozzipuj"};
    return words;
}

// One hit is enough for addDuplicateSearch to put a search in front of a plan that has none, so
// entries should be specific: "stejné soubory" has to stand as a whole phrase.
const QStringList& duplicateWords()
{
    static const QStringList words{"дубликат", "дубли", "повтор",   "одинаков",
                                   "duplicate", "dupe", "duplicit", "stejné soubory"};
    return words;
}

// Words that introduce an exception; multi-word entries such as "other than" must stand together
// as written.
const QStringList& exceptWords()
{
    static const QStringList words{"кроме",      "за исключением", "исключая", "except", "excluding", "but not",
                                   "other than", "apart from",     "kromě",    "krome",  "s výjimkou"};
    return words;
}

const QStringList& timeWords()
{
    // One row for each language. Cut stems cover the case endings: "недел" fits both "неделя" and
    // "неделю".
    static const QStringList words{"сегодн", "вчера",  "недел",  "месяц",   "год",    "недавн", "свеж",  "последн",
                                   "today",  "yesterday", "week", "month",  "year",   "recent", "latest", "newest",
                                   "dnes",   "včera",  "týd",    "měsíc",   "rok",    "nedávn", "nejnov", "posledn"};
    return words;
}

// Words for going below the current folder. Text with "внутри всех" also holds the "внутри" of
// mentionWords, so it can hit both lists.
const QStringList& subfolderWords()
{
    static const QStringList words{"подпап",     "вложен",    "внутри всех", "subfolder",
                                   "sub-folder", "recursive", "podsložk"};
    return words;
}

// Phrases saying that a word is part of the file name, as opposed to the contents meant by
// mentionWords.
const QStringList& inNameWords()
{
    static const QStringList words{"в имени", "в названии", "имя содерж", "называ",  "in the name",
                                   "in name", "named",      "filename",   "v názvu", "v jménu"};
    return words;
}

// Pointing words and participles for files already selected. Czech "označen" begins with the
// "označ" of markWords, so a text about selected files can hit that list too.
const QStringList& selectionWords()
{
    static const QStringList words{"эти",     "этот",  "эту",   "это ",     "этого",       "этой",
                                   "этих",    "этим",  "этому", "выделен",  "отмечен",     "these",
                                   "this",    "selected", "highlighted", "tyto", "tento",  "tuto",
                                   "této",    "tohoto", "označen", "vybran"};
    return words;
}

// Phrases for files that lie outside any folder or at the top level.
const QStringList& looseWords()
{
    static const QStringList words{"вне пап",   "не в пап",     "вне подпап",         "в корне",         "из корня",
                                   "корневые",  "loose",        "outside folder",     "outside of folder",
                                   "not in folder", "not in a folder", "top level",   "top-level",
                                   "mimo složk", "mimo slozk",  "v kořeni",           "v koreni"};
    return words;
}

const QStringList& markWords()
{
    // Lets markWithoutColour turn a tag step without a tag into a select. The blank in "mark "
    // keeps words like "marketing" out. Verbs such as "tag" are absent, so with them the step
    // stays a tag step.
    static const QStringList words{"označ", "oznac", "mark ", "отметь", "отметить"};
    return words;
}

// Verbs and positions for adding to a name instead of replacing it. The blank after "add " keeps
// "address" from matching.
const QStringList& addToNameWords()
{
    static const QStringList words{"прибав",     "добав",       "допиш",   "в начал", "в конец", "к назван",
                                   "к имени",    "к их имен",   "перед имен", "после имен", "prefix", "suffix",
                                   "append",     "add ",        "keep the name", "сохрани имя", "přidej", "připoj"};
    return words;
}

// Any of these makes relatedInsteadOfListing turn a lone select or show into a search for related
// files.
const QStringList& relatedWords()
{
    static const QStringList words{"связан",       "связанн", "related", "linked to",
                                   "connected to", "souvis",  "související"};
    return words;
}

// Words that widen a search from one place to the whole library or all folders.
const QStringList& indexWords()
{
    static const QStringList words{"индекс",    "библиотек", "во всех папках", "по всем папкам",
                                   "везде",     "everywhere", "library",       "all folders",
                                   "index",     "všude",     "knihovn"};
    return words;
}

// Decides alone between the two checks in preflightOrBrandCheck: one hit makes a brand check, none
// a preflight, so a broad word here would take preflights away.
const QStringList& brandWords()
{
    static const QStringList words{"бренд", "brand", "гайд", "guide", "фирменн", "značk", "brandbook", "логобук"};
    return words;
}

// Words about what a file's text contains or mentions.
const QStringList& mentionWords()
{
    static const QStringList words{"упомина", "со слов", "в тексте", "внутри",      "содерж",
                                   "говорится", "mention", "contain", "with the word", "in the text",
                                   "obsahuj", "zmiň",    "se slovem"};
    return words;
}

// Spelled as Finder tag names and compared exactly, so a spoken word has to pass through
// finderTagName first: "red" is not in the set, "Red" is. carriedTags ignores tags outside it, and
// tagSteps fills an empty tag only from it.
const QSet<QString>& finderTagColors()
{
    static const QSet<QString> colors{"Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Gray"};
    return colors;
}

const QHash<QString, QStringList>& searchSynonyms()
{
    // Lookup needs the exact key, so "cars at night" has an entry of its own; both keys share one
    // list of stems.
    static const QHash<QString, QStringList> synonyms = [] {
        const QStringList cars{"машин", "автомоб", "авто", "car", "auto"};
        return QHash<QString, QStringList>{{"cars", cars}, {"cars at night", cars}};
    }();
    return synonyms;
}

// Words too general to say anything about a particular file: kinds, dates, sizes, versions,
// commands and colours.
const QSet<QString>& genericWords()
{
    static const QSet<QString> words = [] {
        QSet<QString> all;
        // Kind names come from the enumeration itself, so a new kind joins without a change here.
        for (const Kind kind : Kind::allCases)
            all.insert(Kind(kind).rawValue());
        // Plain literals, decoded as UTF-8 below; a repeated word does no harm in a set. The tag
        // colours are listed again in lower case, so one added to finderTagColors does not appear
        // here by itself.
        for (const char* word : {
                 "this", "last", "week", "today", "month", "year", "years", "date", "files", "file", "all", "the",
                 "and", "with", "for", "from", "photo", "photos", "picture", "pictures", "image", "images", "videos",
                 "clips", "horizontal", "vertical", "landscape", "portrait", "square", "resolution", "size", "недел",
                 "сегодня", "месяц", "год", "файл", "файлы", "все", "всё", "фото", "картин", "изображ", "видео",
                 "для", "горизонт", "вертикал", "разреш", "размер", "русск", "по-русски", "english", "russian",
                 "czech", "česk", "англ", "чешск", "content", "contents", "содерж", "what", "shows", "показан",
                 "related", "связан", "linked", "export", "экспорт", "source", "исходник", "duplicate", "дубликат",
                 "version", "versions", "latest", "newest", "oldest", "older", "old", "previous", "recent", "first",
                 "verze", "verzí", "nejnov", "poslední", "starší", "верси", "последн", "свеж", "стар", "предыдущ",
                 "прошл", "первые", "первую", "empty", "пуст", "prázdn", "select", "show", "find", "move", "copy",
                 "delete", "open", "check", "tag", "exclude", "except", "excluding", "выдел", "покаж", "найд",
                 "перенес", "скопир", "удал", "открой", "провер", "помет", "кроме", "исключ", "označ", "ukaž",
                 "najdi", "přesuň", "zkopíruj", "smaž", "kromě", "макет", "orientation", "ориентац", "orientac",
                 "split", "into", "shots", "shot", "scenes", "scene", "cuts", "slideshow", "untag", "remove",
                 "rename", "sort", "shown", "red", "orange", "yellow", "green", "blue", "purple", "gray", "grey",
                 "scripts", "script", "projects", "project"})
            all.insert(QString::fromUtf8(word));
        return all;
    }();
    return words;
}

} // namespace tarnwick::Agent
