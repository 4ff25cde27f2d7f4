/*
 * Sets a title over a note, with an optional control beside them. Both labels are made whatever
 * the texts, and an empty title or absent note is merely hidden, so the accessors can return
 * references.
 */
#include "ui/kit/SettingsRowHead.h"

#include "core/theme/ThemeRoles.h"
#include "ui/kit/ThemeText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tarnwick {

SettingsRowHead::SettingsRowHead(const QString& title, const std::optional<QString>& note, QWidget* control,
                                 QWidget* parent)
    : QWidget(parent)
    , title_(new ThemeText({.size = 12, .tracking = true, .wraps = true}, title))
    , note_(new ThemeText({.size = 10, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }, .wraps = true}))
    , control_(control)
{
    auto* head = new QHBoxLayout(this);
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(kSpacing);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(title_);
    texts->addWidget(note_);
    // The stretch of 1 gives the texts the width the control leaves over, which pushes the control
    // to the trailing edge.
    head->addLayout(texts, 1);
    if (control_)
        head->addWidget(control_, 0, Qt::AlignVCenter);
    title_->setVisible(!title.isEmpty());
    setNote(note);
}

// Only an absent note hides the label; an empty string leaves it visible.
void SettingsRowHead::setNote(const std::optional<QString>& note)
{
    note_->setText(note.value_or(QString()));
    note_->setVisible(note.has_value());
}

} // namespace tarnwick
