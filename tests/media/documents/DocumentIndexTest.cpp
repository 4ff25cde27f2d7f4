/*
 * Tests a full-text index of documents kept in an SQLite file. Files go in through index(), which
 * returns how many it had to read, and come out through search(), matchingPaths() and body(); the
 * tests also open the database directly to see what was stored. Paths are compared as native
 * bytes, because a file name need not be valid UTF-8. Two further tests cover the choice of files
 * by extension and the folder name for a document type.
 */
#include "media/documents/DocumentIndex.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::TempFolderTest;

// Sets the file's modification time to `seconds` since 1970, fractions kept.
void setModified(const QString& path, double seconds)
{
    // The access time is left as it is. The seconds are split into a whole part and nanoseconds:
    // 1700000000.25 becomes 1700000000 and 250000000.
    const timespec times[2] = {{0, UTIME_OMIT},
                               {time_t(std::floor(seconds)), long((seconds - std::floor(seconds)) * 1e9)}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// The rows of one column the test reads back from the database itself.
QStringList column(const QString& database, const char* sql)
{
    // Uses a connection of its own, opened for reading, so the test sees what was really written
    // and not what the index holds in memory. Numbers come back as text, and just the first column
    // is read.
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    QStringList rows;
    while (sqlite3_step(statement) == SQLITE_ROW)
        rows.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// The native paths of the files, as search() takes and answers them.
QList<QByteArray> paths(const QList<QUrl>& files)
{
    QList<QByteArray> native;
    for (const QUrl& file : files)
        native.append(nativePath(file));
    return native;
}

// Puts the documents under `docs` and the database under `data`, so the index's own files do not
// mix with the documents.
class DocumentIndexSearchTest : public TempFolderTest {
protected:
    QUrl document(const QString& name, const QByteArray& content)
    {
        return fileURL(temp.file(u"docs/"_s + name, content));
    }
    QString database() const { return temp / u"data/Tarnwick/document-index.sqlite"_s; }
};

TEST_F(DocumentIndexSearchTest, WordsArePrefixesOfWordsInTheNameOrTextCaseAndDiacriticsAside)
{
    const QUrl invoice = document(u"Invoice 2024-03.pdf"_s, "%PDF-1.4 broken beyond repair");
    const QUrl notes = document(u"notes.txt"_s, "R\xc3\xa9sum\xc3\xa9 of the cafe meeting");
    const QUrl plan = document(u"plan.md"_s, "The caf\xc3\xa9 opens in spring; inventory follows");
    const QUrl picture = document(u"photo.jpg"_s, "not a document");
    const QList<QUrl> all{invoice, notes, plan, picture};
    DocumentIndex index(database());
    // The picture is passed over because of its extension. The damaged PDF still counts, as it is
    // read even though it yields no text.
    EXPECT_EQ(index.index(all), 3);

    // The files expected for each list of words. `inv` finds the invoice by its name and the plan
    // by `inventory` in its text; with `2024` added, the plan drops out, since all the words must
    // match.
    const struct {
        QStringList words;
        QList<QUrl> found;
    } table[] = {
        // The damaged PDF keeps no text: its name alone finds it.
        {{u"inv"_s, u"2024"_s}, {invoice}},
        {{u"2024-03"_s}, {invoice}},
        {{u"inv"_s}, {invoice, plan}},
        {{u"resume"_s}, {notes}},
        {{u"RÉSUMÉ"_s}, {notes}},
        {{u"café"_s}, {notes, plan}},
        {{u"cafe"_s, u"spring"_s}, {plan}},
        {{u"cafe"_s, u"winter"_s}, {}},
        {{u"\"spring\""_s}, {plan}},
        // A word is a phrase of the query, never its syntax.
        {{u"inv OR notes"_s}, {}},
        {{u"meeting\" OR \"spring"_s}, {}},
        {{u"body:spring"_s}, {}},
        {{u"NEAR(cafe"_s}, {}},
        {{u"*"_s}, {}},
        {{u"photo"_s}, {}},
    };
    for (const auto& row : table) {
        EXPECT_EQ(index.search(row.words, paths(all)), paths(row.found)) << row.words.join(u' ').toStdString();
        // The same question without a list of candidates. Equal size together with the membership
        // check for each file shows that the two answers agree.
        const PathSet matched = index.matchingPaths(row.words);
        EXPECT_EQ(matched.size(), row.found.size()) << row.words.join(u' ').toStdString();
        for (const QUrl& file : all)
            EXPECT_EQ(matched.contains(nativePath(file)), row.found.contains(file))
                << row.words.join(u' ').toStdString();
    }
    // Only the files asked about, in the order asked.
    EXPECT_EQ(index.search({u"cafe"_s}, paths({plan, picture, notes})), paths({plan, notes}));
}

// What the agent asks for "containing invoice 2024": the phrase split at
// white space, each word a prefix.
TEST_F(DocumentIndexSearchTest, EveryWordOfAPhraseMustStartAWordOfTheDocument)
{
    const QUrl both = document(u"march.txt"_s, "All invoices of 2024 are paid.");
    const QUrl one = document(u"april.txt"_s, "The invoice is paid.");
    // Holds both words, but in the middle of longer ones: a match must begin where a word of the
    // text begins.
    const QUrl inside = document(u"may.txt"_s, "Reinvoiced in 12024.");
    DocumentIndex index(database());
    index.index({both, one, inside});
    EXPECT_EQ(index.search(u"invoice 2024"_s.split(u' ', Qt::SkipEmptyParts), paths({both, one, inside})),
              paths({both}));
}

TEST_F(DocumentIndexSearchTest, NoWordLeftAsksNothing)
{
    // Quotes are taken out of a word before the query is built, so words made of nothing else
    // count as empty. With no word left there is no query at all, as an empty MATCH would be an
    // error in SQLite.
    for (const QStringList& words : {QStringList{}, QStringList{QString()}, QStringList{u"\"\""_s, u"\""_s}})
        EXPECT_EQ(DocumentIndex::query(words), std::nullopt) << words.join(u' ').toStdString();
    // Each word is quoted, which makes it a phrase, and gets a star for the prefix match; AND
    // joins them.
    EXPECT_EQ(DocumentIndex::query({u"inv"_s, u"2024"_s}), u"\"inv\"* AND \"2024\"*"_s);

    const QUrl notes = document(u"notes.txt"_s, "quote");
    DocumentIndex index(database());
    index.index({notes});
    // Without a word the search finds nothing, rather than everything.
    EXPECT_TRUE(index.search({u"\"\""_s}, paths({notes})).isEmpty());
}

TEST_F(DocumentIndexSearchTest, AFileIsReadAgainOnlyWhenItsTimeMovedByASecond)
{
    const QUrl notes = document(u"notes.txt"_s, "first words");
    const QString path = localPath(notes);
    setModified(path, 1700000000.25);
    DocumentIndex index(database());
    QStringList lines;
    const auto progress = [&](const QString& line) { lines.append(line); };
    EXPECT_EQ(index.index({notes}, progress), 1);
    EXPECT_EQ(lines, QStringList{u"Reading 1 of 1: notes.txt"_s});

    // The content changes but the time moves by half a second, from .25 to .75. The file is not
    // read, and the search still answers from the old text.
    QFile(path).remove();
    temp.file(u"docs/notes.txt"_s, "second words");
    setModified(path, 1700000000.75);
    EXPECT_EQ(index.index({notes}, progress), 0);
    EXPECT_EQ(index.search({u"first"_s}, paths({notes})), paths({notes}));

    // Now one full second after the stored time, so the file is read and the new text replaces the
    // old.
    setModified(path, 1700000001.25);
    EXPECT_EQ(index.index({notes}, progress), 1);
    EXPECT_TRUE(index.search({u"first"_s}, paths({notes})).isEmpty());
    EXPECT_EQ(index.search({u"second"_s}, paths({notes})), paths({notes}));
    // One row per document, replaced.
    EXPECT_EQ(column(database(), "SELECT body FROM docs_fts"), QStringList{u"second words"_s});
}

TEST_F(DocumentIndexSearchTest, ProgressCountsOnlyTheFilesToRead)
{
    const QUrl a = document(u"a.txt"_s, "alpha");
    const QUrl b = document(u"b.csv"_s, "beta");
    const QUrl c = document(u"c.log"_s, "gamma");
    DocumentIndex index(database());
    // Makes a.txt current, so the next call has no reason to read it.
    index.index({a});
    QStringList lines;
    // Of four files two are left to read: a.txt is current and d.png is not a document. Both the
    // count and the total shown in the lines leave those out.
    EXPECT_EQ(index.index({a, document(u"d.png"_s, "x"), b, c}, [&](const QString& line) { lines.append(line); }), 2);
    EXPECT_EQ(lines, (QStringList{u"Reading 1 of 2: b.csv"_s, u"Reading 2 of 2: c.log"_s}));
}

TEST_F(DocumentIndexSearchTest, TheDatabaseKeepsNamesCharactersAndTimes)
{
    // The text is `e` with a combining accent, `t`, and a ready-made accented letter: four code
    // points that count as three characters. The name has two dots, and just the last extension is
    // cut off.
    const QUrl notes = document(u"caf\u00e9.notes.txt"_s, "e\xcc\x81t\xc3\xa9");
    setModified(localPath(notes), 1700000000.5);
    {
        // The inner scope closes the index before the database is read, so the values below come
        // from the file alone.
        DocumentIndex index(database());
        index.index({notes});
    }
    EXPECT_EQ(column(database(), "SELECT name FROM docs_fts"), QStringList{u"caf\u00e9.notes"_s});
    EXPECT_EQ(column(database(), "SELECT chars FROM docs"), QStringList{u"3"_s});
    EXPECT_EQ(column(database(), "SELECT mtime FROM docs"), QStringList{u"1700000000.5"_s});
    EXPECT_EQ(column(database(), "SELECT name FROM sqlite_master WHERE name = 'summaries'"),
              QStringList{u"summaries"_s});
    // Opened again, the index still knows the document.
    DocumentIndex again(database());
    // Nothing to read again: the stored time, with its half second, still matches the file's.
    EXPECT_EQ(again.index({notes}), 0);
    EXPECT_EQ(again.search({u"ete"_s}, paths({notes})), paths({notes}));
}

// Summaries and texts share the file, and a second program may hold it for
// a moment: a write waits for it instead of being lost.
TEST_F(DocumentIndexSearchTest, AWriteWaitsWhileAnotherConnectionHoldsTheDatabase)
{
    const QUrl notes = document(u"notes.txt"_s, "patient words");
    DocumentIndex index(database());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(database()).constData(), &other), SQLITE_OK);
    // An exclusive transaction shuts out writes from other connections until it is committed.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Releases the lock after half a second from another thread, since this one is by then waiting
    // inside index().
    std::thread holder([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    EXPECT_EQ(index.index({notes}), 1);
    // The connection is used by the thread, so it must have ended before the connection is closed.
    holder.join();
    sqlite3_close(other);
    // The count above covers files read, stored or not, so finding the text is what proves the
    // write went through.
    EXPECT_EQ(index.search({u"patient"_s}, paths({notes})), paths({notes}));
}

// A text that could not be stored leaves no sign that the document is
// current, so the next indexing reads it again.
TEST_F(DocumentIndexSearchTest, ADocumentIsStoredWhollyOrNotAtAll)
{
    // SQLite creates a missing database file but no folders, and here the test opens the database
    // before the index does.
    QDir().mkpath(temp / u"data/Tarnwick"_s);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(database()).constData(), &db), SQLITE_OK);
    // A text table that takes no text: every insert into it fails.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE docs_fts (path TEXT, name TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const QUrl notes = document(u"notes.txt"_s, "words");
    DocumentIndex index(database());
    // The return value counts the file as read although storing it failed.
    EXPECT_EQ(index.index({notes}), 1);
    // No row for the document may exist: one without its text would make the file look current,
    // and it would not be read again.
    EXPECT_EQ(column(database(), "SELECT path FROM docs"), QStringList{});
    EXPECT_EQ(index.index({notes}), 1);
}

TEST_F(DocumentIndexSearchTest, ADatabaseThatCannotBeOpenedFindsAndKeepsNothing)
{
    const QUrl notes = document(u"notes.txt"_s, "words");
    temp.file(u"blocker"_s, "a file where the folder would be");
    // The path runs through a plain file, so neither the folder nor the database can be created.
    // Indexing then still reads the file, and the lookups give empty answers instead of failing.
    DocumentIndex index(temp / u"blocker/document-index.sqlite"_s);
    EXPECT_EQ(index.index({notes}), 1);
    EXPECT_TRUE(index.search({u"words"_s}, paths({notes})).isEmpty());
    EXPECT_EQ(index.body(notes), std::nullopt);
}

TEST_F(DocumentIndexSearchTest, NamesThatAreNotUtf8AreKeptAsTheirBytes)
{
    const QByteArray folder = QFile::encodeName(temp.folder(u"docs"_s));
    // The same word in two encodings: one byte for each accented letter here, two in the next
    // name. On disk these are two separate files.
    const QByteArray latin = folder + "/r\xe9sum\xe9.txt";
    const QByteArray utf8 = folder + "/r\xc3\xa9sum\xc3\xa9.txt";
    for (const auto& [path, content] : {std::pair{latin, "latin name"}, std::pair{utf8, ""}}) {
        // Written through the C library with the raw bytes, so no conversion of the name can
        // change them.
        FILE* out = std::fopen(path.constData(), "w");
        ASSERT_NE(out, nullptr);
        std::fputs(content, out);
        std::fclose(out);
    }
    DocumentIndex index(database());
    const QUrl latinURL = fileURL(latin);
    const QUrl utf8URL = fileURL(utf8);
    EXPECT_EQ(index.index({latinURL, utf8URL}), 2);
    EXPECT_EQ(index.search({u"latin"_s}, paths({latinURL, utf8URL})), paths({latinURL}));
    EXPECT_EQ(index.body(latinURL), u"latin name"_s);
    // An indexed file without text has an empty body, which differs from the missing value given
    // for a document the index does not hold.
    EXPECT_EQ(index.body(utf8URL), QString());
    // The temporary folder's own clean-up cannot name them.
    ::unlink(latin.constData());
    ::unlink(utf8.constData());
}

// The straightforward answer kept here: every path the table's own MATCH
// gives, read straight from the database, and the candidates kept in order
// by a plain set of those bytes.
QList<QByteArray> plainSearch(const QString& database, const QString& query, const QList<QByteArray>& among)
{
    // Serves as the yardstick for search(): it shares the query text with the index but none of
    // its code for picking out the candidates.
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT path FROM docs_fts WHERE docs_fts MATCH ?", -1, &statement, nullptr);
    const QByteArray text = query.toUtf8();
    // Bound with its length in bytes; SQLITE_TRANSIENT makes SQLite take its own copy.
    sqlite3_bind_text(statement, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    QSet<QByteArray> matched;
    // The path is read as a blob with its length, so its bytes are not decoded on the way.
    while (sqlite3_step(statement) == SQLITE_ROW)
        matched.insert(QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, 0)),
                                  sqlite3_column_bytes(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    QList<QByteArray> kept;
    for (const QByteArray& path : among) {
        if (matched.contains(path))
            kept.append(path);
    }
    return kept;
}

// Awkward names in two folders, the same names in both but the words in
// only one of each pair, so that found and passed-over paths share their
// last bytes; asked in a shuffled order among paths never indexed.
TEST_F(DocumentIndexSearchTest, AwkwardNamesAreFoundExactlyAsByAPlainSetOfTheirBytes)
{
    // Percent signs, hashes, question marks, double spaces and bytes that are not UTF-8: names
    // that a detour through a URL or a QString could alter. Their extensions are all ones the
    // index accepts, so each file counts.
    const QList<QByteArray> names{
        "caf\xE9 notes.txt", "100% sure.txt",     "#hash.txt", "what?.txt",     "a%2Fb.txt",
        "r\xC3\xA9sum\xC3\xA9.md", "two  spaces .log", "%E9.txt",   "q?x=1#top.csv", "\xFF\xFE.json",
    };
    // Holds the two folders, each with a closing slash, so that a name can be appended directly.
    QList<QByteArray> indexed;
    for (const char* folder : {"one", "two"})
        indexed.append(QFile::encodeName(temp.folder(u"docs/"_s + QLatin1StringView(folder))) + '/');
    QList<QUrl> files;
    QList<QByteArray> asked;
    for (qsizetype number = 0; number < names.size(); ++number) {
        for (qsizetype side = 0; side < 2; ++side) {
            const QByteArray path = indexed[side] + names[number];
            FILE* out = std::fopen(path.constData(), "w");
            ASSERT_NE(out, nullptr) << path.toStdString();
            // The words alternate between the folders: the first name has them in `one`, the
            // second in `two`, and so on. For each name one file matches and its twin does not.
            std::fputs((number + side) % 2 == 0 ? "the invoice of 2024" : "nothing to see", out);
            std::fclose(out);
            files.append(fileURL(path));
            asked.append(path);
        }
        // A path for which no file is made, in the first folder and ending like a real one; it
        // must not be found.
        asked.append(indexed[0] + "never " + names[number]);
    }
    DocumentIndex index(database());
    ASSERT_EQ(index.index(files), files.size());
    // Leaves the first five paths in place and turns the rest round, so the order asked differs
    // from the order indexed.
    std::reverse(asked.begin() + 5, asked.end());
    const QStringList words{u"inv"_s, u"2024"_s};
    const QList<QByteArray> found = index.search(words, asked);
    EXPECT_EQ(found, plainSearch(database(), *DocumentIndex::query(words), asked));
    // One of each pair, so the comparison is not between two empty lists.
    EXPECT_EQ(found.size(), names.size());
    // Checks the answer without the yardstick: each path found must lead to the text that holds
    // the words.
    for (const QByteArray& path : found)
        EXPECT_EQ(*index.body(fileURL(path)), u"the invoice of 2024"_s) << path.toPercentEncoding().toStdString();
    // Removed by their bytes, as the folder's clean-up may not be able to name them. The paths
    // without a file are in the list too; unlink() just fails on those.
    for (const QByteArray& path : asked)
        ::unlink(path.constData());
}

TEST(DocumentIndexTest, IndexedFilesAreToldByExtensionAlone)
{
    // Capitals do not matter, and a name without a dot, such as `txt`, has no extension. The older
    // PPT and XLS formats are left out while PPTX is taken.
    const struct {
        const char* name;
        bool indexed;
    } table[] = {
        {"a.PDF", true},  {"a.ai", true},    {"a.markdown", true}, {"a.vtt", true},   {"a.rtfd", true},
        {"a.HTM", true},  {"a.ods", true},   {"a.pptx", true},     {"a.jpg", false},  {"a.ppt", false},
        {"a.xls", false}, {"a.pages", false}, {"txt", false},      {"a.srt", true},   {"a.svg", false},
    };
    for (const auto& row : table)
        EXPECT_EQ(DocumentIndex::canIndex(fileURL(QStringLiteral("/missing/") + QString::fromUtf8(row.name))), row.indexed)
            << row.name;
}

TEST(DocumentIndexTest, EachTypeWordHasItsFolderAndEveryOtherWordGoesToOther)
{
    // Capitals are ignored, but the word must otherwise match exactly: `invoices` is not `invoice`
    // and goes to Other, as do an empty word and an unknown one.
    const struct {
        const char* type;
        const char* folder;
    } table[] = {
        {"invoice", "Invoices"}, {"receipt", "Receipts"}, {"contract", "Contracts"},         {"offer", "Offers"},
        {"brief", "Briefs"},     {"presentation", "Presentations"}, {"report", "Reports"}, {"letter", "Letters"},
        {"cv", "CVs"},           {"manual", "Manuals"},   {"form", "Forms"},                 {"other", "Other"},
        {"INVOICE", "Invoices"}, {"Cv", "CVs"},           {"invoices", "Other"},             {"", "Other"},
        {"recipe", "Other"},
    };
    for (const auto& row : table)
        EXPECT_EQ(DocumentIndex::folderName(QString::fromUtf8(row.type)), QString::fromUtf8(row.folder)) << row.type;
}

} // namespace
} // namespace tarnwick
