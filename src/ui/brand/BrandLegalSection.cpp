/*
 * Lists the guide's legal lines and, while the guide is edited, lets the user add and remove them.
 * The buttons do not touch the rows: they call the state, and its signals bring follow() to
 * rebuild the list from the guide. shown_ remembers the lines and the editing flag the rows were
 * built for, so signals that alter neither leave the rows standing. The text being typed also
 * belongs to the state and is tied to the field by followEntry().
 */
#include "ui/brand/BrandLegalSection.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/brand/BrandEntryRow.h"
#include "ui/brand/BrandGuardianState.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/SymbolButton.h"
#include "ui/kit/ThemeText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

BrandLegalSection::BrandLegalSection(BrandGuardianState& state, QWidget* parent)
    : QWidget(parent), state_(state), column_(new QVBoxLayout(this)),
      none_(new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }},
                          localized(u"none"_s))),
      entry_(new QWidget), field_(new SheetTextField(localized(u"Enjoy responsibly"_s), false)),
      add_(new SheetButton(localized(u"Add"_s), SheetButtonStyle::Weight::normal))
{
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(kSpacing);
    column_->addWidget(none_);
    column_->addWidget(entry_);
    auto* entry = new QHBoxLayout(entry_);
    entry->setContentsMargins(0, 0, 0, 0);
    entry->setSpacing(kEntrySpacing);
    entry->addWidget(field_);
    entry->addWidget(add_);
    entry->addStretch(1);

    // Passes the getter, setter and change signal of the same state value, with the action for
    // adding a line. They have to stay a matching set for field and state to agree.
    followEntry(*field_, *add_, state_, &BrandGuardianState::newLegal, &BrandGuardianState::setNewLegal,
                &BrandGuardianState::newLegalChanged, [this] { state_.addLegalLine(); });
    connect(&state_, &BrandGuardianState::guideChanged, this, &BrandLegalSection::follow);
    connect(&state_, &BrandGuardianState::editingChanged, this, &BrandLegalSection::follow);
    follow();
}

// The quotation marks are part of the localised phrase, so a translation can use its own.
QString BrandLegalSection::quoted(const QString& line)
{
    return pseudoMarked(localized(u"“%1”"_s).arg(line));
}

void BrandLegalSection::follow()
{
    const bool editing = state_.editing();
    const QList<QString>& lines = state_.guide().legalText;
    none_->setVisible(lines.isEmpty());
    entry_->setVisible(editing);
    // Skips the rebuild when the rows already match, which keeps them in place through changes to
    // other parts of the guide. On the first call shown_ is empty, so the rows are built even for
    // an empty list.
    if (shown_ && shown_->first == lines && shown_->second == editing)
        return;
    // Stores a copy of the lines, since `lines` refers to the guide's own list and would always
    // equal itself.
    shown_ = std::pair{lines, editing};
    // A row may be going away under the click of its own remove button: it
    // leaves the layout now and is deleted once the click is over.
    for (const Row& row : std::as_const(rows_)) {
        // Without this the old rows would still hold their places in the column until they are
        // deleted, and the positions used for the new rows would be off.
        column_->removeWidget(row.widget);
        row.widget->hide();
        row.widget->deleteLater();
    }
    rows_.clear();
    for (const QString& text : lines) {
        Row row;
        row.widget = new QWidget;
        auto* line = new QHBoxLayout(row.widget);
        line->setContentsMargins(0, 0, 0, 0);
        row.text = new ThemeText({.size = 13, .tracking = true, .wraps = true, .lines = kMostLines}, quoted(text));
        // What a cut line leaves out is still there to read.
        row.text->setToolTip(plainToolTip(text));
        line->addWidget(row.text, 1, Qt::AlignVCenter);
        // The remove button exists only in rows built while editing, which is why the editing flag
        // is part of shown_.
        if (editing) {
            row.remove = new SymbolButton(u"xmark.circle.fill"_s, 10, [] { return Theme::textDim().resolve(); });
            row.remove->setHelp(localized(u"Remove"_s));
            // Captures the text by value, so the button does not depend on the row's position or
            // on the list it came from.
            connect(row.remove, &QAbstractButton::clicked, this, [this, text] { state_.removeLegalLine(text); });
            line->addWidget(row.remove, 0, Qt::AlignVCenter);
        }
        // rows_ does not yet hold this row, so its size is the next free place: the first row goes
        // to 0, the second to 1, and both stay above none_ and entry_.
        column_->insertWidget(int(rows_.size()), row.widget);
        rows_.append(row);
    }
}

} // namespace tarnwick
