/*
 * Checks that a load compares the model's files with the digests recorded at install and refuses
 * those that differ. The fixture installs a tiny model in a temporary home; a test changes a file
 * on the disk, loads through a new encoder, and reads the outcome through refusal(), which turns
 * the expected failure into its message. What was refused is remembered per model and not per
 * encoder, so it outlives the encoders and has to be forgotten between tests. Held or counted
 * reads show when a file is really read.
 */
#include "search/semantic/SemanticModelDigests.h"

#include "platform/files/NativePath.h"
#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/SemanticEncoder.h"
#include "search/semantic/SemanticModelFolder.h"
#include "support/HeldCall.h"
#include "support/TempHome.h"
#include "support/TinySigLip.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <thread>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Failure = SemanticModel::Failure;

// The tiny model installed as the base model, with the digests the
// installer keeps, and fresh encoders of it through the real forward pass.
class SemanticModelDigestsTest : public test::TempHomeTest {
protected:
    // Both members are initialized before this body runs, although they are declared at the end of
    // the class.
    SemanticModelDigestsTest() { tiny.install(model); }
    // The remembered damage is not tied to this home, so without this a refusal could reach the
    // next test in the same process.
    ~SemanticModelDigestsTest() override { SemanticModel::forgetDamage(model); }

    QString file(const QString& name) const { return localPath(SemanticModel::directory(model)) + u'/' + name; }
    // Flips the bits of one byte in place, as a disk fault would.
    void damage(const QString& name, qint64 at) const
    {
        QFile opened(file(name));
        ASSERT_TRUE(opened.open(QIODevice::ReadWrite));
        ASSERT_TRUE(opened.seek(at));
        char byte = 0;
        ASSERT_TRUE(opened.getChar(&byte));
        // Reading the byte moved the position to the one after it, so the write has to seek back.
        ASSERT_TRUE(opened.seek(at));
        // XOR with the same value undoes itself: 0x00 becomes 0x5a and then 0x00 again. A second
        // call at the same place therefore restores the file, and its size stays the same
        // throughout.
        ASSERT_TRUE(opened.putChar(char(byte ^ 0x5a)));
    }
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile opened(file(name));
        ASSERT_TRUE(opened.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(opened.write(bytes), bytes.size());
    }
    // Gives the message of a refusal for a changed file, and nothing when the load succeeds. A
    // Failure of another kind also gives nothing but fails the test, so the two cannot be
    // confused. Exceptions of other types pass through.
    static std::optional<QString> refusal(const std::function<void()>& load)
    {
        try {
            load();
        } catch (const Failure& failure) {
            if (failure.kind() == Failure::Case::changed)
                return failure.message();
            ADD_FAILURE() << "another failure: " << failure.what();
        }
        return std::nullopt;
    }
    std::shared_ptr<SemanticEncoder> encoder() const { return SemanticEncoder::create(model); }

    const SemanticModel::Manifest& model = SemanticModel::base();
    test::TinySigLip tiny;
};

