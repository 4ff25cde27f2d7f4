/*
 * Checks the language page through its picker: which entries it offers, what a choice writes to
 * the stored settings and when the restart row appears. The tests call page() first, handing it
 * the offered languages, the system's preferences and the running language as plain values, so the
 * machine's own locale plays no part. They then choose in the picker and read the stored list and
 * the restart row back.
 */
#include "ui/settings/SettingsFixture.h"

#include "platform/store/Defaults.h"
#include "ui/kit/SheetButton.h"
#include "ui/menus/MenuModel.h"
#include "ui/menus/ThemedPicker.h"
#include "ui/settings/LanguagePage.h"

namespace tarnwick::test {
namespace {

using L = AppLanguage;

class LanguagePageTest : public SettingsWindowTest {
protected:
    // The page over a program that offers `available`, runs in `running`,
    // on a system that prefers `preferences`.
    LanguagePage& page(QList<AppLanguage> available = {L::system, L::en, L::fr, L::de},
                       QStringList preferences = {QStringLiteral("en-US")}, QString running = QStringLiteral("en"))
    {
        // Assigning page_ destroys the page of an earlier call, so references to it end here. The
        // relaunch callback just counts, which keeps the test process running.
        page_ = std::make_unique<LanguagePage>(
            model(), LanguagePage::Languages{std::move(available), std::move(preferences), std::move(running),
                                             [this] { ++relaunches; }});
        page_->show();
        settle();
        return *page_;
    }

    bool restartShown() const { return page_->restartRow().isVisibleTo(page_.get()); }
    QString restartTitle() const { return page_->restartRow().title().text(); }
    // Needs page() first. The menu is shared, so it is dismissed after reading and does not stay
    // open for the next step.
    QStringList options()
    {
        QStringList titles;
        click(page_->picker());
        for (const auto& entry : ThemedMenu::shared().levels().front().model->entries())
            titles.append(entry->title);
        ThemedMenu::shared().dismiss();
        return titles;
    }
    std::optional<QVariantList> storedLanguages() const { return defaults.list(QStringLiteral("AppleLanguages")); }

    std::unique_ptr<LanguagePage> page_;
};

TEST_F(LanguagePageTest, OnAnEnglishSystemWithNoChoiceThePickerShowsSystemAndNoRestartRow)
{
    page();
    EXPECT_EQ(page_->picker().shownTitle(), QStringLiteral("System"));
    EXPECT_FALSE(restartShown());
}

TEST_F(LanguagePageTest, ChoosingDeutschOffersARestartUntilEnglishIsChosenAgain)
{
    page();
    choose(page_->picker(), QStringLiteral("Deutsch"));
    EXPECT_EQ(model().languageChoice(), L::de);
    EXPECT_EQ(storedLanguages(), QVariantList{QStringLiteral("de")});
    ASSERT_TRUE(restartShown());
    EXPECT_EQ(restartTitle(), QStringLiteral("Tarnwick will switch to Deutsch after a restart."));
    EXPECT_EQ(qobject_cast<SheetButton*>(page_->restartRow().control())->text(), QStringLiteral("Restart Now"));
    click(*page_->restartRow().control());
    EXPECT_EQ(relaunches, 1);

    // English is the running language, so nothing waits for a restart, yet the choice is stored as
    // "en" and not removed.
    choose(page_->picker(), QStringLiteral("English"));
    EXPECT_FALSE(restartShown());
    EXPECT_EQ(storedLanguages(), QVariantList{QStringLiteral("en")});
}

TEST_F(LanguagePageTest, SystemOnAGermanSystemNamesGermanWhileTheProgramRunsInEnglish)
{
    L(L::en).apply(defaults);
    model().setLanguageChoice(L::en);
    page({L::system, L::en, L::de}, {QStringLiteral("de-DE"), QStringLiteral("en-US")}, QStringLiteral("en"));
    EXPECT_FALSE(restartShown());
    // With de-DE ahead of en-US, System resolves to German, which differs from the running
    // English.
    choose(page_->picker(), QStringLiteral("System"));
    EXPECT_FALSE(storedLanguages()) << "System removes the choice";
    ASSERT_TRUE(restartShown());
    EXPECT_EQ(restartTitle(), QStringLiteral("Tarnwick will switch to Deutsch after a restart."));
}

TEST_F(LanguagePageTest, OnlyLanguagesWithATranslationAreOffered)
{
    const QString translations = temp.folder(QStringLiteral("translations"));
    // The content "x" is no real translation: the file's presence is enough for Deutsch. English
    // is offered without a file, French is not.
    temp.file(QStringLiteral("translations/tarnwick_de.qm"), "x");
    page(AppLanguage::available(translations));
    EXPECT_EQ(options(), (QStringList{QStringLiteral("System"), QStringLiteral("English"), QStringLiteral("Deutsch")}));
    choose(page_->picker(), QStringLiteral("English"));
    EXPECT_EQ(storedLanguages(), QVariantList{QStringLiteral("en")});
}

} // namespace
} // namespace tarnwick::test
