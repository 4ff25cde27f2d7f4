/*
 * Runs the extract and compress commands on real archives in a temporary folder and checks the
 * files on disk, the tab's selection, the notices, the alert text and the beeps. makeArchive()
 * packs files whose content is their own path, so a test can tell an extracted file from one the
 * user already had. select() shows the folder "w" with the chosen items, and run() waits for the
 * command and delivers the listings before anything is compared. Answers to questions are put into
 * the scripted prompter before the command starts.
 */
#include "core/jobs/OperationProgress.h"
#include "core/panes/PaneModel.h"
#include "platform/process/ProcessRunner.h"
#include "platform/sound/SystemBeep.h"
#include "state/FolderStateFixture.h"
#include "state/archives/ArchiveCommands.h"
#include "support/FileContents.h"
#include "support/RunTask.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

// The archive commands on real archives made with zip, bsdtar and gzip in
// the folder "w", which the left pane's tab shows; questions go to a
// scripted prompter.
class ArchiveCommandsTest : public FolderStateTest {
protected:
    // beepSound lives outside the fixture, and the function put there points to this fixture.
    // TearDown() must clear it, or a later beep would reach a test object that no longer exists.
    void SetUp() override
    {
        beepSound = [this] { ++beeps; };
        state().setPrompter(&prompter);
        temp.folder("w");
    }
    void TearDown() override { beepSound = nullptr; }

    TabModel& tab() { return *state().left().activeTab(); }

    // Shows "w" with the named items selected.
    void select(const QStringList& names) { show(tab(), "w", names); }

    // An archive at w/`archive` holding the files `members` (each holding
    // its own path), packed by the tool that writes that kind.
    void makeArchive(const QString& archive, const QStringList& members)
    {
        // Leftovers from an earlier call would be packed along with the new members, so the folder
        // starts empty.
        QDir(temp / "content").removeRecursively();
        temp.folder("w");
        for (const QString& member : members)
            temp.file("content/" + member, member.toUtf8());
        ProcessRunner::Options options;
        options.directory = temp / "content";
        // Only the top-level names go to the tools, each once, because both tools walk into
        // folders themselves. From index.html and css/site.css come index.html and css.
        QStringList tops;
        for (const QString& member : members) {
            const QString top = member.section(u'/', 0, 0);
            if (!tops.contains(top))
                tops << top;
        }
        const QString path = temp / ("w/" + archive);
        // The tools run inside the content folder, so the stored names are relative to it.
        // bsdtar's -a picks the compression from the archive's suffix: Site.tar.gz is gzipped and
        // Other.tar stays plain.
        const ProcessRunner::Result made =
            archive.endsWith(".zip") ? ProcessRunner::run("/usr/bin/zip", QStringList{"-qr", path} + tops, options)
                                     : ProcessRunner::run("/usr/bin/bsdtar", QStringList{"-caf", path} + tops, options);
        ASSERT_EQ(made.status, 0) << made.stderr.toStdString();
        QDir(temp / "content").removeRecursively();
    }

    QByteArray bytes(const QString& relative) const
    {
        return fileBytes(temp / relative);
    }

