// The model's files on the disk: what counts as installed, which model is
// active, its size and its removal, over real model folders in a temporary
// home. The encoders here are our own safetensors files, found by name
// anywhere below the model's folder: there is no compile step, so the rules
// of compiled models (a compiled model winning over a package, the "mlmodel"
// extension being no encoder) have nothing to apply to.
#include "platform/files/NativePath.h"
#include "platform/store/AppFolders.h"
#include "platform/store/Defaults.h"
#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/SemanticModelFolder.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick {
namespace {

using namespace SemanticModel;

class SemanticModelFolderTest : public test::TempHomeTest {
protected:
    // Spelled out by hand instead of asking directory(), so that a wrong path there cannot agree
    // with itself.
    static QString modelFolder(const Manifest& model)
    {
        return AppFolders::applicationDataPath() + "/models/" + model.id;
    }

    // Makes the missing parent folders first, as opening a file for writing does not. An existing
    // file is replaced, which the cases use to spoil a record.
    static void write(const QString& path, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(content), content.size());
    }

    static void writeRecord(const Manifest& model, const QJsonObject& record)
    {
        write(modelFolder(model) + "/installed.json", QJsonDocument(record).toJson(QJsonDocument::Compact));
    }

    // What an install leaves: the record, and the encoders and the tokenizer
    // in the subfolders their zips unpack into.
    static void install(const Manifest& model)
    {
        // The two encoders and the tokenizer lie at different depths, so a lookup that tried one
        // fixed level would miss some of them.
        writeRecord(model, model.toJson());
        write(modelFolder(model) + "/ImageEncoder/ImageEncoder.safetensors", "image weights");
        write(modelFolder(model) + "/TextEncoder/weights/TextEncoder.safetensors", "text weights");
        write(modelFolder(model) + "/tokenizer/tokenizer.json", "{}");
    }

    static void makeFifo(const QString& path)
    {
        // mkfifo fails on a name that is taken, so the file an install left there goes first. A
        // check that opened the pipe to read it would block, as nobody writes to it.
        QFile::remove(path);
        ASSERT_EQ(::mkfifo(nativePath(path).constData(), 0600), 0);
    }
};

TEST_F(SemanticModelFolderTest, TheFoldersLieInTheApplicationData)
{
    EXPECT_EQ(localPath(folder()), AppFolders::applicationDataPath() + "/models");
    // The folder is named by the model's id, so two models lie side by side.
    EXPECT_EQ(localPath(directory(base())), AppFolders::applicationDataPath() + "/models/siglip2-base-patch16-256");
    EXPECT_FALSE(QFileInfo::exists(localPath(folder()))) << "a lookup makes no folder";
}

