/*
 * Exercises the key-value settings store against real JSON files in a temporary home, along with
 * the folder paths it relies on. Tests usually write through one store, let it go out of scope or
 * flush it, and then read the result through a second store or straight from the file. This covers
 * value types, conversions, change signals, stores sharing a file, and files that cannot be used.
 * The standard store is shared by the whole process, so the tests that use it depend on a
 * temporary home being in place first.
 */
#include "platform/store/AppFolders.h"
#include "platform/store/Defaults.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace Qt::StringLiterals;

namespace {

class DefaultsTest : public TempHomeTest {
protected:
    QString path() const { return temp / "defaults.json"; }
};

QByteArray fileContents(const QString& path)
{
    // A file that cannot be opened gives the same result as an empty one, so tests that care about
    // absence ask QFile::exists.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(DefaultsTest, EveryTypeSurvivesARestart)
{
    // The explicit length keeps the leading zero byte; without it the byte array would end at that
    // zero and be empty.
    const QVariantMap dictionary{{"name", "left"}, {"count", 3}, {"blob", QByteArray("\x00\x01", 2)}};
    const QVariantList list{"a", 2, 2.5, true, QVariantList{"nested"}};
    {
        // Nothing here calls flush, so the values reach the file only if the store writes its
        // pending changes when the scope ends.
        Defaults store(path());
        store.set("flag", true);
        store.set("integer", 42);
        // 2^53 is the end of the range in which a double holds every integer exactly, so this
        // checks the edge of what JSON numbers commonly carry.
        store.set("large", qint64(1) << 53);
        store.set("number", 0.25);
        store.set("text", u"Složka ⟦x⟧"_s);
        store.set("list", list);
        store.set("dictionary", dictionary);
        // These four bytes include a zero and 0xff, which is never valid in UTF-8, so they cannot
        // survive as ordinary text and need an encoding that restores them exactly.
        store.set("data", QByteArray("\xff\x00{}", 4));
        store.set("strings", QStringList{"x", "y"});
    }
    Defaults reopened(path());
    EXPECT_TRUE(reopened.flag("flag"));
    EXPECT_EQ(reopened.integer("integer"), 42);
    EXPECT_EQ(reopened.integer("large"), qint64(1) << 53);
    EXPECT_DOUBLE_EQ(reopened.number("number"), 0.25);
    EXPECT_EQ(reopened.text("text"), u"Složka ⟦x⟧"_s);
    EXPECT_EQ(reopened.data("data"), QByteArray("\xff\x00{}", 4));
    EXPECT_EQ(reopened.list("strings"), (QVariantList{"x", "y"}));

    const auto storedList = reopened.list("list");
    ASSERT_TRUE(storedList);
    EXPECT_EQ(storedList->at(0).toString(), "a");
    EXPECT_EQ(storedList->at(1).toLongLong(), 2);
    EXPECT_DOUBLE_EQ(storedList->at(2).toDouble(), 2.5);
    // The type itself is compared because toBool would also accept a 1, hiding a boolean that came
    // back as a number.
    EXPECT_EQ(storedList->at(3).typeId(), QMetaType::Bool);
    EXPECT_EQ(storedList->at(4).toList().value(0).toString(), "nested");

    const auto storedDictionary = reopened.dictionary("dictionary");
    ASSERT_TRUE(storedDictionary);
    EXPECT_EQ(storedDictionary->value("name").toString(), "left");
    EXPECT_EQ(storedDictionary->value("count").toLongLong(), 3);
    EXPECT_EQ(storedDictionary->value("blob").toByteArray(), QByteArray("\x00\x01", 2));
}

TEST_F(DefaultsTest, AbsentValuesAreToldApartFromFalseAndZero)
{
    Defaults store(path());
    EXPECT_FALSE(store.contains("flag"));
    EXPECT_FALSE(store.flag("flag"));
    EXPECT_EQ(store.integer("flag"), 0);
    EXPECT_FALSE(store.text("flag"));
    EXPECT_FALSE(store.value("flag").isValid());

    // The flag reader gives false both before and after this line; contains is what tells a stored
    // false from a missing key.
    store.set("flag", false);
    EXPECT_TRUE(store.contains("flag"));
    EXPECT_FALSE(store.flag("flag"));

    store.remove("flag");
    EXPECT_FALSE(store.contains("flag"));
}

TEST_F(DefaultsTest, TypedReadersConvertOnlyWhereTheTypesAllow)
{
    Defaults store(path());
    store.set("number", 2.75);
    store.set("yes", "YES");
    store.set("digits", "12");
    store.set("list", QVariantList{1});

    // 2.75 is cut to 2 as an integer and counts as true because it is not zero, yet it is not
    // turned into text. Digits held as text do convert to a number, but are not handed out as
    // bytes.
    EXPECT_EQ(store.integer("number"), 2);
    EXPECT_TRUE(store.flag("number"));
    EXPECT_FALSE(store.text("number"));
    EXPECT_TRUE(store.flag("yes"));
    EXPECT_EQ(store.integer("digits"), 12);
    EXPECT_FALSE(store.dictionary("list"));
    EXPECT_FALSE(store.data("digits"));
    EXPECT_EQ(store.integer("list"), 0);
}

TEST_F(DefaultsTest, NumbersThatAreNotFiniteOrBeyondAnIntegerCountAsAbsent)
{
    // The texts spell values that parse as doubles without being finite. "top" is 2^63 - 1, which
    // a double would round up to 2^63 and so out of range, hence it must be read as an integer.
    // "bottom" is exactly -2^63, which a double holds without rounding.
    temp.file("defaults.json", R"({"nan": "nan", "inf": " inf", "minusInf": "-inf", "huge": 1e300,
                                    "hugeText": "1e300", "negative": -1e300, "fraction": 2.75, "text": "x",
                                    "spelt": "2.5", "top": 9223372036854775807, "bottom": -9.223372036854775808e18})");
    Defaults store(path());
    for (const char* key : {"nan", "inf", "minusInf"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(store.contains(key));
        EXPECT_EQ(store.storedNumber(key), std::nullopt);
        EXPECT_EQ(store.number(key), 0);
        EXPECT_EQ(store.storedInteger(key), std::nullopt);
        EXPECT_EQ(store.integer(key), 0);
    }
    for (const char* key : {"huge", "hugeText", "negative"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store.storedInteger(key), std::nullopt);
        EXPECT_EQ(store.integer(key), 0);
        // A number too large for an integer is still a valid double: 1e300 has no stored integer
        // but reads back in full here. The absolute value lets the negative case share the check.
        EXPECT_EQ(std::abs(*store.storedNumber(key)), 1e300);
    }
    EXPECT_EQ(store.storedInteger("fraction"), 2);
    EXPECT_EQ(store.storedInteger("spelt"), 2);
    EXPECT_EQ(store.storedInteger("text"), 0) << "a text that is no number reads as zero, as before";
    EXPECT_EQ(store.storedNumber("text"), 0);
    EXPECT_EQ(store.storedInteger("top"), std::numeric_limits<qint64>::max());
    EXPECT_EQ(store.storedInteger("bottom"), std::numeric_limits<qint64>::min());
    EXPECT_EQ(store.storedInteger("absent"), std::nullopt);
    EXPECT_EQ(store.storedNumber("absent"), std::nullopt);

    // The range is open at the top and closed at the bottom: 2^63 is one more than the largest
    // qint64, while -2^63 is the smallest one.
    EXPECT_EQ(truncatedInteger(9223372036854775808.0), std::nullopt);
    EXPECT_EQ(truncatedInteger(-9223372036854775808.0), std::numeric_limits<qint64>::min());
    // Truncation goes towards zero, so -0.5 gives 0, where rounding down would give -1.
    EXPECT_EQ(truncatedInteger(-0.5), 0);
    EXPECT_EQ(truncatedInteger(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
}

TEST_F(DefaultsTest, ChangesAreSignalledOncePerRealChange)
{
    Defaults store(path());
    QStringList changes;
    // A connection to a lambda without a context object is direct, so each key is appended before
    // the set or remove that caused it returns.
    QObject::connect(&store, &Defaults::changed, [&](const QString& key) { changes << key; });

    store.set("a", 1);
    store.set("a", 1);          // same value
    store.set("a", qint64(1));  // same value, other integer type
    store.set("a", 1.5);
    store.set("b", "x");
    store.remove("b");
    store.remove("b");          // already gone
    store.set("a", QVariant()); // invalid removes

    // Eight calls leave five entries: "a" set to 1, "a" changed to 1.5, "b" set, "b" removed, and
    // "a" removed by the invalid value.
    EXPECT_EQ(changes, (QStringList{"a", "a", "b", "b", "a"}));
}

TEST_F(DefaultsTest, TwoStoresOnOneFileEachKeepTheOthersKeys)
{
    temp.file("defaults.json", R"({"language": "cs", "shared": 1, "dropped": true})");
    // Both stores exist before either one writes. A store that saved its whole own copy could
    // bring back "dropped" or erase the other's keys, so a save has to merge just its own changes
    // into the current file.
    Defaults first(path());
    Defaults second(path());
    first.set("toolSettings", "first's");
    first.remove("dropped");
    second.set("columnWidths", QVariantMap{{"name", 240}});
    second.set("shared", 2);
    first.flush();
    second.flush();
    // The first writes again after the second: only its own change goes in.
    first.set("toolSettings", "first's, later");
    first.flush();

    const QJsonObject written = QJsonDocument::fromJson(fileContents(path())).object();
    EXPECT_EQ(written.value("language").toString(), "cs") << "a key neither store touched";
    EXPECT_EQ(written.value("toolSettings").toString(), "first's, later");
    EXPECT_EQ(written.value("columnWidths").toObject().value("name").toInt(), 240);
    EXPECT_EQ(written.value("shared").toInt(), 2);
    EXPECT_FALSE(written.contains("dropped")) << "the second store never wrote back what the first removed";
    // Three keys at the start, less "dropped", plus "toolSettings" and "columnWidths", make four.
    EXPECT_EQ(written.size(), 4);
}

TEST_F(DefaultsTest, StoresSavingAtOnceFromSeveralThreadsLoseNoKey)
{
    // Each thread's store writes its own keys over and over while the others
    // do the same; every write reads the file again under the lock.
    constexpr int kThreads = 4;
    constexpr int kRounds = 40;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop goes on changing it while the
        // threads run.
        threads.emplace_back([this, t] {
            // Each thread builds its own store, so the file is what they compete for, not a shared
            // object.
            Defaults store(path());
            for (int round = 0; round < kRounds; ++round) {
                store.set(QString("t%1-%2").arg(t).arg(round), round);
                // Flushing in each round forces 40 saves per thread, which gives the threads many
                // chances to overlap between reading and writing.
                store.flush();
            }
        });
    }
    // The threads must be finished before the file is checked, and destroying a std::thread that
    // was not joined would end the program.
    for (std::thread& thread : threads)
        thread.join();

    Defaults reopened(path());
    for (int t = 0; t < kThreads; ++t)
        for (int round = 0; round < kRounds; ++round)
            ASSERT_EQ(reopened.integer(QString("t%1-%2").arg(t).arg(round)), round) << t << " " << round;
}

TEST_F(DefaultsTest, ABurstOfChangesIsWrittenOnceAfterwards)
{
    Defaults store(path());
    for (int i = 0; i < 100; ++i)
        store.set(QString("key%1").arg(i), i);
    // A change is held in memory at first, so a hundred calls in a row have not touched the disk
    // yet.
    EXPECT_FALSE(QFile::exists(path()));

    // Running the event loop lets the postponed save happen. There is no flush on purpose, since
    // that would bypass the path under test.
    QCoreApplication::processEvents();
    const QJsonObject written = QJsonDocument::fromJson(fileContents(path())).object();
    EXPECT_EQ(written.size(), 100);
    EXPECT_EQ(written.value("key99").toInt(), 99);
}

TEST_F(DefaultsTest, ADamagedFileIsSetAsideAndTheStoreStartsEmpty)
{
    // The text stops inside the word true, as after an interrupted write, so it does not parse as
    // JSON.
    const QByteArray damaged = "{\"showHidden\": tru";
    temp.file("defaults.json", damaged);

    Defaults store(path());
    EXPECT_FALSE(store.contains("showHidden"));

    // The part after "broken-" varies, so the copy is found by pattern. The listing gives bare
    // names, which have to be joined to the folder again.
    const QStringList aside = QDir(temp.path()).entryList({"defaults.json.broken-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(fileContents(temp / aside.first()), damaged);

    store.set("showHidden", true);
    store.flush();
    Defaults reopened(path());
    EXPECT_TRUE(reopened.flag("showHidden"));
}

TEST_F(DefaultsTest, ValidJsonThatHoldsNoSettingsIsSetAsideNotOverwritten)
{
    // These parse without error, but the top level is an array and has no keys. A check for parse
    // errors alone would let the save below replace their content.
    const QByteArray documents[] = {"[]", "[{\"showHidden\": true}]", "[1, 2, 3]"};
    for (const QByteArray& document : documents) {
        SCOPED_TRACE(document.toStdString());
        // A folder for each document keeps the count of set-aside files at one per round.
        TempFolder folder;
        const QString file = folder.file("defaults.json", document);
        {
            Defaults store(file);
            EXPECT_FALSE(store.contains("showHidden"));
            store.set("other", 1);
            store.flush();
        }
        const QStringList aside = QDir(folder.path()).entryList({"defaults.json.broken-*"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(fileContents(folder / aside.first()), document);
        EXPECT_EQ(Defaults(file).integer("other"), 1);
    }
}

TEST_F(DefaultsTest, DictionariesThatLookLikeDataReadBackAsDictionaries)
{
    // Keys such as "$data" must not make a dictionary pass for stored bytes, whether the text is
    // valid base64, the key has one more dollar sign, the pattern is nested, or another key stands
    // beside it.
    const QVariantMap dictionaries[] = {
        {{"$data", "aGVsbG8="}},
        {{"$data", "not base64 at all"}},
        {{"$$data", "x"}},
        {{"$", 1}},
        {{"$data", QVariantMap{{"$data", "aGk="}}}},
        {{"plain", "text"}, {"$data", "aGk="}},
    };
    for (const QVariantMap& dictionary : dictionaries) {
        SCOPED_TRACE(QJsonDocument(QJsonObject::fromVariantMap(dictionary)).toJson().toStdString());
        {
            Defaults store(path());
            store.set("dictionary", dictionary);
            // The same dictionary goes inside a list as well, so values below the top level have
            // to survive the round trip too.
            store.set("list", QVariantList{dictionary});
        }
        Defaults reopened(path());
        EXPECT_EQ(reopened.dictionary("dictionary"), dictionary);
        EXPECT_EQ(reopened.data("dictionary"), std::nullopt);
        EXPECT_EQ(reopened.list("list"), QVariantList{dictionary});
    }
    {
        Defaults store(path());
        // The length counts the zero, the 0xff, the space and six letters: nine bytes. This is the
        // counterpart to the dictionaries above, since real bytes must still come back as bytes.
        store.set("data", QByteArray("\0\xff binary", 9));
    }
    EXPECT_EQ(Defaults(path()).data("data"), QByteArray("\0\xff binary", 9));
}

TEST_F(DefaultsTest, TheStandardStoreLivesInTheTemporaryHome)
{
    Defaults::standard().set("VLPseudoLanguage", true);
    // Without the flush the file might not exist yet when it is checked below, as saves are
    // otherwise postponed.
    Defaults::standard().flush();

    const QString expected = home.path() + "/.config/Tarnwick/defaults.json";
    EXPECT_EQ(Defaults::standard().filePath(), expected);
    EXPECT_TRUE(QFile::exists(expected));
}

TEST(TempHomeSupportTest, EachHomeStartsWithAnEmptyStandardStore)
{
    {
        // The first home must be gone before the second is made. The standard store then has to
        // follow the new home and carry over neither the old path nor the values held in memory.
        TempHome first;
        Defaults::standard().set("VLPseudoLanguage", true);
        ASSERT_TRUE(Defaults::standard().flag("VLPseudoLanguage"));
    }
    TempHome second;
    EXPECT_FALSE(Defaults::standard().contains("VLPseudoLanguage"));
    EXPECT_EQ(Defaults::standard().filePath(), second.path() + "/.config/Tarnwick/defaults.json");
    // Asking for a key and for the path must not create the file.
    EXPECT_FALSE(QFile::exists(Defaults::standard().filePath()));
}

TEST(AppFoldersTest, FoldersAreCreatedInsideTheHomeOfTheTest)
{
    TempHome home;
    const QString root = home.path();
    EXPECT_EQ(AppFolders::applicationData(), root + "/.local/share/Tarnwick");
    EXPECT_EQ(AppFolders::caches(), root + "/.cache/Tarnwick");
    EXPECT_EQ(AppFolders::logs(), root + "/.local/state/Tarnwick/Logs");
    EXPECT_EQ(AppFolders::configuration(), root + "/.config/Tarnwick");
    EXPECT_EQ(AppFolders::dataFile("journal.json"), root + "/.local/share/Tarnwick/journal.json");
    // The test makes none of these folders itself, so they have to exist by the time their paths
    // have been handed out.
    for (const QString& folder : {AppFolders::applicationData(), AppFolders::caches(),
                                  AppFolders::logs(), AppFolders::configuration()})
        EXPECT_TRUE(QDir(folder).exists()) << folder.toStdString();
}

TEST(AppFoldersTest, TheWholeTestRunHasAHomeOfItsOwn)
{
    // The test main replaces HOME before anything runs, so even a test that
    // forgets its own TempHome cannot reach the user's files.
    const QString realHome = QString::fromLocal8Bit(qgetenv("HOME"));
    // Qt's own data location is checked as well, because code that asks QStandardPaths directly
    // must also land in the replaced home.
    EXPECT_TRUE(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).startsWith(realHome));
    EXPECT_TRUE(realHome.startsWith(QDir::tempPath())) << realHome.toStdString();
}

TEST_F(DefaultsTest, AFileThatCannotBeSetAsideIsNeverOverwritten)
{
    // 250 letters and the five characters of ".json" make 255, the usual longest file name on
    // Linux, so adding any suffix for a set-aside copy makes the rename fail.
    const QString name = QString(255 - 5, u'd') + ".json";
    temp.file(name, "{\"kept\": tr");
    {
        Defaults store(temp / name);
        store.set("other", 1);
        store.flush();
    }
    // Both the flush and the end of the scope had a chance to save "other". Keeping the damaged
    // content takes priority over storing the new value.
    EXPECT_EQ(fileContents(temp / name), "{\"kept\": tr");
}
