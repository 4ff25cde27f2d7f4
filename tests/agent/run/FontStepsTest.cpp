/*
 * Runs font activation and deactivation as single agent steps against a real font library in a
 * temporary home, then compares the report's lines, journal and result with what the library says
 * afterwards. The fixture turns DejaVu bytes into files, hands the library to the run through the
 * font engine, and keeps that library for direct calls, so a test can prepare state before a run
 * and inspect it after. Several tests feed the journal to undoJournal, which must work on the same
 * library the run used.
 */
#include "agent/run/AgentRun.h"
#include "agent/run/FontSteps.h"
#include "agent/run/UndoJournal.h"
#include "fonts/library/FontLibrary.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "platform/store/XdgFolders.h"
#include "support/FontFixtures.h"
#include "support/RunTask.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// Refuses every deletion, as a link folder that is not the user's to change.
class NoRemoval : public FileSystemFaults {
public:
    // Zero lets the call go ahead, so links can still be made while removals come back with a
    // permission error.
    int error(Call call, const QString&) override { return call == Call::remove ? EACCES : 0; }
};

// Each test gets its own library, whose state file and links live under the data folder of the
// temporary home.
class FontStepsTest : public test::TempHomeTest {
protected:
    // An empty array from test::dejavu means the font is missing. The tests compare counts of
    // families and files, so they are skipped as a whole rather than run with empty files.
    void SetUp() override
    {
        sans = test::dejavu("DejaVuSans.ttf");
        sansBold = test::dejavu("DejaVuSans-Bold.ttf");
        serif = test::dejavu("DejaVuSerif.ttf");
        if (sans.isEmpty() || sansBold.isEmpty() || serif.isEmpty())
            GTEST_SKIP() << "fonts-dejavu-core is not installed.";
    }

    QUrl font(const QString& relative, const QByteArray& bytes) const { return fileURL(temp.file(relative, bytes)); }

    // Builds a run of one step whose targets are already settled. The engine holds a pointer to
    // the fixture's library, so activations made directly through fonts and those made by the run
    // meet in one state.
    Report run(Tool tool, QList<QUrl> targets)
    {
        Preview preview{Step(tool)};
        preview.targets = std::move(targets);
        RunEngines engines;
        engines.set(FontEngine{&fonts});
        AgentRun running({preview}, nullptr, Tools(QUrl()), {u"en"_s, u"en"_s}, {}, nullptr, engines);
        return test::runTask(running.run());
    }

    // Sans and Sans Bold belong to one family and Serif to another, which is where the "2 font
    // families" of the expected lines comes from.
    QByteArray sans, sansBold, serif;
    FontLibrary fonts{XdgFolders::dataHome() + u"/Tarnwick/fonts.json"_s, FontRegistration::standard()};
};

TEST_F(FontStepsTest, ThreeFilesOfTwoFamiliesOutsideTheLibrary)
{
    const QUrl a = font(u"a/Sans.ttf"_s, sans);
    const QUrl b = font(u"a/Sans-Bold.ttf"_s, sansBold);
    const QUrl c = font(u"a/Serif.ttf"_s, serif);
    // Three files give two families, because a and b share one. The line names families first and
    // files in brackets.
    const Report report = run(Tool::activateFont, {a, b, c});
    EXPECT_EQ(report.lines, QStringList{u"Activated 2 font families (3 files)"_s});
    // Every activatedFont entry first, then the files the library came to know.
    EXPECT_EQ(report.journal, (Journal{Entry::activatedFont(a), Entry::activatedFont(b), Entry::activatedFont(c),
                                       Entry::addedFont(a), Entry::addedFont(b), Entry::addedFont(c)}));
    EXPECT_EQ(report.result, (QList<QUrl>{a, b, c}));
    EXPECT_TRUE(report.failures.isEmpty());
}

