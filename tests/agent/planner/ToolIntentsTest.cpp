/*
 * Checks how the wording of a command corrects the tool steps a model proposed. Each command first
 * passes through intentText, and its result feeds the recognisers, shareDestinations and
 * applyIntents, so they all judge the same text. applyIntents edits the step list in place: steps
 * are retyped, dropped or appended until the plan fits the command. Later tests also look at where
 * a step takes its files from and which fields are wiped. ensureLinkStep works on the list alone,
 * without a command.
 */
#include "agent/lexicon/QuotedNames.h"
#include "agent/planner/IntentAdjustment.h"
#include "agent/planner/ShareDestinationWords.h"
#include "agent/planner/ToolIntents.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

using D = ShareDestination;

QList<Step> stepsOf(const QList<Tool>& tools)
{
    QList<Step> steps;
    for (Tool tool : tools)
        steps.append(Step(tool));
    return steps;
}

// Reduces a plan to its tool names, in order. Differences in source, match or options stay
// invisible, so tests that care about those check them separately.
QStringList toolNames(const QList<Step>& steps)
{
    QStringList names;
    for (const Step& step : steps)
        names.append(step.tool.rawValue());
    return names;
}

QStringList destinationNames(const QList<ShareDestination>& destinations)
{
    QStringList names;
    for (ShareDestination destination : destinations)
        names.append(destination.rawValue());
    return names;
}

// One row per command: what the recognisers answer, the services chosen and
// refused, and the tools the model's plan ends with.
TEST(ToolIntentsTest, CommandsInThreeLanguagesSettleTheToolsTheModelConfuses)
{
    // A service in chosen does not by itself mean an upload: the second row finds Dropbox while
    // upload and share stay false, and the plan remains copy_link. "box" counts as a service in
    // "on my box" but not in "in a box folder". An empty adjusted list means that the model's
    // steps are all removed, as for a link sent by mail. Where two tools are wanted the model's
    // order stands: disk_image stays before archive although the command names zip first.
    const struct {
        QString command;
        bool linkOnly;
        bool upload;
        bool share;
        QList<ShareDestination> chosen;
        QList<ShareDestination> rejected;
        QList<Tool> modelTools;
        QStringList adjusted;
    } table[] = {
        // A link is asked for; the model's share step becomes the one link step.
        {u"скинь мне ссылку на этот файл"_s, true, false, false, {}, {}, {Tool::share}, {u"copy_link"_s}},
        // The service is named inside a link phrase: a link, no upload.
        {u"ссылка на файл в дропбоксе"_s, true, false, false, {D::dropbox}, {}, {Tool::copyLink}, {u"copy_link"_s}},
        // "my" breaks the link phrase: Dropbox is a destination.
        {u"ссылка на файл в моём дропбоксе"_s, false, true, true, {D::dropbox}, {}, {Tool::copyLink},
         {u"share"_s}},
        {u"give me a link to this file on my dropbox"_s, true, false, false, {D::dropbox}, {}, {}, {u"copy_link"_s}},
        // Mail: no link step, and no share either.
        {u"отправь ссылку клиенту по почте"_s, false, false, false, {}, {}, {Tool::copyLink, Tool::share}, {}},
        {u"загрузи на гугл драйв и дай ссылку"_s, false, true, true, {D::googleDrive}, {}, {Tool::copyLink},
         {u"share"_s}},
        {u"не отправляй через дропбокс, залей на ван драйв"_s, false, true, true, {D::oneDrive}, {D::dropbox},
         {Tool::copy}, {u"share"_s}},
        {u"put them on my box"_s, false, true, true, {D::box}, {}, {Tool::move}, {u"share"_s}},
        {u"put them in a box folder"_s, false, false, false, {}, {}, {Tool::move}, {u"move"_s}},
        {u"pošli odkaz klientovi"_s, false, true, true, {}, {}, {}, {u"share"_s}},
        // Disk images and archives.
        {u"сделай dmg из папки"_s, false, false, false, {}, {}, {Tool::archive}, {u"disk_image"_s}},
        {u"сделай образ диска из этой папки"_s, false, false, false, {}, {}, {Tool::copy}, {u"disk_image"_s}},
        {u"запакуй в zip и сделай образ диска"_s, false, false, false, {}, {}, {Tool::diskImage, Tool::archive},
         {u"disk_image"_s, u"archive"_s}},
        {u"распакуй архив"_s, false, false, false, {}, {}, {Tool::archive, Tool::diskImage, Tool::extract},
         {u"extract"_s}},
        {u"make a zip of these"_s, false, false, false, {}, {}, {Tool::compress}, {u"archive"_s}},
        // Frames from a video are a storyboard, not a conversion.
        {u"сохрани кадры из видео"_s, false, false, false, {}, {}, {Tool::convert}, {u"storyboard"_s}},
        {u"convert these to png"_s, false, false, false, {}, {}, {Tool::copy}, {u"convert"_s}},
        {u"сожми до 2 мб"_s, false, false, false, {}, {}, {Tool::convert}, {u"compress"_s}},
        // A pixel size is a resize, never a compression.
        {u"уменьши размер до 1080 по ширине"_s, false, false, false, {}, {}, {Tool::compress}, {}},
        {u"посчитай md5"_s, false, false, false, {}, {}, {Tool::describe}, {u"checksum"_s}},
        {u"открой шрифты"_s, false, false, false, {}, {}, {Tool::open}, {u"open"_s}},
        {u"установи эти шрифты"_s, false, false, false, {}, {}, {Tool::open}, {u"activate_font"_s}},
        // A field and a comment: the field wins, the comment step goes.
        {u"добавь комментарий в поле статус"_s, false, false, false, {}, {}, {Tool::comment},
         {u"set_field"_s}},
        {u"добавь комментарий готово"_s, false, false, false, {}, {}, {Tool::tag}, {u"comment"_s}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.command.toStdString());
        const QString text = intentText(row.command);
        EXPECT_EQ(asksForLinkOnly(text), row.linkOnly);
        EXPECT_EQ(asksToUpload(text), row.upload);
        EXPECT_EQ(asksToShare(text), row.share);
        const ShareChoice choice = shareDestinations(text);
        EXPECT_EQ(destinationNames(choice.chosen), destinationNames(row.chosen));
        EXPECT_EQ(destinationNames(choice.rejected), destinationNames(row.rejected));
        // Comes after the recogniser checks, so a wrong plan can be traced to a wrong answer above
        // it; EXPECT lets the row go on after a failure.
        QList<Step> steps = stepsOf(row.modelTools);
        applyIntents(steps, text);
        EXPECT_EQ(toolNames(steps), row.adjusted);
    }
}

