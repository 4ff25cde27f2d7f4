/*
 * Checks how a scene file becomes a cached model, mostly against fake applications. A test writes
 * its scene as a JSON description, convert() starts the fake found in the request's tool folder,
 * and the fake acts out the description and logs what it was given. The test then compares the
 * outcome with the URL or message it expects, reads the logs for the number of runs and their
 * arguments, and lists the cache root for entries and staging folders. One test runs the real
 * Blender instead, and some call convert() from two threads to check sharing, queueing and
 * cancelling.
 */
#include "media/scene/SceneConverter.h"

#include "SceneFixture.h"
#include "core/jobs/CancelFlag.h"
#include "media/scene/SceneLoader.h"
#include "media/scene/SceneScripts.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;

namespace tarnwick::SceneConverter {
namespace {

using test::step;

class SceneConverterTest : public test::SceneAppsTest {
protected:
    // Parses the newest line of exports.log. Without a line it gives an empty object, so a
    // comparison fails in the test instead of last() being called on an empty list.
    QJsonObject lastExport() const
    {
        const QStringList lines = apps.log(u"exports.log"_s);
        return lines.isEmpty() ? QJsonObject{} : QJsonDocument::fromJson(lines.last().toUtf8()).object();
    }

    // The folders left in the root besides finished entries.
    static QStringList staging()
    {
        // Staging folders are named after the cache key with ".part-" and a suffix, so matching
        // ".part" anywhere in the name finds them for whichever scene left them.
        return cached().filter(u".part"_s);
    }
};

TEST_F(SceneConverterTest, TheToolFollowsTheExtensionInAnyCase)
{
    // "blend" has no dot and so no extension, and "scene.blend1" must not pass for a longer
    // spelling of ".blend": the whole extension has to match.
    const struct {
        const char* name;
        std::optional<Tool> tool;
    } cases[] = {
        {"Scene.BLEND", Tool::blender}, {"scene.blend", Tool::blender}, {"scene.c4d", Tool::cinema4D},
        {"scene.max", std::nullopt},    {"blend", std::nullopt},        {"scene.blend1", std::nullopt},
    };
    // The path is only composed and no file is made there, so the tool has to be chosen from the
    // name alone.
    for (const auto& c : cases)
        EXPECT_EQ(tool(fileURL(temp / QString::fromUtf8(c.name))), c.tool) << c.name;
}

TEST_F(SceneConverterTest, AnUnsupportedSceneRunsNothing)
{
    EXPECT_EQ(convert(scene(u"scene.max"_s), 10, request()), Outcome::failed(u"Unsupported scene"_s));
    // An empty run log shows that the scene was turned down before a process was started.
    EXPECT_TRUE(apps.log(u"runs.log"_s).isEmpty());
}

TEST_F(SceneConverterTest, BlenderConvertsAVersionOnceIntoTheCache)
{
    // One name covers two edge cases: an extension in capitals and a leading dash that a command
    // line could take for an option.
    const QUrl source = scene(u"-Scene.BLEND"_s);
    const Outcome first = convert(source, 10, request());
    ASSERT_EQ(first, Outcome::model(cacheURL(source, Tool::blender))) << first.message.toStdString();
    EXPECT_EQ(localPath(first.url), cacheRoot() + u'/' + cacheKey(source) + u"/scene.glb"_s);
    EXPECT_NO_THROW(loadScene(first.url));
    // The key is the only name in the root, so the staging folder is gone once the model is in
    // place.
    EXPECT_EQ(cached(), QStringList{cacheKey(source)});

    const QStringList runs = apps.log(u"runs.log"_s);
    ASSERT_EQ(runs.size(), 1);
    // Each run is logged as one JSON array with the program's name first. The checks below go by
    // position: 4 is the scene, 6 the export script and 8 the output file.
    const QJsonArray arguments = QJsonDocument::fromJson(runs.first().toUtf8()).array();
    ASSERT_EQ(arguments.size(), 9);
    EXPECT_EQ(arguments[0], u"blender"_s);
    // The name starts with "-": it goes absolute, never as an option.
    EXPECT_EQ(arguments[4], localPath(source));
    EXPECT_EQ(arguments[6], blenderExportScript());
    // Blender is told to write into the staging folder, not the entry. The model reaches the
    // entry's own path, checked above, only after the run, so a half-written file is never found
    // there.
    EXPECT_TRUE(arguments[8].toString().startsWith(cacheRoot() + u'/' + cacheKey(source) + u".part-"_s));
    EXPECT_TRUE(arguments[8].toString().endsWith(u"/scene.glb"_s));
    const QJsonObject options = lastExport().value(u"options"_s).toObject();
    EXPECT_EQ(options.value(u"export_format"_s), u"GLB"_s);
    EXPECT_EQ(options.value(u"export_animations"_s), false);
    EXPECT_EQ(options.value(u"use_visible"_s), true);
    EXPECT_EQ(options.value(u"export_cameras"_s), true);

    // The cached model is answered without a run, its entry made fresh.
    const QString entry = cacheRoot() + u'/' + cacheKey(source);
    // Dates the entry ten days back; without this the freshness check below would pass even if a
    // cache hit left the dates alone.
    age(entry, 10 * test::kDays, 10 * test::kDays);
    EXPECT_EQ(convert(source, 10, request()), first);
    EXPECT_EQ(apps.log(u"runs.log"_s).size(), 1);
    // A hit renews the modification date: from ten days, or 864,000 seconds, to less than a
    // minute.
    EXPECT_LT(modifiedAgo(entry), 60);
    // Also once Blender has gone.
    EXPECT_EQ(convert(source, 10, withoutApps()), first);
}

TEST_F(SceneConverterTest, DebiansBlenderTurnsASmallSceneIntoAModelThatLoads)
{
    const std::optional<QString> blender = test::realBlenderFolder();
    ASSERT_TRUE(blender) << "Blender is not installed (scripts/install-deps)";
    const QString path = temp.folder(u"real"_s) + u"/cube.blend"_s;
    ASSERT_TRUE(test::makeBlenderScene(*blender, path, false));
    const QUrl source = fileURL(path);
    // The request names only the real Blender's folder, so the fake in the tool folder cannot be
    // picked. The limit is 180 seconds because a real start takes far longer than a fake one.
    const Outcome outcome = convert(source, 180, {.toolFolders = {*blender}});
    ASSERT_EQ(outcome, Outcome::model(cacheURL(source, Tool::blender))) << outcome.message.toStdString();
    const SceneCounts counts = sceneCounts(loadScene(outcome.url));
    EXPECT_EQ(counts.objects, 1);
    // Six faces of two triangles each make 12. The scene also holds a sun, which the object count
    // above leaves out.
    EXPECT_EQ(counts.triangles, 12);
    EXPECT_EQ(cached(), QStringList{cacheKey(source)});
    EXPECT_TRUE(apps.log(u"runs.log"_s).isEmpty()) << "the stand-in never ran";
}

TEST_F(SceneConverterTest, ASceneWhoseNameIsNotUTF8Converts)
{
    // The description is put together by hand because scene() takes its name as a QString, which
    // cannot carry the raw byte used below.
    const QByteArray description =
        QJsonDocument(QJsonObject{{"model", model}, {"picture", picture()}}).toJson(QJsonDocument::Compact);
    // In UTF-8 the byte E9 opens a three-byte sequence, but the "n" after it cannot continue one,
    // so the name is invalid. The "n" also ends the hex escape, as it is no hex digit.
    const QByteArray path = nativePath(temp.folder(u"scenes"_s)) + "/sc\xe9ne.blend";
    QFile file;
    // Opens by the native path, so the bytes of the name reach the system unchanged.
    // AutoCloseHandle gives the descriptor to the QFile, whose close() then releases it.
    ASSERT_TRUE(file.open(::open(path.constData(), O_CREAT | O_WRONLY, 0644), QIODevice::WriteOnly,
                          QFile::AutoCloseHandle));
    file.write(description);
    file.close();
    const QUrl source = fileURL(path);
    EXPECT_EQ(convert(source, 10, request()), Outcome::model(cacheURL(source, Tool::blender)));
}

TEST_F(SceneConverterTest, WithoutTheApplicationNothingIsPrunedOrMade)
{
    // An old entry planted beforehand. It must still be the only name in the root after both
    // calls, so neither removed it nor left a folder of its own.
    QDir().mkpath(cacheRoot() + u"/0123456789abcdef01234567"_s);
    age(cacheRoot() + u"/0123456789abcdef01234567"_s, 90 * test::kDays, 90 * test::kDays);
    EXPECT_EQ(convert(scene(u"scene.blend"_s), 10, withoutApps()), Outcome::noApp(Tool::blender));
    EXPECT_EQ(convert(scene(u"scene.c4d"_s), 10, withoutApps()), Outcome::noApp(Tool::cinema4D));
    EXPECT_EQ(cached(), QStringList{u"0123456789abcdef01234567"_s});
}

TEST_F(SceneConverterTest, TheExportHidesWhatRendersHideAndVolumeOnlyMeshes)
{
    // "Haze" has nothing but a volume material and "Helper" is off in renders, so these two are
    // hidden. "Mixed" stays for its one surface material, and an empty material slot does not
    // count as a volume.
    const QJsonArray objects{
        QJsonObject{{"name", "Haze"}, {"materials", QJsonArray{QJsonObject{{"surface", false}, {"volume", true}}}}},
        QJsonObject{{"name", "Helper"}, {"hide_render", true}},
        QJsonObject{{"name", "Cube"}, {"materials", QJsonArray{QJsonObject{{"surface", true}, {"volume", false}}}}},
        QJsonObject{{"name", "Mixed"},
                    {"materials", QJsonArray{QJsonObject{{"surface", false}, {"volume", true}},
                                             QJsonObject{{"surface", true}, {"volume", false}}}}},
        QJsonObject{{"name", "Empty slot"}, {"materials", QJsonArray{QJsonValue::Null}}},
        QJsonObject{{"name", "Cam"}, {"type", "CAMERA"}},
    };
    ASSERT_EQ(convert(scene(u"a.blend"_s, {{"objects", objects}}), 10, request()).kind, Outcome::Kind::model);
    EXPECT_EQ(lastExport().value(u"hidden"_s).toArray(), (QJsonArray{"Haze", "Helper"}));

    // An exporter without the visible-only option exports the selection of
    // the visible objects.
    const QJsonArray older{"filepath", "export_format", "export_animations", "use_selection"};
    // The "known" list leaves out use_visible, so the script has to fall back to selecting. Six
    // objects less the two hidden ones leave the four expected below.
    ASSERT_EQ(convert(scene(u"b.blend"_s, {{"objects", objects}, {"known", older}}), 10, request()).kind,
              Outcome::Kind::model);
    const QJsonObject exported = lastExport();
    EXPECT_EQ(exported.value(u"selected"_s).toArray(), (QJsonArray{"Cube", "Mixed", "Empty slot", "Cam"}));
    // QJsonObject returns its keys sorted, so the expected names are in alphabetical order and not
    // in that of the call.
    EXPECT_EQ(exported.value(u"options"_s).toObject().keys(),
              (QStringList{u"export_animations"_s, u"export_format"_s, u"use_selection"_s}));
}

TEST_F(SceneConverterTest, OnlyAModelThatLoadsBecomesTheEntry)
{
    // The file decides, not the way the run ended: a whole model counts after exit code 1 or a
    // timeout, while a cut one fails. In "last three lines" the "\r\n" does not split and blank
    // lines are dropped, so "one", "two" and "three\r\nfour" are joined by spaces.
    const struct {
        const char* name;
        QJsonArray steps;
        double timeout;
        std::optional<QString> failure;  // none: a model
    } cases[] = {
        {"exit 1 after writing", {step(u"run"_s), step(u"exit"_s, 1)}, 10, std::nullopt},
        {"limit after writing", {step(u"run"_s), step(u"sleep"_s, 30)}, 3, std::nullopt},
        {"truncated, then hangs", {step(u"write"_s), step(u"truncate"_s, 100), step(u"sleep"_s, 30)}, 1,
         u"Blender took too long"_s},
        {"past the limit", {step(u"print"_s, u"Read blend\n"_s), step(u"sleep"_s, 30)}, 1, u"Blender took too long"_s},
        {"a file that does not load",
         {step(u"write"_s), step(u"truncate"_s, 20), step(u"print"_s, u"Error: export failed\n"_s)}, 10,
         u"Error: export failed"_s},
        {"last three lines",
         {step(u"print"_s, u"one\ntwo\n\nthree\r\nfour\n\n"_s), step(u"exit"_s, 1)}, 10, u"one two three\r\nfour"_s},
        {"silence", {step(u"exit"_s, 1)}, 10, u"Blender exported nothing"_s},
    };
    for (const auto& c : cases) {
        // Each case has a scene file of its own, so none is answered from the model that an
        // earlier case cached.
        const QUrl source = scene(QString::fromUtf8(c.name) + u".blend"_s, {{"steps", c.steps}});
        const Outcome outcome = convert(source, c.timeout, request());
        if (c.failure) {
            EXPECT_EQ(outcome, Outcome::failed(*c.failure)) << c.name;
            EXPECT_FALSE(cached().contains(cacheKey(source))) << c.name;
        } else {
            EXPECT_EQ(outcome, Outcome::model(cacheURL(source, Tool::blender))) << c.name;
        }
        // Holds for success and failure alike: the staging folder must go even when the run was
        // stopped at its limit.
        EXPECT_EQ(staging(), QStringList{}) << c.name;
    }
}

TEST_F(SceneConverterTest, AFailedRunKeepsTheEntryThatWasThere)
{
    const QUrl source = scene(u"s.blend"_s, {{"steps", QJsonArray{step(u"exit"_s, 1)}}});
    const QString entry = cacheRoot() + u'/' + cacheKey(source);
    // The entry holds a note but no model, so it cannot answer the request and a run is needed. As
    // that run fails, the note shows that an entry is replaced only by a finished model.
    QDir().mkpath(entry);
    QFile(entry + u"/note.txt"_s).open(QIODevice::WriteOnly);
    EXPECT_EQ(convert(source, 10, request()).kind, Outcome::Kind::failed);
    EXPECT_TRUE(QFile::exists(entry + u"/note.txt"_s));
}

TEST_F(SceneConverterTest, TwoRequestsOfOneVersionShareOneRun)
{
    // The half second before writing keeps the first run busy while the second request arrives.
    // Either thread may come first; the test does not depend on which.
    const QUrl source = scene(u"shared.blend"_s, {{"steps", QJsonArray{step(u"sleep"_s, 0.5), step(u"run"_s)}}});
    Outcome first;
    Outcome second;
    std::thread other([&] { first = convert(source, 20, request()); });
    second = convert(source, 20, request());
    other.join();
    EXPECT_EQ(first, Outcome::model(cacheURL(source, Tool::blender)));
    EXPECT_EQ(second, first);
    // Equal outcomes could also come from two runs, so the single log line is what proves the
    // sharing.
    EXPECT_EQ(apps.log(u"runs.log"_s).size(), 1);
}

TEST_F(SceneConverterTest, OneBlenderRunsAtATime)
{
    // Two different scenes cannot share a run, and the 0.4 seconds each one sleeps would make them
    // overlap if nothing held the second back.
    const QJsonObject slow{{"steps", QJsonArray{step(u"sleep"_s, 0.4), step(u"run"_s)}}};
    const QUrl one = scene(u"one.blend"_s, slow);
    const QUrl two = scene(u"two.blend"_s, slow);
    Outcome first;
    std::thread other([&] { first = convert(one, 20, request()); });
    const Outcome second = convert(two, 20, request());
    other.join();
    EXPECT_EQ(first.kind, Outcome::Kind::model);
    EXPECT_EQ(second.kind, Outcome::Kind::model);
    const QStringList runs = apps.log(u"runs.log"_s);
    EXPECT_EQ(runs.size(), 2);
    // contains() compares whole lines, so only a line that is exactly the quoted word counts, not
    // an argument array with the word somewhere inside.
    EXPECT_FALSE(runs.contains(u"\"overlap\""_s));
}

TEST_F(SceneConverterTest, ACancelStopsTheRunAndAWaitForATurn)
{
    const QUrl running = scene(u"running.blend"_s, {{"steps", QJsonArray{step(u"sleep"_s, 30)}}});
    const QUrl waiting = scene(u"waiting.blend"_s);
    auto cancel = std::make_shared<CancelFlag>();
    Request cancellable = request();
    // Both requests carry the same flag, so one cancel() has to reach the running process and the
    // request still waiting for its turn.
    cancellable.cancel = cancel;
    Outcome first;
    Outcome second;
    std::thread one([&] { first = convert(running, 60, cancellable); });
    // Gives the first conversion time to take the turn. If both started together, "waiting" could
    // run first and finish, and the expectations below would fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    std::thread two([&] { second = convert(waiting, 60, cancellable); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    cancel->cancel();
    one.join();
    two.join();
    EXPECT_EQ(first, Outcome::failed(u"Blender was stopped"_s));
    EXPECT_EQ(second, Outcome::failed(u"Blender was stopped"_s));
    // The one line belongs to the running scene; the waiting one was cancelled before its process
    // started.
    EXPECT_EQ(apps.log(u"runs.log"_s).size(), 1);
    EXPECT_EQ(cached(), QStringList{});
}

TEST_F(SceneConverterTest, Cinema4DRunsItsScriptAndStopsAtTheLicenseQuestion)
{
    // A single triangle as OBJ text, the format expected from Cinema 4D, in place of the fixture's
    // GLB.
    const QString obj = temp.file(u"fixtures/model.obj"_s, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    const QUrl converted = scene(u"scene.c4d"_s, {{"model", obj}, {"steps", QJsonArray{step(u"write"_s)}}});
    const Outcome model = convert(converted, 10, request());
    EXPECT_EQ(model, Outcome::model(cacheURL(converted, Tool::cinema4D)));
    EXPECT_TRUE(localPath(model.url).endsWith(u"/scene.obj"_s));
    // The export script lies beside the output while the tool runs and must be gone before the
    // folder becomes the entry.
    EXPECT_FALSE(QFile::exists(QFileInfo(localPath(model.url)).path() + u"/export_obj.py"_s));
    const QJsonArray arguments = QJsonDocument::fromJson(apps.log(u"runs.log"_s).first().toUtf8()).array();
    ASSERT_EQ(arguments.size(), 4);
    EXPECT_TRUE(arguments[1].toString().endsWith(u"/export_obj.py"_s));
    EXPECT_EQ(arguments[2], localPath(converted));
    const QStringList scripts = apps.log(u"scripts.log"_s);
    ASSERT_EQ(scripts.size(), 1);
    // Compares the text of the script that was run, as the path in the arguments would not show
    // what the file held.
    EXPECT_EQ(QJsonDocument::fromJson(scripts.first().toUtf8()).array().first(), cinema4DExportScript());

    // The question in two pieces, while the interpreter waits for an answer.
    const QUrl asking = scene(u"asking.c4d"_s, {{"steps", QJsonArray{step(u"print"_s, u"Enter the lic"_s),
                                                                     step(u"sleep"_s, 0.3),
                                                                     step(u"print"_s, u"ense method: "_s),
                                                                     step(u"write"_s), step(u"sleep"_s, 30)}}});
    // The question is recognised only if the output is collected across reads, and without waiting
    // for a line break, since it ends in none. It also wins over the model written after it.
    EXPECT_EQ(convert(asking, 60, request()), Outcome::needsLicense());
    EXPECT_FALSE(cached().contains(cacheKey(asking)));
    EXPECT_EQ(staging(), QStringList{});
}

} // namespace
} // namespace tarnwick::SceneConverter
