/*
 * Runs share and copy-link steps as whole plans over real temporary files, then checks the report,
 * the clipboard and what the next step receives. Two fixtures stand in for the outside services:
 * one logs the calls to a sharer, the other answers Drive and LucidLink questions from maps that a
 * test fills before `run`. A move step replaced through `recordInputsOf` moves nothing and shows
 * what was handed on. A copy-link step either reuses the preview's lines or chooses them again,
 * and `lucidAsked` tells which of the two happened.
 */
#include "agent/run/RunComparisons.h"
#include "agent/run/ShareSteps.h"
#include "agent/run/StepRunFixture.h"
#include "platform/files/FileSystemFaults.h"
#include "remote/sharing/DriveLinks.h"
#include "support/FoldingVolume.h"

#include <QClipboard>
#include <QCoro/QCoroTimer>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tarnwick::Agent {
namespace {

// One call as the sharer received it. The defaulted comparison covers the files in their order and
// the destination, so a test can compare the whole log at once.
struct ShareCall {
    QList<QUrl> files;
    // Empty when the step names no destination, which is not the same as naming a default one.
    std::optional<ShareDestination> destination;

    bool operator==(const ShareCall&) const = default;
};

class ShareStepsTest : public test::StepRunTest {
protected:
    // A sharer that answers a moment later: refused with `refusal` when set.
    void withSharer(std::optional<QString> refusal = std::nullopt)
    {
        // The coroutine reads `refusal` from the closure after its wait, so the function object
        // being called must live until the answer is there.
        tools.sharer = [this, refusal](QList<QUrl> files, std::optional<ShareDestination> destination)
            -> QCoro::Task<StepResult<QString>> {
            // Logged before the wait and before the answer is decided, so refused calls are in the
            // list too.
            shares.append({files, destination});
            // The task really suspends here, so the step has to await the answer and cannot count
            // on having it at once.
            co_await QCoro::sleepFor(1ms);
            if (refusal)
                co_return StepResult<QString>::failed(*refusal);
            co_return StepResult<QString>::ok(u"Sending %1 items to Google Drive — the link is copied when it's ready."_s
                                                  .arg(files.size()));
        };
    }

