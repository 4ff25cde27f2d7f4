/*
 * Writes zip packages into a temporary folder and checks which members PackageMembers::read hands
 * over. Most tests go through readAll, which wants only names ending in .xml and gathers what the
 * callback receives, in order. The limits are tried one at a time: the bytes of one member, the
 * bytes of the package and the number of members looked at. Further tests cover link entries and
 * files that are no zip. Packages that need a huge member or a link are written with libarchive
 * directly.
 */
#include "media/documents/PackageMembers.h"
#include "search/files/DocumentFixtures.h"
#include "support/TempFolder.h"

#include <QFile>

#include <cstring>

#include <archive.h>
#include <archive_entry.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::TempFolderTest;
class PackageMembersTest : public TempFolderTest {};
using Members = QList<std::pair<QByteArray, QByteArray>>;

// A zip with one member of `zeros` zero bytes, written a mebibyte at a
// time so the test never holds it, between two small members.
void writeBomb(const QString& path, qint64 zeros)
{
    archive* zip = archive_write_new();
    archive_write_set_format_zip(zip);
    ASSERT_EQ(archive_write_open_filename(zip, QFile::encodeName(path).constData()), ARCHIVE_OK);
    const QByteArray chunk(1 << 20, '\0');
    // The size also tells the loop which content to write: 6 is "before", 5 is "after", and the
    // size equal to zeros is the big member. So zeros must be neither 5 nor 6.
    for (const auto& [name, size] : {std::pair{"before.xml", qint64(6)}, std::pair{"bomb.xml", zeros},
                                     std::pair{"after.xml", qint64(5)}}) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name);
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, size);
        ASSERT_EQ(archive_write_header(zip, entry), ARCHIVE_OK);
        if (size == zeros) {
            // The last round writes only what is left, so the data adds up to the size declared in
            // the header. For 256 MiB that is 256 full chunks.
            for (qint64 done = 0; done < size; done += chunk.size())
                archive_write_data(zip, chunk.constData(), size_t(std::min<qint64>(chunk.size(), size - done)));
        } else {
            archive_write_data(zip, size == 6 ? "before" : "after", size_t(size));
        }
        archive_entry_free(entry);
    }
    archive_write_close(zip);
    archive_write_free(zip);
}

// Collects the members that read passes on. The return value of read goes to isPackage, because an
// empty list alone can't tell a package without wanted members from a file that is no package.
Members readAll(const QString& path, const PackageMembers::Limits& limits = {}, bool* isPackage = nullptr)
{
    Members members;
    const bool read = PackageMembers::read(
        QFile::encodeName(path), [](const QByteArray& name) { return name.endsWith(".xml"); },
        [&](const QByteArray& name, const QByteArray& bytes) {
            members.append({name, bytes});
            return true;
        },
        limits);
    if (isPackage)
        *isPackage = read;
    return members;
}

QList<QByteArray> names(const Members& members)
{
    QList<QByteArray> names;
    for (const auto& member : members)
        names.append(member.first);
    return names;
}

TEST_F(PackageMembersTest, WantedMembersComeInThePackagesOrder)
{
    const QString path = temp / u"deck.pptx"_s;
    // The names are out of alphabetical order on purpose, so sorted output would fail. The member
    // without content must still be handed over, with empty bytes.
    test::writeZip(path, {{"b.xml", "B"}, {"media/a.png", "png"}, {"a.xml", "A"}, {"empty.xml", ""}});
    bool isPackage = false;
    EXPECT_EQ(readAll(path, {}, &isPackage), (Members{{"b.xml", "B"}, {"a.xml", "A"}, {"empty.xml", ""}}));
    EXPECT_TRUE(isPackage);
}

TEST_F(PackageMembersTest, AMemberThatUnpacksPastItsLimitIsSkippedAndTheRestStillRead)
{
    const QString path = temp / u"bomb.docx"_s;
    // 256 MiB of zeros pack into a few hundred kilobytes.
    writeBomb(path, 256ll << 20);
    // Proves that the file itself is below 2 MiB, so what gets the member skipped is its unpacked
    // size and not the size of the package.
    ASSERT_LT(QFile(path).size(), 2 << 20);
    EXPECT_EQ(readAll(path), (Members{{"before.xml", "before"}, {"after.xml", "after"}}));
}

