#include "ui/settings/SettingsPages.h"

#include "core/theme/ThemeStore.h"
#include "platform/time/Clock.h"
#include "ui/settings/ShortcutsSection.h"
#include "ui/settings/ThemesSection.h"
#include "ui/theme/ColorChooser.h"

#include <map>

namespace tarnwick::SettingsPages {
namespace {

using Section = SettingsWindow::Section;

// The sections with a page. The others wait for their pages.
const std::map<Section, Builder>& builders()
{
    static const std::map<Section, Builder> table{
        {Section::themes,
         [](SettingsWindow& model, const Services& services) { return new ThemesSection(model, services); }},
        {Section::shortcuts, [](SettingsWindow&, const Services&) { return new ShortcutsSection; }},
    };
    return table;
}

} // namespace

Services Services::standard() { return {ThemeStore::shared(), Clock::system(), ColorChooser::dialog()}; }

QWidget* body(Section section, SettingsWindow& model, const Services& services)
{
    const auto found = builders().find(section);
    return found == builders().end() ? nullptr : found->second(model, services);
}

bool hasPage(Section section) { return builders().contains(section); }

} // namespace tarnwick::SettingsPages