    QList<ShareCall> shares;
};

TEST_F(ShareStepsTest, WithoutASharerTheStepFailsAndHandsOnNothing)
{
    temp.file(u"a.png"_s);
    recordInputsOf(Tool::move);
    const Report report = run({
        preview(Tool::select, {url(u"a.png"_s)}),
        preview(Tool::share, {url(u"a.png"_s)}),
        preview(Tool::move, {url(u"a.png"_s)}, Source::previous),
    });
    EXPECT_EQ(report.failures, QStringList{u"Sharing isn't available here."_s});
    EXPECT_EQ(report.lines, QStringList{u"Selected 1 item"_s});
    // The failed share leaves the result as the select step set it.
    EXPECT_EQ(report.result, QList<QUrl>{url(u"a.png"_s)});
    // One list, and it is empty: the move step ran once, and got neither its own target a.png nor
    // the file selected before the failed share.
    EXPECT_EQ(receivedInputs, QList<QList<QUrl>>{QList<QUrl>{}});
}

TEST_F(ShareStepsTest, AnAcceptedShareIsTheLineAndItsFilesAreHandedOnToAMove)
{
    temp.file(u"cut.mov"_s);
    withSharer();
    recordInputsOf(Tool::move);
    const Report report = run({preview(Tool::share, {url(u"cut.mov"_s)}), preview(Tool::move, {}, Source::previous)});
    EXPECT_EQ(report.lines, QStringList{u"Sending 1 items to Google Drive — the link is copied when it's ready."_s});
    EXPECT_TRUE(report.failures.isEmpty());
    EXPECT_EQ(report.result, QList<QUrl>{url(u"cut.mov"_s)});
    EXPECT_EQ(receivedInputs, QList<QList<QUrl>>{QList<QUrl>{url(u"cut.mov"_s)}});
    // Sharing changes no file, so the step gives the journal nothing to record.
    EXPECT_TRUE(report.journal.isEmpty());
}

TEST_F(ShareStepsTest, FilesAndFoldersGoInOneCallInOrderWithTheDestinationAsGiven)
{
    temp.file(u"b.png"_s);
    temp.folder(u"Shoot"_s);
    temp.file(u"a.pdf"_s);
    withSharer();
    // The order b, Shoot, a is neither alphabetical nor grouped by kind, so sorting or splitting
    // the files would show in the logged calls.
    const QList<QUrl> files = urls({u"b.png"_s, u"Shoot"_s, u"a.pdf"_s});
    Preview toDropbox = preview(Tool::share, files);
    toDropbox.step.options.share = ShareDestination::dropbox;
    run({preview(Tool::share, files), toDropbox});
    const QList<ShareCall> expected{{files, std::nullopt}, {files, ShareDestination::dropbox}};
    EXPECT_EQ(shares, expected);
}

TEST_F(ShareStepsTest, RefusalsAreFailuresThatKeepTheResultAndHandOnNothing)
{
    temp.file(u"a.png"_s);
    recordInputsOf(Tool::move);
    const QString busy = u"The share shelf is still sending — try again when it's done."_s;
    withSharer(busy);
    const Report report = run({
        preview(Tool::select, {url(u"a.png"_s)}),
        preview(Tool::share, {url(u"a.png"_s)}),
        preview(Tool::move, {url(u"a.png"_s)}, Source::previous),
    });
    // The sharer's sentence is the failure word for word, with no file name or prefix added.
    EXPECT_EQ(report.failures, QStringList{busy});
    EXPECT_EQ(report.lines, QStringList{u"Selected 1 item"_s});
    EXPECT_EQ(report.result, QList<QUrl>{url(u"a.png"_s)});
    EXPECT_EQ(receivedInputs, QList<QList<QUrl>>{QList<QUrl>{}});
}

TEST_F(ShareStepsTest, EveryTargetGoneStillAsksTheSharerWithNoFiles)
{
    withSharer(u"There are no files to share."_s);
    // gone.png is never created, so it drops out of the targets. The sharer is still called, with
    // an empty list, and the failure text is its own.
    const Report report = run({preview(Tool::share, {url(u"gone.png"_s)})});
    const ShareCall noFiles{{}, std::nullopt};
    EXPECT_EQ(shares, QList<ShareCall>{noFiles});
    EXPECT_EQ(report.failures, QStringList{u"There are no files to share."_s});
}

// The clipboard as the copy-link step leaves it.
QString clipboardText() { return QGuiApplication::clipboard()->text(); }

// Heads the report's lines only; the clipboard gets the links without it.
const QString kHeading = u"Copied to the clipboard — nothing was uploaded:"_s;

using tarnwick::test::FoldingVolume;

// Sets up the link sources of a copy-link step. Files have no Drive identifier and no LucidLink
// link until a test enters them in the maps, and only files below the folder `Lucid` of the
// temporary tree count as lying on a mount.
class CopyLinkStepTest : public test::StepRunTest {
protected:
    CopyLinkStepTest()
    {
        // The clipboard belongs to the application and outlives a test. With a known text put
        // there first, a step that must not write is recognised by finding it unchanged.
        QGuiApplication::clipboard()->setText(u"before"_s);
        // The lookup uses the file name without its folder, so two files of the same name in
        // different folders would get the same identifier. A name not in the map gives an empty
        // text.
        tools.driveID = [this](const QUrl& file) { return driveIDs.value(file.fileName()); };
        tools.lucidLinks = [this](QList<QUrl> files) -> QCoro::Task<QHash<QUrl, QString>> {
            // One entry per question, so the log shows both how often LucidLink was asked and for
            // which files.
            lucidAsked.append(files);
            co_await QCoro::sleepFor(1ms);
            QHash<QUrl, QString> found;
            for (const QUrl& file : files)
                if (lucid.contains(file.fileName()))
                    found.insert(file, lucid.value(file.fileName()));
            // Files without a link are left out of the answer instead of being given an empty one.
            co_return found;
        };
        engines.set(LucidMounts{[this](const QUrl& file) -> std::optional<QUrl> {
            // The slash keeps the match to whole folder names: `Lucid/edit.mov` is on the mount,
            // while a sibling such as `Lucid2/edit.mov` is not.
            if (file.path().startsWith(url(u"Lucid"_s).path() + u'/'))
                return url(u"Lucid"_s);
            return std::nullopt;
        }});
    }

    // The files, each with its Drive link, and the preview's lines for them.
    Preview onDrive(const QStringList& names)
    {
        Preview made = preview(Tool::copyLink, urls(names));
        for (const QString& name : names) {
            temp.file(name);
            driveIDs.insert(name, u"id-"_s + name);
            // The line is built from the same identifier that `driveIDs` now holds, so reusing it
            // and choosing again give the same text. Tests that need to know which one happened
            // look at `lucidAsked`.
            made.links.append({{url(name)}, driveWebLink(u"id-"_s + name), LinkSource::drive, {}, {}});
        }
        return made;
    }

