/*
 * Checks the word lists and text helpers that find file kinds, applications, folder names and
 * number ranges in Russian, English and Czech commands. The lookups take a whole command and
 * return what it names, with an empty set or no value when it names nothing. Name matching builds
 * on transliteration and edit distance, which have tests of their own further down. The last test
 * blanks quoted names, so that words inside them are not taken for orders.
 */
#include "agent/lexicon/FileLexicon.h"
#include "agent/lexicon/FileLexiconLists.h"
#include "agent/lexicon/FileLexiconNames.h"
#include "agent/lexicon/QuotedNames.h"
#include "platform/text/Graphemes.h"

#include <gtest/gtest.h>

namespace tarnwick::FileLexicon {
namespace {

// The results are compared as sets, so the order of the extensions in a row does not matter.
QSet<QString> set(std::initializer_list<const char*> words)
{
    QSet<QString> result;
    for (const char* word : words)
        result.insert(QString::fromUtf8(word));
    return result;
}

TEST(FileLexiconTest, CommandsNameTheExtensionsOfTheirFamilies)
{
    // Short extensions need support from the words around them: "ma files" names the family, "the
    // ma" does not. After a number "mb" is a size, although it is also an extension of that
    // family. An extension inside a file name such as report.pdf does not count, but a separate
    // "pdf" in the same command does. "execute" must not be taken for exe.
    const struct {
        const char* command;
        QSet<QString> extensions;
    } table[] = {
        {"сделай архив из всех фотошопов", set({"psd", "psb"})},
        {"delete the exes", set({"exe", "msi"})},
        {"export psds", set({})},
        {"конвертни все хипы", set({"hip", "hipnc", "hiplc"})},
        {"сожми до 5 mb", set({})},
        {"сожми до 20,5 мегабайт", set({})},
        {"open the ma files", set({"ma", "mb"})},
        {"open the ma", set({})},
        {"rename report.pdf", set({})},
        {"rename report.pdf and all pdf", set({"pdf"})},
        {"execute the plan", set({})},
        {"собери все ЗИПЫ и блендера", set({"zip", "blend"})},
        {"zips", set({})},
        // Known to the file model, in no family: the word itself.
        {"move the mkv and the heic", set({"mkv", "heic"})},
        // One of a family's extensions brings the whole family.
        {"find every nef", set({"dng", "cr2", "cr3", "nef", "arw", "raf", "orf", "rw2"})},
    };
    for (const auto& row : table)
        EXPECT_EQ(extensions(QString::fromUtf8(row.command)), row.extensions) << row.command;
}

TEST(FileLexiconTest, FamilyNamesComeFromStemsOnly)
{
    EXPECT_EQ(familyNames(QStringLiteral("открой сцену в Гудини и проект в блендере")), set({"Houdini", "Blender"}));
    // Bare extensions name no family here, though the extension lookup above does accept them.
    EXPECT_EQ(familyNames(QStringLiteral("all the pdf and jpeg files")), set({}));
    EXPECT_EQ(familyNames(QStringLiteral("copy the LUTs and fonts")), set({"LUT", "Fonts"}));
    EXPECT_EQ(applicationName(QStringLiteral("фотошопе")), QStringLiteral("Photoshop"));
    // A shortened name is enough from four letters on here: "blen" finds Blender, "ble" is too
    // little.
    EXPECT_EQ(applicationName(QStringLiteral("blen")), QStringLiteral("Blender"));
    EXPECT_EQ(applicationName(QStringLiteral("ble")), std::nullopt);
    EXPECT_EQ(applicationName(QStringLiteral("pdf")), std::nullopt);
    EXPECT_EQ(folderWords().value(QStringLiteral("сорсы")), QStringLiteral("sources"));
    // Adding or removing a family means changing this number too.
    EXPECT_EQ(families().size(), 32);
}

TEST(FileLexiconTest, SpokenNamesMatchFilesAndFolders)
{
    // Spoken and written names may differ by script, case, accents and small slips. The slips are
    // not allowed in short names: "ин" becomes "in", one letter away from "in2", and would
    // otherwise match it.
    const struct {
        const char* spoken;
        const char* name;
        bool match;
    } table[] = {
        {"гудини", "Houdini", true},      // a stem of the application
        {"худини", "Houdini", true},
        {"хаудини", "Houdini", true},     // through transliteration, distance 1
        {"ин", "in2", false},             // short names only exactly
        {"ин", "in", true},
        {"École", "ecole", true},         // case and diacritics
        {"рендеры", "rendery", true},
        {"ассеты", "assety", true},
        {"фотошоп", "Photoshop", true},
        {"кадры", "Houdini", false},
        {"экспорт", "export", true},      // кс as x
        {"юнити", "unity", false},
        {"макс", "max", true},
    };
    for (const auto& row : table)
        EXPECT_EQ(namesMatch(QString::fromUtf8(row.spoken), QString::fromUtf8(row.name)), row.match)
            << row.spoken << " / " << row.name;
    // The hyphenated spelling comes first in the text, the spaced one later.
    EXPECT_TRUE(mentions(QStringLiteral("Client Final"), QStringLiteral("открой client-final? нет, client final")));
    EXPECT_TRUE(mentions(QStringLiteral("Houdini"), QStringLiteral("запусти хаудини сейчас")));
    EXPECT_FALSE(mentions(QStringLiteral("two words"), QStringLiteral("one")));
    // A blank name is mentioned nowhere. Otherwise it would be found in every command.
    EXPECT_FALSE(mentions(QStringLiteral("  "), QStringLiteral("anything")));
}

TEST(FileLexiconTest, CharactersAreWhatTheReaderSees)
{
    // A Cyrillic letter with a combining mark is one character.
    const QString withMark = QStringLiteral("и\u0306ога");
    // The string has five UTF-16 units, but the first two make one letter.
    EXPECT_EQ(characterCount(withMark), 4);
    // The letter with its mark is not equal to the plain one, so one change is left.
    EXPECT_EQ(editDistance(withMark, QStringLiteral("иога")), 1);
    EXPECT_EQ(editDistance(QString(), QStringLiteral("abc")), 3);
    // Two letters are replaced and one is added.
    EXPECT_EQ(editDistance(QStringLiteral("kitten"), QStringLiteral("sitting")), 3);
    // One letter may give several, as Щ gives sch, or none, as the hard sign does. Case is lost,
    // punctuation stays.
    EXPECT_EQ(transliterated(QStringLiteral("Щука и ЁЖ, подъезд")), QStringLiteral("schuka i ezh, podezd"));
    // Spaces and dots part words, underscores and hyphens do not.
    EXPECT_EQ(nameWords(QStringLiteral("shot_01-final v2.mov")), QStringList({"shot_01-final", "v2", "mov"}));
}

TEST(FileLexiconTest, NumberedRangesGiveTheirNames)
{
    // The leading zero is kept, so the names have the width of the number as written.
    const std::optional<QStringList> months = numberedNames(QStringLiteral("создай папки от 01 до 12"));
    ASSERT_TRUE(months.has_value());
    EXPECT_EQ(months->size(), 12);
    EXPECT_EQ(months->first(), "01");
    EXPECT_EQ(months->last(), "12");
    // 500 names are the most a range may give; 1-501 below gives none at all instead of a
    // shortened list.
    const std::optional<QStringList> many = numberedNames(QStringLiteral("folders 1-500"));
    ASSERT_TRUE(many.has_value());
    EXPECT_EQ(many->size(), 500);
    EXPECT_EQ(many->last(), "500");
    EXPECT_EQ(numberedNames(QStringLiteral("FROM 001 TO 003")), QStringList({"001", "002", "003"}));
    // A range has to rise, so 5-5 and 7-3 give nothing. Five-digit numbers are refused even when
    // they span just two names.
    for (const char* command : {"folders 1-501", "folders 5-5", "folders 7-3", "no range here", "12345-12346"})
        EXPECT_EQ(numberedNames(QString::fromUtf8(command)), std::nullopt) << command;
}

TEST(FileLexiconTest, SubfoldersInsideEachFolderAreListed)
{
    // The command has to speak of each folder, or there is no list, as in the last row. Names are
    // parted by commas, semicolons and the word for "and", which in Czech is "a"; in the English
    // row "a" is a name. An overlong name is left out without losing its neighbours.
    const struct {
        const char* command;
        std::optional<QStringList> names;
    } table[] = {
        {"в каждой папке создай подпапки с названием сорсы, рендеры и превью",
         QStringList{"сорсы", "рендеры", "превью"}},
        {"inside each folder make subfolders named «raw»; 'edit' and \"final\"", QStringList{"raw", "edit", "final"}},
        {"v každé složce vytvoř podsložky audio a video", QStringList{"audio", "video"}},
        {"in each folder make folders called a, the longest name anyone could ever think of typing here, b",
         QStringList{"a", "b"}},
        {"make subfolders sources and renders", std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(subfolderNames(QString::fromUtf8(row.command)), row.names) << row.command;
}

TEST(FileLexiconTest, QuotedNamesAreBlankedBeforeIntentTests)
{
    // Each quoted name becomes one space and the rest is put in lower case. «Delete Me» therefore
    // cannot make a rename look like a deletion.
    EXPECT_EQ(Agent::intentText(QStringLiteral("Rename «Delete Me» to \"Old\" and “X” or „Y“ now")),
              QStringLiteral("rename   to   and   or   now"));
}

} // namespace
} // namespace tarnwick::FileLexicon
