/*
 * Checks small helpers that filter, edit or test lists of file names, masks and words against a
 * command's text. Some return a new list in the input's order, some edit the list in place, and
 * others answer a yes-or-no question or return an optional. The rows pin down where letter case
 * counts, which entries pass through untouched and what empty input gives.
 */
#include "agent/planner/NameListFilters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// Keeps order, duplicates and empty strings, which several rows below depend on.
QStringList utf8List(std::initializer_list<const char*> items)
{
    QStringList list;
    for (const char* item : items)
        list.append(QString::fromUtf8(item));
    return list;
}

TEST(NameListFiltersTest, ListFiltersKeepNamesInTheirCaseAndOrder)
{
    // The empty string passes as a plain name but not as a visible one. "*.p*" is no extension
    // pattern because of its second star, while "*." is one even with nothing after the dot.
    const QStringList mixed = utf8List({"a*.jpg", "report", "img?", "*.PDF", "*.p*", "*.", "x.pdf", ".hidden", ""});
    EXPECT_EQ(plainNames(mixed), utf8List({"report", "x.pdf", ".hidden", ""}));
    EXPECT_EQ(extensionPatterns(mixed), utf8List({"*.PDF", "*."}));
    EXPECT_EQ(visibleNames(mixed), utf8List({"a*.jpg", "report", "img?", "*.PDF", "*.p*", "*.", "x.pdf"}));
    // Case counts here: "n" and "name" go, "N" and "Name" stay.
    EXPECT_EQ(droppingNamePlaceholders(utf8List({"n", "N", "name", "Name", "names"})), utf8List({"N", "Name", "names"}));
    EXPECT_EQ(names(utf8List({"Raw", "raw", "Final"}), {u"raw"_s}), utf8List({"Raw", "Final"}));
}

TEST(NameListFiltersTest, TagNamesMapColourWordsAndKeepTheRest)
{
    // Colour words match by their beginning, so "reddish" gives Red. Other words are trimmed and
    // kept, and repeats are not merged: three inputs give three Reds.
    EXPECT_EQ(finderTagNames(utf8List({"пометь", "красным", " Важное ", "GREEN", "červeně", "reddish"})),
              utf8List({"пометь", "Red", "Важное", "Green", "Red", "Red"}));
    EXPECT_TRUE(finderTagNames({}).isEmpty());
}

TEST(NameListFiltersTest, NamesSaidAndMentioned)
{
    // A mask such as "*.psd" is judged by the extension set: it stays in the first row and goes in
    // the second, where the set is empty.
    const struct {
        QStringList names;
        const char* text;
        QSet<QString> extensions;
        QStringList said;
    } saidCases[]{
        {utf8List({"*.psd", "*.PDF", "*макет*", "итог."}), " psd и макеты", {u"psd"_s}, utf8List({"*.psd", "*макет*"})},
        {utf8List({"*.psd", "Итог"}), " итог", {}, utf8List({"Итог"})},
    };
    for (const auto& row : saidCases)
        EXPECT_EQ(namesSaid(row.names, QString::fromUtf8(row.text), row.extensions), row.said) << row.text;

    // Endings may differ a little either way: "файлов" is found through "файл" and "доку" through
    // "документ", but "докум" is too short for "документы".
    const struct {
        QStringList names;
        const char* text;
        QStringList mentioned;
    } mentionedCases[]{
        {utf8List({"to", "Brand", "Отчёты"}), "покажи отчёт to brand", utf8List({"Отчёты"})},
        // "ё" and "е" are different letters here.
        {utf8List({"Отчёты"}), "покажи отчет", {}},
        {utf8List({"документы", "файлов"}), "все документ и файл", utf8List({"документы", "файлов"})},
        {utf8List({"доку"}), "документ", utf8List({"доку"})},
        {utf8List({"документы"}), "докум", {}},
    };
    for (const auto& row : mentionedCases)
        EXPECT_EQ(namesMentioned(row.names, QString::fromUtf8(row.text)), row.mentioned) << row.text;

    const QStringList words = utf8List({"фото", "отпуск"});
    EXPECT_EQ(wordsOutsideFolderPhrases(words, u"перенеси фото в папку отпуск"_s), utf8List({"фото"}));
    // Here "отпуска" stands outside a folder phrase and counts for "отпуск" despite its ending, so
    // both words stay.
    EXPECT_EQ(wordsOutsideFolderPhrases(words, u"фото из отпуска"_s), words);
    // List order decides, not text order: "tiktok" wins although "reels" is said earlier. The
    // two-letter "tt" is passed over even when it is the whole text.
    EXPECT_EQ(firstMentionedName(utf8List({"tt", "tiktok", "reels"}), u"проверь для tt и reels и tiktok"_s),
              std::optional<QString>(u"tiktok"_s));
    EXPECT_EQ(firstMentionedName(utf8List({"tt"}), u"tt"_s), std::nullopt);
}