    // The names are sorted with capitals before small letters, so Take comes before a.jpg, and
    // hidden entries are left out. Expected lists have to follow that order.
    QStringList entries(const QString& folder) const
    {
        return QDir(temp / folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }

    // The task has already started when it is passed in; this drives it to its end. The listings
    // come next, because the selection and the rows are read right after, and a finished command
    // must also have ended its progress.
    void run(QCoro::Task<> command)
    {
        runTask(std::move(command));
        deliverListings();
        EXPECT_FALSE(state().progress().isRunning());
    }

    ScriptedPrompter prompter;
    int beeps = 0;
};

TEST_F(ArchiveCommandsTest, ExtractHereMakesAFreeFolderBesideTheArchiveAndSelectsIt)
{
    makeArchive("Site.tar.gz", {"index.html", "css/site.css"});
    // The passes build on each other: the first leaves the folder Site, so the second finds the
    // name taken and must use Site (copy).
    const struct {
        const char* made;
    } cases[] = {{"Site"}, {"Site (copy)"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.made);
        select({"Site.tar.gz"});
        // A QCoro task runs at once up to its first suspension, so the progress title can be read
        // before run() finishes the work.
        QCoro::Task<> extracting = state().archives().extractHere();
        EXPECT_EQ(state().progress().title(), "Extracting Site.tar.gz");
        run(std::move(extracting));
        EXPECT_EQ(bytes(QStringLiteral("w/%1/index.html").arg(each.made)), "index.html");
        EXPECT_EQ(bytes(QStringLiteral("w/%1/css/site.css").arg(each.made)), "css/site.css");
        EXPECT_EQ(tab().selection(), QSet<QUrl>{url(QStringLiteral("w/%1").arg(each.made))});
    }
    EXPECT_EQ(state().alertText(), std::nullopt);
}

TEST_F(ArchiveCommandsTest, ASingleCompressedFileLandsBesideItAndNothingIsSelected)
{
    temp.file("w/notes.txt", "plain notes");
    // gzip replaces notes.txt with notes.txt.gz, so the plain name is free again and the file
    // found later can only come from the extraction.
    ASSERT_EQ(ProcessRunner::run("/usr/bin/gzip", {temp / "w/notes.txt"}).status, 0);
    select({"notes.txt.gz"});

    run(state().archives().extractHere());

    EXPECT_EQ(bytes("w/notes.txt"), "plain notes");
    EXPECT_EQ(entries("w"), (QStringList{"notes.txt", "notes.txt.gz"}));
    EXPECT_EQ(tab().selection(), QSet<QUrl>{url("w/notes.txt.gz")}) << "something new was selected";
    // The new file is looked for in the tab's rows and not just on disk, as the command has to
    // refresh the tab even though it leaves the selection alone.
    bool listed = false;
    for (const FileItem& item : tab().displayItems())
        listed = listed || item.url == url("w/notes.txt");
    EXPECT_TRUE(listed) << "the tab was not refreshed";
}

TEST_F(ArchiveCommandsTest, OneDamagedArchiveIsOneAlertLineAndTheOthersAreExtracted)
{
    makeArchive("Good.zip", {"a.txt"});
    temp.file("w/Broken.zip", "this is no archive");
    makeArchive("Other.tar", {"b.txt"});
    select({"Broken.zip", "Good.zip", "Other.tar"});

    QCoro::Task<> extracting = state().archives().extractHere();
    // The title counts the selected archives, the damaged one included, because its damage shows
    // only when it is read.
    EXPECT_EQ(state().progress().title(), "Extracting 3 archives");
    run(std::move(extracting));

    EXPECT_EQ(bytes("w/Good/a.txt"), "a.txt");
    EXPECT_EQ(bytes("w/Other/b.txt"), "b.txt");
    EXPECT_FALSE(QFile::exists(temp / "w/Broken")) << "an empty folder was left";
    ASSERT_TRUE(state().alertText());
    EXPECT_TRUE(state().alertText()->startsWith("Broken.zip: ")) << state().alertText()->toStdString();
    // One archive failed, so the alert has one line and no line break; the two that worked are not
    // mentioned.
    EXPECT_FALSE(state().alertText()->contains(u'\n')) << state().alertText()->toStdString();
    EXPECT_EQ(tab().selection(), (QSet<QUrl>{url("w/Broken.zip"), url("w/Good.zip"), url("w/Other.tar")}))
        << "several archives select nothing new";
}

TEST_F(ArchiveCommandsTest, ExtractIntoThisFolderKeepsTheUsersItemsAndTellsWhatWasKeptBoth)
{
    makeArchive("Photos.zip", {"notes.txt", "pic.jpg", "Docs/a.txt"});
    // Two of the archive's files meet names that are taken, notes.txt and Docs/a.txt. The Docs
    // folders are merged, so b.txt, which the archive does not have, must survive beside the new a
    // 2.txt.
    temp.file("w/notes.txt", "mine");
    temp.file("w/Docs/a.txt", "my a");
    temp.file("w/Docs/b.txt", "my b");
    std::vector<AppNotice> notices;
    // The signal also comes when a notice is cleared, so only moments with a notice present are
    // recorded.
    QObject::connect(&state(), &AppState::noticeChanged, [&] {
        if (state().notice())
            notices.push_back(*state().notice());
    });
    select({"Photos.zip"});

    run(state().archives().extractIntoThisFolder());

    EXPECT_EQ(bytes("w/notes.txt"), "mine");
    EXPECT_EQ(bytes("w/notes 2.txt"), "notes.txt");
    EXPECT_EQ(bytes("w/pic.jpg"), "pic.jpg");
    EXPECT_EQ(bytes("w/Docs/a.txt"), "my a");
    EXPECT_EQ(bytes("w/Docs/a 2.txt"), "Docs/a.txt");
    EXPECT_EQ(bytes("w/Docs/b.txt"), "my b");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].title, "Kept both");
    // The engine moves items in in its own order.
    const QString text = notices[0].text;
    EXPECT_TRUE(text == "2 names were taken — saved as notes 2.txt, a 2.txt"
                || text == "2 names were taken — saved as a 2.txt, notes 2.txt")
        << text.toStdString();
    EXPECT_FALSE(notices[0].failed);

    // With nothing in the way there is nothing to tell.
    QDir(temp / "w").removeRecursively();
    makeArchive("Photos.zip", {"pic.jpg"});
    select({"Photos.zip"});
    notices.clear();
    run(state().archives().extractIntoThisFolder());
    EXPECT_EQ(bytes("w/pic.jpg"), "pic.jpg");
    EXPECT_TRUE(notices.empty());
}

