/*
 * Builds the agent's whole set of tools with Tools::make and checks what it holds: which services
 * are present, the names of profiles and guides, the likeness threshold, and what the services
 * answer. The cases steer it from outside, through files in a temporary home, an installed tiny
 * model, and a setting that points at a local HTTP server. What the bundle reads while it is made
 * must be in place before bundle() is called. The services hand back tasks, which runTask carries
 * through to their results.
 */
#include "agent/planner/AgentTools.h"
#include "agent/planner/ToolPresence.h"

#include "checks/brand/BrandStore.h"
#include "checks/preflight/PreflightProfile.h"
#include "llm/clients/OllamaClient.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "search/semantic/EmbeddingFixtures.h"
#include "support/LoopbackHttpServer.h"
#include "support/MediaFixtures.h"
#include "support/RunTask.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

using test::LoopbackHttpServer;

const QString kVisionModel = u"qwen2.5vl:7b"_s;

// The bundle of a command, built in a home of its own: no model, no guide
// and no profile file unless the case puts them there.
class ToolsBundleTest : public test::TempHomeTest {
protected:
    // Each call makes a new bundle, so a case can change the home and call again to see the
    // effect.
    Tools bundle() const { return Tools::make(fileURL(temp.path()), kVisionModel); }

    static QStringList builtInNames()
    {
        QStringList names;
        for (const PreflightProfile& profile : PreflightProfile::builtIns())
            names.append(profile.name);
        return names;
    }

