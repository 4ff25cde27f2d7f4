/*
 * Tests what the sheet model does once a conversion is asked for: which engine calls go out and to
 * which folder, what is remembered, when the sheet is dismissed and how a custom folder is chosen.
 * The fixture wires a ConvertHost to two real tabs, a dismissal counter and a scripted answer to
 * the folder question, and its engines only write empty files and log their calls. A test builds a
 * model with sheet(), sets format and destination, then starts the run. Engines and host callbacks
 * capture the fixture's members, so those have to outlive the model.
 */
#include "media/convert/ConvertSheetModel.h"

#include "core/panes/TabModel.h"
#include "platform/Error.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"

#include "support/EventLoop.h"
#include "support/TempHome.h"

#include <QCoro/QCoroTask>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::spinUntil;
using Group = ConvertGroup;
using Destination = ConvertSheetModel::Destination;
using Task = ConversionJob::Task;

// Engines that make "<name>.out" in the folder they are given (the
// source's own without one) and note what they were asked; a file named
// "bad…" fails and one named "empty…" makes nothing.
struct RecordingEngines {
    // One entry per call, in call order, such as "image:webp a.png" or "pdf of 2". A PDF call adds
    // nothing to folders, so the two lists line up only while no PDF is made.
    QStringList asked;
    QList<std::optional<QUrl>> folders;

    QList<QUrl> make(const QString& kind, const QUrl& file, const std::optional<QUrl>& folder)
    {
        // Logged before the name is looked at, so files that fail or make nothing are listed too.
        asked.append(kind + u' ' + file.fileName());
        folders.append(folder);
        if (file.fileName().startsWith(u"bad"_s))
            throw Error(file.fileName() + u": damaged"_s);
        if (file.fileName().startsWith(u"empty"_s))
            return {};
        const QString into = localPath(folder ? *folder : fileURL(QFileInfo(localPath(file)).path()));
        QFile made(into + u'/' + file.fileName() + u".out"_s);
        // NewOnly refuses a file that is already there, so converting one source twice into the
        // same folder fails the test.
        EXPECT_TRUE(made.open(QIODevice::NewOnly));
        return {fileURL(made.fileName())};
    }

    ConversionJob::Engines engines()
    {
        ConversionJob::Engines e;
        e.image = [this](const QUrl& file, ImageFormat format, const std::optional<QUrl>& folder, double,
                         const ConversionJob::Cancel&) {
            return make(u"image:"_s + format.rawValue(), file, folder);
        };
        e.imagesToPDF = [this](const QList<QUrl>& pictures, const QUrl& output, const ConversionJob::Cancel&) {
            asked.append(u"pdf of "_s + QString::number(pictures.size()));
            QFile made(localPath(output));
            EXPECT_TRUE(made.open(QIODevice::NewOnly));
        };
        e.model = [this](const QUrl& file, ModelConvert::Format format, const QUrl& folder, const ConversionJob::Cancel&) {
            const QList<QUrl> made = make(u"model:"_s + format.rawValue(), file, folder);
            // This engine has to return one URL, so an "empty…" model file ends in an Error
            // instead of an empty list.
            if (made.isEmpty())
                throw Error(u"nothing"_s);
            return made.first();
        };
        return e;
    }
};

class ConvertActionTest : public test::TempHomeTest {
protected:
    void SetUp() override
    {
        activeTab = std::make_unique<TabModel>(fileURL(temp.folder(u"left"_s)));
        otherPane = std::make_unique<TabModel>(fileURL(temp.folder(u"right"_s)));
        host.activeTab = [this] { return activeTab.get(); };
        host.otherPaneTab = [this] { return otherPane.get(); };
        host.dismiss = [this] { ++dismissed; };
        // The answer is read at the moment of the question, so a test can change it between two
        // calls. An empty one acts as a cancel.
        host.chooseFolder = [this](FileOps::FolderQuestion question) -> QCoro::Task<std::optional<QUrl>> {
            questions.append(question);
            co_return answer;
        };
        // The tabs load on the event loop. If they never settle, the fatal assertion keeps the
        // test body from running.
        ASSERT_TRUE(spinUntil([&] { return !activeTab->isLoading() && !otherPane->isLoading(); }));
    }

    // Writes the named files under left and returns a model that has finished sorting them and
    // checking its first destination. The member files is replaced on each call and keeps the
    // order of names.
    std::unique_ptr<ConvertSheetModel> sheet(Group group, const QStringList& names)
    {
        auto made = std::make_unique<ConvertSheetModel>(host, recorder.engines(), QStringList{}, &defaults);
        files.clear();
        for (const QString& name : names)
            files.append(fileURL(temp.file(u"left/"_s + name, "x")));
        made->takeIn(files);
        made->setGroup(group);
        EXPECT_TRUE(spinUntil([&] { return !made->sorting() && !made->checkingDestination(); }));
        return made;
    }

    // Runs the Convert action to the end of its run.
    static void convert(ConvertSheetModel& model)
    {
        model.convert();
        EXPECT_TRUE(spinUntil([&] { return !model.job().running(); }));
        // The job has stopped, but work it left on the event loop may not have run yet. The extra
        // time lets a dismissal, wanted or not, reach the counter.
        test::runEventLoop(std::chrono::milliseconds(20));
    }