TEST_F(SemanticModelDigestsTest, AChangedFileIsRefusedWithASentenceNamingItEveryLoadChecksAgain)
{
    const struct {
        const char* what;
        QString name;
        std::function<void(SemanticEncoder&)> load;
    } cases[] = {
        {"the picture tower's weights, for pictures only", u"ImageEncoder.safetensors"_s,
         [](SemanticEncoder& e) { e.prepareImage(); }},
        {"the text tower's weights, for a full load", u"TextEncoder.safetensors"_s,
         [](SemanticEncoder& e) { e.prepare(); }},
        {"the tokenizer, for a full load", u"tokenizer.json"_s, [](SemanticEncoder& e) { e.prepare(); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // Written anew, as an install does, which forgets what was refused.
        tiny.install(model);
        SemanticModel::forgetDamage(model);
        const auto loaded = encoder();
        EXPECT_EQ(refusal([&] { each.load(*loaded); }), std::nullopt);
        EXPECT_FALSE(SemanticModel::isDamaged(model));

        damage(each.name, 20);
        // A new encoder is needed, since the first one has its towers in memory already and would
        // not go back to the damaged file.
        const auto again = encoder();
        EXPECT_EQ(refusal([&] { each.load(*again); }),
                  each.name + u" has changed since the model was installed, so it is not used. Install the model "
                              u"again in Settings ▸ Tools ▸ Semantic search."_s);
        EXPECT_TRUE(SemanticModel::isDamaged(model));
        EXPECT_NO_THROW(loaded->embedImage(QImage(32, 32, QImage::Format_RGB32)))
            << "what was loaded before stays loaded";
    }
    // A full load keeps the refusal as its load error.
    const auto full = encoder();
    // The last round of the loop left tokenizer.json damaged, so this full load is refused without
    // further preparation.
    EXPECT_TRUE(refusal([&] { full->prepare(); }));
    // This must stop the test when there is no error, because rethrowing a null exception pointer
    // is undefined.
    ASSERT_TRUE(full->loadError());
    EXPECT_THROW(std::rethrow_exception(full->loadError()), Failure);
}

TEST_F(SemanticModelDigestsTest, AFileWithoutAKeptDigestIsRefusedAndAWrittenFileIsDigestedAgain)
{
    // A record of the manifest alone keeps no digest at all.
    write(QString::fromLatin1(SemanticModel::kInstalledFileName), QJsonDocument(model.toJson()).toJson());
    // A missing digest counts as a changed file, not as one that needs no check.
    EXPECT_TRUE(refusal([&] { encoder()->prepareImage(); }));
    tiny.install(model);
    // Nothing called forgetDamage here: installing the files anew is enough to lift the earlier
    // refusal.
    EXPECT_EQ(refusal([&] { encoder()->prepareImage(); }), std::nullopt)
        << "rewritten, the files are judged by their digests again";
    EXPECT_FALSE(SemanticModel::isDamaged(model));
}

TEST_F(SemanticModelDigestsTest, TwoLoadsAtOnceShareOneReadingARefusedFileIsNotReadAgainUntilItChanges)
{
    const QString weights = file(u"ImageEncoder.safetensors"_s);
    {
        // The first reading is held: a second load that comes meanwhile
        // waits for it instead of reading the file itself.
        test::HeldCall held(FileSystemFaults::Call::read, weights, 1);
        // An exception that leaves a thread's function ends the process, so each thread hands its
        // own over for checking after the join.
        std::exception_ptr first;
        std::exception_ptr second;
        std::thread one([&] {
            try {
                encoder()->prepareImage();
            } catch (...) {
                first = std::current_exception();
            }
        });
        // The second thread may start only when the first is inside its read, or either could be
        // the reader.
        ASSERT_TRUE(held.waitEntered());
        std::thread two([&] {
            try {
                encoder()->prepareImage();
            } catch (...) {
                second = std::current_exception();
            }
        });
        // Nothing signals that a thread is waiting for another's reading, so the second gets half
        // a second to arrive before the first goes on.
        std::this_thread::sleep_for(500ms);
        held.release();
        one.join();
        two.join();
        EXPECT_FALSE(first);
        EXPECT_FALSE(second);
        EXPECT_EQ(held.calls(), 1) << "one reading for both";

        // Sharing covers loads that overlap. This one starts after both have ended and so makes
        // its own reading.
        encoder()->prepareImage();
        EXPECT_EQ(held.calls(), 2) << "a later load reads again";
    }
    // Counts from zero again and holds nothing; a held read would block this thread, which has
    // nobody to release it.
    test::HeldCall counted(FileSystemFaults::Call::read, weights, 0);
    damage(u"ImageEncoder.safetensors"_s, 40);
    EXPECT_TRUE(refusal([&] { encoder()->prepareImage(); }));
    EXPECT_TRUE(refusal([&] { encoder()->prepareImage(); }));
    EXPECT_EQ(counted.calls(), 1) << "refused again as it was, without reading it";
    // The file's times are kept in ticks of a few milliseconds: a write in
    // the same tick as the damage would look like no change at all.
    std::this_thread::sleep_for(20ms);
    // The same byte is flipped back, so the content fits its digest again while the file's times
    // have moved on.
    damage(u"ImageEncoder.safetensors"_s, 40);
    EXPECT_EQ(refusal([&] { encoder()->prepareImage(); }), std::nullopt) << "put back as installed";
    // One reading for the damaged file and one for the restored file.
    EXPECT_EQ(counted.calls(), 2);
}

TEST_F(SemanticModelDigestsTest, TheRecordKeepsTheManifestItsReadersReadAndTheDigestsByPath)
{
    const QMap<QString, QString> digests{{u"model.safetensors"_s, QString(64, u'a')},
                                         {u"tokenizer/tokenizer.json"_s, QString(64, u'b')}};
    const QJsonObject record = SemanticModel::installedRecord(model, digests);
    // The added digests do not disturb reading the manifest back from the same record.
    EXPECT_EQ(SemanticModel::Manifest::fromJson(record), model);
    EXPECT_EQ(record.value(u"digests"_s).toObject().toVariantMap(),
              (QVariantMap{{u"model.safetensors"_s, QString(64, u'a')}, {u"tokenizer/tokenizer.json"_s, QString(64, u'b')}}));
    EXPECT_EQ(SemanticModel::recordedPath(model, fileURL(file(u"tokenizer/tokenizer.json"_s))),
              u"tokenizer/tokenizer.json"_s);
    // A file outside the model's folder has no path in the record, which an empty string tells.
    EXPECT_EQ(SemanticModel::recordedPath(model, fileURL(temp / u"elsewhere.json"_s)), QString());
    // The towers come in the order asked for, and the flag adds the tokenizer at the end.
    EXPECT_EQ(SemanticModel::loadedFiles(model, {u"ImageEncoder"_s, u"TextEncoder"_s}, true),
              (QList<QUrl>{fileURL(file(u"ImageEncoder.safetensors"_s)), fileURL(file(u"TextEncoder.safetensors"_s)),
                           fileURL(file(u"tokenizer.json"_s))}));
}

} // namespace
} // namespace tarnwick
