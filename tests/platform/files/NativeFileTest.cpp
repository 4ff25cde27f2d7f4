#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"
#include "support/PipeRead.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <tuple>

#include <unistd.h>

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

// Whoever reads a file for its content reads through here: a file, also
// behind a link, is opened; what is no regular file, also behind a link, is
// refused unopened, and a link that leads nowhere fails with the reason.
TEST_F(NativeFileTest, ContentIsReadFromRegularFilesAndWhatLinksLeadTo)
{
    temp.file(u"shot.png"_s, "PNG");
    const QString pipe = temp / u"pipe.png"_s;
    ASSERT_TRUE(test::makePipe(pipe));
    temp.folder(u"shots.png"_s);
    const struct {
        const char* name;
        const char* target; // none: the entry itself
        ContentOpen answer;
    } cases[] = {
        {"shot.png", nullptr, ContentOpen::opened},
        {"link.png", "shot.png", ContentOpen::opened},
        {"link of link.png", "link.png", ContentOpen::opened},
        {"pipe.png", nullptr, ContentOpen::notRegular},
        {"to pipe.png", "pipe.png", ContentOpen::notRegular},
        {"to zero.png", "/dev/zero", ContentOpen::notRegular},
        {"to folder.png", "shots.png", ContentOpen::notRegular},
        {"to nothing.png", "gone.png", ContentOpen::failed},
    };
    for (const auto& [name, target, answer] : cases) {
        const QString path = temp / QString::fromUtf8(name);
        if (target) {
            ASSERT_EQ(::symlink(target, nativePath(path).constData()), 0) << name;
        }
        const auto [opened, error, content] = test::answeredWithoutWaiting(pipe, [&] {
            QFile file;
            const ContentOpen result = openRegularFile(file, nativePath(path));
            return std::tuple{result, errno, result == ContentOpen::opened ? file.readAll() : QByteArray()};
        });
        EXPECT_EQ(opened, answer) << name;
        if (answer == ContentOpen::opened) {
            EXPECT_EQ(content, "PNG") << name;
        }
        if (answer == ContentOpen::failed) {
            EXPECT_EQ(error, ENOENT) << name;
        }
    }
}

} // namespace
} // namespace tarnwick
