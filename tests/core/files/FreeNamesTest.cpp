/*
 * Checks the two rules that find a name not yet taken in a folder: duplicateURL adds a copy mark,
 * and numberedURL adds a plain number. The table cases lay out chosen entries, ask for a free
 * name, and compare the last path part while the folder part must stay the same. The answer
 * depends on what is on disk at that moment, so each layout gets a folder of its own. Further
 * tests cover names near 255 bytes, paths that end in a slash, and a search that runs out of
 * names.
 */
#include "core/files/FreeNames.h"

#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"

#include "support/ByteFiles.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// What stands in a folder before a free name is looked for.
struct Case {
    const char* name;                  // the item a free name is wanted for
    std::vector<const char*> files;
    std::vector<const char*> folders;
    std::vector<const char*> dangling; // symbolic links to nothing
    // The last path part of the answer, equal to the wanted name where that is still free.
    const char* expected;
};

class FreeNamesTest : public TempFolderTest {
protected:
    // Lays the case out in a folder of its own and answers the URL of its item.
    QUrl prepare(const Case& c, int index) const
    {
        const QString relative = QStringLiteral("case %1").arg(index);
        const QString folder = temp.folder(relative);
        for (const char* file : c.files)
            temp.file(relative + u'/' + QString::fromUtf8(file), "x");
        for (const char* name : c.folders)
            QDir(folder).mkdir(QString::fromUtf8(name));
        // The target is never made, so each link leads nowhere. A check that follows links would
        // take such a name for free.
        for (const char* link : c.dangling)
            QFile::link(temp / "nowhere", folder + u'/' + QString::fromUtf8(link));
        return QUrl::fromLocalFile(folder + u'/' + QString::fromUtf8(c.name));
    }

    // A path that ends in a slash would give an empty part here, so this suits only URLs without
    // one.
    static QString lastName(const QUrl& url) { return url.toLocalFile().section(u'/', -1); }
};