TEST_F(FontStepsTest, ACollectionIsOneFileOfItsFamilies)
{
    // One file carrying two faces of different families counts as two families but one file, so
    // the two numbers are worked out separately.
    const QUrl pair = font(u"Pair.ttc"_s, test::collection(sans, serif));
    EXPECT_EQ(run(Tool::activateFont, {pair}).lines, QStringList{u"Activated 2 font families (1 file)"_s});
}

TEST_F(FontStepsTest, OneAlreadyActiveCountsInTheFamiliesNotTheFiles)
{
    const QUrl a = font(u"a/Sans.ttf"_s, sans);
    const QUrl b = font(u"a/Sans-Bold.ttf"_s, sansBold);
    const QUrl c = font(u"a/Serif.ttf"_s, serif);
    // Activating b outside the run makes it both active and known. The step then has two files
    // left to activate, yet the family count still covers all three targets.
    fonts.activate({b});
    const Report report = run(Tool::activateFont, {a, b, c});
    // The families stay at 2 because b still counts among them, while the files drop from 3 to 2.
    // Neither an activatedFont nor an addedFont entry for b may appear, or undo would switch off a
    // font this run did not switch on.
    EXPECT_EQ(report.lines, QStringList{u"Activated 2 font families (2 files)"_s});
    EXPECT_EQ(report.journal, (Journal{Entry::activatedFont(a), Entry::activatedFont(c), Entry::addedFont(a),
                                       Entry::addedFont(c)}));
}

TEST_F(FontStepsTest, AllActiveAlreadyWritesTheAlreadyActiveLine)
{
    const QUrl a = font(u"a/Sans.ttf"_s, sans);
    const QUrl b = font(u"a/Serif.ttf"_s, serif);
    fonts.activate({a, b});
    // The text file is no font, yet it is handed on in the result and counted in the line: two
    // fonts and one note make "3 files".
    const Report report = run(Tool::activateFont, {a, b, fileURL(temp.file(u"a/read me.txt"_s, "x"))});
    EXPECT_EQ(report.lines, QStringList{u"The fonts were already active (3 files)"_s});
    EXPECT_TRUE(report.journal.isEmpty());
    EXPECT_EQ(report.result.size(), 3);
}