TEST_F(PackageMembersTest, ThePackageStopsAtItsTotal)
{
    const QString path = temp / u"big.xlsx"_s;
    const QByteArray sevenMiB(7 << 20, 'x');
    Members members;
    for (int number = 0; number < 10; ++number)
        members.append({"m" + QByteArray::number(number) + ".xml", sevenMiB});
    test::writeZip(path, members);
    // Nine members of 7 MiB reach 63 MiB; the tenth would pass 64.
    EXPECT_EQ(readAll(path).size(), 9);
    // Two members make 14 MiB and a third would make 21, past the total of 15. The member limit of
    // 8 MiB lies above 7, so it plays no part here.
    EXPECT_EQ(readAll(path, {.memberBytes = 8 << 20, .totalBytes = 15 << 20, .members = 2000}).size(), 2);
}

TEST_F(PackageMembersTest, OnlySoManyMembersAreLookedAt)
{
    const QString path = temp / u"many.ods"_s;
    Members members;
    // The fillers are not wanted by name but still count as looked at. They use up the default of
    // 2000, so content.xml, entry 2001, is reached only when the limit is raised by one.
    for (int number = 0; number < 2000; ++number)
        members.append({"filler/" + QByteArray::number(number) + ".bin", QByteArray(".")});
    members.append({QByteArray("content.xml"), QByteArray("late")});
    test::writeZip(path, members);
    EXPECT_TRUE(readAll(path).isEmpty());
    EXPECT_EQ(names(readAll(path, {.memberBytes = 8 << 20, .totalBytes = 64 << 20, .members = 2001})),
              QList<QByteArray>{"content.xml"});
}

TEST_F(PackageMembersTest, ALinkEntryIsNoMemberWhateverItIsNamed)
{
    const QString path = temp / u"linked.docx"_s;
    archive* zip = archive_write_new();
    archive_write_set_format_zip(zip);
    ASSERT_EQ(archive_write_open_filename(zip, QFile::encodeName(path).constData()), ARCHIVE_OK);
    for (const char* name : {"word/document.xml", "word/styles.xml"}) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name);
        // The first entry has a wanted name but is a symbolic link, the second is a regular file.
        // Only the kind of entry can make the difference, as both names end in .xml.
        const bool isLink = std::strcmp(name, "word/document.xml") == 0;
        archive_entry_set_filetype(entry, isLink ? AE_IFLNK : AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        if (isLink)
            archive_entry_set_symlink(entry, "/etc/passwd");
        // A link carries its target in the header and has no data, hence size 0. The 8 is the
        // length of "<styles>" and must match the bytes written below.
        archive_entry_set_size(entry, isLink ? 0 : 8);
        ASSERT_EQ(archive_write_header(zip, entry), ARCHIVE_OK);
        if (!isLink)
            archive_write_data(zip, "<styles>", 8);
        archive_entry_free(entry);
    }
    archive_write_close(zip);
    archive_write_free(zip);
    EXPECT_EQ(readAll(path), (Members{{"word/styles.xml", "<styles>"}}));
}

TEST_F(PackageMembersTest, WhatIsNoZipIsNoPackage)
{
    const struct {
        QString name;
        QByteArray content;
    } table[] = {
        {u"old.doc"_s, QByteArray("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", 8) + QByteArray(600, '\0')},
        {u"empty.pptx"_s, {}},
        {u"text.xlsx"_s, "just some text"},
    };
    for (const auto& row : table) {
        // Starts as true, so the check below passes only if read really returned false.
        bool isPackage = true;
        EXPECT_TRUE(readAll(temp.file(row.name, row.content), {}, &isPackage).isEmpty()) << row.name.toStdString();
        EXPECT_FALSE(isPackage) << row.name.toStdString();
    }
    bool isPackage = true;
    readAll(temp.folder(u"folder.odp"_s), {}, &isPackage);
    EXPECT_FALSE(isPackage);
}

} // namespace
} // namespace tarnwick