    static LinkLine line(const QUrl& file, const QString& text, LinkSource source)
    {
        return {{file}, text, source, {}, {}};
    }

    QHash<QString, QString> driveIDs; // file name → Drive item identifier
    QHash<QString, QString> lucid;    // file name → LucidLink link
    QList<QList<QUrl>> lucidAsked;
};

TEST_F(CopyLinkStepTest, OneDriveLinkIsTheWholeClipboard)
{
    const Report report = run({onDrive({u"a.png"_s})});
    const QString link = driveWebLink(u"id-a.png"_s);
    EXPECT_EQ(clipboardText(), link);
    EXPECT_EQ(report.lines, (QStringList{kHeading, link}));
    EXPECT_EQ(report.result, QList<QUrl>{url(u"a.png"_s)});
    EXPECT_TRUE(lucidAsked.isEmpty());
    EXPECT_TRUE(report.failures.isEmpty());
}

TEST_F(CopyLinkStepTest, TheReportShowsTenLinksAndCountsTheRestWhileTheClipboardHoldsAll)
{
    // The counts lie on both sides of the limit: 10 files show ten links and no closing line, 11
    // show ten and "…and 1 more", 12 show ten and "…and 2 more".
    for (const auto& [count, more] : std::vector<std::pair<int, QString>>{
             {10, QString()}, {11, u"…and 1 more"_s}, {12, u"…and 2 more"_s}}) {
        QStringList names;
        for (int file = 1; file <= count; ++file)
            names.append(u"shot-%1.jpg"_s.arg(file));
        const Preview step = onDrive(names);
        const QStringList texts = linkTexts(step.links);
        const Report report = run({step});
        EXPECT_EQ(clipboardText(), texts.join(u'\n')) << count;
        QStringList expected{kHeading};
        expected.append(texts.mid(0, 10));
        if (!more.isEmpty())
            expected.append(more);
        EXPECT_EQ(report.lines, expected) << count;
    }
}

TEST_F(CopyLinkStepTest, FittingPreviewLinesAreReusedInTheirOrder)
{
    temp.file(u"a.jpg"_s);
    temp.file(u"b.jpg"_s);
    Preview step = preview(Tool::copyLink, urls({u"a.jpg"_s, u"b.jpg"_s}));
    // The lines stand in the order b, a while the targets are a, b. The clipboard follows the
    // lines, which shows that they are reused as they are.
    step.links = {line(url(u"b.jpg"_s), u"https://lucid.example/b"_s, LinkSource::lucid),
                  line(url(u"a.jpg"_s), u"https://drive.example/a"_s, LinkSource::drive)};
    run({step});
    EXPECT_EQ(clipboardText(), u"https://lucid.example/b\nhttps://drive.example/a"_s);
    EXPECT_TRUE(lucidAsked.isEmpty());
}

TEST_F(CopyLinkStepTest, LetterCaseCountsWhereTheVolumeTellsItApart)
{
    temp.file(u"Stick/shot.jpg"_s);
    Preview step = preview(Tool::copyLink, {url(u"Stick/shot.jpg"_s)});
    // The line names SHOT.jpg and the target is shot.jpg, so whether it fits depends on the volume
    // alone.
    step.links = {line(url(u"Stick/SHOT.jpg"_s), u"https://drive.example/shot"_s, LinkSource::drive)};

    // Here the two spellings are different files and the line does not fit. The file has no Drive
    // identifier and no LucidLink link, so the new choice ends at its path.
    run({step});
    EXPECT_EQ(clipboardText(), temp / u"Stick/shot.jpg"_s) << "chosen again, for the file as it is";
    EXPECT_EQ(lucidAsked, QList<QList<QUrl>>{{url(u"Stick/shot.jpg"_s)}});

    lucidAsked.clear();
    // Stick counts as folding letter case while this object lives, so it has to stay in scope
    // during the run. The same preview line now fits and is reused without a question.
    const FoldingVolume stick(temp / u"Stick"_s);
    run({step});
    EXPECT_EQ(clipboardText(), u"https://drive.example/shot"_s);
    EXPECT_TRUE(lucidAsked.isEmpty());
}

TEST_F(CopyLinkStepTest, APathLineChoosesEveryLineAgainWithLucidAskedForAllTargets)
{
    temp.file(u"Lucid/edit.mov"_s);
    temp.file(u"poster.png"_s);
    driveIDs.insert(u"poster.png"_s, u"id-poster"_s);
    const QList<QUrl> files = urls({u"Lucid/edit.mov"_s, u"poster.png"_s});
    Preview step = preview(Tool::copyLink, files);
    // Only the first line is a path, yet the second is replaced as well: its old.example link
    // gives way to the Drive link of `id-poster`.
    step.links = {line(files[0], temp / u"Lucid/edit.mov"_s, LinkSource::path),
                  line(files[1], u"https://old.example/poster"_s, LinkSource::earlier)};
    lucid.insert(u"edit.mov"_s, u"lucid://filespace/edit.mov"_s);
    const Report report = run({step});
    // The question covers poster.png too, although it lies outside the mount.
    EXPECT_EQ(lucidAsked, QList<QList<QUrl>>{files});
    EXPECT_EQ(clipboardText(), u"lucid://filespace/edit.mov\n"_s + driveWebLink(u"id-poster"_s));
    EXPECT_EQ(report.result, files);
}

TEST_F(CopyLinkStepTest, ALucidFileWithoutALinkGetsItsPathEvenWithAnEarlierShare)
{
    temp.file(u"Lucid/edit.mov"_s);
    temp.file(u"poster.png"_s);
    // Last changed two days ago and shared one hour ago, so the shared copy is still current and
    // its link may be used for poster.png.
    tools.modified = [](const QUrl&) -> std::optional<QDateTime> { return QDateTime::currentDateTime().addDays(-2); };
    const QDateTime shared = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString& name : {u"Lucid/edit.mov"_s, u"poster.png"_s})
        tools.shareHistory.append({QUuid::createUuid(), name, u"https://share.example/"_s + name, shared,
                                   u"Drive"_s, QStringList{temp / name}});
    const QList<QUrl> files = urls({u"Lucid/edit.mov"_s, u"poster.png"_s});
    run({preview(Tool::copyLink, files)});
    // Both files have an earlier share, but the one on the mount gets its path rather than that
    // link.
    EXPECT_EQ(clipboardText(), temp / u"Lucid/edit.mov"_s + u"\nhttps://share.example/poster.png"_s);
}