TEST_F(SemanticModelFolderTest, AModelCountsAsInstalledOnlyWithItsRecordOfTheSameVersionAndAllItsFiles)
{
    using Change = std::function<void(const Manifest&)>;
    struct Case {
        const char* what;
        Change change;
        bool installed;
    };
    // Every case begins with a complete install and changes one thing, so the answer depends on
    // that change alone.
    const Case cases[] = {
        {"everything in place", [](const Manifest&) {}, true},
        {"a record of version 2",
         [](const Manifest& model) {
             QJsonObject record = model.toJson();
             // The rest of the record still fits the manifest, so a differing version is enough to
             // make the model count as not installed.
             record["version"] = 2;
             writeRecord(model, record);
         },
         false},
        {"a record without logitBias",
         [](const Manifest& model) {
             QJsonObject record = model.toJson();
             // A record that lacks one of the manifest's keys is not read with a default in its
             // place.
             record.remove("logitBias");
             writeRecord(model, record);
         },
         false},
        {"a record with a key of a later installer",
         [](const Manifest& model) {
             QJsonObject record = model.toJson();
             // Unknown keys are passed over, so a record may carry more than the manifest.
             record["installedAt"] = "yesterday";
             writeRecord(model, record);
         },
         true},
        {"a record of another id but the same version",
         [](const Manifest& model) {
             QJsonObject record = model.toJson();
             // The id inside the record is not compared; the folder already says which model it
             // is.
             record["id"] = "another";
             writeRecord(model, record);
         },
         true},
        {"no record", [](const Manifest& model) { QFile::remove(modelFolder(model) + "/installed.json"); }, false},
        {"a record that is no JSON",
         [](const Manifest& model) { write(modelFolder(model) + "/installed.json", "{\"id\":"); },
         false},
        {"a record padded far beyond any record's size",
         [](const Manifest& model) {
             // 2 << 20 is 2,097,152 spaces, and JSON allows spaces before its value. The record
             // would parse, so its size alone is what rules it out.
             write(modelFolder(model) + "/installed.json",
                   QByteArray(2 << 20, ' ') + QJsonDocument(model.toJson()).toJson(QJsonDocument::Compact));
         },
         false},
        {"a record that is a named pipe", [](const Manifest& model) { makeFifo(modelFolder(model) + "/installed.json"); },
         false},
        {"no text encoder",
         [](const Manifest& model) { QDir(modelFolder(model) + "/TextEncoder").removeRecursively(); },
         false},
        {"an image encoder that is a folder",
         [](const Manifest& model) {
             QFile::remove(modelFolder(model) + "/ImageEncoder/ImageEncoder.safetensors");
             // The name and place are right, but an encoder must be a regular file.
             QDir().mkpath(modelFolder(model) + "/ImageEncoder/ImageEncoder.safetensors");
         },
         false},
        {"an image encoder that is a link to the weights",
         [](const Manifest& model) {
             const QString encoder = modelFolder(model) + "/ImageEncoder/ImageEncoder.safetensors";
             // The weights move aside within the model's folder and the link leads to them. Their
             // content could still be read, so it is the link itself that does not count.
             QFile::rename(encoder, modelFolder(model) + "/weights");
             QFile::link(modelFolder(model) + "/weights", encoder);
         },
         false},
        {"no tokenizer",
         [](const Manifest& model) { QFile::remove(modelFolder(model) + "/tokenizer/tokenizer.json"); },
         false},
        {"a tokenizer that is a named pipe",
         [](const Manifest& model) { makeFifo(modelFolder(model) + "/tokenizer/tokenizer.json"); },
         false},
    };
    for (const Case& c : cases) {
        // Removing the folder first also clears pipes, links and folders left by the previous
        // case, which a new install would not replace properly.
        QDir(modelFolder(base())).removeRecursively();
        install(base());
        c.change(base());
        EXPECT_EQ(isInstalled(base()), c.installed) << c.what;
        // The other model was not installed in any round, so files of the base model must not
        // count for it.
        EXPECT_FALSE(isInstalled(so400m())) << c.what;
    }
}

TEST_F(SemanticModelFolderTest, TheLookupsFindTheirFilesInAnySubfolder)
{
    // A model without a folder gives no URL, not an error.
    EXPECT_FALSE(modelURL(base(), "ImageEncoder"));
    EXPECT_FALSE(tokenizerURL(base()));

    install(base());
    // One letter short of the real extension and nearer the top than the real file, so a match on
    // the beginning of the name could pick it.
    write(modelFolder(base()) + "/ImageEncoder.safetensor", "not this one");
    EXPECT_EQ(modelURL(base(), "ImageEncoder"),
              fileURL(modelFolder(base()) + "/ImageEncoder/ImageEncoder.safetensors"));
    EXPECT_EQ(modelURL(base(), "TextEncoder"),
              fileURL(modelFolder(base()) + "/TextEncoder/weights/TextEncoder.safetensors"));
    EXPECT_EQ(tokenizerURL(base()), fileURL(modelFolder(base()) + "/tokenizer/tokenizer.json"));
    // The name must be that of a safetensors file; tokenizer.json has its own lookup and does not
    // answer here.
    EXPECT_FALSE(modelURL(base(), "Tokenizer"));
    EXPECT_FALSE(modelURL(so400m(), "ImageEncoder"));
}

