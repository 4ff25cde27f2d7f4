/*
 * Checks how the sheet sorts files into groups, where results would go, which files and targets
 * remain for conversion, and where a tool in a tab gets its files. Most tests pass files straight
 * to takeIn() and skip the preparation; the fixture's host supplies a selection and two pane tabs
 * over real folders. Sorting and the check of the destination finish later on the event loop. The
 * helper takeIn() therefore waits for both, and settled() waits for the check alone after a change
 * of group, destination or folder.
 */
#include "media/convert/ConvertSheetModel.h"

#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"

#include "support/EventLoop.h"
#include "support/MediaFixtures.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::spinUntil;
using Group = ConvertGroup;
using Destination = ConvertSheetModel::Destination;

class ConvertSheetModelTest : public test::TempHomeTest {
protected:
    void SetUp() override
    {
        activeTab = std::make_unique<TabModel>(fileURL(temp.folder(u"left"_s)));
        otherPane = std::make_unique<TabModel>(fileURL(temp.folder(u"right"_s)));
        // The three functions read the fixture's members at the time of the call, so a test may
        // replace the selection or change a pane after the sheet exists.
        host.activeSelection = [this] { return selection; };
        host.activeTab = [this] { return activeTab.get(); };
        host.otherPaneTab = [this] { return otherPane.get(); };
    }

    // By default no tool folder is given; the encoder test passes its own, so its answer depends
    // on what it put there.
    std::unique_ptr<ConvertSheetModel> model(QStringList toolFolders = {})
    {
        return std::make_unique<ConvertSheetModel>(host, ConversionJob::Engines::standard(), toolFolders);
    }

    // Takes the files in and waits for them and the destination's check.
    static void takeIn(ConvertSheetModel& sheet, const QList<QUrl>& files)
    {
        sheet.takeIn(files);
        EXPECT_TRUE(spinUntil([&] { return !sheet.sorting() && !sheet.checkingDestination(); }));
    }
    // For changes that sort no files. Reading the destination's problem without this wait could
    // give the answer to the previous setting.
    static void settled(ConvertSheetModel& sheet)
    {
        EXPECT_TRUE(spinUntil([&] { return !sheet.checkingDestination(); }));
    }

    // One byte is enough where the extension alone decides the group; tests of formats told apart
    // by content pass their own.
    QUrl file(const QString& name, const QByteArray& content = "x") { return fileURL(temp.file(name, content)); }

    ConvertHost host;
    QList<QUrl> selection;
    std::unique_ptr<TabModel> activeTab;
    std::unique_ptr<TabModel> otherPane;
};

TEST_F(ConvertSheetModelTest, FilesGoToTheirGroupsInOrder)
{
    const QUrl png = file(u"a/photo.png"_s);
    const QUrl first = file(u"a/one.mp3"_s);
    const QUrl second = file(u"a/two.mp3"_s);
    const QUrl unknown = file(u"a/notes.xyz"_s);
    const auto sheet = model();
    // The sounds arrive with other files between them and must keep their order, one before two.
    // notes.xyz fits no group and is dropped.
    takeIn(*sheet, {first, png, unknown, second});
    EXPECT_EQ(sheet->groups(), (QMap<Group, QList<QUrl>>{{Group::images, {png}}, {Group::audio, {first, second}}}));
    // Pictures come first although a sound was taken in first: this list follows the order of the
    // groups.
    EXPECT_EQ(sheet->presentGroups(), (QList<Group>{Group::images, Group::audio}));

    // Taking files in replaces the earlier ones. With a single unknown file nothing is left, not
    // even empty groups.
    takeIn(*sheet, {unknown});
    EXPECT_TRUE(sheet->groups().isEmpty());
    EXPECT_TRUE(sheet->presentGroups().isEmpty());
}

