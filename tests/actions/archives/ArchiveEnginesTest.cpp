/*
 * Checks which engine is chosen for an archive's name, what the failure says when none is found,
 * and how tools are searched for on the disk. The choice takes its lookup as an argument, so the
 * first tests pass a made-up one and need no engine on the machine. The fixture's tests use the
 * real find() against folders under a temporary home. The last one joins the two by handing find()
 * to the choice.
 */
#include "actions/archives/ArchiveEngines.h"

#include "platform/files/NativePath.h"
#include "platform/process/ToolFolders.h"
#include "platform/store/AppFolders.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

using namespace ArchiveEngines;

// A lookup that finds exactly the named tools, in a folder of its own.
Locate installed(const QStringList& names)
{
    // The names are captured by value because the lookup outlives the list passed in, often a
    // temporary.
    return [names](const QString& name) -> std::optional<QString> {
        if (names.contains(name))
            return QStringLiteral("/opt/tools/") + name;
        return std::nullopt;
    };
}

QUrl archive(const char* name)
{
    // No such file exists; the engine follows from the name alone.
    return fileURL(QStringLiteral("/data/") + QString::fromUtf8(name));
}

TEST(ArchiveEnginesTest, EachExtensionGoesToItsEngine)
{
    const Locate everything = installed({"7zz", "lsar", "unar", "zstd", "lz4"});
    const Locate onlyUnar = installed({"lsar", "unar"});
    const Locate nothing = installed({});
    const SevenZip sevenZip{"/opt/tools/7zz"};
    const Unar unar{"/opt/tools/lsar", "/opt/tools/unar"};
    // A row with the empty lookup shows that the engine is chosen without searching for it; zstd,
    // lz4, 7-Zip and The Unarchiver have to be found first. Upper-case suffixes count like
    // lower-case ones. arj and chm can go to either of two engines: 7-Zip is taken when both are
    // there, The Unarchiver when it is alone.
    const struct {
        const char* name;
        Locate locate;
        Tool tool;
    } cases[] = {
        {"Photos.TAR.GZ", nothing, Bsdtar{}},
        {"notes.tar.zst", nothing, Bsdtar{}},       // the compound suffix wins over zst
        {"backup.tar.lzo", nothing, Bsdtar{}},
        {"x.tgz", everything, Bsdtar{}},
        {"x.rar", everything, Bsdtar{}},            // 7-Zip reads it only as the fallback
        {"x.7z", everything, Bsdtar{}},
        {"x.exe", everything, Bsdtar{}},
        {"x.tzst", nothing, Bsdtar{}},
        {"x.foo", nothing, Bsdtar{}},
        {"README", nothing, Bsdtar{}},
        {"x.GZ", nothing, Single::gzip},
        {"x.bz2", nothing, Single::bzip2},
        {"x.Z", nothing, Single::compress},
        {"x.xz", nothing, Single::lzma},
        {"x.lzma", nothing, Single::lzma},
        {"x.zst", everything, Single::zstd},
        {"x.lz4", everything, Single::lz4},
        {"x.dmg", everything, sevenZip},
        {"x.vhdx", everything, sevenZip},
        {"x.sit", everything, unar},
        {"x.arj", everything, sevenZip},
        {"x.chm", onlyUnar, unar},
    };
    for (const auto& item : cases)
        EXPECT_TRUE(tool(archive(item.name), item.locate) == item.tool) << item.name;
}

TEST(ArchiveEnginesTest, AMissingEngineIsNamedInTheFailure)
{
    // Most rows have some other tool installed, to show that it does not stand in: lz4 does not
    // help a .zst file, nor 7-Zip a .sit file. A null message leaves the wording unchecked.
    const struct {
        const char* name;
        Locate locate;
        const char* extension;
        QStringList engines;
        const char* message;
    } cases[] = {
        {"notes.zst", installed({"lz4"}), "zst", {"zstd"},
         ".zst files need zstd, which is not installed. Settings ▸ Tools ▸ Archive engines shows "
         "what Tarnwick finds."},
        {"x.lz4", installed({"zstd"}), "lz4", {"lz4"}, nullptr},
        {"Mac.DMG", installed({"lsar", "unar"}), "dmg", {"7-Zip (7zz)"},
         ".dmg files need 7-Zip (7zz), which is not installed. Settings ▸ Tools ▸ Archive "
         "engines shows what Tarnwick finds."},
        {"old.sit", installed({"7z"}), "sit", {"The Unarchiver (unar)"}, nullptr},
        // lsar without unar is no Unarchiver.
        {"old.sitx", installed({"lsar"}), "sitx", {"The Unarchiver (unar)"}, nullptr},
        {"dos.arj", installed({"lsar"}), "arj", {"7-Zip (7zz)", "The Unarchiver (unar)"},
         ".arj files need 7-Zip (7zz) or The Unarchiver (unar), which is not installed. "
         "Settings ▸ Tools ▸ Archive engines shows what Tarnwick finds."},
    };
    for (const auto& item : cases) {
        try {
            tool(archive(item.name), item.locate);
            ADD_FAILURE() << item.name << " found an engine";
        } catch (const Failure& failure) {
            // The extension is reported in lower case and without its dot, so Mac.DMG gives "dmg".
            EXPECT_EQ(failure, Failure(item.extension, item.engines)) << item.name;
            EXPECT_EQ(failure.engines(), item.engines) << item.name;
            if (item.message) {
                EXPECT_EQ(failure.message(), QString::fromUtf8(item.message)) << item.name;
            }
        }
    }
}

