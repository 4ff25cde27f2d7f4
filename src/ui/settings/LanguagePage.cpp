/*
 * Offers the available languages in a picker and shows a restart row when the choice calls for
 * one. A selection is stored in the model and applied to the app's settings, then showRestart()
 * reads it back and compares it with the running language. The languages to compare against are
 * handed in at construction and stay fixed while the page lives.
 */
#include "ui/settings/LanguagePage.h"

#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "state/settings/SettingsWindow.h"
#include "ui/kit/SettingsGroup.h"
#include "ui/kit/SettingsRow.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeText.h"
#include "ui/menus/ThemedPicker.h"
#include "ui/settings/SettingsControls.h"

#include <QVBoxLayout>

namespace tarnwick {

LanguagePage::Languages LanguagePage::Languages::program(std::function<void()> relaunch)
{
    return {AppLanguage::available(AppLanguage::translationsFolder()), AppLanguage::systemPreferredLanguages(),
            AppLanguage::launchLanguage(), std::move(relaunch)};
}

LanguagePage::LanguagePage(SettingsWindow& model, Languages languages, QWidget* parent)
    : QWidget(parent), model_(model), languages_(std::move(languages))
{
    QList<ThemedPicker::Option> options;
    for (const AppLanguage language : languages_.available)
        options.append({int(AppLanguage::Value(language)), language.displayName()});
    picker_ = new ThemedPicker(options, int(AppLanguage::Value(model_.languageChoice())));
    connect(picker_, &ThemedPicker::selectionChanged, this, [this](const QVariant& chosen) {
        // The option's value is the enumerator, used here as an index, so the enumerators must
        // count from 0 in the order of allCases. Value 2 means allCases[2] even when fewer
        // languages are listed.
        const AppLanguage language = AppLanguage::allCases[std::size_t(chosen.toInt())];
        model_.setLanguageChoice(language);
        language.apply(model_.app().d());
        // Must follow the store above, because it reads the choice from the model.
        showRestart();
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    group_ = new SettingsGroup(std::nullopt);
    group_->addRow(new SettingsRow(QStringLiteral("Language"), std::nullopt, picker_));
    restart_ = group_->addRow(new SettingsRow(QString(), std::nullopt,
                                             SettingsControls::button("Restart Now", SheetButtonStyle::Weight::primary,
                                                                      [this] { languages_.relaunch(); }),
                                             false));
    column->addWidget(group_);
    showRestart();
}

void LanguagePage::showRestart()
{
    const AppLanguage choice = model_.languageChoice();
    const QString target = choice.resolvedCode(languages_.available, languages_.preferences);
    // A code that is no known language falls back to the choice itself, so the sentence still has
    // a name to show.
    const AppLanguage shown = AppLanguage::fromRawValue(target).value_or(choice);
    restart_->title().setText(
        localized(QStringLiteral("Tarnwick will switch to %1 after a restart.")).arg(shown.displayName()));
    // Codes are compared, not choices: a different choice that resolves to the running language
    // needs no restart.
    const bool pending = target != languages_.running;
    // The flags go by row order: the picker's row stays, the restart row follows pending.
    SettingsControls::showRows(group_->rows(), {true, pending});
}

} // namespace tarnwick
