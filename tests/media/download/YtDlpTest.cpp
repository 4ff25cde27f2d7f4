/*
 * Checks where yt-dlp is looked for: ytDlpFolders() lists the folders in order, and ytDlpURL()
 * takes the first that holds an executable file of that name.
 */
#include "media/download/YtDlp.h"
#include "platform/store/AppFolders.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::VideoDownload {
namespace {

class YtDlpTest : public test::TempFolderTest {
protected:
    QString program(const QString& relative, bool executable) const
    {
        const QString path = temp.file(relative, "#!/bin/sh\nexit 0\n");
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            permissions |= QFile::ExeOwner;
        QFile::setPermissions(path, permissions);
        return path;
    }
};

TEST_F(YtDlpTest, TheFirstFolderWithAnExecutableProgramWins)
{
    program(u"plain/yt-dlp"_s, false);
    temp.folder(u"folder/yt-dlp"_s);
    const QString second = program(u"second/yt-dlp"_s, true);
    program(u"third/yt-dlp"_s, true);
    // The first three hold nothing usable: no folder, a file without the execute right, and a
    // folder called yt-dlp, which a test of the execute right alone would accept.
    const QStringList folders = {temp / u"missing"_s, temp / u"plain"_s, temp / u"folder"_s, temp / u"second"_s,
                                 temp / u"third"_s};
    EXPECT_EQ(ytDlpURL(folders), QUrl::fromLocalFile(second));
    EXPECT_FALSE(ytDlpURL(folders.first(3)));
    EXPECT_FALSE(ytDlpURL({}));
}

TEST_F(YtDlpTest, TheToolFolderAndUsrLocalComeBeforePathInItsOrder)
{
    const QByteArray saved = qgetenv("PATH");
    const QString found = program(u"b/yt-dlp"_s, true);
    // The colons at the end make empty entries, which must not turn into folders. PATH belongs to
    // the whole process, so it is put back before anything is checked.
    qputenv("PATH", QFile::encodeName(temp / u"a"_s + u":"_s + temp / u"b"_s + u"::"_s));
    const QStringList folders = ytDlpFolders();
    qputenv("PATH", saved);
    EXPECT_EQ(folders, (QStringList{AppFolders::applicationDataPath() + u"/bin"_s, u"/usr/local/bin"_s, temp / u"a"_s,
                                    temp / u"b"_s}));
    // Leaves out the two fixed folders, where the machine may have a yt-dlp of its own.
    EXPECT_EQ(ytDlpURL(folders.mid(2)), QUrl::fromLocalFile(found));
}

} // namespace
} // namespace tarnwick::VideoDownload
