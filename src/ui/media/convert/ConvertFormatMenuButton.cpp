/*
 * Offers the current group's output choices in a menu and keeps the button's label in step with
 * their number. fill reads the choices from the model each time it runs, so the menu does not
 * depend on refresh; the label does, and shows whatever count the caller last passed in.
 */
#include "ui/media/convert/ConvertFormatMenuButton.h"

#include "core/theme/ThemeRoles.h"
#include "media/convert/ConvertNotes.h"
#include "media/convert/ConvertSheetModel.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/kit/ThemeText.h"

#include <QHBoxLayout>

namespace tarnwick {

// The lambda captures the parameter, not the member, because the base class is built before model_
// is set. The model must outlive the button.
ConvertFormatMenuButton::ConvertFormatMenuButton(ConvertSheetModel& model, QWidget* parent)
    : ThemedMenuButton([&model](MenuModel& menu) { fill(model, menu); }, parent)
    , model_(model)
    , title_(new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }}))
    , chevron_(new DeckSymbol(QStringLiteral("chevron.down"), 8, [] { return Theme::textDim().resolve(); }))
{
    auto* label = new QWidget;
    auto* row = new QHBoxLayout(label);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(title_);
    row->addWidget(chevron_);
    setLabel(label);
    setCursor(Qt::PointingHandCursor);
    refresh(model_.choices().size());
}

void ConvertFormatMenuButton::fill(ConvertSheetModel& model, MenuModel& menu)
{
    const QList<ConvertChoice> choices = model.choices();
    // Sections are kept in order of first appearance: choices in B, A, B give B, A.
    QStringList sections;
    for (const ConvertChoice& choice : choices) {
        if (choice.section && !sections.contains(*choice.section))
            sections.append(*choice.section);
    }
    const auto add = [&menu](const ConvertChoice& choice) {
        MenuEntry& entry = menu.item(ConvertNotes::menuItemText(choice), true, choice.pick);
        if (choice.selected)
            entry.state = Qt::Checked;
    };
    if (sections.isEmpty()) {
        for (const ConvertChoice& choice : choices)
            add(choice);
        return;
    }
    // A choice without a section has no place among sections.
    for (const QString& section : sections) {
        // Section names are distinct here, so only the first one equals first() and goes without a
        // separator.
        if (section != sections.first())
            menu.separator();
        // Walking all choices for each section gathers those that are not adjacent in the model's
        // list.
        for (const ConvertChoice& choice : choices) {
            if (choice.section == section)
                add(choice);
        }
    }
}

void ConvertFormatMenuButton::refresh(qsizetype count)
{
    title_->setText(localized(ConvertNotes::formatMenuTitle(count)));
    chevron_->setVisible(ConvertNotes::formatMenuHasChevron(count));
    setEnabled(!model_.job().running());
    updateGeometry();
}

bool ConvertFormatMenuButton::showsChevron() const
{
    // isHidden reports the chevron's own flag; isVisible would also be false while the button's
    // window is not shown.
    return !chevron_->isHidden();
}

} // namespace tarnwick
