/*
 * Exercises the settings window's model without drawing anything: searching its sections, turning
 * to a requested section, reading and writing stored settings, and the background reading of the
 * speech model and the saved API key. Each test gets a fresh AppState over a Defaults file in a
 * temporary home, and changes the model either directly or through those two. Snapshot values
 * arrive later, so tests call refreshSnapshots() and turn the event loop until
 * isReadingSnapshots() is false before they look. The key tests talk to a Secret Service session
 * and skip where none is running.
 */
#include "state/settings/SettingsWindow.h"

#include "agent/backends/VoiceCommand.h"
#include "llm/clients/OpenAIClient.h"
#include "platform/secrets/SecretStore.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "support/RunTask.h"
#include "support/SecretServiceSession.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>

using namespace tarnwick;
using namespace tarnwick::test;
using Section = SettingsWindow::Section;

namespace {

// French titles for a few sections, as a translation would give them.
class FrenchTitles : public QTranslator {
public:
    // Answers only for the application's own context and the titles listed. A null string tells Qt
    // that this translator has nothing, so any other text, such as the title "Language", stays in
    // English.
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        static const std::map<std::string, QString> titles{
            {"Themes", QStringLiteral("Thèmes")},     {"Shortcuts", QStringLiteral("Raccourcis")},
            {"Tools", QStringLiteral("Outils")},      {"Window", QStringLiteral("Fenêtre")},
            {"General", QStringLiteral("Général")},   {"Screen Recording", QStringLiteral("Enregistrement")},
        };
        if (std::strcmp(context, kTranslationContext) != 0)
            return {};
        const auto found = titles.find(sourceText);
        return found == titles.end() ? QString() : found->second;
    }
    // No translation file is loaded, so the base class would report itself empty, and Qt sends no
    // LanguageChange event for an empty translator.
    bool isEmpty() const override { return false; }
};

class SettingsWindowTest : public TempHomeTest {
protected:
    // The order of these members matters: the app is built on the defaults and the model is a
    // reference into the app. Destruction runs the other way, so the defaults outlive the app that
    // uses them.
    Defaults defaults{temp / "defaults.json"};
    std::unique_ptr<AppState> app = std::make_unique<AppState>(std::make_shared<ManualClock>(), defaults);
    SettingsWindow& model = app->settingsWindow();
};