TEST_F(FontStepsTest, AFontInTheUsersFontFolderIsActiveNeverLinkedButTakenIntoTheLibrary)
{
    ASSERT_TRUE(QDir().mkpath(XdgFolders::dataHome() + u"/fonts"_s));
    const QString path = XdgFolders::dataHome() + u"/fonts/Sans.ttf"_s;
    QFile own(path);
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write(sans);
    own.close();
    const Report activated = run(Tool::activateFont, {fileURL(path)});
    EXPECT_EQ(activated.lines, QStringList{u"The fonts were already active (1 file)"_s});
    // The file is active by its place alone, so there is no activatedFont entry, just the one for
    // the library learning of it. The missing Tarnwick folder below shows that no link was made.
    EXPECT_EQ(activated.journal, Journal{Entry::addedFont(fileURL(path))});
    EXPECT_FALSE(QDir(XdgFolders::dataHome() + u"/fonts/Tarnwick"_s).exists());

    // The library never activated this file itself, so deactivating finds nothing to take back.
    // The user's own file must survive the step.
    const Report deactivated = run(Tool::deactivateFont, {fileURL(path)});
    EXPECT_EQ(deactivated.lines, QStringList{u"Deactivated 0 font files"_s});
    EXPECT_TRUE(deactivated.journal.isEmpty());
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(FontStepsTest, DeactivatingJournalsOnlyWhatTheLibraryHadActivated)
{
    const QUrl a = font(u"a/Sans.ttf"_s, sans);
    const QUrl b = font(u"a/Serif.ttf"_s, serif);
    fonts.activate({a});
    const Report report = run(Tool::deactivateFont, {a, b});
    EXPECT_EQ(report.lines, QStringList{u"Deactivated 1 font file"_s});
    EXPECT_EQ(report.journal, Journal{Entry::deactivatedFont(a)});
    EXPECT_FALSE(fonts.isActive(a));
    // A second run finds nothing left to do. It also leaves both fonts inactive before the undo,
    // so a becoming active again can come from the first report's journal alone.
    EXPECT_EQ(run(Tool::deactivateFont, {a, b}).lines, QStringList{u"Deactivated 0 font files"_s});

    // Undo activates exactly the journalled file again.
    EXPECT_TRUE(test::runTask(undoJournal(report.journal, fonts)).isEmpty());
    EXPECT_TRUE(fonts.isActive(a));
    EXPECT_FALSE(fonts.isActive(b));
}

TEST_F(FontStepsTest, AFontWhoseLinkStaysIsNotJournalledAsDeactivated)
{
    const QUrl a = font(u"a/Sans.ttf"_s, sans);
    fonts.activate({a});
    // Declared outside the block so that the report outlives the refusal and can be checked once
    // deletions work again.
    Report report;
    {
        // The refusal lasts as long as this object lives, and the block keeps it to the one run.
        NoRemoval refused;
        report = run(Tool::deactivateFont, {a});
    }
    EXPECT_EQ(report.lines, QStringList{u"Deactivated 0 font files"_s});
    EXPECT_TRUE(report.journal.isEmpty());
    // The link could not be removed, so the font is still active. Had the step journalled it, undo
    // would claim to restore something that never changed.
    EXPECT_TRUE(fonts.isActive(a));
    EXPECT_TRUE(fonts.lastError().startsWith(u"Sans.ttf: "_s));
}

TEST_F(FontStepsTest, UndoOfAnActivationTakesTheAddedFontOutAndDeactivatesIt)
{
    const QUrl inFolder = font(u"Library/Kept.ttf"_s, serif);
    const QUrl outside = font(u"Job/Sans.ttf"_s, sans);
    // A library folder the user keeps: its fonts are known without being added.
    {
        // The state file has to be written before the library that reads it is built, and its
        // folder made before the file is opened, since QFile creates no parent folders.
        QFile state(XdgFolders::dataHome() + u"/Tarnwick/fonts.json"_s);
        ASSERT_TRUE(QDir().mkpath(XdgFolders::dataHome() + u"/Tarnwick"_s));
        ASSERT_TRUE(state.open(QIODevice::WriteOnly));
        state.write(QJsonDocument(QJsonObject{{u"folders"_s, QJsonArray{temp / u"Library"_s}}}).toJson());
    }
    // The fixture's own library was built before this state file existed and so does not know the
    // folder. A second library on the same path does, and both the run and the undo must use that
    // one.
    FontLibrary library(XdgFolders::dataHome() + u"/Tarnwick/fonts.json"_s, FontRegistration::standard());
    Preview preview{Step(Tool::activateFont)};
    preview.targets = {inFolder, outside};
    RunEngines engines;
    engines.set(FontEngine{&library});
    AgentRun running({preview}, nullptr, Tools(QUrl()), {u"en"_s, u"en"_s}, {}, nullptr, engines);
    const Report report = test::runTask(running.run());
    // Both fonts are activated, but only the outside one is added: the folder already covers the
    // other. Undo can therefore take the outside font out and leave the kept one known.
    EXPECT_EQ(report.journal, (Journal{Entry::activatedFont(inFolder), Entry::activatedFont(outside),
                                       Entry::addedFont(outside)}));

    EXPECT_TRUE(test::runTask(undoJournal(report.journal, library)).isEmpty());
    EXPECT_FALSE(library.isActive(inFolder));
    EXPECT_FALSE(library.isActive(outside));
    EXPECT_FALSE(library.covers(outside));
    EXPECT_TRUE(library.covers(inFolder));
    // Undo has to remove the links as well as the library's entries; an empty folder shows that
    // neither font left one behind.
    EXPECT_TRUE(QDir(XdgFolders::dataHome() + u"/fonts/Tarnwick"_s).isEmpty());
}

} // namespace
} // namespace tarnwick::Agent
