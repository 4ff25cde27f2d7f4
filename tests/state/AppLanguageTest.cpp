/*
 * Checks how the chosen language is stored, offered and resolved, and how the program is started
 * again after a change. The storage tests write small JSON files and read them through Defaults,
 * while the relaunch tests use real processes: a sleep plays the old program and a shell script
 * that creates a file plays the new one. The order matters there, because the new program may
 * start only after the old process has ended.
 */
#include "core/panes/ListingFixture.h"
#include "platform/store/Defaults.h"
#include "state/AppLanguage.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Whether the process runs: there and not a zombie no one has reaped yet.
bool running(qint64 pid)
{
    // The line reads like "42 (name) S 1 ...", with the state letter two characters after the
    // closing bracket. The name may itself hold brackets, as in "42 (a) b) S 1", so the last one
    // is searched for.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // The entry vanishes once a process has been reaped, so a failed open means it has ended.
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    // The bounds are checked first, so an empty or cut line counts as not running.
    return close >= 0 && close + 2 < line.size() && line[close + 2] != 'Z';
}

class AppLanguageTest : public TempFolderTest {
protected:
    Defaults& storeWith(const QByteArray& json)
    {
        // The file is numbered by the stores made so far (d0.json, d1.json), so no two share a
        // file. The pointers keep returned references valid when the vector grows.
        stores.push_back(std::make_unique<Defaults>(temp.file(QStringLiteral("d%1.json").arg(stores.size()), json)));
        return *stores.back();
    }

    // A tiny program that leaves a mark when it runs.
    QString markingProgram()
    {
        const QString program = temp.file(QStringLiteral("mark"), "#!/bin/sh\ntouch \"" + mark().toUtf8() + "\"\n");
        // Without the execute permission the script could not be started by its path.
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return program;
    }
    QString mark() const { return temp / QStringLiteral("marked"); }

    std::vector<std::unique_ptr<Defaults>> stores;
};

} // namespace

TEST_F(AppLanguageTest, TheStoredLanguageReadsBackFromItsFirstCode)
{
    const std::pair<const char*, AppLanguage> cases[] = {
        {R"({"AppleLanguages": ["fr-CA", "en"]})", AppLanguage::fr},
        {R"({"AppleLanguages": ["de"]})", AppLanguage::de},
        {R"({"AppleLanguages": ["en-GB"]})", AppLanguage::en},
        {R"({"AppleLanguages": ["es"]})", AppLanguage::system},
        {R"({"AppleLanguages": ["system"]})", AppLanguage::system},
        {R"({"AppleLanguages": []})", AppLanguage::system},
        {R"({"AppleLanguages": "fr"})", AppLanguage::system},
        {R"({})", AppLanguage::system},
    };
    // "fr-CA" counts as fr by the part before the hyphen. A code that is no choice here (es), an
    // empty list, a plain string in place of a list and a missing key all fall back to system.
    for (const auto& [json, language] : cases)
        EXPECT_EQ(AppLanguage::stored(storeWith(json)), language) << json;
}

TEST_F(AppLanguageTest, ApplyingStoresOneCodeAndSystemRemovesIt)
{
    Defaults& store = storeWith("{}");
    AppLanguage(AppLanguage::de).apply(store);
    // The value is stored as a list with one entry, the same shape that reading expects.
    EXPECT_EQ(store.list(QStringLiteral("AppleLanguages")), QVariantList{QStringLiteral("de")});
    AppLanguage(AppLanguage::system).apply(store);
    EXPECT_FALSE(store.contains(QStringLiteral("AppleLanguages")));
}

TEST_F(AppLanguageTest, OnlyLanguagesWithATranslationFileAreOffered)
{
    const QString folder = temp.folder(QStringLiteral("translations"));
    // System and English need no file, so they are offered even from an empty or missing folder.
    EXPECT_EQ(AppLanguage::available(folder), (QList<AppLanguage>{AppLanguage::system, AppLanguage::en}));
    // The content is no real translation: the file name alone decides.
    temp.file(QStringLiteral("translations/tarnwick_fr.qm"), "x");
    EXPECT_EQ(AppLanguage::available(folder),
              (QList<AppLanguage>{AppLanguage::system, AppLanguage::en, AppLanguage::fr}));
    EXPECT_EQ(AppLanguage::available(temp / QStringLiteral("missing")),
              (QList<AppLanguage>{AppLanguage::system, AppLanguage::en}));
}

TEST_F(AppLanguageTest, SystemResolvesToTheFirstPreferenceOfferedElseEnglish)
{
    const QList<AppLanguage> offered{AppLanguage::system, AppLanguage::en, AppLanguage::fr};
    const AppLanguage system = AppLanguage::system;
    // es-ES is not offered and is passed over; fr-CA matches fr before the later en is reached.
    EXPECT_EQ(system.resolvedCode(offered, {"es-ES", "fr-CA", "en"}), QStringLiteral("fr"));
    EXPECT_EQ(system.resolvedCode(offered, {"de-DE", "es"}), QStringLiteral("en")) << "no German file";
    EXPECT_EQ(system.resolvedCode(offered, {}), QStringLiteral("en"));
    // An explicit choice is returned as it is, though German is neither offered nor preferred
    // here.
    EXPECT_EQ(AppLanguage(AppLanguage::de).resolvedCode(offered, {"fr"}), QStringLiteral("de"));
}

TEST_F(AppLanguageTest, TheRelaunchWaitsForTheOldProcessAndThenStartsTheProgram)
{
    QProcess old;
    old.start(QStringLiteral("sleep"), {QStringLiteral("0.5")});
    ASSERT_TRUE(old.waitForStarted());
    const std::optional<qint64> shell = AppLanguage::startRelaunch(old.processId(), markingProgram());
    ASSERT_TRUE(shell);
    // This has to run within the half second that the sleep lasts.
    EXPECT_FALSE(QFile::exists(mark())) << "started while the old process still ran";

    // Waiting also reaps the child; until then it would keep its process id as a zombie.
    ASSERT_TRUE(old.waitForFinished());
    EXPECT_TRUE(spinUntil([&] { return QFile::exists(mark()); }));
}

TEST_F(AppLanguageTest, TheRelaunchStartsNothingWhileTheOldProcessLives)
{
    QProcess old;
    old.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(old.waitForStarted());
    // The limit of 3 lets the shell give up long before the 60 seconds of the sleep are over.
    const std::optional<qint64> shell = AppLanguage::startRelaunch(old.processId(), markingProgram(), 3);
    ASSERT_TRUE(shell);

    // A shell that has exited but was not reaped still has its entry, which is why running()
    // counts a zombie as ended.
    EXPECT_TRUE(spinUntil([&] { return !running(*shell); })) << "the shell gave up waiting";
    EXPECT_FALSE(QFile::exists(mark()));
    EXPECT_TRUE(running(old.processId()));
    old.kill();
    old.waitForFinished();
}

TEST_F(AppLanguageTest, TheLaunchLanguageIsTheFirstOneRemembered)
{
    AppLanguage::rememberLaunchLanguage(QStringLiteral("fr"));
    // The second call must change nothing. The value is held statically, so it also outlives this
    // test.
    AppLanguage::rememberLaunchLanguage(QStringLiteral("de"));
    EXPECT_EQ(AppLanguage::launchLanguage(), QStringLiteral("fr"));
}