TEST(NameListFiltersTest, RemovalsTakeOnlyWhatTheyTest)
{
    // The remover is a plain function pointer, so the lambdas capture nothing and build their
    // arguments inside. The type of that argument matters for removeNames: given a set it drops
    // "*.PSD", given a list with the same entries it leaves the mask and drops just "RAW".
    const struct {
        const char* what;
        void (*remove)(QStringList&);
        QStringList names;
        QStringList left;
    } cases[]{
        {"empty words", removeEmptyWords, utf8List({"  *Empty folders ", "*пустые*", "prázdné.", "empt", "", "пусто*"}),
         utf8List({"empt", ""})},
        {"extension masks of jpg and psd",
         [](QStringList& names) { removeExtensionPatterns(names, {u"jpg"_s, u"psd"_s}); },
         utf8List({"*.JPG", "*.png", "a*.jpg", "jpg", "*.psd"}), utf8List({"*.png", "a*.jpg", "jpg"})},
        {"names in a set", [](QStringList& names) { removeNames(names, QSet<QString>{u"raw"_s, u"*.psd"_s}); },
         utf8List({"RAW", "*.PSD", "final"}), utf8List({"final"})},
        {"plain names in a list", [](QStringList& names) { removeNames(names, QStringList{u"raw"_s, u"*.psd"_s}); },
         utf8List({"RAW", "*.PSD", "final"}), utf8List({"*.PSD", "final"})},
        {"size units, none named", [](QStringList& names) { removeSizeUnitPatterns(names, {}); },
         utf8List({"*.mb", "*.GB", "*.ma", "*.kb", "*.tb", "*.pdf", "5mb"}), utf8List({"*.pdf", "5mb"})},
        {"size units, mb named", [](QStringList& names) { removeSizeUnitPatterns(names, {u"mb"_s}); },
         utf8List({"*.mb", "*.gb"}), utf8List({"*.mb"})},
        {"target jpg", [](QStringList& names) { removeTargetFormatPatterns(names, u"jpg"_s, {}); },
         utf8List({"*.jpeg", "*.JPG", "*.png", "*.tif"}), utf8List({"*.png", "*.tif"})},
        {"target jpg, jpeg named as the source",
         [](QStringList& names) { removeTargetFormatPatterns(names, u"jpg"_s, {u"jpeg"_s}); },
         utf8List({"*.jpeg", "*.jpg"}), utf8List({"*.jpeg"})},
    };
    for (const auto& row : cases) {
        // The remover edits its argument, so it works on a copy of the const row.
        QStringList names = row.names;
        row.remove(names);
        EXPECT_EQ(names, row.left) << row.what;
    }
    EXPECT_TRUE(isEmptyWord(u"  *Empty folders "_s));
    // An empty string is not an "empty" word, which is why "" survives removeEmptyWords above.
    EXPECT_FALSE(isEmptyWord(QString()));
}

TEST(NameListFiltersTest, TestsOnNamesAndTexts)
{
    // Slashes, outer blanks and case are ignored around the folder name, but the rest must match
    // whole, so "Backup old" fails. An empty list passes, as nothing in it contradicts the test.
    const struct {
        QStringList names;
        const char* folder;
        bool only;
    } folderCases[]{
        {utf8List({"/Backup/", "*.DMG"}), "backup", true},
        {utf8List({" backup ", "*.iso", "*.img", "*.sparseimage"}), "Backup", true},
        {{}, "backup", true},
        {utf8List({"/Backup/", "*.zip"}), "backup", false},
        {utf8List({"Backup old"}), "backup", false},
    };
    for (const auto& row : folderCases)
        EXPECT_EQ(namesOnlyFolderOrDiskImages(row.names, QString::fromUtf8(row.folder)), row.only) << row.folder;

    // The blank before the word stays in the result. A word that is not found gives back the whole
    // text, while having no word to look for gives nullopt.
    EXPECT_EQ(textBefore(u"всё кроме pdf"_s, u"кроме"_s), std::optional<QString>(u"всё "_s));
    EXPECT_EQ(textBefore(u"всё кроме pdf"_s, u"except"_s), std::optional<QString>(u"всё кроме pdf"_s));
    EXPECT_EQ(textBefore(u"всё кроме pdf"_s, std::nullopt), std::nullopt);

    // Single letters, kind words and "v2" need no entry in the set; "logo" does, so "Acme logo"
    // fails with just "acme" known.
    const struct {
        const char* text;
        QSet<QString> known;
        bool allKnown;
    } knownCases[]{
        {"a b c", {}, true},
        {"Images and PDF", {}, true},
        {"TikTok safe zones", {u"safe"_s, u"zones"_s}, true},
        {"Acme images v2", {u"acme"_s}, true},
        {"Acme logo", {u"acme"_s}, false},
    };
    for (const auto& row : knownCases)
        EXPECT_EQ(allWordsKnown(QString::fromUtf8(row.text), row.known), row.allKnown) << row.text;

    EXPECT_EQ(droppingGenericNames({u"images"_s, u"машины"_s}), QSet<QString>{u"машины"_s});
    EXPECT_EQ(droppingContainerExtensions({u"zip"_s, u"pdf"_s, u"7z"_s, u"iso"_s}), QSet<QString>{u"pdf"_s});
    EXPECT_TRUE(containsIgnoringCase(utf8List({"Raw", "Final"}), u"RAW"_s));
    EXPECT_FALSE(containsIgnoringCase(utf8List({"Raw"}), u"Ra"_s));
    // Kinds come out entry by entry with repeats kept: "фото и видео" gives two, "x" none, and
    // "ФОТО" adds image a second time.
    EXPECT_EQ(kindsNamed(utf8List({"Документы", "фото и видео", "x", "ФОТО"})),
              (QList<Kind>{Kind::document, Kind::image, Kind::video, Kind::image}));
}

} // namespace
} // namespace tarnwick::Agent