    static void write(const QString& folder, const QString& name, const QByteArray& bytes)
    {
        // A failed ASSERT leaves this helper alone: it is recorded, but the calling test goes on.
        // Such checks also need a function that returns void.
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(folder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    static void writeProfile(const QString& fileName, const QByteArray& json)
    {
        write(PreflightProfile::folder(), fileName, json);
    }

    static void writeGuide(const QString& id, const QString& name, double updated)
    {
        // The time is set by hand because the order of the guides depends on it. The id names the
        // folder, the name is what the bundle lists.
        BrandGuide guide(id, name);
        guide.updated = updated;
        write(BrandStore::brandsFolder() + u'/' + id, u"brand.json"_s, guide.toJson());
    }
};

TEST_F(ToolsBundleTest, WithoutAnImageModelOnlyTheEmbeddingServicesAndTheCommandBarsOwnAreAbsent)
{
    const Tools tools = bundle();
    // seer … explainer present but looks and embedder; sharer and clipper
    // absent; lucidLinks, driveID and modified present.
    const QList<bool> expected{true, true, true, true, false, false, true, true,
                               true, true, false, false, true, true, true};
    EXPECT_EQ(test::presence(tools), expected);
    EXPECT_FLOAT_EQ(tools.contentThreshold, 0.78f) << "the base model is the one in use";

    // No guides and no profile files: the built-in profiles alone.
    EXPECT_TRUE(tools.brands.isEmpty());
    EXPECT_EQ(tools.profiles, builtInNames());
    // The names above come from the same source on both sides, so the plain number is what notices
    // a built-in profile added or dropped.
    EXPECT_EQ(tools.profiles.size(), 10);
    EXPECT_TRUE(tools.shareHistory.isEmpty());
}

TEST_F(ToolsBundleTest, ProfilesAndGuidesAreNamedInTheirStoresOrder)
{
    // The id decides what a file does: "house" is new and is added, "youtube" takes the place of
    // the built-in with that id although its name differs, and the file whose id is a number is
    // left out.
    writeProfile(u"house.json"_s, R"({"id": "house", "name": "House video", "media": "video"})");
    // The raw string needs the delimiter j because the name ends in a bracket followed by a quote,
    // which would close a plain raw string.
    writeProfile(u"youtube.json"_s, R"j({"id": "youtube", "name": "YouTube (ours)", "media": "video"})j");
    writeProfile(u"broken.json"_s, R"({"id": 7})");
    // The older guide is written first, so the order of writing cannot pass for newest first.
    writeGuide(u"older"_s, u"Harbour Coffee"_s, 1000);
    writeGuide(u"newer"_s, u"Northwind"_s, 2000);

    const Tools tools = bundle();
    QStringList profiles = builtInNames();
    // This relies on a built-in profile named exactly "YouTube"; without one indexOf gives -1,
    // which is no valid place to replace.
    profiles.replace(profiles.indexOf(u"YouTube"_s), u"YouTube (ours)"_s);
    profiles.append(u"House video"_s);
    EXPECT_EQ(tools.profiles, profiles) << "a file replaces its built-in in place, a new id comes last";
    EXPECT_EQ(tools.brands, (QStringList{u"Northwind"_s, u"Harbour Coffee"_s})) << "newest first";
}

TEST_F(ToolsBundleTest, TheInstalledImageModelBringsUnitLengthEmbeddingsAndItsThreshold)
{
    // The model has to be installed before the bundle is made, as its presence decides whether
    // looks and embedder are there.
    test::TinySigLip(test::baseLengthShape()).install(SemanticModel::base());
    const Tools tools = bundle();
    // Checked before the calls below, which need both services.
    ASSERT_TRUE(tools.looks && tools.embedder);
    EXPECT_FLOAT_EQ(tools.contentThreshold, 0.78f);

    // The thresholds 0.7 and 0.78 are likenesses of unit vectors: the
    // encoder's must come that way, as `looks` takes them as they are.
    const QUrl picture = fileURL(temp.file(u"sea.png"_s, test::solidPicture(64, 48, QColor(20, 90, 200), "png")));
    const QUrl other = fileURL(temp.file(u"sand.png"_s, test::solidPicture(64, 48, QColor(220, 190, 120), "png")));
    const std::optional<QList<float>> vector = test::runTask(tools.embedder(picture));
    ASSERT_TRUE(vector);
    ASSERT_EQ(vector->size(), 768);
    // Summed in double so that adding up 768 floats does not use up the tolerance of 1e-5.
    double squares = 0;
    for (const float value : *vector)
        squares += double(value) * value;
    EXPECT_NEAR(std::sqrt(squares), 1.0, 1e-5);
    // For unit vectors the likeness is their dot product, so a picture against itself gives 1.
    const std::optional<float> same = test::runTask(tools.looks(picture, picture));
    ASSERT_TRUE(same);
    EXPECT_NEAR(*same, 1.0f, 1e-5);
    // The tiny model says nothing useful about two different pictures, so just the range from -1
    // to 1 is checked.
    const std::optional<float> apart = test::runTask(tools.looks(picture, other));
    ASSERT_TRUE(apart);
    EXPECT_LE(std::abs(*apart), 1.0f + 1e-5f);

    // With the large model installed it is the one in use.
    test::TinySigLip().install(SemanticModel::so400m());
    EXPECT_FLOAT_EQ(bundle().contentThreshold, 0.7f);
}

// Each service that asks the local model: its answer read, its request
// at the server the settings name, for the vision model the bundle got.
TEST_F(ToolsBundleTest, TheModelServicesAskTheServerTheSettingsNameForTheVisionModelGiven)
{
    LoopbackHttpServer server;
    Defaults::standard().set(QString::fromLatin1(OllamaClient::kBaseKey), server.base().toString());
    // The reply is JSON within JSON: the model's own object travels as a string in the content of
    // the message.
    const auto answer = [](const QString& content) {
        const QJsonObject message{{"message", QJsonObject{{"role", "assistant"}, {"content", content}}}};
        return LoopbackHttpServer::Answer::json(QJsonDocument(message).toJson(QJsonDocument::Compact));
    };
    // The answers are handed out in turn, so the calls below must stay in this order: explainer,
    // seer, groupNamer.
    server.answerInTurn("/api/chat", {answer(uR"({"summary": "Export it as sRGB."})"_s),
                                      answer(uR"({"name": "harbour at dusk", "description": "Boats in a harbour.",
                                                  "tags": ["harbour", "boats"]})"_s),
                                      answer(uR"({"name": "harbours"})"_s)});
    const Tools tools = bundle();

    // The report is put together by hand and cover.jpg is never written: the explainer works from
    // the report's items, not from the picture.
    Preflight::Report report;
    report.url = fileURL(temp / u"cover.jpg"_s);
    report.profileName = u"Web & Social image"_s;
    report.items.append({Preflight::Section::image, u"COLOR_MODEL"_s, u"Colour model"_s, u"CMYK"_s,
                         Preflight::Status::fail, u"RGB"_s, {}, {}});
    EXPECT_EQ(test::runTask(tools.explainer({report}, u"en"_s)), u"Export it as sRGB."_s);

    const QUrl picture = fileURL(temp.file(u"harbour.png"_s, test::solidPicture(320, 200, QColor(30, 80, 140), "png")));
    const std::optional<VisionDescription> described =
        test::runTask(tools.seer(picture, VisionLM::Languages{u"en"_s, u"en"_s}));
    ASSERT_TRUE(described);
    EXPECT_EQ(described->description, u"Boats in a harbour."_s);

    // The model's "harbours" comes back with a capital letter.
    EXPECT_EQ(test::runTask(tools.groupNamer({picture}, u"en"_s)), u"Harbours"_s);

    // Counted first, since the loop below would pass on an empty list.
    ASSERT_EQ(server.requests("/api/chat").size(), 3);
    for (const LoopbackHttpServer::Request& request : server.requests("/api/chat"))
        EXPECT_EQ(QJsonDocument::fromJson(request.body).object().value("model").toString(), kVisionModel);
}

TEST_F(ToolsBundleTest, TheCheckerChecksAgainstTheProfileOrTheGuideNamed)
{
    const QUrl picture = fileURL(temp.file(u"cover.png"_s, test::solidPicture(1200, 800, Qt::darkCyan, "png")));
    const Tools tools = bundle();

    Step preflight(Tool::preflight);
    // A profile is named by the title it shows, not by its id.
    preflight.against = u"Web & Social image"_s;
    const std::optional<Preflight::Report> report = test::runTask(tools.checker(picture, preflight));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->url, picture);
    EXPECT_EQ(report->kind, Preflight::Kind::image);
    EXPECT_EQ(report->profileName, u"Web & Social image"_s);
    EXPECT_FALSE(report->items.isEmpty());

    Step brand(Tool::brandCheck);
    brand.against = u"Northwind"_s;
    // The guide is written after the bundle was made, so the checker has to look it up when it
    // runs and not in the names the bundle gathered.
    writeGuide(u"northwind"_s, u"Northwind"_s, 1000);
    const std::optional<Preflight::Report> branded = test::runTask(tools.checker(picture, brand));
    ASSERT_TRUE(branded);
    EXPECT_EQ(branded->url, picture);
    EXPECT_EQ(branded->profileName, u"Northwind"_s);
}

} // namespace
} // namespace tarnwick::Agent