TEST_F(FreeNamesTest, CopyRuleAddsACopyMarkAndANumberBeforeTheLastExtension)
{
    // The wanted name is tried first, then (copy), then (copy 2) and on, and the first gap wins:
    // with (copy) and (copy 3) taken, the answer is (copy 2). The mark goes before the last dot,
    // unless that dot opens the name, as in .hidden, or ends it, as in notes. with its dot.
    // Folders follow the same rule, so Old.Projects becomes Old (copy).Projects.
    const Case cases[] = {
        {"Report.pdf", {}, {}, {}, "Report.pdf"},
        {"Report.pdf", {"Report.pdf"}, {}, {}, "Report (copy).pdf"},
        {"Report.pdf", {"Report.pdf", "Report (copy).pdf", "Report (copy 2).pdf"}, {}, {}, "Report (copy 3).pdf"},
        {"Report.pdf", {"Report.pdf", "Report (copy).pdf", "Report (copy 3).pdf"}, {}, {}, "Report (copy 2).pdf"},
        {"archive.tar.gz", {"archive.tar.gz"}, {}, {}, "archive.tar (copy).gz"},
        {"x.tar.gz", {"x.tar.gz", "x.tar (copy).gz"}, {}, {}, "x.tar (copy 2).gz"},
        {"Photos", {}, {"Photos"}, {}, "Photos (copy)"},
        {"Photos", {}, {"Photos", "Photos (copy)"}, {}, "Photos (copy 2)"},
        {"Old.Projects", {}, {"Old.Projects"}, {}, "Old (copy).Projects"},
        {".hidden", {".hidden"}, {}, {}, ".hidden (copy)"},
        {".config.bak", {".config.bak"}, {}, {}, ".config (copy).bak"},
        {"notes.", {"notes."}, {}, {}, "notes. (copy)"},
        // A copy of a copy counts on; a mark that is not the rule's stays.
        {"Report (copy).pdf", {"Report.pdf", "Report (copy).pdf"}, {}, {}, "Report (copy 2).pdf"},
        {"Report (copy 2).pdf", {"Report (copy 2).pdf"}, {}, {}, "Report (copy).pdf"},
        {"Photos (copy)", {}, {"Photos (copy)", "Photos (copy 2)"}, {}, "Photos (copy 3)"},
        {"(copy).txt", {"(copy).txt"}, {}, {}, "(copy) (copy).txt"},
        {"Report (copies).pdf", {"Report (copies).pdf"}, {}, {}, "Report (copies) (copy).pdf"},
        // The disk decides: these volumes tell letter case apart.
        {"a.txt", {"A.txt"}, {}, {}, "a.txt"},
        {"Report.pdf", {"Report.pdf", "report (copy).pdf"}, {}, {}, "Report (copy).pdf"},
        // Any entry takes its name, a link to nothing too.
        {"Report (copy).pdf", {}, {}, {"Report (copy).pdf"}, "Report (copy 2).pdf"},
        {"Report.pdf", {"Report.pdf"}, {}, {"Report (copy).pdf"}, "Report (copy 2).pdf"},
        {"Report.zip", {}, {}, {"Report.zip"}, "Report (copy).zip"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const QUrl url = prepare(c, index++);
        // A mark already in the name is taken off and the count starts anew. With only Report
        // (copy 2).pdf in the folder, the answer is Report (copy).pdf, and the bare Report.pdf is
        // not offered although it is free. In (copy).txt nothing stands before the mark, so it
        // counts as the stem.
        const QUrl free = FileOps::duplicateURL(url);
        EXPECT_EQ(lastName(free), QString::fromUtf8(c.expected));
        EXPECT_EQ(free.adjusted(QUrl::RemoveFilename), url.adjusted(QUrl::RemoveFilename));
    }
}

TEST_F(FreeNamesTest, CopyOfANameNearTheByteLimitLosesWholeCharactersBeforeItsMark)
{
    // "é" is two bytes, "😀" four (a surrogate pair in text), a byte that
    // is not UTF-8 one: the cut never splits one of them.
    const QString e = QString(QChar(0xe9));
    const QString smile = QString::fromUtf8("\xf0\x9f\x98\x80");
    // The mark with its space takes 7 bytes and .png takes 4, which leaves 244 of 255 for the
    // stem: 244 letters a, or 122 of é. With surrogate pairs, 3 + 60 × 4 = 243 fits, and one more
    // would make 247. An extension of 253 letters cannot be kept whole, so that name is cut at its
    // end: 2 + 246 + 7 = 255.
    const struct {
        const char* what;
        QString name;
        QString expected;
    } cases[] = {
        {"ASCII stem", QString(251, u'a') + QStringLiteral(".png"), QString(244, u'a') + QStringLiteral(" (copy).png")},
        {"two-byte letters", QString(125, e[0]) + QStringLiteral(".png"), QString(122, e[0]) + QStringLiteral(" (copy).png")},
        {"surrogate pairs", QStringLiteral("aaa") + smile.repeated(62) + QStringLiteral(".png"),
         QStringLiteral("aaa") + smile.repeated(60) + QStringLiteral(" (copy).png")},
        {"bytes that are not UTF-8", pathText(QByteArray(251, '\xe9') + ".png"),
         pathText(QByteArray(244, '\xe9') + " (copy).png")},
        {"no extension", QString(255, u'b'), QString(248, u'b') + QStringLiteral(" (copy)")},
        {"an extension that leaves no room", QStringLiteral("x.") + QString(253, u'c'), QStringLiteral("x.") + QString(246, u'c') + QStringLiteral(" (copy)")},
        {"just fits", QString(244, u'd') + QStringLiteral(".png"), QString(244, u'd') + QStringLiteral(" (copy).png")},
    };
    const ByteFiles files(temp.folder("near"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The limit counts bytes, not characters, so the name is measured and written in its
        // native form. By text length, 125 of é would seem to leave plenty of room.
        const QByteArray name = nativePath(c.name);
        ASSERT_LE(name.size(), 255);
        files.write(name, "x");
        const QUrl free = FileOps::duplicateURL(files.at(name));
        const QString found = localPath(free).section(u'/', -1);
        EXPECT_EQ(found, c.expected);
        EXPECT_TRUE(isUsableName(found)) << nativePath(found).size() << " bytes";
        // The disk takes the name found.
        files.write(nativePath(found), "copy");
        EXPECT_TRUE(files.there(nativePath(found)));
    }
}

TEST_F(FreeNamesTest, NumberedRuleNumbersTheStemAndKeepsTarPairsTogether)
{
    struct NumberedCase {
        Case layout;
        // When false, the number goes after the whole name, as suits a folder whose dot starts no
        // extension.
        bool split;
    };
    // Numbers start at 2, as the plain name counts as the first. A .tar before the last extension
    // stays with it, so archive.tar.gz gives archive 2.tar.gz, while guitar.gz has no dot before
    // tar and splits at .gz. The pair is found in any letter case shown here, but Backup.TAR.bz2
    // comes back with a lower-case .tar.
    const NumberedCase cases[] = {
        {{"photo.jpg", {}, {}, {}, "photo.jpg"}, true},
        {{"photo.jpg", {"photo.jpg"}, {}, {}, "photo 2.jpg"}, true},
        {{"photo.jpg", {"photo.jpg", "photo 2.jpg"}, {}, {}, "photo 3.jpg"}, true},
        {{"archive.tar.gz", {"archive.tar.gz"}, {}, {}, "archive 2.tar.gz"}, true},
        {{"x.tar.gz", {"x.tar.gz", "x 2.tar.gz"}, {}, {}, "x 3.tar.gz"}, true},
        {{"Backup.TAR.bz2", {"Backup.TAR.bz2"}, {}, {}, "Backup 2.tar.bz2"}, true},
        {{"guitar.gz", {"guitar.gz"}, {}, {}, "guitar 2.gz"}, true},
        {{"README", {"README"}, {}, {}, "README 2"}, true},
        {{".hidden", {".hidden"}, {}, {}, ".hidden 2"}, true},
        {{"Old.Projects", {}, {"Old.Projects"}, {}, "Old.Projects 2"}, false},
        {{"archive.tar.gz", {"archive.tar.gz"}, {}, {}, "archive.tar.gz 2"}, false},
        {{"photo.jpg", {"Photo.jpg"}, {}, {}, "photo.jpg"}, true},
        // Any entry takes its name, a link to nothing too.
        {{"photo.jpg", {}, {}, {"photo.jpg"}, "photo 2.jpg"}, true},
        {{"photo.jpg", {"photo.jpg"}, {}, {"photo 2.jpg"}, "photo 3.jpg"}, true},
    };
    int index = 0;
    for (const NumberedCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 (%2)").arg(c.layout.expected, c.split ? "split" : "whole").toStdString());
        const QUrl url = prepare(c.layout, index++);
        const QUrl free = FileOps::numberedURL(url, c.split);
        EXPECT_EQ(lastName(free), QString::fromUtf8(c.layout.expected));
        EXPECT_EQ(free.adjusted(QUrl::RemoveFilename), url.adjusted(QUrl::RemoveFilename));
    }
}

TEST_F(FreeNamesTest, AFreeNameComesBackAsGivenAndATakenFolderSpelledWithASlashIsRenamed)
{
    // Nothing stands at this path, so both rules give the URL back as it was, slash included.
    const QUrl free = QUrl::fromLocalFile(temp / "nothing here/");
    EXPECT_EQ(FileOps::duplicateURL(free), free);
    EXPECT_EQ(FileOps::numberedURL(free, true), free);

    temp.folder("Photos");
    // Once the name is taken, the slash has to go before a new name is formed, because the part
    // after it is empty. The answers come back without it.
    const QUrl folder = QUrl::fromLocalFile(temp / "Photos/");
    EXPECT_EQ(FileOps::duplicateURL(folder), QUrl::fromLocalFile(temp / "Photos (copy)"));
    EXPECT_EQ(FileOps::numberedURL(folder, false), QUrl::fromLocalFile(temp / "Photos 2"));
}

TEST_F(FreeNamesTest, ASearchThatFindsEveryNameTakenGivesUpWithAnError)
{
    // The disk reads a name only up to its first NUL, so every numbered
    // form of "hello" and a NUL names the file "hello": each one is taken.
    const QString hello = temp.file("hello", "mine");
    // The NUL stands before the extension, so a mark or number lands behind it with either rule,
    // and the disk never sees what makes the names differ.
    const QUrl wanted = fileURL(hello + QChar(u'\0') + QStringLiteral(".txt"));
    const struct {
        const char* rule;
        std::function<QUrl()> search;
    } cases[] = {
        {"copy rule", [&] { return FileOps::duplicateURL(wanted); }},
        {"numbered rule", [&] { return FileOps::numberedURL(wanted, true); }},
        {"numbered rule, whole name", [&] { return FileOps::numberedURL(wanted, false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        try {
            const QUrl found = c.search();
            // Getting here means the search answered with a name. The expected way out is the
            // exception.
            ADD_FAILURE() << "found " << found.toString().toStdString();
        } catch (const FileOps::NoFreeName& none) {
            // The limit makes a search end with an error where it would otherwise go on without
            // end. Only the end of the message is compared, from the closing quotation mark on.
            EXPECT_TRUE(none.message().endsWith(u"”: the first 10000 numbered names are all taken."))
                << none.message().toStdString();
        }
    }
    // Searching only looks at the disk. No tried name may be left behind as a file.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"hello"});
}

} // namespace
