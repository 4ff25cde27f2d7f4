/*
 * Shows the guide's font families in two forms, a closed list and an editor, of which one is
 * visible at a time. Both are built once in the constructor; follow then runs on each change of
 * the guide or of the editing mode, switches between them and remakes the closed lines when the
 * families differ. Edits go to the state only and come back through its signals, so the widgets
 * never change the list themselves.
 */
#include "ui/brand/BrandFontsSection.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/brand/BrandEntryRow.h"
#include "ui/brand/BrandGuardianState.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/ThemeText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

// The two containers start without a parent and get this widget as theirs when the column takes
// them in. closed_ must stay declared before closedColumn_, which is constructed on it.
BrandFontsSection::BrandFontsSection(BrandGuardianState& state, QWidget* parent)
    : QWidget(parent), state_(state), closed_(new QWidget), closedColumn_(new QVBoxLayout(closed_)),
      editor_(new QWidget), editorText_(new ThemeText({.size = 13, .tracking = true, .wraps = true})),
      field_(new SheetTextField(localized(u"Helvetica Neue"_s), false)),
      add_(new SheetButton(localized(u"Add"_s), SheetButtonStyle::Weight::normal)),
      clear_(new SheetButton(localized(u"Clear"_s), SheetButtonStyle::Weight::normal))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(closed_);
    column->addWidget(editor_);
    closedColumn_->setContentsMargins(0, 0, 0, 0);
    closedColumn_->setSpacing(kSpacing);

    auto* editorColumn = new QVBoxLayout(editor_);
    editorColumn->setContentsMargins(0, 0, 0, 0);
    editorColumn->setSpacing(kSpacing);
    editorColumn->addWidget(editorText_);
    auto* entry = new QHBoxLayout;
    entry->setSpacing(kEntrySpacing);
    entry->addWidget(field_);
    entry->addWidget(add_);
    entry->addWidget(clear_);
    entry->addStretch(1);
    editorColumn->addLayout(entry);

    followEntry(*field_, *add_, state_, &BrandGuardianState::newFont, &BrandGuardianState::setNewFont,
                &BrandGuardianState::newFontChanged, [this] { state_.addFont(); });
    connect(clear_, &QAbstractButton::clicked, this, [this] {
        state_.clearFonts();
        // The button goes with the last family: the entry takes the keys.
        field_->setFocus();
    });
    connect(&state_, &BrandGuardianState::guideChanged, this, &BrandFontsSection::follow);
    connect(&state_, &BrandGuardianState::editingChanged, this, &BrandFontsSection::follow);
    // The signals report only later changes, so the first state is fetched by hand.
    follow();
}

QString BrandFontsSection::editorLine(const QList<QString>& fonts)
{
    if (fonts.isEmpty())
        return pseudoMarked(localized(u"any"_s));
    return fonts.join(u", "_s);
}

// Visibility is set before the comparison below, because a change of the editing mode usually
// leaves the families as they were and would otherwise return without switching.
void BrandFontsSection::follow()
{
    const bool editing = state_.editing();
    closed_->setVisible(!editing);
    editor_->setVisible(editing);
    const QList<QString>& fonts = state_.guide().fonts;
    clear_->setVisible(!fonts.isEmpty());
    // shown_ holds no value until the first call, so even an empty list differs from it then and
    // the "any" line gets made.
    if (shown_ == fonts)
        return;
    shown_ = fonts;
    editorText_->setText(editorLine(fonts));
    // Deleting a widget also takes it out of its layout. The list is cleared at once, as its
    // pointers are dangling from here on.
    qDeleteAll(lines_);
    lines_.clear();
    if (fonts.isEmpty()) {
        lines_.append(new ThemeText({.size = 18, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }},
                                    localized(u"any"_s)));
    }
    for (const QString& family : fonts)
        lines_.append(new ThemeText({.size = 18, .weight = QFont::Medium, .tracking = true, .elide = Qt::ElideRight},
                                    family));
    // Adding a line to the column also makes closed_ its parent, which then owns it.
    for (ThemeText* line : std::as_const(lines_))
        closedColumn_->addWidget(line);
}

} // namespace tarnwick
