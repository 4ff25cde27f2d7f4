// The sheet form's footer and the inline form's action row.
#include "ui/theme/ThemesSheet.h"

#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "platform/text/Localization.h"
#include "ui/deck/ActiveToolDefaultAction.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeText.h"

#include <QHBoxLayout>

namespace tarnwick {

namespace {

using Weight = SheetButtonStyle::Weight;

} // namespace

// Builds the sheet form's buttons and registers the refresher that keeps them in step with the
// draft. It fills the same reset_, delete_ and duplicate_ members as makeActionRow, and both
// refreshers reach the buttons through those members, so an editor must build just one of the two
// rows.
QWidget* ThemesSheet::makeFooter()
{
    auto* footer = new QWidget(this);
    auto* line = new QHBoxLayout(footer);
    line->setContentsMargins(12, 12, 12, 12);
    line->setSpacing(8);
    reset_ = new SheetButton(localized(QStringLiteral("Reset to Default")), Weight::normal);
    delete_ = new SheetButton(localized(QStringLiteral("Delete Theme")), Weight::danger);
    duplicate_ = new SheetButton(localized(QStringLiteral("Duplicate as My Theme")), Weight::normal);
    close_ = new SheetButton(localized(QStringLiteral("Close")), Weight::normal);
    use_ = new SheetButton(localized(QStringLiteral("Use")), Weight::primary);
    new ActiveToolDefaultAction(*use_);
    line->addWidget(reset_);
    line->addWidget(delete_);
    line->addWidget(duplicate_);
    // The stretch takes the spare width, which holds Close and Use at the trailing edge whichever
    // of the other buttons are hidden.
    line->addStretch(1);
    line->addWidget(close_);
    line->addWidget(use_);
    connect(reset_, &QAbstractButton::clicked, this, &ThemesSheet::resetToDefault);
    // deleteTheme returns a coroutine task; the lambda drops it, so the click does not wait for
    // the outcome.
    connect(delete_, &QAbstractButton::clicked, this, [this] { deleteTheme(); });
    connect(duplicate_, &QAbstractButton::clicked, this, &ThemesSheet::duplicateAsMine);
    connect(close_, &QAbstractButton::clicked, this, &ThemesSheet::close);
    connect(use_, &QAbstractButton::clicked, this, &ThemesSheet::use);
    refreshers_.push_back([this] {
        reset_->setVisible(draft_.isBuiltIn);
        // A built-in theme can be reset if it has a stored override or unsaved edits; with neither
        // there is nothing to undo.
        reset_->setEnabled(store_.isOverridden(draft_.id) || dirty_);
        delete_->setVisible(!draft_.isBuiltIn);
        use_->setText(dirty_ ? localized(QStringLiteral("Save & Use")) : localized(QStringLiteral("Use")));
        // The two titles differ in width, so the layout has to ask for the size again.
        use_->updateGeometry();
    });
    return footer;
}

// The row has no parent yet; the caller must place it in a layout, which then gives it an owner.
QWidget* ThemesSheet::makeActionRow()
{
    auto* actions = new QWidget;
    auto* line = new QHBoxLayout(actions);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    reset_ = new SheetButton(localized(QStringLiteral("Reset to Default")), Weight::normal);
    delete_ = new SheetButton(localized(QStringLiteral("Delete Theme")), Weight::danger);
    duplicate_ = new SheetButton(localized(QStringLiteral("Duplicate as My Theme")), Weight::normal);
    status_ = new ThemeText({.size = 10, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }});
    line->addWidget(reset_);
    line->addWidget(delete_);
    line->addWidget(duplicate_);
    line->addStretch(1);
    line->addWidget(status_);
    connect(reset_, &QAbstractButton::clicked, this, &ThemesSheet::resetToDefault);
    connect(delete_, &QAbstractButton::clicked, this, [this] { deleteTheme(); });
    connect(duplicate_, &QAbstractButton::clicked, this, &ThemesSheet::duplicateAsMine);
    refreshers_.push_back([this] {
        reset_->setVisible(draft_.isBuiltIn);
        reset_->setEnabled(store_.isOverridden(draft_.id) || dirty_);
        delete_->setVisible(!draft_.isBuiltIn);
        // dirty_ is set by the edit itself, so "Saving…" also covers the half second of waiting
        // before the write.
        status_->setText(dirty_ ? localized(QStringLiteral("Saving…"))
                                : localized(QStringLiteral("Changes are saved as you go")));
    });
    return actions;
}

} // namespace tarnwick
