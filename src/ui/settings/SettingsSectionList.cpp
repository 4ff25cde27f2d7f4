/*
 * Builds a heading for each category and a row for each section once, then shows or hides them as
 * the query changes. No row or heading is made or removed after construction, so references from
 * row() and heading() hold as long as the list does. The model decides what matches; showMatches
 * turns its answer into visibility. Choosing a section is left to the rows, which talk to the
 * model themselves.
 */
#include "ui/settings/SettingsSectionList.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "platform/text/Localization.h"
#include "ui/kit/ThemeText.h"
#include "ui/settings/SettingsSectionRow.h"

#include <QVBoxLayout>

namespace tarnwick {

using Category = SettingsWindow::Category;
using Section = SettingsWindow::Section;

namespace {

// The headings are tracked 0.6 points beyond the theme's own tracking,
// which a theme change moves.
class CategoryHeading : public ThemeText {
public:
    explicit CategoryHeading(const QString& text, QWidget* parent)
        : ThemeText(style(), text, parent)
    {
        setMinimumHeight(24);
        setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        setContentsMargins(8, 0, 8, 0);
        // The ink is a function, but the letter spacing is a plain number fixed when the style is
        // made, so a theme change needs a whole new style. Going from a theme tracking of 0.2 to 0
        // takes the spacing from 0.8 to 0.6.
        connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { setStyle(style()); });
    }

private:
    static double letterSpacing() { return ThemeStore::shared().current().tracking + 0.6; }
    // Static because the constructor calls it for the base class, before this object exists.
    static Style style()
    {
        return {.size = 9, .weight = QFont::DemiBold, .letterSpacing = letterSpacing(),
                .ink = [] { return Theme::textDim().resolve(); }};
    }
};

} // namespace

SettingsSectionList::SettingsSectionList(SettingsWindow& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , noMatch_(new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }},
                             localized(QStringLiteral("No settings match")), this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 0, 8, 0);
    column->setSpacing(2);
    noMatch_->setContentsMargins(8, 4, 8, 0);
    // Comes first in the column, but hidden widgets take no room, so it leaves no gap above the
    // first heading while there are matches.
    column->addWidget(noMatch_);
    // showMatches walks the same categories and sections and uses the map entries unchecked, so
    // each of them needs its heading or row entered here.
    for (const Category category : SettingsWindow::allCategories) {
        auto* heading = new CategoryHeading(SettingsWindow::title(category).toUpper(), this);
        headings_.insert(category, heading);
        column->addWidget(heading);
        for (const Section section : SettingsWindow::sections(category)) {
            auto* row = new SettingsSectionRow(model_, section, this);
            rows_.insert(section, row);
            column->addWidget(row);
        }
    }
    connect(&model_, &SettingsWindow::queryChanged, this, &SettingsSectionList::showMatches);
    // The model may already hold a query, so the first state is worked out the same way as later
    // ones.
    showMatches();
}

void SettingsSectionList::showMatches()
{
    const QList<Section> found = model_.matchingSections();
    noMatch_->setVisible(found.isEmpty());
    for (const Category category : SettingsWindow::allCategories) {
        // Turns true at the first section found and stays so: one match among three sections keeps
        // the heading, and a category without a match, or without sections, loses it.
        bool any = false;
        for (const Section section : SettingsWindow::sections(category)) {
            rows_[section]->setVisible(found.contains(section));
            any = any || found.contains(section);
        }
        headings_[category]->setVisible(any);
    }
}

} // namespace tarnwick
