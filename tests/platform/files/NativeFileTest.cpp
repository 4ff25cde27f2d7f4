#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"
#include "support/PipeRead.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

class NativeFileTest : public test::TempFolderTest {};

// Whoever sniffs a file's first bytes reads through here: a file, also
// behind a link, is read; a pipe, a folder or a device is refused unread.
TEST_F(NativeFileTest, OnlyRegularFilesAreOpenedForReading)
{
    temp.file(u"clip.ts"_s, "GG");
    ASSERT_EQ(::symlink("clip.ts", QFile::encodeName(temp / u"link.ts"_s).constData()), 0);
    for (const QString& name : {u"clip.ts"_s, u"link.ts"_s}) {
        QFile file;
        ASSERT_TRUE(openForReading(file, nativePath(temp / name))) << name.toStdString();
        EXPECT_EQ(file.readAll(), "GG");
    }

    const QString pipe = temp / u"pipe.ts"_s;
    ASSERT_TRUE(test::makePipe(pipe));
    for (const QString& refused : {pipe, temp.folder(u"shots.ts"_s), u"/dev/zero"_s}) {
        const auto [opened, error] = test::answeredWithoutWaiting(pipe, [&] {
            QFile file;
            const bool done = openForReading(file, nativePath(refused));
            return std::pair{done, errno};
        });
        EXPECT_FALSE(opened) << refused.toStdString();
        EXPECT_EQ(error, EINVAL) << refused.toStdString();
    }
    QFile missing;
    EXPECT_FALSE(openForReading(missing, nativePath(temp / u"missing.ts"_s)));
    EXPECT_EQ(errno, ENOENT);
}

} // namespace
} // namespace tarnwick