TEST(ToolIntentsTest, RecognisersTellALinkAnArchiveAndACompressionFromLookalikes)
{
    const struct {
        QString command;
        // A plain function pointer lets one table cover them all; it works only while each
        // recogniser keeps this exact signature, without extra parameters, even defaulted ones.
        bool (*recogniser)(const QString&);
        bool expected;
    } table[] = {
        {u"создай ссылку на папку"_s, asksForLink, false},          // a symbolic link
        {u"открой ссылку из письма"_s, asksForLink, false},        // a link to follow
        {u"проверь ссылки в документе"_s, asksForLink, false},      // links to check
        {u"need a link to the render"_s, asksForLink, true},
        {u"can you make me a link for the client"_s, asksForLink, false},
        {u"could you get me the link for the render"_s, asksForLink, true},
        {u"dej mi odkaz na tento soubor"_s, asksForLink, true},
        {u"send it, not via dropbox"_s, asksToShareViaService, true},
        {u"отправь файлы клиенту"_s, asksToSendToClient, true},
        {u"отправь файлы клиенту в папку проекты"_s, asksToSendToClient, false},
        {u"перенеси в дропбокс"_s, asksToPutOnDestination, false},
        {u"disk image of the folder, then extract it"_s, asksForDiskImage, false},
        {u"запакуй в zip и сделай образ диска"_s, asksForDiskImage, true},
        {u"запакуй в zip и сделай образ диска"_s, asksForArchive, true},
        {u"сделай dmg из папки"_s, asksForArchive, false},
        {u"compress these photos"_s, asksToCompress, true},
        {u"заархивируй и сожми в zip"_s, asksToCompress, false},
        {u"save as webp"_s, asksToConvert, true},
        {u"export the folder to png"_s, asksToConvert, false},
        {u"апскейльни и сохрани в png"_s, asksToConvert, false},
        {u"выключи эти шрифты"_s, asksToActivateFonts, false},
        {u"заполни колонку автор"_s, mentionsField, true},
        {u"spojit vybrané soubory"_s, mentionsSelection, true},
        {u"write to ann@studio.cz"_s, mentionsMail, true},
        {u"resize photo@2x.png"_s, mentionsMail, false},
    };
    for (const auto& row : table)
        EXPECT_EQ(row.recogniser(intentText(row.command)), row.expected) << row.command.toStdString();
}

