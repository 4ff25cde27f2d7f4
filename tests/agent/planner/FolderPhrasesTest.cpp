/*
 * Checks how folder wording in a command is read and how it corrects the kinds of a match. Each
 * test runs a table of rows against one or two functions; across the tables the texts are Russian,
 * English and Czech, decoded from UTF-8 before each call. Rows share no state, and a failed EXPECT
 * lets the later rows run.
 */
#include "agent/planner/FolderPhrases.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

TEST(FolderPhrasesTest, FolderPlacesAreBlankedAndTheirNamesRead)
{
    struct Case {
        const char* text;
        const char* withoutPhrases;
        QStringList names;
    };
    // A phrase can be blanked without yielding a name: "создай папку Финал" goes whole, verb
    // included, yet gives none.
    const Case cases[]{
        // The modifier and the name go with the phrase.
        {"перенеси фото в новую папку Raw", "перенеси фото  ", {u"Raw"_s}},
        {"copy them into the Refs folder", "copy them  ", {}},
        {"создай папку Финал", " ", {}},
        {"move the old files into a separate folder called Old", "move the old files  ", {}},
        {"put it to folder named Drafts", "put it  ", {u"Drafts"_s}},
        // A conjunction after the folder word names no folder.
        {"в папку и на рабочий стол", "  на рабочий стол", {}},
        {"скопируй в папку X и в папку Y", "скопируй   и  ", {u"X"_s, u"Y"_s}},
        {"přesuň do složky Faktury", "přesuň  ", {u"Faktury"_s}},
        {"удали пустые папки", "удали пустые папки", {}},
        {"select all folders", "select all folders", {}},
    };
    for (const Case& row : cases) {
        const QString text = QString::fromUtf8(row.text);
        // The phrase becomes one blank and the blanks around it stay, so "скопируй в папку X и в
        // папку Y" keeps three before "и" and two after. Both functions get the original text,
        // since the names are gone once the phrases are blanked.
        EXPECT_EQ(removingFolderPhrases(text), QString::fromUtf8(row.withoutPhrases)) << row.text;
        EXPECT_EQ(folderNames(text), row.names) << row.text;
    }
}

TEST(FolderPhrasesTest, IntoAFolderNeedsADirection)
{
    // Other words may stand between the direction and the folder word, as in "to its own folder",
    // and Czech also counts without its accents.
    const struct {
        const char* text;
        bool into;
    } cases[]{
        {"перенеси в новую папку", true},
        {"перенеси всё в папку", true},
        {"into a new folder", true},
        {"move them to its own folder", true},
        {"do složky", true},
        {"do nove slozky", true},
        // Where things lie is no destination, nor a word that merely begins
        // like the accusative.
        {"в папке", false},
        {"в папкух", false},
        {"the folder", false},
    };
    for (const auto& row : cases)
        EXPECT_EQ(mentionsIntoFolder(QString::fromUtf8(row.text)), row.into) << row.text;
}

TEST(FolderPhrasesTest, FolderKindsFollowTheFileAndFolderWords)
{
    // For "удали все файлы и папки" these six kinds leave an empty list, while five of them lose
    // just the file kind.
    const QList<Kind> six{Kind::file, Kind::image, Kind::video, Kind::audio, Kind::pdf, Kind::archive};
    const struct {
        const char* text;
        QList<Kind> kinds;
        QList<Kind> fixed;
    } cases[]{
        {"выдели все папки", {Kind::file}, {Kind::folder}},
        {"выдели все папки", {}, {Kind::folder}},
        {"выдели все папки", {Kind::image, Kind::folder}, {Kind::folder}},
        {"выдели все папки", {Kind::image}, {Kind::image}},
        {"удали все файлы и папки", {Kind::file, Kind::folder}, {Kind::folder}},
        {"удали все файлы и папки", six, {}},
        {"удали все файлы и папки", {Kind::file, Kind::image, Kind::video, Kind::audio, Kind::pdf},
         {Kind::image, Kind::video, Kind::audio, Kind::pdf}},
        // The only folder word names a place, and "files" is never said.
        {"перенеси всё в папку x", {Kind::file}, {}},
        {"перенеси всё в папку x", {Kind::image}, {Kind::image}},
        {"перенеси файлы в папку x", {Kind::folder}, {Kind::file}},
        {"перенеси файлы в папку x", {Kind::image, Kind::folder}, {Kind::image}},
        // Loose words are read before anything else, though they hold a folder word.
        {"файлы вне папок", {Kind::folder}, {Kind::file}},
        {"файлы вне папок", {Kind::folder, Kind::pdf}, {Kind::pdf}},
        {"select loose items at the top level", {}, {Kind::file}},
    };
    for (const auto& row : cases) {
        Match match;
        match.kinds = row.kinds;
        // Names and subfolders are set so that a change to them would show in the comparison
        // below.
        match.names = {u"*.psd"_s};
        match.subfolders = true;
        const Match fixed = fixingFolderKinds(match, QString::fromUtf8(row.text));
        EXPECT_EQ(fixed.kinds, row.fixed) << row.text;
        // With the input kinds put back, one comparison with the whole match covers the other
        // fields.
        Match others = fixed;
        others.kinds = row.kinds;
        EXPECT_EQ(others, match) << row.text << ": only the kinds change";
    }
}

} // namespace
} // namespace tarnwick::Agent