    ConvertHost host;
    RecordingEngines recorder;
    Defaults defaults{temp / u"defaults.json"_s};
    std::unique_ptr<TabModel> activeTab;
    std::unique_ptr<TabModel> otherPane;
    QList<QUrl> files;
    int dismissed = 0;
    QList<FileOps::FolderQuestion> questions;
    std::optional<QUrl> answer;
};

TEST_F(ConvertActionTest, AChosenDestinationWithoutAFolderStartsNothing)
{
    const auto model = sheet(Group::images, {u"a.png"_s});
    model->setDestination(Destination::custom);
    // Called directly and not through the helper, as no run is expected. The short event loop
    // below would let a late start show itself.
    model->convert();
    EXPECT_FALSE(model->job().running());
    test::runEventLoop(std::chrono::milliseconds(20));
    EXPECT_TRUE(recorder.asked.isEmpty());
    EXPECT_FALSE(defaults.contains(u"convert.lastTargets"_s)) << "not even remembered";
}

TEST_F(ConvertActionTest, PicturesAreConvertedOneByOneOrIntoOnePDF)
{
    const auto model = sheet(Group::images, {u"a.png"_s, u"b.png"_s});
    model->pickImageFormat(ImageFormat::webp);
    convert(*model);
    EXPECT_EQ(recorder.asked, (QStringList{u"image:webp a.png"_s, u"image:webp b.png"_s}));
    EXPECT_EQ(recorder.folders, (QList<std::optional<QUrl>>{std::nullopt, std::nullopt})) << "beside the sources";
    EXPECT_EQ(ConvertMemory::recall(u"images"_s, files, defaults).target, u"webp"_s);

    // The same model runs again, so the log is emptied to show that the one PDF replaces the
    // single conversions and is not added to them.
    recorder.asked.clear();
    model->setImageToPDF(true);
    convert(*model);
    EXPECT_EQ(recorder.asked, QStringList{u"pdf of 2"_s});
    EXPECT_EQ(ConvertMemory::recall(u"images"_s, files, defaults).target, u"combined-pdf"_s);
}

TEST_F(ConvertActionTest, TheOtherPaneTakesTheResultsAndShowsTheFirst)
{
    const auto model = sheet(Group::models, {u"a.obj"_s, u"b.obj"_s});
    model->setModelFormat(ModelConvert::Format::stl);
    model->setDestination(Destination::otherPane);
    // sheet() waited only for the check of the first destination; changing it calls for another
    // wait.
    ASSERT_TRUE(spinUntil([&] { return !model->checkingDestination(); }));
    convert(*model);
    const QUrl right = fileURL(temp / u"right"_s);
    EXPECT_EQ(recorder.folders, (QList<std::optional<QUrl>>{right, right}));
    EXPECT_TRUE(spinUntil([&] { return otherPane->selectedURLs().contains(fileURL(temp / u"right/a.obj.out"_s)); }));
    EXPECT_EQ(dismissed, 1) << "two outputs, no failure";
}

TEST_F(ConvertActionTest, TheToolStaysOpenAfterAFailureOrWithoutOutputs)
{
    struct Case {
        QStringList names;
        int dismissed;
    };
    // In the first case a.obj gives an output, yet the failure of bad.obj alone keeps the tool
    // open. The names differ from case to case because the outputs pile up in left, where make()
    // accepts no existing file.
    const Case cases[] = {
        {{u"a.obj"_s, u"bad.obj"_s}, 0},
        {{u"empty.obj"_s}, 0},
        {{u"c.obj"_s}, 1},
    };
    for (const Case& c : cases) {
        dismissed = 0;
        const auto model = sheet(Group::models, c.names);
        model->setModelFormat(ModelConvert::Format::stl);
        convert(*model);
        EXPECT_EQ(dismissed, c.dismissed) << c.names.join(u' ').toStdString();
    }
}

TEST_F(ConvertActionTest, TheFolderChoiceStartsInTheStoredOrSourceFolder)
{
    const auto model = sheet(Group::images, {u"a.png"_s});
    model->setDestination(Destination::custom);
    model->chooseFolder();
    ASSERT_TRUE(spinUntil([&] { return questions.size() == 1; }));
    EXPECT_EQ(questions[0], (FileOps::FolderQuestion{fileURL(temp / u"left"_s), u"Save Here"_s}));
    EXPECT_EQ(model->destination(), Destination::sameFolder) << "cancelled without a stored folder";

    const QUrl chosen = fileURL(temp.folder(u"chosen"_s));
    answer = chosen;
    // The cancel put the destination back to sameFolder, so custom has to be set again before the
    // next question.
    model->setDestination(Destination::custom);
    model->chooseFolder();
    ASSERT_TRUE(spinUntil([&] { return model->customFolder() == chosen; }));

    answer.reset();
    model->chooseFolder();
    // The third question follows one cancelled and one answered with chosen.
    ASSERT_TRUE(spinUntil([&] { return questions.size() == 3; }));
    EXPECT_EQ(questions[2].startFolder, chosen);
    EXPECT_EQ(model->customFolder(), chosen) << "a cancel keeps the stored folder";
    EXPECT_EQ(model->destination(), Destination::custom);
}

} // namespace
} // namespace tarnwick
