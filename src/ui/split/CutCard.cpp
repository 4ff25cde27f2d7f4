/*
 * Shows the save mode and destination held by the model and sends picks back to it. A pick on the
 * switch goes only into the model; the model's changed signal then runs follow, which sets the
 * switch, note, destination and enabled states from the model. The side-by-side or stacked layout
 * is separate: arrange sets it, once while the card is built and again from the flags watcher.
 */
#include "ui/split/CutCard.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckFlags.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/ThemeText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

CutCard::CutCard(SplitVideoModel& model, std::function<void()> choose, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , switch_(new PillSwitch({u"Keep quality · fast"_s, u"Frame-exact · re-encode"_s}, PillSwitch::Style::light))
    , note_(new ThemeText({.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim()), .wraps = true}))
    , destination_(new ThemeText({.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim()),
                                  .elide = Qt::ElideMiddle}))
    , change_(new DeckSecondaryButton(u"Change…"_s, true, std::move(choose)))
    , line_(new QWidget)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    // Index 0 keeps the quality and 1 is frame-exact; follow maps the same two numbers back, so
    // the order of the switch's titles must match both.
    connect(switch_, &PillSwitch::picked, this, [this](int index) { model_.setExact(index != 0); });
    stack->addWidget(switch_);
    // Ignored drops the text's own width as a wish, so a long sentence wraps to the card instead
    // of widening it.
    note_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    stack->addWidget(note_);

    auto* line = new QHBoxLayout(line_);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(new GlyphImage(u"folder"_s, 13, Theme::textDim().resolve()), 0, Qt::AlignVCenter);
    destination_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(destination_, 1, Qt::AlignVCenter);
    place_ = new QBoxLayout(QBoxLayout::LeftToRight);
    place_->setSpacing(10);
    place_->addWidget(line_, 1);
    // Left alignment matters once stacked: without it the button would stretch across the whole
    // row.
    place_->addWidget(change_, 0, Qt::AlignLeft | Qt::AlignVCenter);
    stack->addLayout(place_);

    connect(&model_, &SplitVideoModel::changed, this, &CutCard::follow);
    DeckFlags::watch(*this, [this] { arrange(); });
    // The first call must come after place_ exists, since arrange sets its direction.
    arrange();
    follow();
}

QString CutCard::modeNote(bool exact)
{
    return exact ? localized(u"Re-encoded at the highest quality as MP4: every file starts exactly on its first frame."_s)
                 : localized(u"No re-encoding: every file is as good as the original. A few editors start a cut on "
                             u"the nearest keyframe."_s);
}

void CutCard::arrange()
{
    stacked_ = DeckFlags::narrow(*this);
    place_->setDirection(stacked_ ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

void CutCard::follow()
{
    const bool exact = model_.exact();
    switch_->setSelection(exact ? 1 : 0);
    const bool saving = model_.phase() == SplitVideoModel::Phase::splitting;
    switch_->setEnabled(!saving);
    change_->setEnabled(!saving);
    note_->setText(modeNote(exact));
    destination_->setText(model_.destinationText());
}

} // namespace tarnwick