TEST_F(CopyLinkStepTest, AFileDeletedAfterThePreviewMakesTheLinesChosenForTheRest)
{
    Preview step = onDrive({u"a.png"_s, u"b.png"_s, u"c.png"_s});
    // The preview still has three lines while two targets remain. The lines no longer cover the
    // targets exactly, so the links are chosen anew and b's is not copied.
    QFile::remove(temp / u"b.png"_s);
    const Report report = run({step});
    EXPECT_EQ(lucidAsked, QList<QList<QUrl>>{urls({u"a.png"_s, u"c.png"_s})});
    EXPECT_EQ(clipboardText(), driveWebLink(u"id-a.png"_s) + u'\n' + driveWebLink(u"id-c.png"_s));
    EXPECT_EQ(report.result, urls({u"a.png"_s, u"c.png"_s}));
}

TEST_F(CopyLinkStepTest, NoTargetsLeaveClipboardLinesAndResultAndHandOnNothing)
{
    temp.file(u"a.png"_s);
    recordInputsOf(Tool::move);
    // `onDrive` creates the file, so the preview has a link for it; the file is gone only by the
    // time the step runs.
    Preview step = onDrive({u"gone.png"_s});
    QFile::remove(temp / u"gone.png"_s);
    const Report report = run({
        preview(Tool::select, {url(u"a.png"_s)}),
        step,
        preview(Tool::move, {url(u"a.png"_s)}, Source::previous),
    });
    EXPECT_EQ(clipboardText(), u"before"_s);
    EXPECT_EQ(report.lines, QStringList{u"Selected 1 item"_s});
    EXPECT_EQ(report.result, QList<QUrl>{url(u"a.png"_s)});
    EXPECT_EQ(receivedInputs, QList<QList<QUrl>>{QList<QUrl>{}});
}

TEST_F(CopyLinkStepTest, AMoveAfterwardsWorksOnTheFilesWhoseLinksWereCopied)
{
    recordInputsOf(Tool::move);
    // The move has no targets of its own, so the recorded files can only come from the copy-link
    // step.
    run({onDrive({u"a.png"_s, u"b.png"_s}), preview(Tool::move, {}, Source::previous)});
    EXPECT_EQ(receivedInputs, QList<QList<QUrl>>{urls({u"a.png"_s, u"b.png"_s})});
}

} // namespace
} // namespace tarnwick::Agent