TEST_F(SettingsWindowTest, AQueryFindsSectionsByTitleOrKeywordInSectionOrder)
{
    // The lists are compared with their order, so "record" must give topBar before recording.
    // Spaces around a query are ignored and case does not count, accented letters included, but a
    // leading line break is not trimmed: " Theme " finds themes while "\ntheme" finds nothing.
    const struct {
        const char* query;
        QList<Section> found;
    } cases[] = {
        {" Theme ", {Section::themes}},
        {"COLOR", {Section::themes}},
        {"français", {Section::language}},
        {"FRANÇAIS", {Section::language}},
        {"version", {Section::general}},
        {"record", {Section::topBar, Section::recording}},
        {"tools", {Section::topBar, Section::tools}},
        {"zeb", {Section::panes}},
        {"dark theme", {}},
        {"\ntheme", {}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(SettingsWindow::matchingSections(QString::fromUtf8(each.query)), each.found) << each.query;

    // A query of nothing but spaces or tabs filters nothing out and gives the full list, unlike a
    // query without a match, which gives an empty one.
    const QList<Section> all(SettingsWindow::allSections.begin(), SettingsWindow::allSections.end());
    for (const char* blank : {"", "  ", " \t "})
        EXPECT_EQ(SettingsWindow::matchingSections(QString::fromLatin1(blank)), all) << '"' << blank << '"';
}

TEST_F(SettingsWindowTest, InAnotherLanguageTitlesMatchInThatLanguageAndEnglishOnlyThroughKeywords)
{
    FrenchTitles french;
    QCoreApplication::installTranslator(&french);
    // With the French titles installed, "Shortcuts" no longer finds its section but "raccourcis"
    // does. An English word still works where it is a keyword, as "window" is for view.
    const struct {
        const char* query;
        QList<Section> found;
    } cases[] = {
        {"Shortcuts", {}},
        {"raccourcis", {Section::shortcuts}},
        {"themes", {Section::themes}}, // "Thèmes" with its mark folded away
        {"window", {Section::view}},   // the keyword
        {"outils", {Section::tools}},
        {"recording", {}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(SettingsWindow::matchingSections(QString::fromUtf8(each.query)), each.found) << each.query;
    // The translator is application-wide, so it is taken out again before other tests expect
    // English titles.
    QCoreApplication::removeTranslator(&french);
}

TEST_F(SettingsWindowTest, TheQueryMovesTheSectionOnlyWhenItFindsOthers)
{
    model.setSection(Section::panes);
    // "zebra" finds panes, the section already open, so this step would fail if every new query
    // jumped to its first match.
    model.setQuery(QStringLiteral("zebra"));
    EXPECT_EQ(model.section(), Section::panes) << "a query that still finds the section keeps it";
    model.setQuery(QStringLiteral("nothing at all"));
    EXPECT_TRUE(model.matchingSections().isEmpty());
    EXPECT_EQ(model.section(), Section::panes) << "a query that finds nothing keeps the page";
    model.setQuery(QStringLiteral("record"));
    EXPECT_EQ(model.section(), Section::topBar) << "the first found, in section order";
    model.setQuery(QStringLiteral("general"));
    EXPECT_EQ(model.matchingSections(), QList<Section>{Section::general});
    EXPECT_EQ(model.section(), Section::general);
}

TEST_F(SettingsWindowTest, ARequestTurnsToItsSectionEmptiesTheQueryAndIsAlwaysCleared)
{
    // Requests go by a section's name in its exact spelling, with "appearance" accepted for
    // themes. "Themes" with a capital is therefore as unknown as "nowhere": both leave the pockets
    // page and the query "zebra" as they were.
    const struct {
        const char* request;
        Section shown;
        const char* query;
    } cases[] = {
        {"meetings", Section::meetings, ""},
        {"appearance", Section::themes, ""},
        {"Themes", Section::pockets, "zebra"},
        {"nowhere", Section::pockets, "zebra"},
        {"topBar", Section::topBar, ""},
    };
    for (const auto& each : cases) {
        // The query comes before the section, because setting "zebra" moves the model to panes. In
        // the other order the refused requests would not start from pockets.
        model.setQuery(QStringLiteral("zebra"));
        model.setSection(Section::pockets);
        app->setSettingsSection(QString::fromLatin1(each.request));
        model.applyRequestedSection();
        EXPECT_EQ(model.section(), each.shown) << each.request;
        EXPECT_EQ(model.query(), QString::fromLatin1(each.query)) << each.request;
        // The request is used up even when it is refused, so it cannot take effect at a later
        // call.
        EXPECT_EQ(app->settingsSection(), std::nullopt) << each.request;
    }
}

TEST_F(SettingsWindowTest, StoredSettingsReadTheirDefaultsAndKeepWhatIsStored)
{
    EXPECT_EQ(model.displayBoostMode(), QStringLiteral("auto"));
    EXPECT_EQ(model.displayBoostAmount(), 1.0);
    EXPECT_EQ(model.plannerBackend(), QStringLiteral("local"));
    EXPECT_TRUE(model.animateTabs());
    EXPECT_EQ(model.visiblePockets(), 3);
    // The stored number comes back unchanged from visiblePockets(), while shownPockets() holds it
    // between 1 and 3: 0 becomes 1, 7 and 5 become 3, and 2 stays 2.
    const struct {
        qint64 stored;
        int shown;
    } pockets[] = {{0, 1}, {7, 3}, {5, 3}, {2, 2}};
    for (const auto& each : pockets) {
        defaults.set(QStringLiteral("visiblePockets"), each.stored);
        EXPECT_EQ(model.visiblePockets(), each.stored) << "only the Pockets page limits it";
        EXPECT_EQ(model.shownPockets(), each.shown) << each.stored;
    }
    std::vector<QString> heard;
    // Connected after the loop above, so its writes to visiblePockets are not in the list. What
    // follows must give exactly two keys: a change made straight in the defaults is announced like
    // one made through the model, and a key that is no setting of this window is not.
    QObject::connect(&model, &SettingsWindow::settingChanged, [&](const QString& key) { heard.push_back(key); });
    defaults.set(QStringLiteral("displayBoostMode"), QStringLiteral("manual"));
    defaults.set(QStringLiteral("somethingElse"), true);
    model.setAnimateTabs(false);
    EXPECT_EQ(heard, (std::vector<QString>{QStringLiteral("displayBoostMode"), QStringLiteral("animateTabSwitch")}));
    EXPECT_EQ(model.displayBoostMode(), QStringLiteral("manual"));
    EXPECT_EQ(defaults.boolean(QStringLiteral("animateTabSwitch")), false);
}

TEST_F(SettingsWindowTest, TheLanguageChoiceIsTheStoredLanguageCutAtItsHyphen)
{
    const struct {
        const char* stored;
        AppLanguage choice;
    } cases[] = {{"de-CH", AppLanguage::de}, {"pt-BR", AppLanguage::system}, {"fr", AppLanguage::fr}};
    // Each case builds its own window after storing the language, so the choice is taken from that
    // value. "de-CH" is cut to "de"; "pt-BR" becomes "pt", which has no choice of its own and
    // falls back to system.
    for (const auto& each : cases) {
        defaults.set(QStringLiteral("AppleLanguages"), QStringList{QString::fromLatin1(each.stored)});
        const SettingsWindow fresh(*app);
        EXPECT_EQ(fresh.languageChoice(), each.choice) << each.stored;
    }
}

TEST_F(SettingsWindowTest, TheSpeechModelCountsOnlyWhenItIsLargeEnough)
{
    const QString folder = VoiceCommand::whisperFolder().toLocalFile();
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile model(folder + QLatin1Char('/') + QLatin1StringView(SettingsWindow::kWhisperModelName));
    // The two sizes lie on either side of the limit of 1,000,000 bytes. resize() gives the file
    // its length without real model data, so only the size can decide.
    for (const qint64 size : {qint64(1000), qint64(1'000'001)}) {
        ASSERT_TRUE(model.open(QIODevice::WriteOnly));
        model.resize(size);
        model.close();
        SettingsWindow fresh(*app);
        fresh.refreshSnapshots();
        ASSERT_TRUE(spinUntil([&] { return !fresh.isReadingSnapshots(); }));
        EXPECT_EQ(fresh.whisperReady(), size > 1'000'000) << size;
    }
}

class SettingsWindowKeyTest : public SettingsWindowTest {
protected:
    const QString service = QString::fromLatin1(OpenAIClient::kKeyService);
    const QString account = QString::fromLatin1(OpenAIClient::kKeyAccount);

    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp, and the test body then does not run.
        if (!SecretServiceSession::shared().isRunning())
            GTEST_SKIP() << SecretServiceSession::shared().problem().toStdString();
        // The key is deleted before and after each test, since the keyring is shared between tests
        // and a leftover item would count as saved.
        runTask(OpenAIClient::deleteKey(service, account));
    }
    void TearDown() override { runTask(OpenAIClient::deleteKey(service, account)); }

    // Waits for the reading to end before asking, as the answer before that is the previous
    // snapshot's. The wait is an EXPECT because an ASSERT returns without a value and cannot stand
    // in a function that returns bool.
    bool keySavedAfterRefresh()
    {
        model.refreshSnapshots();
        EXPECT_TRUE(spinUntil([&] { return !model.isReadingSnapshots(); }));
        return model.openAIKeySaved();
    }
};

TEST_F(SettingsWindowKeyTest, OnlyAKeptKeyThatIsNotBlankCountsAsSaved)
{
    EXPECT_FALSE(keySavedAfterRefresh()) << "no item";
    // The blank value is written straight to the secret store, so the item exists and only its
    // content can make it count as not saved.
    ASSERT_TRUE(runTask(SecretStore::write(service, account, " \t\n")));
    EXPECT_FALSE(keySavedAfterRefresh()) << "a blank item";
    ASSERT_TRUE(runTask(OpenAIClient::saveKey(QStringLiteral("sk-kept"), service, account)));
    EXPECT_TRUE(keySavedAfterRefresh());
}

TEST_F(SettingsWindowKeyTest, AKeyringThatHoldsItsAnswerBackDoesNotHoldTheMainThread)
{
    ASSERT_TRUE(runTask(OpenAIClient::saveKey(QStringLiteral("sk-kept"), service, account)));
    {
        // The answers are held back for this block only. Inside it the reading must stay open and
        // the key must still count as not saved; after it the same reading finishes without a
        // second refresh.
        const SecretServiceSession::HeldAnswers held(SecretServiceSession::shared());
        model.refreshSnapshots();
        // The main thread goes on turning its event loop meanwhile.
        runEventLoop(std::chrono::milliseconds(300));
        EXPECT_TRUE(model.isReadingSnapshots());
        EXPECT_FALSE(model.openAIKeySaved());
    }
    ASSERT_TRUE(spinUntil([&] { return !model.isReadingSnapshots(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(model.openAIKeySaved());
}

TEST_F(SettingsWindowKeyTest, TheKeyDraftIsNeverWrittenAndIsForgottenWhenCleared)
{
    const QByteArray draft = "sk-draft-never-stored-91d3";
    model.setOpenAIKeyDraft(QString::fromLatin1(draft));
    model.setOpenAIModel(QStringLiteral("gpt-test"));
    model.setQuery(QStringLiteral("agent"));
    // Flushing brings pending settings to disk first; otherwise the search could miss a draft that
    // was still waiting to be written.
    defaults.flush();
    EXPECT_EQ(filesHolding(draft), QStringList());
    model.clearKeyDraft();
    EXPECT_TRUE(model.openAIKeyDraft().isEmpty());
}

} // namespace
