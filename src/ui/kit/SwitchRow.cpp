#include "ui/kit/SwitchRow.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/kit/ThemeText.h"

#include <QBoxLayout>

namespace tarnwick {

SwitchRow::SwitchRow(const QString& title, const std::optional<QString>& note, SmallSwitch::Binding isOn,
                     QWidget* parent)
    : SwitchRow(title, note, new SmallSwitch(std::move(isOn)), [] { return Theme::textDim().resolve(); }, parent)
{
}

SwitchRow::SwitchRow(const QString& title, const std::optional<QString>& note, SmallSwitch* toggle,
                     std::function<QColor()> noteInk, QWidget* parent)
    : QWidget(parent), switch_(toggle), noteInk_(std::move(noteInk))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    texts_ = new QVBoxLayout;
    texts_->setSpacing(3);
    title_ = new ThemeText({.size = 13, .tracking = true}, localized(title));
    texts_->addWidget(title_);
    // The texts take the room; the row's spacing keeps the switch clear of
    // them however long they are.
    row->addLayout(texts_, 1);
    row->addWidget(switch_, 0, Qt::AlignVCenter);
    setNote(note);
}

void SwitchRow::setNote(const std::optional<QString>& note)
{
    if (!note) {
        delete note_;
        note_ = nullptr;
        return;
    }
    if (note_) {
        note_->setText(localized(*note));
        return;
    }
    note_ = new ThemeText({.size = 11, .tracking = true, .ink = noteInk_, .wraps = true}, localized(*note));
    texts_->addWidget(note_);
}

} // namespace tarnwick
