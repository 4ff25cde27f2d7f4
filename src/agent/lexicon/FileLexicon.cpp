/*
 * Reads file formats and application names from a command by means of one table of families. Each
 * stem in the table is compiled once into a pattern, and the compiled list points back into the
 * table, so both live as long as the program and families are told apart by address. extensions()
 * first blanks out file names and sizes, then collects from stems and from bare words;
 * familyNames() and namesFamily() use the stems alone, on the text as it is. applicationName()
 * works on a single word with plain prefix tests instead of the patterns.
 */
#include "agent/lexicon/FileLexicon.h"

#include "agent/lexicon/FileLexiconNames.h"
#include "platform/text/SplitWords.h"
#include "core/files/FileKind.h"
#include "platform/text/IcuRegex.h"

#include <algorithm>
#include <memory>

namespace tarnwick::FileLexicon {
namespace {

// Separates plain English stems from Cyrillic and accented ones such as "písm".
bool isAscii(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// A family with each stem's pattern compiled once.
struct CompiledFamily {
    // Points at the element inside families(), not at a copy; namesFamily() finds its entry by
    // this address.
    const Family* family;
    std::vector<std::unique_ptr<IcuRegex>> stemPatterns;
};

std::unique_ptr<IcuRegex> stemPattern(const QString& stem, const Family& family)
{
    // A short English stem or one that is an extension would otherwise be
    // found inside other words ("exe" in "execute"), so it must stand whole,
    // plural allowed; other stems start inflected words ("фотошопов").
    const bool plural = isAscii(stem) && (stem.size() <= 3 || family.extensions.contains(stem));
    // \Q and \E make the stem literal text, whatever punctuation it holds. The lookbehind keeps a
    // stem from matching in the middle of a word, and without the plural ending below the word may
    // go on after it: "blender" also finds "blenders".
    QString pattern = QStringLiteral("(?<![\\p{L}\\p{N}])\\Q") + stem + QStringLiteral("\\E");
    if (plural)
        pattern += QStringLiteral("(?:e?s)?(?![\\p{L}\\p{N}])");
    return std::make_unique<IcuRegex>(pattern);
}

const std::vector<CompiledFamily>& compiledFamilies()
{
    static const std::vector<CompiledFamily> compiled = [] {
        std::vector<CompiledFamily> all;
        // Must go by reference, since the address of each element is stored.
        for (const Family& family : families()) {
            CompiledFamily each{&family, {}};
            for (const QString& stem : family.stems)
                each.stemPatterns.push_back(stemPattern(stem, family));
            // Moved because the unique pointers inside cannot be copied.
            all.push_back(std::move(each));
        }
        return all;
    }();
    return compiled;
}

// The stems are written in lower case, so the text must come lower-cased.
bool namedByStem(const CompiledFamily& family, const QString& lowered)
{
    return std::any_of(family.stemPatterns.cbegin(), family.stemPatterns.cend(),
                       [&](const std::unique_ptr<IcuRegex>& pattern) { return pattern->matches(lowered); });
}

// The word must match an extension whole and in lower case. The pointer leads into the static
// table and stays valid; null means that no family has the extension.
const Family* familyWithExtension(const QString& extension)
{
    for (const Family& family : families()) {
        if (family.extensions.contains(extension))
            return &family;
    }
    return nullptr;
}

// Asked only for bare words. A stem is not held to this: "maya" gives "ma" and "mb" without any
// mention of files.
bool isAmbiguous(const QString& word)
{
    static const QSet<QString> ambiguous{"ma", "mb", "ai", "js", "sh", "py"};
    return ambiguous.contains(word);
}

} // namespace

const QList<Family>& families()
{
    // Stems and extensions are lower case because they are compared with lower-cased text. A stem
    // may stop before the ending, so "образ диск" also finds "образ диска", while the blank that
    // ends "рав " keeps it out of "равный". Order matters to applicationName(), which returns the
    // first family that fits.
    static const QList<Family> table{
        {{"хип", "гудини", "худини", "houdini", "hipnc", "hyp"}, {"hip", "hipnc", "hiplc"}, "Houdini"},
        {{"нюк", "нука", "nuke"}, {"nk"}, "Nuke"},
        {{"афтер", "after effects", "aftereffects", "афтэр", "aftera", "aftero", "afteru"}, {"aep", "aet", "aepx"},
         "After Effects"},
        {{"премьер", "premiere"}, {"prproj"}, "Premiere"},
        {{"давинчи", "резолв", "davinci", "resolve"}, {"drp", "drt"}, "DaVinci"},
        {{"эквалайзер", "3dequalizer", "3de"}, {"3de"}, "3DEqualizer"},
        {{"синема", "cinema 4d", "cinema4d", "c4d"}, {"c4d"}, "Cinema 4D"},
        {{"блендер", "blender"}, {"blend"}, "Blender"},
        {{"майя", "майи", "maya"}, {"ma", "mb"}, "Maya"},
        {{"псд", "фотошоп", "photoshop"}, {"psd", "psb"}, "Photoshop"},
        {{"иллюстратор", "illustrator"}, {"ai"}, "Illustrator"},
        {{"индизайн", "indesign"}, {"indd", "idml"}, "InDesign"},
        {{"пдф"}, {"pdf"}, std::nullopt},
        {{"джипег", "жпег", "джпг", "жпг", "jpeg"}, {"jpg", "jpeg", "jfif"}, std::nullopt},
        {{"пнг"}, {"png"}, std::nullopt},
        {{"гиф"}, {"gif"}, std::nullopt},
        {{"тиф"}, {"tif", "tiff"}, std::nullopt},
        {{"эксар", "экзр"}, {"exr"}, std::nullopt},
        {{"мов"}, {"mov"}, std::nullopt},
        {{"мп4", "мп 4", "мпэ4"}, {"mp4"}, std::nullopt},
        {{"равы", "рав ", "сырые", "raw", "dng"}, {"dng", "cr2", "cr3", "nef", "arw", "raf", "orf", "rw2"}, std::nullopt},
        {{"лут", "lut", "cube"}, {"cube", "3dl", "look"}, "LUT"},
        {{"электронн", "ебук", "e-book", "ebook", "epub", "фб2", "fb2", "mobi", "djvu", "книг", "knih"},
         {"epub", "fb2", "mobi", "azw", "azw3", "djvu", "ibooks", "cbz", "cbr"}, "Books"},
        {{"торрент", "torrent"}, {"torrent"}, std::nullopt},
        {{"7zip", "7-zip", "7 zip", "севензип", "семизип", "севен зип"}, {"7z"}, std::nullopt},
        {{"зип", "зипы", "zip-архив"}, {"zip"}, std::nullopt},
        {{"рар", "rar-архив"}, {"rar"}, std::nullopt},
        {{"дмг", "dmg", "образ диск", "образы диск", "disk image"}, {"dmg", "iso", "img"}, std::nullopt},
        {{"экзешник", "exe", "виндов"}, {"exe", "msi"}, std::nullopt},
        {{"плагин", "plugin", "aex"}, {"aex", "plugin", "ofx"}, "Plugins"},
        {{"скрипт", "script", "jsx"}, {"jsx", "js", "py", "sh"}, "Scripts"},
        {{"шрифт", "font", "písm"}, {"otf", "ttf", "ttc", "woff", "woff2"}, "Fonts"},
    };
    return table;
}

const QHash<QString, QString>& folderWords()
{
    // Whole word forms, not stems: a form that is not listed, such as "сорсах", is not found.
    static const QHash<QString, QString> words{
        {"ин", "in"},         {"аут", "out"},       {"сорс", "source"},   {"сорсы", "sources"},
        {"ассеты", "assets"}, {"ассет", "assets"},  {"файнал", "final"},  {"превью", "preview"},
        {"плейты", "plates"}, {"плейт", "plate"},   {"комп", "comp"},     {"рендеры", "renders"},
        {"рефы", "refs"},
    };
    return words;
}

std::optional<QString> applicationName(const QString& word)
{
    const QString lowered = word.toLower();
    // Four characters let a cut-off word stand for a longer stem: "houd" gives "Houdini", "hou"
    // does not. The limit also turns away an empty word, which every stem begins with.
    const bool longEnough = characterCount(lowered) >= 4;
    for (const Family& family : families()) {
        if (!family.name)
            continue;
        for (const QString& stem : family.stems) {
            // Stems are plain prefixes here, so "нюком" gives "Nuke"; the whole-word rule of
            // stemPattern() for short stems does not apply.
            if (lowered.startsWith(stem) || (longEnough && stem.startsWith(lowered)))
                return family.name;
        }
    }
    return std::nullopt;
}

QSet<QString> extensions(const QString& command)
{
    // A name and a number are each read from where their run of characters
    // starts: tried from every character of a long run, each read the run to
    // its end and the search ran out of its time limit.
    static const IcuRegex fileName(QStringLiteral("(?<![*\\w\\p{N}\\-])[\\p{L}\\p{N}_\\-]{2,}\\.[a-z0-9]{2,5}\\b"));
    static const IcuRegex size(QStringLiteral(
        "(?<!\\d)\\d+([.,]\\d+)?\\s*(тб|tb|гб|gb|мб|mb|кб|kb|мегабайт\\w*|гигабайт\\w*|килобайт\\w*|терабайт\\w*|"
        "megabytes?|gigabytes?|kilobytes?|terabytes?|мег\\w*|гиг\\w*)(?!\\p{L})"));
    // Lower-casing comes first because both patterns are written in lower case. File names go
    // because "plan.mov" means one file, not all of its kind. Sizes go because in "files over 5
    // mb" the word "files" would let "mb" count as an extension and bring in the Maya family.
    const QString cleaned = size.blankingMatches(fileName.blankingMatches(command.toLower()));

    QSet<QString> found;
    for (const CompiledFamily& family : compiledFamilies()) {
        // One stem brings in the whole family: "photoshop" adds both "psd" and "psb".
        if (namedByStem(family, cleaned))
            found.unite(QSet<QString>(family.family->extensions.cbegin(), family.family->extensions.cend()));
    }
    // A substring test, so "файлы" and "files" count as well. It reads the cleaned text, where a
    // name like "file.txt" is already gone.
    const bool speaksOfFiles = cleaned.contains(u"файл") || cleaned.contains(u"file");
    for (const QString& word : splitWords(cleaned)) {
        const Family* family = familyWithExtension(word);
        // The kind `file` is taken to mean that the word is no known extension. A word outside the
        // families but with another kind passes and is added alone further down.
        if (!family && FileKind::fromExtension(word) == FileKind::file)
            continue;
        if (isAmbiguous(word) && !speaksOfFiles)
            continue;
        if (family)
            found.unite(QSet<QString>(family->extensions.cbegin(), family->extensions.cend()));
        else
            found.insert(word);
    }
    return found;
}

bool namesFamily(const QString& lowered, const Family& family)
{
    const std::vector<CompiledFamily>& compiled = compiledFamilies();
    // Compares addresses, so an equal copy of a family is not found and gives false.
    const auto found = std::find_if(compiled.cbegin(), compiled.cend(),
                                    [&](const CompiledFamily& each) { return each.family == &family; });
    return found != compiled.cend() && namedByStem(*found, lowered);
}

QSet<QString> familyNames(const QString& command)
{
    const QString lowered = command.toLower();
    QSet<QString> names;
    for (const CompiledFamily& family : compiledFamilies()) {
        // The name is tested before it is read, as plain formats have none. File names are not
        // blanked here: "scene.c4d" names "Cinema 4D".
        if (family.family->name && namedByStem(family, lowered))
            names.insert(*family.family->name);
    }
    return names;
}

} // namespace tarnwick::FileLexicon