TEST(ToolIntentsTest, StepsAppendedForAWantedToolTakeTheirFilesFromWhatCameBefore)
{
    QList<Step> compared = stepsOf({Tool::createFolders});
    applyIntents(compared, intentText(u"сравни панели"_s));
    // ASSERT rather than EXPECT, because last() on an empty list is undefined and must not be
    // reached.
    ASSERT_EQ(toolNames(compared), (QStringList{u"create_folders"_s, u"compare"_s}));
    EXPECT_EQ(compared.last().source, Source::none);

    // A model's select step becomes the comparison, which takes no files.
    QList<Step> retyped = stepsOf({Tool::select});
    retyped.front().match.names = {u"*.psd"_s};
    applyIntents(retyped, intentText(u"compare the folders"_s));
    ASSERT_EQ(toolNames(retyped), QStringList{u"compare"_s});
    EXPECT_EQ(retyped.front().source, Source::none);
    EXPECT_TRUE(retyped.front().match.names.isEmpty());

    // The show step gives way to the checksum, unlike the select step in the next case, which
    // stays and feeds the new step.
    QList<Step> afterShow = stepsOf({Tool::show});
    applyIntents(afterShow, intentText(u"посчитай sha256"_s));
    ASSERT_EQ(toolNames(afterShow), QStringList{u"checksum"_s});

    QList<Step> afterSelect = stepsOf({Tool::select});
    applyIntents(afterSelect, intentText(u"загрузи на дропбокс"_s));
    ASSERT_EQ(toolNames(afterSelect), (QStringList{u"select"_s, u"share"_s}));
    // The select step picks the files, so the upload takes what that step produced.
    EXPECT_EQ(afterSelect.last().source, Source::previous);

    QList<Step> downloaded = stepsOf({Tool::downloadVideo});
    applyIntents(downloaded, intentText(u"скачай видео и залей выделенные на дропбокс"_s));
    ASSERT_EQ(toolNames(downloaded), (QStringList{u"download_video"_s, u"share"_s}));
    // The command says "выделенные", so the upload uses the selection although a download comes
    // right before it; previous would point at the download instead.
    EXPECT_EQ(downloaded.last().source, Source::selection);

    QList<Step> none;
    applyIntents(none, intentText(u"сожми вдвое"_s));
    ASSERT_EQ(toolNames(none), QStringList{u"compress"_s});
    // No earlier step can supply files here, so the source is match rather than previous.
    EXPECT_EQ(none.front().source, Source::match);
}

TEST(ToolIntentsTest, ToolsThatActOnFilesLoseTheModelsSearchWords)
{
    // Both steps get the same search words, to show that the cleaning depends on the tool:
    // compress loses its description and text, while rename keeps its description.
    QList<Step> steps = stepsOf({Tool::compress, Tool::rename});
    for (Step& step : steps) {
        step.match.description = u"sunsets"_s;
        step.match.text = u"invoice"_s;
    }
    applyIntents(steps, intentText(u"compress them"_s));
    ASSERT_EQ(toolNames(steps), (QStringList{u"compress"_s, u"rename"_s}));
    EXPECT_TRUE(steps[0].match.description.isEmpty());
    EXPECT_TRUE(steps[0].match.text.isEmpty());
    EXPECT_EQ(steps[1].match.description, u"sunsets"_s);
}

TEST(ToolIntentsTest, ALinkStepIsMadeFromACopyIntoTheOpenFolderOrAppended)
{
    // The copy has no inside set, so it is taken as a wish for a link and retyped in place instead
    // of gaining a second step.
    QList<Step> fromCopy = stepsOf({Tool::select, Tool::copy});
    ensureLinkStep(fromCopy);
    EXPECT_EQ(toolNames(fromCopy), (QStringList{u"select"_s, u"copy_link"_s}));

    QList<Step> elsewhere = stepsOf({Tool::show, Tool::copy});
    // Naming a target folder makes this a real copy: it stays, and the link step is added after
    // it.
    elsewhere[1].inside = u"Renders"_s;
    ensureLinkStep(elsewhere);
    ASSERT_EQ(toolNames(elsewhere), (QStringList{u"show"_s, u"copy"_s, u"copy_link"_s}));
    // After a copy the link step works on the selection; after a select, as in the next case, it
    // works on the previous step's files.
    EXPECT_EQ(elsewhere.last().source, Source::selection);

    QList<Step> afterSelect = stepsOf({Tool::select});
    ensureLinkStep(afterSelect);
    EXPECT_EQ(afterSelect.last().source, Source::previous);

    QList<Step> shared = stepsOf({Tool::share});
    // Set so that the retyped step can be shown to lose it: the destination must not linger on a
    // step that is now a link.
    shared.front().options.share = ShareDestination::dropbox;
    ensureLinkStep(shared);
    ASSERT_EQ(toolNames(shared), QStringList{u"copy_link"_s});
    EXPECT_FALSE(shared.front().options.share);
}

} // namespace
} // namespace tarnwick::Agent