TEST(ArchiveEnginesTest, SevenZipIsTriedUnderItsThreeNamesAndTheUnarchiverNeedsBoth)
{
    EXPECT_EQ(sevenZipURL(installed({"7za"})), "/opt/tools/7za");
    // The lists name the tools in reverse order of preference, so the result shows that 7zz is
    // asked for before 7z and 7z before 7za, whatever order they are installed in.
    EXPECT_EQ(sevenZipURL(installed({"7za", "7z"})), "/opt/tools/7z");
    EXPECT_EQ(sevenZipURL(installed({"7za", "7z", "7zz"})), "/opt/tools/7zz");
    EXPECT_EQ(sevenZipURL(installed({"lsar"})), std::nullopt);
    // lsar and unar count only as a pair; either one alone gives nothing.
    EXPECT_EQ(unarURLs(installed({"unar"})), std::nullopt);

    // 7-Zip comes before The Unarchiver as the fallback, even under its last name.
    EXPECT_TRUE(fallbackTool(installed({"7za", "lsar", "unar"})) == Tool(SevenZip{"/opt/tools/7za"}));
    EXPECT_TRUE(fallbackTool(installed({"lsar", "unar"}))
                == Tool(Unar{"/opt/tools/lsar", "/opt/tools/unar"}));
    EXPECT_FALSE(fallbackTool(installed({"lsar"})).has_value());
}

class ToolSearchTest : public TempHomeTest {
protected:
    QString toolFolder() const { return AppFolders::applicationDataPath() + "/bin"; }
    QString localBin() const { return home.path() + "/.local/bin"; }

    QString place(const QString& folder, const QString& name, bool executable = true) const
    {
        QDir().mkpath(folder);
        QFile file(folder + "/" + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The contents do not matter, since the search looks at the kind of file and its
        // permissions and the tests never run it.
        file.write("#!/bin/sh\n");
        file.close();
        file.setPermissions(executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                       : QFile::ReadOwner | QFile::WriteOwner);
        return file.fileName();
    }
};

TEST_F(ToolSearchTest, TheSearchFoldersAndPathFollowTheHome)
{
    EXPECT_EQ(ToolFolders::searchFolders(), QStringList({toolFolder(), localBin(), "/usr/local/bin", "/usr/bin"}));
    // The path for child processes starts with the search folders in their order and adds three
    // system folders where find() does not look.
    EXPECT_EQ(ToolFolders::searchPath(), ToolFolders::searchFolders().join(':') + ":/bin:/usr/sbin:/sbin");
    EXPECT_TRUE(toolFolder().startsWith(home.path()));
}

TEST_F(ToolSearchTest, TheFirstExecutableRegularFileInSearchOrderIsFound)
{
    // An unlikely name, because the search also covers /usr/local/bin and /usr/bin of the machine
    // the test runs on.
    const QString name = QStringLiteral("tarnwick-probe-tool");
    EXPECT_EQ(find(name), std::nullopt);

    const QString inLocalBin = place(localBin(), name);
    EXPECT_EQ(find(name), inLocalBin);

    // Not executable, or a folder: passed over, the search goes on.
    const QString notExecutable = place(toolFolder(), name, false);
    // The tool folder is searched before the local one, so this result means its file was looked
    // at and rejected.
    EXPECT_EQ(find(name), inLocalBin);
    QFile::remove(notExecutable);
    QDir().mkpath(toolFolder() + "/" + name);
    EXPECT_EQ(find(name), inLocalBin);
    // The folder has to go before a file of the same name can be written in its place.
    QDir(toolFolder() + "/" + name).removeRecursively();

    const QString inToolFolder = place(toolFolder(), name);
    EXPECT_EQ(find(name), inToolFolder);

    // A tool the user links into a search folder counts when its target does.
    QFile::remove(inToolFolder);
    // QFile::link does not overwrite, hence the removal first. The path found is that of the link,
    // not of its target.
    ASSERT_TRUE(QFile::link(inLocalBin, inToolFolder));
    EXPECT_EQ(find(name), inToolFolder);
}

TEST_F(ToolSearchTest, SevenZipInTheToolFolderWinsAndANonExecutableOneIsPassedOver)
{
    const QString ownSevenZip = place(toolFolder(), "7zz", false);
    const QString localSevenZip = place(localBin(), "7zz");
    EXPECT_EQ(sevenZipURL(find), localSevenZip);
    // Execute permission alone changes the outcome: the file and its place stay as they were, and
    // the earlier folder now wins.
    QFile(ownSevenZip).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(sevenZipURL(find), ownSevenZip);
    EXPECT_TRUE(tool(archive("Disk.dmg"), find) == Tool(SevenZip{ownSevenZip}));
}

} // namespace
} // namespace tarnwick::test
