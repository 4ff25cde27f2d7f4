/*
 * Frames a content widget with a titled header and dims it while the group's bound flag is off.
 * The constructor builds the header and the effect, and refresh turns the flag into opacity, eye
 * symbol and tooltip. The flag is read through the binding at each refresh, so a change made
 * elsewhere shows only once refresh is called.
 */
#include "ui/photoeditor/EditSection.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/kit/Mono.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
EditSection::EditSection(const QString& title, std::optional<Binding> on, std::function<void()> reset,
                         QWidget* content, QWidget* parent)
    : QWidget(parent), on_(std::move(on)), content_(content)
{
    title_ = new Mono({}, std::nullopt, this);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(6);
    header->addWidget(title_, 0, Qt::AlignVCenter);
    header->addStretch(1);
    if (on_) {
        eye_ = new SymbolButton({}, {}, this);
        connect(eye_, &QAbstractButton::clicked, this, [this] {
            // The binding sends no signal, so the click itself calls refresh after the write.
            on_->set(!on_->get());
            refresh();
        });
        header->addWidget(eye_, 0, Qt::AlignVCenter);
    }
    reset_ = new SymbolButton(u"arrow.counterclockwise"_s, [] { return Theme::textDim().resolve(); }, this);
    // Has to come after both title_ and reset_ exist, since setTitle writes to each of them.
    setTitle(title);
    connect(reset_, &QAbstractButton::clicked, this, [reset = std::move(reset)] {
        if (reset)
            reset();
    });
    header->addWidget(reset_, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addLayout(header);
    content_->setParent(this);
    dimming_ = new QGraphicsOpacityEffect(content_);
    // The content owns the effect from here on; dimming_ stays valid only until content_ is given
    // another effect or destroyed.
    content_->setGraphicsEffect(dimming_);
    column->addWidget(content_);
    refresh();
}

double EditSection::contentOpacity() const
{
    return dimming_->opacity();
}

void EditSection::setTitle(const QString& title)
{
    title_->setText(localized(title).toUpper());
    reset_->setToolTip(localized(u"Reset %1"_s).arg(title.toLower()));
}

void EditSection::refresh()
{
    // A group without a binding counts as shown, so its content is never dimmed.
    const bool shown = !on_ || on_->get();
    dimming_->setOpacity(shown ? 1.0 : kDimmed);
    // At full opacity the effect would only cost a pass through a pixmap.
    dimming_->setEnabled(!shown);
    if (!eye_)
        return;
    eye_->setSymbol(shown ? u"eye"_s : u"eye.slash"_s,
                    [shown] { return (shown ? Theme::text() : Theme::textDim()).resolve(); });
    eye_->setToolTip(shown ? localized(u"Hide this group's changes"_s) : localized(u"Show this group's changes"_s));
}

} // namespace tarnwick
