/*
 * Runs ThemeStore against a real themes.json and Defaults, and checks what it loads, what it
 * writes and when it announces a change. Building a second store on the same Defaults stands in
 * for a restart, since the saved choice and the file are read at construction. Loading leaves the
 * file alone; a file with unusable content is copied aside before the first write replaces it.
 * Failures are produced with injected file errors, a folder in the file's place, pipes and links.
 * A failed save still changes the themes in memory.
 */
#include "core/theme/AppearanceMode.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeStore.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/store/AppFolders.h"
#include "platform/store/Defaults.h"
#include "support/ChildRun.h"
#include "support/TempHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace std::chrono_literals;

namespace {

// Counts announcements from the shared notifier and offers raw access to the files, so tests can
// compare what the store holds with what is on disk.
class ThemeStoreTest : public TempHomeTest {
protected:
    ThemeStoreTest()
    {
        // The notifier is shared and outlives the fixture. Passing receiver as the context ends
        // the connection when the fixture is destroyed, so a later announcement cannot reach a
        // dead counter.
        QObject::connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, &receiver, [this] { ++announced; });
    }

    QString themesFile() const { return AppFolders::dataFile("themes.json"); }

    // Replaces the whole file, and the bytes are flushed when the QFile goes out of scope, before
    // the caller builds a store. A failed ASSERT leaves this helper but not the calling test.
    void writeThemes(const QByteArray& bytes) const
    {
        QFile file(themesFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void writeThemes(const QJsonArray& themes) const { writeThemes(QJsonDocument(themes).toJson()); }

    // A file that cannot be opened gives the same empty result as an empty file, so tests that
    // care about the difference also check that the file exists.
    QByteArray fileBytes(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QJsonArray storedThemes() const { return QJsonDocument::fromJson(fileBytes(themesFile())).array(); }

    // QDir::System is needed because Qt leaves out dangling links and pipes without it, and some
    // tests put just those under these names.
    QStringList brokenCopies() const
    {
        return QDir(AppFolders::applicationData()).entryList({"themes.json.broken-*"}, QDir::AllEntries | QDir::System);
    }

    // Starts from a complete built-in so that the entry can be read, and uses the id as the name
    // too. Tests then spoil single fields.
    static QJsonObject themeObject(const QString& id, const QString& like = "graphite")
    {
        QJsonObject object = ThemeSpec::builtIn(like)->toJson();
        object["id"] = id;
        object["name"] = id;
        return object;
    }

    // duplicate() gives a random id and clears the built-in flag; the id is replaced here so that
    // tests can find the theme again.
    static ThemeSpec custom(const QString& id, const QString& name = "Mine")
    {
        ThemeSpec theme = ThemeSpec::graphite().duplicate();
        theme.id = id;
        theme.name = name;
        return theme;
    }

    static QStringList ids(const QList<ThemeSpec>& themes)
    {
        QStringList result;
        for (const ThemeSpec& theme : themes)
            result << theme.id;
        return result;
    }

    QObject receiver;
    // Tests set this back to 0 after their preparation when they want to count a single step.
    int announced = 0;
};

// Refuses one call on every path that contains `part`.
class Refusal : public FileSystemFaults {
public:
    Refusal(Call call, QString part, int error) : call_(call), part_(std::move(part)), error_(error) {}
    // Zero lets the call through and any other value is the errno it fails with. Both the kind of
    // call and the path must match, so other access to the same file goes on working.
    int error(Call call, const QString& path) override
    {
        return call == call_ && path.contains(part_) ? error_ : 0;
    }

private:
    Call call_;
    QString part_;
    int error_;
};

} // namespace

TEST_F(ThemeStoreTest, AFirstStartUsesGraphiteAndWritesNothing)
{
    ThemeStore store(Defaults::standard());
    EXPECT_EQ(store.current(), ThemeSpec::graphite());
    EXPECT_TRUE(store.custom().isEmpty());
    EXPECT_TRUE(store.overrides().isEmpty());
    EXPECT_EQ(store.filePath(), themesFile());
    EXPECT_FALSE(QFile::exists(themesFile()));
    EXPECT_TRUE(brokenCopies().isEmpty());
    // The list follows a fixed order, which other tests rely on when they take bauhaus as
    // builtIns()[1].
    EXPECT_EQ(ids(store.themes()), QStringList({"graphite", "bauhaus", "mono-flat", "instrument", "digicoral", "teenage"}));

    // With a folder given, the file goes into a Tarnwick folder below it, and that folder exists
    // as soon as the store has been built.
    ThemeStore elsewhere(Defaults::standard(), temp.path());
    EXPECT_EQ(elsewhere.filePath(), temp / "Tarnwick/themes.json");
    EXPECT_TRUE(QFileInfo(temp / "Tarnwick").isDir());
}

TEST_F(ThemeStoreTest, TheSavedChoiceFollowsSuccessorsAndFallsBackToGraphite)
{
    // Former ids lead to a successor, such as noir to digicoral, or to graphite. An id found
    // nowhere gives graphite as well, and "mine" is found in the file written below.
    const struct {
        const char* saved;
        const char* current;
    } cases[] = {
        {"bauhaus", "bauhaus"}, {"noir", "digicoral"}, {"mono", "mono-flat"}, {"flat", "mono-flat"},
        {"warm", "graphite"}, {"midnight", "graphite"}, {"gone-custom", "graphite"}, {"mine", "mine"},
    };
    writeThemes(QJsonArray{themeObject("mine")});
    for (const auto& test : cases) {
        Defaults::standard().set("currentThemeID", test.saved);
        // The choice is read at construction, so each row needs its own store. The setting keeps
        // the old word: after "noir" the store shows digicoral but "noir" stays saved.
        ThemeStore store(Defaults::standard());
        EXPECT_EQ(store.current().id, test.current) << test.saved;
        // Choosing at load neither rewrites the setting nor announces.
        EXPECT_EQ(Defaults::standard().text("currentThemeID"), test.saved);
    }
    EXPECT_EQ(announced, 0);
}

TEST_F(ThemeStoreTest, LoadingDropsRetiredAndBadThemesAndKeepsTheFileUntilTheNextWrite)
{
    // Eight entries go in and four come out. The midnight and flat entries are retired, bad has a
    // five-digit colour and 42 is no object; first and mine remain as custom themes, bauhaus and
    // teenage as overrides.
    QJsonObject bad = themeObject("bad");
    bad["danger"] = "#12345";
    QJsonObject bauhaus = themeObject("bauhaus", "bauhaus");
    bauhaus["flat"] = true;
    QJsonObject dark = bauhaus["dark"].toObject();
    dark["stroke"] = "#E8E4DA";
    bauhaus["dark"] = dark;
    QJsonObject light = bauhaus["light"].toObject();
    light["stroke"] = "#141414";
    bauhaus["light"] = light;
    QJsonObject teenage = themeObject("teenage", "teenage");
    teenage["folderSaturation"] = 0.3;
    teenage["isBuiltIn"] = false;
    QJsonObject claimsBuiltIn = themeObject("mine");
    claimsBuiltIn["isBuiltIn"] = true;
    writeThemes(QJsonArray{themeObject("midnight"), themeObject("first"), bad, themeObject("flat"),
                           bauhaus, teenage, claimsBuiltIn, 42});
    const QByteArray original = fileBytes(themesFile());

    ThemeStore store(Defaults::standard());
    EXPECT_EQ(ids(store.custom()), QStringList({"first", "mine"}));
    // The built-in flag in the file is not believed in either direction: mine claims it and loses
    // it, while teenage denies it and gets it back.
    EXPECT_FALSE(store.custom()[1].isBuiltIn);
    ASSERT_EQ(store.overrides().keys(), QStringList({"bauhaus", "teenage"}));
    const ThemeSpec& migrated = store.overrides()["bauhaus"];
    // The two stroke colours and the flat flag written above are replaced while loading, and a
    // teenage folderSaturation of 0.3 becomes 0.8. These corrections live in memory until
    // something is saved.
    EXPECT_FALSE(migrated.flat);
    EXPECT_EQ(migrated.dark.stroke, 0x3A3833u);
    EXPECT_EQ(migrated.light.stroke, 0xD3CDBFu);
    EXPECT_TRUE(store.overrides()["teenage"].isBuiltIn);
    EXPECT_EQ(store.overrides()["teenage"].folderSaturation, 0.8);
    EXPECT_TRUE(store.isOverridden("bauhaus"));
    EXPECT_EQ(store.builtIns()[1], migrated);
    // Nothing is written or copied by loading.
    EXPECT_EQ(fileBytes(themesFile()), original);
    EXPECT_TRUE(brokenCopies().isEmpty());

    // The first write would lose the entries that were dropped, so the original bytes are put
    // under a dated name first.
    store.save(custom("new"));
    ASSERT_EQ(brokenCopies().size(), 1);
    const QString copy = brokenCopies().front();
    EXPECT_TRUE(QRegularExpression("^themes\\.json\\.broken-\\d{4}-\\d\\d-\\d\\d-\\d{6}$").match(copy).hasMatch())
        << copy.toStdString();
    EXPECT_EQ(fileBytes(AppFolders::dataFile(copy)), original);
    QStringList written;
    for (const QJsonValue& theme : storedThemes())
        written << theme["id"].toString();
    // Overrides come before custom themes in the written file, and a newly saved custom theme goes
    // to the end.
    EXPECT_EQ(written, QStringList({"bauhaus", "teenage", "first", "mine", "new"}));

    // The copy is made once.
    store.save(custom("newer"));
    EXPECT_EQ(brokenCopies().size(), 1);
}

TEST_F(ThemeStoreTest, AnUnparsableOrNonArrayFileIsCopiedAsideBeforeAnArrayReplacesIt)
{
    // One valid JSON value that is no array, one array cut short and one empty file: none can be
    // read as a list of themes, and all three are kept.
    for (const QByteArray& content : {QByteArray(R"({"id": "graphite"})"), QByteArray("[{"), QByteArray("")}) {
        // Copies from the previous round are removed, because exactly one is expected below.
        for (const QString& copy : brokenCopies())
            QFile::remove(AppFolders::dataFile(copy));
        writeThemes(content);
        ThemeStore store(Defaults::standard());
        EXPECT_TRUE(store.custom().isEmpty());
        EXPECT_TRUE(store.overrides().isEmpty());

        store.remove("nothing-here");  // still rewrites the file
        // The count matters for the empty file: reading a missing copy would also give empty
        // bytes, so the comparison below could not tell them apart.
        ASSERT_EQ(brokenCopies().size(), 1) << content.constData();
        EXPECT_EQ(fileBytes(AppFolders::dataFile(brokenCopies().front())), content);
        EXPECT_TRUE(QJsonDocument::fromJson(fileBytes(themesFile())).isArray());
    }
}

TEST_F(ThemeStoreTest, ATakenCopyNameGetsSixMoreCharacters)
{
    writeThemes(QByteArray("not json"));
    ThemeStore store(Defaults::standard());
    // Any entry holds a name, a dangling link too; cover the seconds the
    // copy may fall in.
    const QDateTime now = QDateTime::currentDateTime();
    // Covering 30 seconds from now keeps the name taken even when saving falls into a later second
    // than the one read above.
    for (int second = 0; second < 30; ++second) {
        const QString name = "themes.json.broken-" + now.addSecs(second).toString("yyyy-MM-dd-HHmmss");
        ASSERT_TRUE(QFile::link(temp / "missing", AppFolders::dataFile(name)));
    }

    store.save(custom("new"));
    // A dot and six capital hex digits after the dated name mark the one real copy among the
    // prepared links.
    const QStringList copies = brokenCopies().filter(QRegularExpression("\\.[0-9A-F]{6}$"));
    ASSERT_EQ(copies.size(), 1) << brokenCopies().join(' ').toStdString();
    EXPECT_EQ(fileBytes(AppFolders::dataFile(copies.front())), "not json");
    // Thirty links and one copy make 31, so no link was removed to make room.
    EXPECT_EQ(brokenCopies().size(), 31);
    // Cutting off 7 characters, the dot and six digits, gives the name that was taken; it must
    // still be a link, not a file written over it.
    EXPECT_TRUE(QFileInfo(AppFolders::dataFile(copies.front().chopped(7))).isSymLink());
}

TEST_F(ThemeStoreTest, OnlyTheExactOlderInstrumentPaletteIsReplaced)
{
    // These nine colours are an earlier dark palette of instrument. An override that still holds
    // exactly these was not edited there, so it takes the built-in's present dark palette.
    QJsonObject older = themeObject("instrument", "instrument");
    older["dark"] = QJsonObject{{"sidebar", "#0E0E0E"}, {"chrome", "#121212"}, {"base", "#161616"},
                                {"pane", "#1B1B1B"}, {"elevated", "#242424"}, {"stroke", "#2E2E2E"},
                                {"text", "#F2F1ED"}, {"textDim", "#8C8A85"}, {"rowHover", "#202020"}};
    writeThemes(QJsonArray{older});
    EXPECT_EQ(ThemeStore(Defaults::standard()).overrides()["instrument"].dark, ThemeSpec::builtIn("instrument")->dark);

    // One row changes text by a single step, from 0xED to 0xEE in blue, and the other adds an
    // optional role to the nine. Either counts as a user's edit and keeps the stored palette.
    for (const auto& [role, value] : {std::pair{"text", "#F2F1EE"}, std::pair{"shelf", "#000000"}}) {
        QJsonObject changed = older;
        QJsonObject dark = changed["dark"].toObject();
        dark[role] = value;
        changed["dark"] = dark;
        writeThemes(QJsonArray{changed});
        const ThemePalette kept = ThemeStore(Defaults::standard()).overrides()["instrument"].dark;
        EXPECT_EQ(kept.sidebar, 0x0E0E0Eu) << role;
        EXPECT_NE(kept, ThemeSpec::builtIn("instrument")->dark) << role;
    }
}

TEST_F(ThemeStoreTest, SelectSaveResetAndDeleteAnnounceOnlyWhatChangesTheCurrentTheme)
{
    ThemeStore store(Defaults::standard());
    int currentChanges = 0;
    QObject::connect(&store, &ThemeStore::currentChanged, &receiver, [&] { ++currentChanges; });

    // Selecting stores the id in Defaults and announces, but themes.json is not created, because
    // no theme was changed.
    store.select(*ThemeSpec::builtIn("bauhaus"));
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(currentChanges, 1);
    EXPECT_EQ(Defaults::standard().text("currentThemeID"), "bauhaus");
    EXPECT_FALSE(QFile::exists(themesFile()));

    // Resetting what was never overridden writes and announces nothing.
    store.resetOverride("bauhaus");
    EXPECT_FALSE(QFile::exists(themesFile()));
    EXPECT_EQ(announced, 1);

    ThemeSpec edited = *ThemeSpec::builtIn("bauhaus");
    edited.accent = 0x123456;
    edited.dark.statusText = 0x010203;
    // A wrong id is planted so that the check below proves that saving the current theme stores
    // the choice again.
    Defaults::standard().set("currentThemeID", "stale");
    store.save(edited);  // the current theme: selected again
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(store.current(), edited);
    EXPECT_EQ(Defaults::standard().text("currentThemeID"), "bauhaus");
    EXPECT_TRUE(store.isOverridden("bauhaus"));
    ASSERT_EQ(storedThemes().size(), 1);
    EXPECT_EQ(ThemeSpec::fromJson(storedThemes()[0].toObject()), edited);

    // The second save has the same id and replaces the first, while "b" is appended. None of this
    // reaches the notifier, as bauhaus is current.
    store.save(custom("a", "first"));
    store.save(custom("a", "second"));
    store.save(custom("b"));
    EXPECT_EQ(announced, 2);  // none of them is current
    // setCustom() accepts a repeated id. Saving "a" then replaces the first match and leaves the
    // twin behind it untouched.
    QList<ThemeSpec> twice = store.custom();
    twice.insert(1, custom("a", "twin"));
    store.setCustom(twice);
    store.save(custom("a", "third"));
    EXPECT_EQ(ids(store.custom()), QStringList({"a", "a", "b"}));
    EXPECT_EQ(store.custom()[0].name, "third");
    EXPECT_EQ(store.custom()[1].name, "twin");

    // Removing the override of the current theme also changes what is shown, so the store goes
    // back to the definition and announces once.
    store.resetOverride("bauhaus");  // current: back to the definition
    EXPECT_EQ(announced, 3);
    EXPECT_EQ(store.current(), *ThemeSpec::builtIn("bauhaus"));
    EXPECT_FALSE(store.isOverridden("bauhaus"));

    store.remove("bauhaus");  // a built-in cannot be deleted; nothing to reset
    EXPECT_EQ(announced, 3);
    EXPECT_EQ(store.builtIns().size(), 6);
}

TEST_F(ThemeStoreTest, DeletingTheCurrentCustomThemeSelectsTheGraphiteDefinition)
{
    ThemeSpec graphite = ThemeSpec::graphite();
    graphite.accent = 0xABCDEF;
    {
        ThemeStore store(Defaults::standard());
        // Saving under a built-in's id makes an override. It stays in the file throughout, which
        // is why one stored theme is left after the removal.
        store.save(graphite);
        store.save(custom("mine"));
        store.select(store.custom().front());
        announced = 0;

        store.remove("mine");
        EXPECT_EQ(announced, 1);
        // Removal falls back to the plain definition without the accent 0xABCDEF, although an
        // override of graphite exists.
        EXPECT_EQ(store.current(), ThemeSpec::graphite());
        EXPECT_TRUE(store.custom().isEmpty());
        EXPECT_EQ(storedThemes().size(), 1);
    }
    // After a restart the choice is found in the list: the override.
    ThemeStore restarted(Defaults::standard());
    EXPECT_EQ(restarted.current(), graphite);
}

// The themes sheet previews a theme by making it current without storing
// it: deleting it then must not count as deleting the user's choice.
TEST_F(ThemeStoreTest, DeletingAThemeOnlyPreviewedPutsTheStoredChoiceBack)
{
    {
        ThemeStore store(Defaults::standard());
        store.select(*ThemeSpec::builtIn("bauhaus"));
        store.save(custom("mine"));
        // The preview changes current() but not currentThemeID, and remove() relies on that
        // difference: it returns to bauhaus, the stored id, where a selected theme would have
        // given way to graphite.
        store.preview(store.custom().front());
        announced = 0;

        store.remove("mine");
        EXPECT_EQ(store.current(), *ThemeSpec::builtIn("bauhaus"));
        EXPECT_EQ(Defaults::standard().text("currentThemeID"), "bauhaus");
        EXPECT_EQ(announced, 1) << "the program is drawn in the choice again";
        EXPECT_TRUE(store.custom().isEmpty());
    }
    ThemeStore restarted(Defaults::standard());
    EXPECT_EQ(restarted.current().id, "bauhaus");
}

TEST_F(ThemeStoreTest, AFailedWriteIsReportedAndTheChangeStaysInMemory)
{
    // The store is built while no file exists, so loading succeeds and the failures below come
    // from writing alone.
    ThemeStore store(Defaults::standard());
    store.select(custom("mine"));
    // A folder where the file goes: the atomic replacement cannot happen.
    ASSERT_TRUE(QDir().mkpath(themesFile() + "/kept"));
    announced = 0;

    ThemeSpec edited = custom("mine", "Edited");
    // The exception arrives after the change has been made: the list, the current theme and the
    // announcement are all as after a successful save. A caller that catches it must not apply the
    // edit again.
    EXPECT_THROW(store.save(edited), ThemeStore::SaveError);
    EXPECT_EQ(store.custom(), QList<ThemeSpec>{edited});
    EXPECT_EQ(store.current(), edited);
    EXPECT_EQ(announced, 1);
    try {
        store.remove("mine");
        ADD_FAILURE() << "the failed write was not reported";
    } catch (const ThemeStore::SaveError& error) {
        EXPECT_TRUE(error.message().contains("themes.json")) << error.message().toStdString();
    }
    EXPECT_TRUE(store.custom().isEmpty());
    EXPECT_EQ(store.current(), ThemeSpec::graphite());
    // The folder and its content are still there, so the failed replacement did not clear the path
    // first.
    EXPECT_TRUE(QFileInfo::exists(themesFile() + "/kept"));
}

TEST_F(ThemeStoreTest, AnUnreadableFileIsNeverReplacedAndSaidOnce)
{
    writeThemes(QJsonArray{themeObject("mine")});
    const QByteArray original = fileBytes(themesFile());
    {
        // Reading alone is refused, so a write would go through. That the bytes stay the same
        // shows that the store itself holds back from a file it could not read.
        Refusal refusal(FileSystemFaults::Call::read, "themes.json", EACCES);
        ThemeStore store(Defaults::standard());
        EXPECT_TRUE(store.custom().isEmpty());

        try {
            store.save(custom("new"));
            ADD_FAILURE() << "the unsaved session was not reported";
        } catch (const ThemeStore::SaveError& error) {
            EXPECT_TRUE(error.message().contains("themes.json")) << error.message().toStdString();
        }
        EXPECT_EQ(ids(store.custom()), QStringList{"new"});
        // The first failed save has told the user that this session is not kept. Later changes go
        // on in memory without another exception and are not written either.
        EXPECT_NO_THROW(store.save(custom("newer")));
        EXPECT_NO_THROW(store.remove("new"));
    }
    EXPECT_EQ(fileBytes(themesFile()), original);
    // No copy is made, as the content could not be read and the file stays where it is.
    EXPECT_TRUE(brokenCopies().isEmpty());
}

TEST_F(ThemeStoreTest, ABrokenFileIsNotReplacedWhileItsCopyCannotBeMade)
{
    writeThemes(QByteArray("[{\"id\": "));
    ThemeStore store(Defaults::standard());
    {
        // The copy's creation fails with a full disk while themes.json itself could still be
        // written. Going ahead would destroy the one remaining version of the broken content, so
        // the save fails instead.
        Refusal refusal(FileSystemFaults::Call::create, ".broken-", ENOSPC);
        EXPECT_THROW(store.save(custom("new")), ThemeStore::SaveError);
        EXPECT_EQ(fileBytes(themesFile()), "[{\"id\": ");
        EXPECT_TRUE(brokenCopies().isEmpty());
        EXPECT_EQ(ids(store.custom()), QStringList{"new"});
    }
    // With the refusal gone the next save tries the copy again, and then writes both themes: "new"
    // was kept in memory when its own save failed. An unreadable file, by contrast, is not tried
    // again.
    store.save(custom("newer"));
    ASSERT_EQ(brokenCopies().size(), 1);
    EXPECT_EQ(fileBytes(AppFolders::dataFile(brokenCopies().front())), "[{\"id\": ");
    EXPECT_EQ(storedThemes().size(), 2);
}

// A named pipe or a link to a device in place of the file is never read:
// the store starts at once from the built-in themes, and the next change
// keeps a copy of what was there before it writes a file in its place,
// never through the link into what it leads to.
TEST_F(ThemeStoreTest, APipeOrALinkToADeviceInPlaceOfTheFileStartsTheStoreFromItsDefaults)
{
    // lstat describes the entry itself; stat would follow a link and report the kind of its
    // target.
    const auto kind = [](const QString& path) {
        struct stat status;
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
            return QString("nothing");
        return QString(S_ISREG(status.st_mode) ? "file" : S_ISFIFO(status.st_mode) ? "pipe" : S_ISLNK(status.st_mode) ? "link" : "other");
    };
    // Nobody writes to this pipe, so opening it for reading in the ordinary way would block
    // without end.
    const QString pipeElsewhere = AppFolders::dataFile("elsewhere.pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipeElsewhere).constData(), 0600), 0);
    const struct {
        const char* name;
        std::function<int(const QByteArray&)> make;
        const char* kept; // what the copy aside is; none when nothing is changed
    } cases[] = {
        {"a pipe", [](const QByteArray& path) { return ::mkfifo(path.constData(), 0600); }, "pipe"},
        {"a link to /dev/zero", [](const QByteArray& path) { return ::symlink("/dev/zero", path.constData()); }, nullptr},
        {"a link to a pipe",
         [&](const QByteArray& path) { return ::symlink(QFile::encodeName(pipeElsewhere).constData(), path.constData()); },
         "link"},
    };
    Defaults::standard().set("currentThemeID", QString("bauhaus"));
    for (const auto& [name, make, kept] : cases) {
        // Removing a link deletes the link and not what it points to, so elsewhere.pipe survives
        // from one round to the next.
        QFile::remove(themesFile());
        for (const QString& copy : brokenCopies())
            QFile::remove(AppFolders::dataFile(copy));
        ASSERT_EQ(make(QFile::encodeName(themesFile())), 0) << name;
        // A store that opened the pipe would hang, and one that read /dev/zero would take memory
        // without end. Running it apart with 20 seconds and a limit of 1 << 30 on added address
        // space turns either into a missing result.
        const std::optional<QByteArray> seen = runInChild(
            [&] {
                ThemeStore store(Defaults::standard());
                // The summary is taken before anything is saved: the stored choice must work
                // without a readable file, and the count of custom themes and overrides must be 0.
                QByteArray summary = store.current().id.toUtf8() + ' '
                    + QByteArray::number(store.custom().size() + store.overrides().size());
                // Only what cannot reach a real device is changed.
                if (kept)
                    store.save(custom("new"));
                return summary;
            },
            {.time = 20s, .moreAddressSpace = quint64(1) << 30});
        ASSERT_TRUE(seen) << name << ": the store hung or failed";
        EXPECT_EQ(*seen, "bauhaus 0") << name;
        if (!kept)
            continue;
        // The path now holds a regular file, so the save replaced the entry instead of writing
        // into the pipe or through the link.
        EXPECT_EQ(kind(themesFile()), "file") << name;
        EXPECT_EQ(ids(ThemeStore(Defaults::standard()).custom()), QStringList{"new"}) << name;
        ASSERT_EQ(brokenCopies().size(), 1) << name;
        // The copy aside is the old entry itself, still a pipe or a link, and not a file with its
        // content.
        EXPECT_EQ(kind(AppFolders::dataFile(brokenCopies().front())), kept) << name;
        // For the link case this shows that its target was neither replaced nor moved.
        EXPECT_EQ(kind(pipeElsewhere), "pipe") << name;
    }
}

TEST_F(ThemeStoreTest, TheAppearanceModeReadsOnlyExactWords)
{
    // Matching respects case, so "Light" is unknown. Unknown words and an unset value give dark,
    // not system.
    const struct {
        QVariant stored;
        AppearanceMode::Value mode;
    } cases[] = {
        {"system", AppearanceMode::system}, {"light", AppearanceMode::light}, {"dark", AppearanceMode::dark},
        {"Light", AppearanceMode::dark}, {QVariant(), AppearanceMode::dark}, {"sepia", AppearanceMode::dark},
    };
    for (const auto& test : cases) {
        Defaults::standard().set("appearanceMode", test.stored);
        EXPECT_EQ(AppearanceMode::load(Defaults::standard()), test.mode) << test.stored.toString().toStdString();
    }
}
