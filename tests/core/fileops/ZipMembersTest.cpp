/*
 * Packs files with the system's zip program and checks that the member names read back match, byte
 * for byte, the names that went in. Both tests fill the folder "in" before packing it into
 * "out.zip", which lies outside that folder and so is not packed into itself. The damaged archives
 * are cut from the bytes of a good one.
 */
#include "core/fileops/ZipMembers.h"

#include "support/TempFolder.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

class ZipMembersTest : public TempFolderTest {
protected:
    // Makes a file whose name is the raw bytes `name` inside the folder "in".
    void makeFile(const QByteArray& name) const
    {
        // The name is joined on after encoding, because a byte such as \xe9 alone is not valid
        // UTF-8 and would not survive a QString.
        const QByteArray path = QFile::encodeName(temp.folder("in")) + '/' + name;
        const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(descriptor, 0) << path.toStdString();
        ::close(descriptor);
    }

    // Packs the folder "in" with zip and answers the archive's path.
    QString zip(const QStringList& arguments) const
    {
        QProcess process;
        process.setWorkingDirectory(temp / "in");
        process.start("/usr/bin/zip", QStringList{"-q", "-r", temp / "out.zip"} + arguments);
        process.waitForFinished(-1);
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return temp / "out.zip";
    }
};

TEST_F(ZipMembersTest, NamesComeBackAsTheBytesTheArchiveHolds)
{
    const QList<QByteArray> names{"plain.txt", "with space", "line\nbreak", "caf\xc3\xa9", "latin1 caf\xe9",
                                  "-starts with a dash"};
    for (const QByteArray& name : names)
        makeFile(name);
    temp.folder("in/folder/inner");

    // Packing "." keeps the name with the leading dash off the command line, where zip would read
    // it as options.
    const std::optional<QList<QByteArray>> members = Archive::zipMemberNames(zip({"."}));

    ASSERT_TRUE(members);
    QList<QByteArray> expected = names + QList<QByteArray>{"folder/", "folder/inner/"};
    QList<QByteArray> found = *members;
    // zip stores members in the order it meets them in the folder, so both lists are sorted first.
    std::sort(expected.begin(), expected.end());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
}

TEST_F(ZipMembersTest, WhatIsNoWellFormedArchiveGivesNothing)
{
    makeFile("a.txt");
    QFile archive(zip({"a.txt"}));
    ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
    const QByteArray whole = archive.readAll();
    // Without its first 30 bytes the archive keeps its end record, but the directory offset in it
    // is 30 too high.
    const QByteArray damaged[] = {
        {},
        "not an archive at all",
        whole.first(whole.size() - 10),  // the end record cut short
        whole.sliced(30),                // the directory no longer where the end record says
    };
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        EXPECT_EQ(Archive::zipMemberNames(temp.file("damaged.zip", bytes)), std::nullopt);
    }
    EXPECT_EQ(Archive::zipMemberNames(temp / "missing.zip"), std::nullopt);
}

} // namespace