TEST_F(ConvertSheetModelTest, EachKindOfFileFindsItsGroup)
{
    struct Case {
        QString name;
        QByteArray content;
        std::optional<Group> group;
    };
    // Most rows need the name alone. The ".ts" row shows the exception: the extension fits a
    // video, but source text inside rules it out.
    const Case cases[] = {
        {u"a.JPG"_s, "x", Group::images},
        {u"a.cr2"_s, "x", Group::images},
        {u"a.flac"_s, "x", Group::audio},
        {u"a.docx"_s, "x", Group::documents},
        // The document test comes first, timed text or not.
        {u"a.xml"_s, "<?xml version=\"1.0\"?><tt xmlns=\"http://www.w3.org/ns/ttml\"></tt>", Group::documents},
        {u"a.woff2"_s, "x", Group::fonts},
        {u"a.srt"_s, "1\n00:00:01,000 --> 00:00:02,000\nHi\n", Group::subtitles},
        {u"a.glb"_s, "x", Group::models},
        // A TypeScript source is no transport stream.
        {u"a.ts"_s, "export const answer = 42;\n", std::nullopt},
        {u"a.xyz"_s, "x", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Group::of(file(c.name, c.content)), c.group) << c.name.toStdString();

    const QString clip = temp / u"clip.mp4"_s;
    // At 5 frames a second, 0.2 s makes a single frame of 32 × 32, which keeps the clip quick to
    // produce.
    ASSERT_TRUE(test::makeWithFfmpeg(
        clip, {u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc=size=32x32:rate=5:duration=0.2"_s, u"-pix_fmt"_s, u"yuv420p"_s}));
    EXPECT_EQ(Group::of(fileURL(clip)), Group::video);
}

TEST_F(ConvertSheetModelTest, TheGroupGoesByTheLastExtensionInAnyLetterCase)
{
    // MPEG transport streams consist of 188-byte packets that begin with 0x47. With 189 bytes
    // there is one whole packet and the first byte of the next, so the mark can be found at both 0
    // and 188.
    QByteArray transportStream(189, '\0');
    transportStream[0] = transportStream[188] = 0x47;
    struct Case {
        QString name;
        QByteArray content;
        std::optional<Group> group;
    };
    // The ".ts", ".ai" and ".sub" names appear twice, once with fitting content and once without,
    // and only the fitting file gets a group. Upper case must make no difference to either check.
    const Case cases[] = {
        {u"a.NEF"_s, "x", Group::images},
        {u"a.TS"_s, transportStream, Group::video},
        {u"a.TS"_s, "export {};\n", std::nullopt},
        {u"a.MP3"_s, "x", Group::audio},
        {u"a.PDF"_s, "x", Group::documents},
        {u"a.AI"_s, "%PDF-1.4\n", Group::documents},
        {u"b.ai"_s, "not a PDF", std::nullopt},
        {u"a.XML"_s, "<tt xmlns=\"http://www.w3.org/ns/ttml\"></tt>", Group::documents},
        {u"a.OTF"_s, "x", Group::fonts},
        {u"a.SUB"_s, "{1}{25}Hello\n", Group::subtitles},
        {u"b.sub"_s, "no frames here", std::nullopt},
        {u"a.OBJ"_s, "x", Group::models},
        // Only the last extension counts.
        {u"photo.png.mp3"_s, "x", Group::audio},
        {u"song.mp3.png"_s, "x", Group::images},
        {u"pack.tar.gz"_s, "x", std::nullopt},
        // A leading or trailing dot, or no dot at all, is no extension.
        {u".png"_s, "x", std::nullopt},
        {u".mp3"_s, "x", std::nullopt},
        {u"a.png."_s, "x", std::nullopt},
        {u"png"_s, "x", std::nullopt},
        {u"Makefile"_s, "x", std::nullopt},
    };
    QList<QUrl> files;
    QMap<Group, QList<QUrl>> expected;
    for (const Case& c : cases) {
        // The running number gives each file a folder of its own. Two rows are both called a.TS
        // and would otherwise overwrite each other; they become kinds/1/a.TS and kinds/2/a.TS.
        const QUrl url = file(u"kinds/"_s + QString::number(files.size()) + u'/' + c.name, c.content);
        EXPECT_EQ(Group::of(url), c.group) << c.name.toStdString();
        files.append(url);
        // Files without a group are left out, as the sheet drops them too. The lists grow in table
        // order, so the comparison below also covers the order inside each group.
        if (c.group)
            expected[*c.group].append(url);
    }
    const auto sheet = model();
    takeIn(*sheet, files);
    EXPECT_EQ(sheet->groups(), expected) << "the tool sorts as each file's own test says";
}

TEST_F(ConvertSheetModelTest, TitlesAndCountPhrases)
{
    EXPECT_EQ(Group(Group::models).title(), u"3D"_s);
    EXPECT_EQ(Group(Group::images).title(), u"Images"_s);
    struct Case {
        Group group;
        qint64 count;
        QString text;
    };
    // Only a count of 1 takes the singular, so 0 gives "0 videos". "audio" and "3d" get no plural
    // ending.
    const Case cases[] = {
        {Group::video, 1, u"1 video"_s}, {Group::video, 0, u"0 videos"_s},  {Group::images, 5, u"5 images"_s},
        {Group::audio, 3, u"3 audio"_s}, {Group::models, 2, u"2 3d"_s},     {Group::subtitles, 1, u"1 subtitle"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.group.countText(c.count), c.text);
}

TEST_F(ConvertSheetModelTest, SameFolderSaysWhereResultsGo)
{
    const QUrl a = file(u"one/a.png"_s);
    const QUrl b = file(u"two/b.png"_s);
    const QUrl c = file(u"three/c.png"_s);
    const auto sheet = model();
    // Three files in three folders cannot be told by one path, so the text gives the number of
    // folders. With a single folder, as in the next step, the path itself is shown.
    takeIn(*sheet, {a, b, c});
    EXPECT_EQ(sheet->destinationText(), u"next to each file (3 folders)"_s);
    EXPECT_EQ(sheet->destinationProblem(), std::nullopt);
    takeIn(*sheet, {a});
    EXPECT_EQ(sheet->destinationText(), temp / u"one"_s);
    takeIn(*sheet, {});
    EXPECT_EQ(sheet->destinationText(), u"next to each file (0 folders)"_s);
    EXPECT_EQ(sheet->destinationProblem(), std::nullopt) << "no folder to check";
}

TEST_F(ConvertSheetModelTest, OutputFoldersGoByPath)
{
    const QUrl inB = file(u"b/x.png"_s);
    const QUrl inAC = file(u"a/c/y.png"_s);
    const QUrl alsoB = file(u"b/z.png"_s);
    const auto sheet = model();
    // Two of the three files share folder b, which is listed once. The result is sorted by path,
    // so a/c comes before b although b was met first.
    takeIn(*sheet, {inB, inAC, alsoB});
    EXPECT_EQ(sheet->outputFolders(), (QList<QUrl>{fileURL(temp / u"a/c"_s), fileURL(temp / u"b"_s)}));
}

TEST_F(ConvertSheetModelTest, AChosenDestinationWithoutAFolderIsAProblem)
{
    const QUrl a = file(u"one/a.png"_s);
    const auto sheet = model();
    takeIn(*sheet, {a});
    // No folder has been chosen yet, so the sheet must report a problem and still give usable
    // output folders.
    sheet->setDestination(Destination::custom);
    settled(*sheet);
    EXPECT_EQ(sheet->destinationProblem(), u"Choose a folder"_s);
    EXPECT_EQ(sheet->outputFolders(), QList<QUrl>{fileURL(temp / u"one"_s)}) << "falls back to the files' folders";

    const QString chosen = temp.folder(u"chosen"_s);
    sheet->setCustomFolder(fileURL(chosen));
    settled(*sheet);
    EXPECT_EQ(sheet->destinationProblem(), std::nullopt);
    EXPECT_EQ(sheet->destinationText(), chosen);
    EXPECT_EQ(sheet->outputFolders(), QList<QUrl>{fileURL(chosen)});

    // The chosen folder stays set but no longer counts; the text now follows the folder of the
    // other pane's tab.
    sheet->setDestination(Destination::otherPane);
    settled(*sheet);
    EXPECT_EQ(sheet->destinationText(), temp / u"right"_s);
    // The pane now shows a list of results and no longer stands for a folder that could be written
    // to.
    otherPane->showList(u"Search results"_s, {a});
    // Going to sameFolder and back makes the second call a real change of destination, made after
    // the pane has turned into a list.
    sheet->setDestination(Destination::sameFolder);
    sheet->setDestination(Destination::otherPane);
    settled(*sheet);
    EXPECT_EQ(sheet->destinationProblem(), u"The other pane is not a writable folder"_s);
}

// Refuses writing into one folder, as a read-only volume would.
class ReadOnlyFolder : public FileSystemFaults {
public:
    explicit ReadOnlyFolder(QString folder) : folder_(std::move(folder)) {}
    // Only the access call on exactly this path is refused, with the error of a read-only file
    // system. Any other call or path gets 0, which means no fault.
    int error(Call call, const QString& path) override { return call == Call::access && path == folder_ ? EROFS : 0; }

private:
    QString folder_;
};

TEST_F(ConvertSheetModelTest, FoldersThatCannotTakeTheResultsAreNamed)
{
    const QUrl a = file(u"one/a.png"_s);
    const QString readOnly = temp.folder(u"read-only"_s);
    const QString deleted = temp.folder(u"deleted"_s);
    // The folder is created first and then removed, which leaves a well-formed path with nothing
    // behind it.
    QDir(deleted).removeRecursively();
    const QString plainFile = temp.file(u"plain"_s, "x");
    // The object is passed to nothing: it takes effect by existing, so it must live until the last
    // check of the loop.
    const ReadOnlyFolder refusal(readOnly);
    const auto sheet = model();
    takeIn(*sheet, {a});
    sheet->setDestination(Destination::custom);
    // Three different causes, a refused write, a missing folder and a plain file, must all lead to
    // the same text with the folder's path in front.
    for (const QString& folder : {readOnly, deleted, plainFile}) {
        sheet->setCustomFolder(fileURL(folder));
        settled(*sheet);
        EXPECT_EQ(sheet->destinationProblem(), folder + u" is read-only — pick another destination"_s);
    }
}

TEST_F(ConvertSheetModelTest, FontsAlreadyInTheTargetContainerAreLeftOut)
{
    struct Case {
        QStringList names;
        FontConvert::Format target;
        QStringList converted;
    };
    // A font is skipped when its container is already the target's. Three TTF files have nothing
    // to do for the desktop target, while a collection is still converted. For WOFF2, a.woff2 is
    // left out and b.otf stays.
    const Case cases[] = {
        {{u"a.ttf"_s, u"b.ttf"_s, u"c.ttf"_s}, FontConvert::Format::desktop, {}},
        {{u"a.ttf"_s, u"b.ttf"_s, u"c.woff"_s}, FontConvert::Format::woff2, {u"a.ttf"_s, u"b.ttf"_s, u"c.woff"_s}},
        {{u"a.woff2"_s, u"b.otf"_s}, FontConvert::Format::woff2, {u"b.otf"_s}},
        {{u"a.ttc"_s}, FontConvert::Format::desktop, {u"a.ttc"_s}},
    };
    const auto sheet = model();
    sheet->setGroup(Group::fonts);
    for (const Case& c : cases) {
        QList<QUrl> files;
        for (const QString& name : c.names)
            files.append(file(u"fonts/"_s + name));
        takeIn(*sheet, files);
        // The sheet is shared by all rows, so the target has to be set anew in each round.
        sheet->setFontFormat(c.target);
        QStringList converted;
        for (const QUrl& font : sheet->filesToConvert())
            converted.append(font.fileName());
        EXPECT_EQ(converted, c.converted) << c.names.join(u' ').toStdString();
    }
}

TEST_F(ConvertSheetModelTest, DocumentTargetsAreThoseEveryFileShares)
{
    const auto sheet = model();
    sheet->setGroup(Group::documents);
    // The targets are what the files have in common. A PDF and a Pages file share none, while a
    // DOCX and a Pages file share PDF.
    takeIn(*sheet, {file(u"a.pdf"_s), file(u"b.pages"_s)});
    EXPECT_TRUE(sheet->commonDocumentFormats().isEmpty());
    takeIn(*sheet, {file(u"c.docx"_s), file(u"d.pages"_s)});
    EXPECT_EQ(sheet->commonDocumentFormats(), QList<DocumentConvert::Format>{DocumentConvert::Format::pdf});
}

TEST_F(ConvertSheetModelTest, DocumentTargetsFollowEachExtensionInAnyLetterCase)
{
    using F = DocumentConvert::Format;
    struct Case {
        QList<std::pair<QString, QByteArray>> files;
        // In case order.
        QList<DocumentConvert::Format> common;
        // The first document's first target.
        DocumentConvert::Format picked;
    };
    // A format found among the sources is not offered back: DOCX is missing for the two DOCX
    // files, and TXT disappears as well once b.TXT joins. In the ".PDF" row the picked target is
    // PPTX although the common list starts with TXT, because the pick follows the first document's
    // own order of targets.
    const Case cases[] = {
        {{{u"a.DOCX"_s, "x"}, {u"b.docx"_s, "x"}}, {F::pdf, F::doc, F::rtf, F::txt, F::html, F::odt}, F::pdf},
        {{{u"a.docx"_s, "x"}, {u"b.TXT"_s, "x"}}, {F::pdf, F::doc, F::rtf, F::html, F::odt}, F::pdf},
        {{{u"a.HTM"_s, "x"}, {u"b.html"_s, "x"}}, {F::pdf, F::docx, F::doc, F::rtf, F::txt, F::odt}, F::pdf},
        // PDF data in an ".ai" may become a PDF; a PDF may not.
        {{{u"a.PDF"_s, "x"}, {u"b.ai"_s, "%PDF-1.4\n"}}, {F::txt, F::pptx, F::ppsx, F::png, F::jpeg, F::tiff}, F::pptx},
        // An ".ai" without PDF data is no document and takes nothing away.
        {{{u"a.ai"_s, "%PDF-1.4\n"}, {u"b.AI"_s, "not a PDF"}},
         {F::pdf, F::txt, F::pptx, F::ppsx, F::png, F::jpeg, F::tiff},
         F::pdf},
    };
    int round = 0;
    for (const Case& c : cases) {
        // The files go in through the host's selection, since the picked target is the result of
        // prepare() and not of takeIn().
        selection.clear();
        // The round's number in the path keeps b.ai and b.AI of different rows apart on file
        // systems that ignore letter case.
        for (const auto& [name, content] : c.files)
            selection.append(file(u"documents/"_s + QString::number(round) + u'/' + name, content));
        ++round;
        const auto sheet = model();
        sheet->prepare();
        ASSERT_TRUE(spinUntil([&] { return sheet->prepared() && !sheet->checkingDestination(); }));
        EXPECT_EQ(sheet->group(), Group::documents);
        EXPECT_EQ(sheet->commonDocumentFormats(), c.common) << selection.first().fileName().toStdString();
        EXPECT_EQ(sheet->documentFormat(), c.picked);
        sheet->setGroup(Group::images);
        EXPECT_TRUE(sheet->commonDocumentFormats().isEmpty()) << "another group has no document targets";
    }
}

TEST_F(ConvertSheetModelTest, EachGroupGoesBesideItsOwnFiles)
{
    const QUrl picture = file(u"one/a.png"_s);
    const QUrl first = file(u"two/a.mp3"_s);
    const QUrl second = file(u"three/b.mp3"_s);
    const auto sheet = model();
    takeIn(*sheet, {picture, first, second});
    EXPECT_EQ(sheet->outputFolders(), QList<QUrl>{fileURL(temp / u"one"_s)});
    // The output folders belong to the group on show: one for the picture, then three and two for
    // the sounds, sorted by path.
    sheet->setGroup(Group::audio);
    settled(*sheet);
    EXPECT_EQ(sheet->outputFolders(), (QList<QUrl>{fileURL(temp / u"three"_s), fileURL(temp / u"two"_s)}));
    EXPECT_EQ(sheet->destinationText(), u"next to each file (2 folders)"_s);
    sheet->setGroup(Group::images);
    settled(*sheet);
    EXPECT_EQ(sheet->destinationText(), temp / u"one"_s);

    const QUrl moved = file(u"four/a.png"_s);
    // The picture's folder changes and the second sound is gone. Folders kept from the earlier
    // files would still show one for the pictures, and three beside two for the sounds.
    takeIn(*sheet, {moved, first});
    EXPECT_EQ(sheet->outputFolders(), QList<QUrl>{fileURL(temp / u"four"_s)}) << "new files, new folders";
    sheet->setGroup(Group::audio);
    settled(*sheet);
    EXPECT_EQ(sheet->outputFolders(), QList<QUrl>{fileURL(temp / u"two"_s)});
}

TEST_F(ConvertSheetModelTest, AnMP3EncoderIsLameOrFfmpeg)
{
    const QString none = temp.folder(u"no-tools"_s);
    const QString ffmpegOnly = temp.folder(u"ffmpeg-only"_s);
    const QString tool = temp.file(u"ffmpeg-only/ffmpeg"_s, "#!/bin/sh\n");
    // The script must be executable to count as a tool, so a failure here ends the test before the
    // encoder is looked for.
    ASSERT_TRUE(QFile::setPermissions(tool, QFile::ReadOwner | QFile::ExeOwner));
    const auto without = model({none});
    const auto with = model({ffmpegOnly});
    // The search runs in the background. Until it is over, a negative answer from canEncodeMP3()
    // would prove nothing about the empty folder.
    EXPECT_TRUE(spinUntil([&] { return !without->lookingForEncoder() && !with->lookingForEncoder(); }));
    EXPECT_FALSE(without->canEncodeMP3());
    EXPECT_TRUE(with->canEncodeMP3());
}

TEST_F(ConvertSheetModelTest, ATabHostedToolStartsFromItsOwnSourcesAndTabs)
{
    const QUrl picked = file(u"left/picked.png"_s);
    const QUrl tooled = file(u"left/tooled.png"_s);
    selection = {picked};
    // With no tool in the host, the files come from the selection and the tabs from the two panes.
    const auto sheet = model();
    EXPECT_EQ(sheet->sources(), QList<QUrl>{picked});
    EXPECT_EQ(sheet->sourceTab(), activeTab.get());
    EXPECT_EQ(sheet->otherTab(), otherPane.get());

    TabModel from(fileURL(temp.folder(u"from"_s)));
    // Held by a pointer so that the tab can be destroyed below while the tool and its sheet live
    // on.
    auto hostTab = std::make_unique<TabModel>(fileURL(temp.folder(u"host"_s)));
    ToolTab tool(ToolTab::Kind::convert, {tooled}, &from);
    tool.setHostTab(hostTab.get());
    host.tool = &tool;
    const auto hosted = model();
    // The selection still holds picked.png, so this shows that the tool's own files take
    // precedence.
    EXPECT_EQ(hosted->sources(), QList<QUrl>{tooled});
    EXPECT_EQ(hosted->sourceTab(), &from);
    EXPECT_EQ(hosted->otherTab(), hostTab.get());
    hostTab.reset();
    EXPECT_EQ(hosted->otherTab(), otherPane.get()) << "a host tab that is gone is no longer asked";
}

} // namespace
} // namespace tarnwick
