/*
 * Maps each settings section to a function that builds its page, and gathers the program-wide
 * services the pages are handed. A request for a body looks the section up in one table and calls
 * the builder found there with the caller's model and services. The same table answers whether a
 * section has a page, so adding an entry is all it takes to give a section one. The page comes
 * back without a parent, and the caller must take it over, as SettingsPageView does by putting it
 * in its layout.
 */
#include "ui/settings/SettingsPages.h"

#include "agent/backends/VoiceCommand.h"
#include "capture/recorder/RecordingOptions.h"
#include "core/theme/ThemeStore.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/system/LidSensor.h"
#include "platform/time/Clock.h"
#include "remote/google/MeetingCalendar.h"
#include "remote/google/MeetingCenter.h"
#include "search/index/VisualIndex.h"
#include "search/indexer/BackgroundIndexer.h"
#include "search/semantic/SemanticInstaller.h"
#include "state/command/VoiceCommandCenter.h"
#include "state/AppLanguage.h"
#include "state/AppState.h"
#include "ui/alerts/FolderChooser.h"
#include "ui/settings/FavouritesPage.h"
#include "ui/settings/GeneralPage.h"
#include "ui/settings/GoogleDrivePage.h"
#include "ui/settings/LanguagePage.h"
#include "ui/settings/MeetingsPage.h"
#include "ui/settings/PanesPage.h"
#include "ui/settings/PocketsPage.h"
#include "ui/settings/RecordingPage.h"
#include "ui/settings/SemanticSearchGroup.h"
#include "ui/settings/ShareShelfPage.h"
#include "ui/settings/ShortcutsSection.h"
#include "ui/settings/SidebarPage.h"
#include "ui/settings/ThemesSection.h"
#include "ui/settings/ToolsPage.h"
#include "ui/settings/TopBarPage.h"
#include "ui/settings/VisualIndexGroup.h"
#include "ui/settings/VoicePage.h"
#include "ui/settings/WindowPage.h"
#include "ui/theme/ColorChooser.h"

#include <QDir>

#include <map>

namespace tarnwick::SettingsPages {
namespace {

using Section = SettingsWindow::Section;

// The sections with a page. The others wait for their pages.
const std::map<Section, Builder>& builders()
{
    // Made on the first call and kept for the process. The builders capture nothing and are given
    // the model and services at each call, so the table stays valid when the settings window is
    // built anew for another state.
    static const std::map<Section, Builder> table{
        {Section::themes,
         [](SettingsWindow& model, const Services& services) { return new ThemesSection(model, services); }},
        {Section::view, [](SettingsWindow& model, const Services& services) { return new WindowPage(model, services); }},
        {Section::topBar,
         [](SettingsWindow& model, const Services&) {
             // The two centres are shared by the process, while the state comes from the model, so
             // a page for another state still gets the same centres.
             return new TopBarPage(model.app(), VoiceCommandCenter::shared(), MeetingCenter::shared());
         }},
        {Section::sidebar, [](SettingsWindow& model, const Services&) { return new SidebarPage(model.app()); }},
        {Section::panes, [](SettingsWindow& model, const Services&) { return new PanesPage(model.app()); }},
        {Section::favorites,
         [](SettingsWindow& model, const Services& services) { return new FavouritesPage(model.app(), services); }},
        {Section::pockets, [](SettingsWindow& model, const Services&) { return new PocketsPage(model); }},
        {Section::shareShelf, [](SettingsWindow& model, const Services&) { return new ShareShelfPage(model); }},
        {Section::googleDrive, [](SettingsWindow& model, const Services&) { return new GoogleDrivePage(model); }},
        {Section::meetings,
         [](SettingsWindow&, const Services&) {
             // This page is not given the model. The calendar access refresh on arrival is asked
             // of the model by SettingsPageView, just before this builder runs.
             return new MeetingsPage(MeetingCalendar::shared(), MeetingCenter::shared(), CalendarAccess::standard());
         }},
        {Section::recording,
         [](SettingsWindow&, const Services&) {
             // The folder dialog comes from RecordingPage here, not from the services'
             // chooseFolder.
             return new RecordingPage(RecordingOptions::shared(), CaptureDevices::standard(),
                                      RecordingPage::folderDialog());
         }},
        {Section::shortcuts, [](SettingsWindow&, const Services&) { return new ShortcutsSection; }},
        {Section::language,
         [](SettingsWindow& model, const Services& services) {
             // Of the services only the relaunch is used; it is handed on inside the page's
             // languages.
             return new LanguagePage(model, LanguagePage::Languages::program(services.relaunch));
         }},
        {Section::general, [](SettingsWindow& model, const Services&) { return new GeneralPage(model.app().d()); }},
        {Section::tools,
         [](SettingsWindow& model, const Services&) {
             // The groups are passed as a function, so they are made when ToolsPage calls it,
             // fresh at each call. The capture refers to the model object itself, not to this
             // builder's parameter, so it holds after the builder returns, for as long as the
             // model lives.
             return new ToolsPage(model.app(), ToolsPage::Lookup::standard(), [&model] {
                 return QList<QWidget*>{
                     new VisualIndexGroup(model.app().d(), BackgroundIndexer::shared(), VisualIndex::shared()),
                     new SemanticSearchGroup(model.app().d(), SemanticInstaller::all())};
             });
         }},
        {Section::voice,
         [](SettingsWindow& model, const Services&) { return new VoicePage(model, VoiceCommand::preferredLanguages()); }},
    };
    return table;
}

// The chooser is given the home folder and the top-level window of `over`, or no window when
// `over` is null. That window is looked up before the coroutine first suspends, so `over` itself
// is not used here once the dialog is open.
QCoro::Task<std::optional<QUrl>> pickFolder(QWidget* over)
{
    co_return co_await FolderChooser::present({fileURL(QDir::homePath()), localized(QStringLiteral("Choose"))},
                                              over ? over->window() : nullptr);
}

} // namespace

Services Services::standard()
{
    // The values are matched to the fields of Services by position, so a reordered field needs the
    // same change here. The store and the lid sensor are held as references, and copies of
    // Services refer to the same objects; the clock and colour chooser are shared by the copies.
    return {ThemeStore::shared(), Clock::system(), ColorChooser::dialog(), pickFolder, LidSensor::shared(),
            &AppLanguage::relaunch};
}

// A missing section is an ordinary case and gives null, which callers must check. Builders hand on
// references to the model or its state, so the model has to outlive the page.
QWidget* body(Section section, SettingsWindow& model, const Services& services)
{
    const auto found = builders().find(section);
    return found == builders().end() ? nullptr : found->second(model, services);
}

// Each builder returns a new widget, so true here means that `body` gives a page and not null.
bool hasPage(Section section) { return builders().contains(section); }

} // namespace tarnwick::SettingsPages