TEST_F(SemanticModelFolderTest, TheActiveModelIsTheChosenInstalledOneElseTheLastInstalledElseBase)
{
    struct Case {
        const char* what;
        QList<Manifest> installed;
        // Without a value nothing is chosen, which is a different case from choosing an unknown
        // id.
        std::optional<QString> chosen;
        Manifest active;
    };
    // A choice counts only while its model is installed. With both there and siglip3 chosen, the
    // answer is the same as with no choice at all: so400m.
    const Case cases[] = {
        {"both installed, nothing chosen", {base(), so400m()}, std::nullopt, so400m()},
        {"both installed, base chosen", {base(), so400m()}, base().id, base()},
        {"both installed, an unknown id chosen", {base(), so400m()}, QString("siglip3"), so400m()},
        {"only base installed, So400m chosen", {base()}, so400m().id, base()},
        {"only So400m installed, base chosen", {so400m()}, base().id, so400m()},
        {"nothing installed, So400m chosen", {}, so400m().id, base()},
        {"nothing installed, nothing chosen", {}, std::nullopt, base()},
    };
    for (const Case& c : cases) {
        // The cases install different sets, so a model left over from the one before would change
        // the answer.
        QDir(AppFolders::applicationDataPath() + "/models").removeRecursively();
        for (const Manifest& model : c.installed)
            install(model);
        // Set in every round, with an invalid QVariant for no choice, because the value of the
        // previous round would otherwise still apply.
        Defaults::standard().set("semantic.model", c.chosen ? QVariant(*c.chosen) : QVariant());
        EXPECT_EQ(active(), c.active) << c.what;
    }
    // The last case left nothing installed. Callers therefore cannot take an active model for one
    // that is ready to load.
    EXPECT_FALSE(isInstalled(active())) << "with nothing installed the base model is active, not installed";
}

TEST_F(SemanticModelFolderTest, TheSizeOnDiskAddsEverythingBelowTheFolderAndIsZeroWithoutIt)
{
    EXPECT_EQ(sizeOnDisk(base()), 0);
    write(modelFolder(base()) + "/a", QByteArray(1000, 'a'));
    write(modelFolder(base()) + "/deep/er/b", QByteArray(234, 'b'));
    // The link's target is the text "deep", four bytes long, relative to the model's folder.
    ASSERT_TRUE(QFile::link("deep", modelFolder(base()) + "/link"));
    // That makes 1238. Following the link would count b a second time and give 1468 or more, and
    // the folders themselves add nothing.
    EXPECT_EQ(sizeOnDisk(base()), 1000 + 234 + 4) << "the link counts the length of what it holds";
    EXPECT_EQ(sizeOnDisk(so400m()), 0);
}

TEST_F(SemanticModelFolderTest, RemovingTakesOnlyTheModelsFolderNeverWhatALinkLeadsTo)
{
    install(base());
    install(so400m());
    const QString outside = temp.folder("outside");
    write(outside + "/keep.txt", "keep");
    // The link sits below the folder to be removed, so a removal that followed links would empty
    // the outside folder.
    ASSERT_TRUE(QFile::link(outside, modelFolder(base()) + "/ImageEncoder/outside"));

    remove(base());
    EXPECT_FALSE(QFileInfo::exists(modelFolder(base())));
    EXPECT_TRUE(QFileInfo::exists(outside + "/keep.txt"));
    EXPECT_TRUE(isInstalled(so400m()));

    // A model folder that is itself a link goes as that link.
    ASSERT_TRUE(QFile::link(outside, modelFolder(base())));
    remove(base());
    // isSymLink looks at the link itself, while exists would follow it and say nothing about
    // whether the link is gone.
    EXPECT_FALSE(QFileInfo(modelFolder(base())).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside + "/keep.txt"));

    remove(base()); // nothing there: nothing to say
    EXPECT_EQ(sizeOnDisk(base()), 0);
}

TEST_F(SemanticModelFolderTest, AnIdThatIsNoPlainNameRemovesNothing)
{
    install(so400m());
    // Joined to the models folder, the empty id and "." would name that folder itself and ".." the
    // one above it, so removing either would take so400m along. An id with a slash would leave the
    // level where models lie.
    for (const QString& id : {QString(), QString("."), QString(".."), QString("../Tarnwick"), QString("a/b")}) {
        Manifest strange = base();
        // The rest stays a valid manifest, so the id alone decides.
        strange.id = id;
        // The refusal is silent: an exception here would fail the test.
        remove(strange);
        EXPECT_TRUE(isInstalled(so400m())) << "id " << id.toStdString();
    }
}

} // namespace
} // namespace tarnwick