TEST_F(ArchiveCommandsTest, ExtractToAsksForAFolderAndShowsOrSelectsIt)
{
    makeArchive("Photos.zip", {"pic.jpg"});
    // Both target folders already hold a folder Photos, so each extraction must make Photos (copy)
    // and leave old.jpg untouched.
    temp.file("w/Into/Photos/old.jpg", "old");
    temp.file("elsewhere/Photos/old.jpg", "old");
    // The first target lies in the folder on show, so the tab stays at w and selects Into. The
    // second lies outside it, so the tab moves to that folder.
    const struct {
        const char* name;
        QString chosen;
        QString made;
        std::function<void()> check;
    } cases[] = {
        {"a folder the tab shows", "w/Into", "w/Into/Photos (copy)",
         [&] {
             EXPECT_EQ(tab().url(), url("w"));
             EXPECT_EQ(tab().selection(), QSet<QUrl>{url("w/Into")});
         }},
        {"a folder elsewhere", "elsewhere", "elsewhere/Photos (copy)",
         [&] { EXPECT_EQ(tab().url(), url("elsewhere")); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Selecting anew in each pass also brings the tab back to w, which the case with the
        // folder elsewhere leaves.
        select({"Photos.zip"});
        prompter.folders = {url(each.chosen)};
        // The prompter keeps adding to its list of questions, so it is emptied to let each pass
        // expect exactly one.
        prompter.folderQuestions.clear();
        run(state().archives().extractTo());
        ASSERT_EQ(prompter.folderQuestions.size(), 1u);
        EXPECT_EQ(prompter.folderQuestions[0].startFolder, url("w"));
        EXPECT_EQ(prompter.folderQuestions[0].confirmTitle, "Extract");
        EXPECT_EQ(bytes(each.made + "/pic.jpg"), "pic.jpg");
        EXPECT_EQ(bytes(each.chosen + "/Photos/old.jpg"), "old");
        each.check();
    }

    select({"Photos.zip"});
    // An empty answer stands for a cancelled chooser: nothing may be extracted, and cancelling is
    // not an error that beeps.
    prompter.folders = {std::nullopt};
    const QStringList before = entries("w");
    run(state().archives().extractTo());
    EXPECT_EQ(entries("w"), before) << "a cancelled chooser extracted";
    EXPECT_EQ(beeps, 0);
}

TEST_F(ArchiveCommandsTest, MissingPartsAreAskedAboutAndCancelExtractsNothing)
{
    // The numbers from 1 up to the highest selected part of a set are expected. Parts 1 and 4 lack
    // 2 and 3, and parts 2 and 3 lack 1. In the last case the two files carry different names, and
    // no question is asked.
    const struct {
        QStringList names;
        std::optional<QString> message;
    } cases[] = {
        {{"Film.part1.rar", "Film.part3.rar"}, "Part 2 is not selected"},
        {{"Film.part1.rar", "Film.part4.rar"}, "Parts 2, 3 are not selected"},
        {{"Film.part2.rar", "Film.part3.rar"}, "Part 1 is not selected"},
        {{"Film.part1.rar", "Other.part2.rar"}, std::nullopt},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.names.join(", ").toStdString());
        QDir(temp / "w").removeRecursively();
        for (const QString& name : each.names)
            temp.file("w/" + name, "not really a part");
        select(each.names);
        prompter.confirmations.clear();
        // The scripted answer false is the Cancel button.
        prompter.confirms = {false};
        // An alert left by an earlier case would spoil the checks below, which read both its
        // absence and its presence.
        state().setAlertText(std::nullopt);
        run(state().archives().extractAllIntoOneFolder());
        if (each.message) {
            ASSERT_EQ(prompter.confirmations.size(), 1u);
            EXPECT_EQ(prompter.confirmations[0].message, *each.message);
            EXPECT_EQ(prompter.confirmations[0].informativeText,
                      "The folder will be incomplete without them. Extract the selected parts anyway?");
            EXPECT_EQ(prompter.confirmations[0].confirmTitle, "Extract Anyway");
            EXPECT_EQ(entries("w"), each.names) << "Cancel extracted";
            EXPECT_EQ(state().alertText(), std::nullopt);
        } else {
            EXPECT_TRUE(prompter.confirmations.empty());
            // No question was asked here, so the prepared answer is still waiting and is taken
            // out.
            prompter.confirms.clear();
            // The parts are plain text, so an attempt to extract them must end in an alert. Its
            // presence shows that the command went ahead without asking.
            EXPECT_TRUE(state().alertText()) << "the damaged parts were not tried";
        }
    }
}

TEST_F(ArchiveCommandsTest, ExtractAllIntoOneFolderNamesItsFolderAfterWhatTheArchivesShare)
{
    // members[i] is what archives[i] is packed with. In the first case both archives hold the
    // single top folder Take, so the result is named Take and does not contain a second Take. In
    // the second a.jpg lies at the top of one archive, so the name comes from what Shots_01 and
    // Shots_02 share, Shots, and Take stays a folder inside.
    const struct {
        const char* name;
        QStringList archives;
        QList<QStringList> members;
        QString folder;
        QStringList content;
    } cases[] = {
        {"one top folder, dropped a level", {"Shots_01.zip", "Shots_02.zip"},
         {{"Take/a.jpg"}, {"Take/b.jpg"}}, "Take", {"a.jpg", "b.jpg"}},
        {"no top folder: the set's name", {"Shots_01.zip", "Shots_02.zip"},
         {{"a.jpg"}, {"Take/b.jpg"}}, "Shots", {"Take", "a.jpg"}},
        {"nothing shared: Archives", {"Alpha.zip", "Beta.zip"}, {{"a.jpg"}, {"b.jpg"}}, "Archives",
         {"a.jpg", "b.jpg"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        QDir(temp / "w").removeRecursively();
        for (qsizetype i = 0; i < each.archives.size(); ++i)
            makeArchive(each.archives[i], each.members[i]);
        select(each.archives);
        QCoro::Task<> extracting = state().archives().extractAllIntoOneFolder();
        // The folder's name depends on what the archives contain, so they are read first, and the
        // progress starts with that step and not with extracting.
        EXPECT_EQ(state().progress().title(), "Reading 2 archives");
        run(std::move(extracting));
        EXPECT_TRUE(prompter.confirmations.empty());
        EXPECT_EQ(entries("w/" + each.folder), each.content);
        EXPECT_EQ(tab().selection(), QSet<QUrl>{url("w/" + each.folder)});
        EXPECT_EQ(state().alertText(), std::nullopt);
    }

    // One archive alone is extracted as Extract Here would.
    QDir(temp / "w").removeRecursively();
    // With a single archive the result takes the full name Shots_01, and Take is kept as a folder
    // inside it, unlike the first case above.
    makeArchive("Shots_01.zip", {"Take/a.jpg"});
    select({"Shots_01.zip"});
    run(state().archives().extractAllIntoOneFolder());
    EXPECT_EQ(bytes("w/Shots_01/Take/a.jpg"), "Take/a.jpg");
    EXPECT_EQ(tab().selection(), QSet<QUrl>{url("w/Shots_01")});
}

TEST_F(ArchiveCommandsTest, CompressToZIPNamesTheArchiveAndSelectsIt)
{
    temp.file("w/Cut.mov", "movie");
    temp.file("w/a.txt", "a");
    temp.file("w/Folder/b.txt", "b");
    // One selected item gives the archive its name without the suffix, so Cut.mov becomes Cut.zip;
    // several items give Archive. The order of the cases matters: the second one creates
    // Archive.zip, so the third must move on to Archive (copy).zip.
    const struct {
        QStringList selected;
        const char* archive;
    } cases[] = {
        {{"Cut.mov"}, "Cut.zip"},
        {{"Cut.mov", "a.txt", "Folder"}, "Archive.zip"},
        {{"Cut.mov", "a.txt"}, "Archive (copy).zip"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.archive);
        select(each.selected);
        run(state().archives().compressToZIP());
        EXPECT_TRUE(QFile::exists(temp / "w/" + each.archive));
        EXPECT_EQ(tab().selection(), QSet<QUrl>{url(QStringLiteral("w/") + each.archive)});
    }
    // zipinfo -1 prints one name per line. Archive.zip is the second case's file, and it must
    // still hold all three items, which shows that the third case did not write over it.
    const ProcessRunner::Result listed = ProcessRunner::run("/usr/bin/zipinfo", {"-1", temp / "w/Archive.zip"});
    QStringList packed = QString::fromUtf8(listed.stdout).split(u'\n', Qt::SkipEmptyParts);
    // The order inside the archive is not part of the check. Sorting puts capitals first, and
    // Folder/ is an entry of its own before the file in it.
    packed.sort();
    EXPECT_EQ(packed, (QStringList{"Cut.mov", "Folder/", "Folder/b.txt", "a.txt"}));
    EXPECT_EQ(beeps, 0);
}

TEST_F(ArchiveCommandsTest, CommandsWithNothingToWorkOnBeepAndChangeNothing)
{
    makeArchive("Photos.zip", {"pic.jpg"});
    temp.file("w/a.txt", "a");
    using Command = std::function<QCoro::Task<>(AppState&)>;
    const struct {
        const char* name;
        Command command;
        QString folder;
        QStringList selected;
        // Compressing with nothing selected is silent, so this is 0 there; the other cases beep
        // exactly once.
        int beeps;
    } cases[] = {
        {"Extract Here without an archive", [](AppState& s) { return s.archives().extractHere(); }, "w", {"a.txt"}, 1},
        {"Extract into This Folder without one",
         [](AppState& s) { return s.archives().extractIntoThisFolder(); },
         "w",
         {},
         1},
        {"Extract To without one", [](AppState& s) { return s.archives().extractTo(); }, "w", {"a.txt"}, 1},
        {"Extract All without one", [](AppState& s) { return s.archives().extractAllIntoOneFolder(); }, "w", {}, 1},
        {"Compress inside an archive",
         [](AppState& s) { return s.archives().compressToZIP(); },
         "w/Photos.zip",
         {"pic.jpg"},
         1},
        {"Compress with nothing selected", [](AppState& s) { return s.archives().compressToZIP(); }, "w", {}, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        tab().navigate(url(each.folder));
        deliverListings();
        QSet<QUrl> selection;
        // The URLs are built from the case's own folder, which may be the archive itself, as in
        // w/Photos.zip/pic.jpg. select() would not do here, since it shows w in each call.
        for (const QString& name : each.selected)
            selection.insert(url(each.folder + u'/' + name));
        tab().setSelection(selection);
        // Reset only after the navigation, so that nothing but the command itself is counted.
        beeps = 0;
        run(each.command(state()));
        EXPECT_EQ(beeps, each.beeps);
        // The folder must hold just the two items made at the start, so no case may leave an
        // archive or a folder behind for the next one.
        EXPECT_EQ(entries("w"), (QStringList{"Photos.zip", "a.txt"}));
        EXPECT_TRUE(prompter.folderQuestions.empty());
    }
}

} // namespace
} // namespace tarnwick::test
