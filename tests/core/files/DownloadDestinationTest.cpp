/*
 * Checks how a suggested download name becomes a new file in a chosen folder. The name is first
 * reduced to one plain component, then a file is created under it, or under a numbered variant
 * when it is taken, and its URL is returned. A reservation leaves its file behind, so the order of
 * calls within a test decides the numbers expected.
 */
#include "core/files/DownloadDestination.h"

#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

class DownloadDestinationTest : public TempFolderTest {
protected:
    // Reserves in the test's own folder and returns just the name that was chosen.
    QString reserved(const QString& suggested)
    {
        return QFileInfo(localPath(DownloadDestination::reserve(temp.path(), suggested))).fileName();
    }
};

TEST_F(DownloadDestinationTest, ASuggestedNameIsReducedToAPlainFileName)
{
    struct Case {
        QString suggested, plain;
    };
    // What follows the last slash is kept, and an empty, "." or ".." result becomes "Download".
    // The NUL case passes its length, 9, because fromUtf8 would otherwise stop at the NUL.
    for (const Case& c : {Case{"report.pdf", "report.pdf"}, Case{"../x", "x"}, Case{"a/b/../../c.txt", "c.txt"},
                          Case{"..", "Download"}, Case{".", "Download"}, Case{"", "Download"}, Case{"dir/", "Download"},
                          Case{QString::fromUtf8("nul\0l.txt", 9), "null.txt"}})
        EXPECT_EQ(DownloadDestination::plainFileName(c.suggested), c.plain) << c.suggested.toStdString();
    // Each é takes two bytes in UTF-8, so the name has 604 bytes though only 304 characters. The
    // limit is in bytes, and the stem is shortened, not the extension.
    const QString longName = QString(300, u'é') + QStringLiteral(".pdf");
    const QString cut = DownloadDestination::plainFileName(longName);
    EXPECT_LE(cut.toUtf8().size(), 255);
    EXPECT_TRUE(cut.endsWith(QStringLiteral(".pdf")));
}

TEST_F(DownloadDestinationTest, TakenNamesAreNumberedAndNothingIsReplaced)
{
    temp.file("report.pdf", "first");
    temp.file("report 2.pdf", "second");
    EXPECT_EQ(reserved("report.pdf"), QStringLiteral("report 3.pdf"));
    EXPECT_EQ(reserved("report.pdf"), QStringLiteral("report 4.pdf"));
    QFile first(temp / "report.pdf");
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), "first");

    EXPECT_EQ(reserved(""), QStringLiteral("Download"));
    EXPECT_EQ(reserved(""), QStringLiteral("Download 2"));
}

TEST_F(DownloadDestinationTest, ANameThatTriesToLeaveStaysInTheFolder)
{
    temp.folder("Downloads");
    const QUrl saved = DownloadDestination::reserve(temp / "Downloads", "../x");
    EXPECT_EQ(localPath(saved), temp / "Downloads/x");
    EXPECT_TRUE(QFileInfo::exists(temp / "Downloads/x"));
    EXPECT_FALSE(QFileInfo::exists(temp / "x"));
}

TEST_F(DownloadDestinationTest, ADanglingLinkTakesItsNameAndIsNotFollowed)
{
    ASSERT_TRUE(QFile::link(temp / "elsewhere.pdf", temp / "report.pdf"));
    EXPECT_EQ(reserved("report.pdf"), QStringLiteral("report 2.pdf"));
    // Creating the file through the link would have made its target appear.
    EXPECT_FALSE(QFileInfo::exists(temp / "elsewhere.pdf"));
}

TEST_F(DownloadDestinationTest, AFolderThatRefusesTheFileSaysWhy)
{
    EXPECT_THROW(DownloadDestination::reserve(temp / "missing", "report.pdf"), Error);
}

} // namespace
} // namespace tarnwick::test
