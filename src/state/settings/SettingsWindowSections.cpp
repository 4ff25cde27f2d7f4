#include "state/settings/SettingsWindow.h"

#include "platform/text/Localization.h"
#include "platform/text/TextFolding.h"
#include "platform/text/Trimming.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Section = SettingsWindow::Section;
using Category = SettingsWindow::Category;

struct SectionFacts {
    const char* title;
    const char* subtitle;
    const char* symbol;
    double red, green, blue;
    Category category;
};

const SectionFacts& facts(Section section)
{
    static const std::array<SectionFacts, 16> table{{
        {"Themes", "How Tarnwick looks: light or dark, and a theme for fonts and colours.", "paintpalette.fill", 0.93,
         0.45, 0.62, Category::look},
        {"Window", "Which panels the window shows, motion, and the lid effect.", "macwindow", 0.30, 0.66, 0.80,
         Category::look},
        {"Top Bar", "What sits in the bar above the panes: elements, quick buttons, system monitor.",
         "menubar.rectangle", 0.22, 0.55, 0.95, Category::look},
        {"Sidebar", "Which sections the sidebar shows, on which page, and where they stick.", "sidebar.left", 0.42,
         0.52, 0.70, Category::look},
        {"Panes & Lists", "How many panes, how lists look, and how browsing and copying behave.",
         "rectangle.split.2x1.fill", 0.36, 0.70, 0.45, Category::files},
        {"Favourites", "Folders in the sidebar\u2019s Favourites section.", "star.fill", 0.95, 0.72, 0.20,
         Category::files},
        {"Pockets", "Pockets \u2014 places in the sidebar to park files for later.", "tray.2.fill", 0.90, 0.55, 0.22,
         Category::files},
        {"Share Shelf", "Where the Share Shelf sends files and which storages it offers.", "paperplane.fill", 0.93,
         0.40, 0.30, Category::sharing},
        {"Google Drive", "Your Google accounts for Drive links and transfers.", "externaldrive.badge.icloud", 0.26,
         0.62, 0.93, Category::sharing},
        {"Meetings", "Which calendar feeds the Join button and the day view, and reminders.", "video.fill", 0.20,
         0.68, 0.52, Category::sharing},
        {"Tools", "Engines and data the tools use: archives, preflight, visual and semantic search.",
         "wrench.and.screwdriver.fill", 0.50, 0.45, 0.85, Category::tools},
        {"Screen Recording", "Format, frame rate and folder for screen recordings.", "record.circle.fill", 0.90, 0.30,
         0.32, Category::tools},
        {"AI Agent", "Speech recognition and the model that turns your words into actions.", "sparkles", 0.58, 0.36,
         0.86, Category::tools},
        {"Shortcuts", "Every keyboard shortcut, for reference.", "keyboard.fill", 0.40, 0.42, 0.48, Category::tools},
        {"Language", "The language of menus, buttons and messages.", "globe", 0.25, 0.60, 0.75, Category::app},
        {"General", "What happens on launch, and updates.", "gearshape.fill", 0.55, 0.57, 0.62, Category::app},
    }};
    return table[std::size_t(section)];
}

} // namespace

QString SettingsWindow::title(Category category)
{
    switch (category) {
    case Category::look: return localized(QStringLiteral("Look"));
    case Category::files: return localized(QStringLiteral("Files"));
    case Category::sharing: return localized(QStringLiteral("Sharing & Accounts"));
    case Category::tools: return localized(QStringLiteral("Tools"));
    case Category::app: return QStringLiteral("Tarnwick");
    }
    Q_UNREACHABLE();
}

QList<Section> SettingsWindow::sections(Category category)
{
    QList<Section> found;
    for (const Section section : allSections)
        if (facts(section).category == category)
            found.append(section);
    return found;
}

QString SettingsWindow::title(Section section) { return localized(QString::fromUtf8(facts(section).title)); }

QString SettingsWindow::subtitle(Section section) { return localized(QString::fromUtf8(facts(section).subtitle)); }

QString SettingsWindow::symbol(Section section) { return QString::fromLatin1(facts(section).symbol); }

QColor SettingsWindow::tint(Section section)
{
    const SectionFacts& each = facts(section);
    return QColor::fromRgbF(float(each.red), float(each.green), float(each.blue));
}

SettingsWindow::Category SettingsWindow::category(Section section) { return facts(section).category; }

const QStringList& SettingsWindow::keywords(Section section)
{
    static const QStringList none;
    static const QStringList themes{u"appearance"_s, u"theme"_s,  u"dark"_s,   u"light"_s,
                                    u"look"_s,       u"font"_s,   u"colour"_s, u"color"_s,
                                    u"accent"_s,     u"glass"_s,  u"flat"_s,   u"transparency"_s};
    static const QStringList view{u"window"_s,      u"view"_s,         u"animate"_s,   u"motion"_s, u"function key"_s,
                                  u"command line"_s, u"inspector"_s,   u"lid"_s,       u"blur"_s,   u"panels"_s};
    static const QStringList topBar{u"top menu"_s,       u"toolbar"_s,      u"header"_s,    u"quick buttons"_s,
                                    u"record"_s,         u"tools"_s,        u"system monitor"_s, u"cpu"_s,
                                    u"shortcut bar"_s,   u"meetings button"_s, u"filter field"_s};
    static const QStringList sidebar{u"sections"_s,      u"main"_s,   u"sub"_s,  u"system places"_s,
                                     u"expand"_s,        u"weather"_s, u"city"_s, u"location"_s};
    static const QStringList panes{u"layout"_s,       u"icon size"_s,    u"text size"_s,     u"row spacing"_s,
                                   u"row shading"_s,  u"zebra"_s,        u"preview size"_s,  u"filter"_s,
                                   u"hidden files"_s, u"folders first"_s, u"archives"_s,     u"column widths"_s,
                                   u"copying"_s};
    static const QStringList language{u"language"_s, u"english"_s, u"fran\u00e7ais"_s, u"francais"_s,
                                      u"french"_s,   u"deutsch"_s, u"german"_s,        u"translation"_s,
                                      u"restart"_s};
    static const QStringList general{u"launch"_s, u"update"_s, u"version"_s};
    switch (section) {
    case Section::themes: return themes;
    case Section::view: return view;
    case Section::topBar: return topBar;
    case Section::sidebar: return sidebar;
    case Section::panes: return panes;
    case Section::language: return language;
    case Section::general: return general;
    default: return none;
    }
}

QList<Section> SettingsWindow::matchingSections(const QString& query)
{
    const FoldedNeedle needle(trimmedOfSpacesAndTabs(query));
    QList<Section> found;
    for (const Section section : allSections) {
        if (needle.isEmpty() || needle.isFoundIn(title(section))
            || std::ranges::any_of(keywords(section), [&](const QString& word) { return needle.isFoundIn(word); }))
            found.append(section);
    }
    return found;
}

} // namespace tarnwick
