#include "core/files/FreeNames.h"

#include "platform/files/NativePath.h"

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
        for (const char* link : c.dangling)
            QFile::link(temp / "nowhere", folder + u'/' + QString::fromUtf8(link));
        return QUrl::fromLocalFile(folder + u'/' + QString::fromUtf8(c.name));
    }

    static QString lastName(const QUrl& url) { return url.toLocalFile().section(u'/', -1); }
};

TEST_F(FreeNamesTest, CopyRuleAddsCopyAndANumberBeforeTheLastExtension)
{
    const Case cases[] = {
        {"Report.pdf", {}, {}, {}, "Report.pdf"},
        {"Report.pdf", {"Report.pdf"}, {}, {}, "Report copy.pdf"},
        {"Report.pdf", {"Report.pdf", "Report copy.pdf", "Report copy 2.pdf"}, {}, {}, "Report copy 3.pdf"},
        {"Report.pdf", {"Report.pdf", "Report copy.pdf", "Report copy 3.pdf"}, {}, {}, "Report copy 2.pdf"},
        {"archive.tar.gz", {"archive.tar.gz"}, {}, {}, "archive.tar copy.gz"},
        {"x.tar.gz", {"x.tar.gz", "x.tar copy.gz"}, {}, {}, "x.tar copy 2.gz"},
        {"Photos", {}, {"Photos"}, {}, "Photos copy"},
        {"Photos", {}, {"Photos", "Photos copy"}, {}, "Photos copy 2"},
        {"Old.Projects", {}, {"Old.Projects"}, {}, "Old copy.Projects"},
        {".hidden", {".hidden"}, {}, {}, ".hidden copy"},
        {"notes.", {"notes."}, {}, {}, "notes. copy"},
        // The disk decides: these volumes tell letter case apart.
        {"a.txt", {"A.txt"}, {}, {}, "a.txt"},
        {"Report.pdf", {"Report.pdf", "report copy.pdf"}, {}, {}, "Report copy.pdf"},
        // Any entry takes its name, a link to nothing too.
        {"Report copy.pdf", {}, {}, {"Report copy.pdf"}, "Report copy copy.pdf"},
        {"Report.pdf", {"Report.pdf"}, {}, {"Report copy.pdf"}, "Report copy 2.pdf"},
        {"Report.zip", {}, {}, {"Report.zip"}, "Report copy.zip"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const QUrl url = prepare(c, index++);
        const QUrl free = FileOps::duplicateURL(url);
        EXPECT_EQ(lastName(free), QString::fromUtf8(c.expected));
        EXPECT_EQ(free.adjusted(QUrl::RemoveFilename), url.adjusted(QUrl::RemoveFilename));
    }
}

TEST_F(FreeNamesTest, NumberedRuleNumbersTheStemAndKeepsTarPairsTogether)
{
    struct NumberedCase {
        Case layout;
        bool split;
    };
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
    const QUrl free = QUrl::fromLocalFile(temp / "nothing here/");
    EXPECT_EQ(FileOps::duplicateURL(free), free);
    EXPECT_EQ(FileOps::numberedURL(free, true), free);

    temp.folder("Photos");
    const QUrl folder = QUrl::fromLocalFile(temp / "Photos/");
    EXPECT_EQ(FileOps::duplicateURL(folder), QUrl::fromLocalFile(temp / "Photos copy"));
    EXPECT_EQ(FileOps::numberedURL(folder, false), QUrl::fromLocalFile(temp / "Photos 2"));
}

TEST_F(FreeNamesTest, ASearchThatFindsEveryNameTakenGivesUpWithAnError)
{
    // The disk reads a name only up to its first NUL, so every numbered
    // form of "hello" and a NUL names the file "hello": each one is taken.
    const QString hello = temp.file("hello", "mine");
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
            ADD_FAILURE() << "found " << found.toString().toStdString();
        } catch (const FileOps::NoFreeName& none) {
            EXPECT_TRUE(none.message().endsWith(u"”: the first 10000 numbered names are all taken."))
                << none.message().toStdString();
        }
    }
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"hello"});
}

} // namespace
