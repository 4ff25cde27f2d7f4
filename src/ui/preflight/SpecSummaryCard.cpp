/*
 * Fills a fixed card with a fresh set of section lines for each check result. The constructor
 * builds the frame, caption, section holder and footnote once. show() then empties the holder and
 * adds one dot and one text per group, keeping dots_ and lines_ in the order of the result.
 * Padding is set apart from the content, by relayout(), at the start and when the compact key
 * changes.
 */
#include "ui/preflight/SpecSummaryCard.h"

#include "checks/specs/SpecPanelTexts.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "ui/kit/ColorDot.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/Mono.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/preflight/PreflightCardBox.h"
#include "ui/preflight/PreflightStatusPill.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

SpecSummaryCard::SpecSummaryCard(QWidget* parent) : QWidget(parent)
{
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    auto* box = new PreflightCardBox;
    frame->addWidget(box);
    card_ = new QVBoxLayout(box);
    card_->setSpacing(6);
    card_->addWidget(new Mono(u"SECTIONS"_s));
    sections_ = new QWidget;
    auto* lines = new QVBoxLayout(sections_);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(6);
    card_->addWidget(sections_);
    footnote_ = new ThemeText({.size = 11, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }});
    card_->addWidget(footnote_);
    ViewEnvironment::follow<FormCompactKey>(*this, [this] { relayout(); });
    relayout();
}

void SpecSummaryCard::show(const SpecCheck::Result& result)
{
    QLayout* lines = sections_->layout();
    // takeAt() hands over the layout item but leaves its widget a child of sections_, so both are
    // deleted. Index 0 is right each time because the rest move down.
    while (QLayoutItem* item = lines->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // These lists point at children of the lines just deleted, so they are emptied before anything
    // can read them.
    dots_.clear();
    lines_.clear();
    for (const SpecCheck::GroupSummary& group : result.groups) {
        auto* line = new QWidget;
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        const PreflightSheetTexts::Tone tone = SpecPanelTexts::dotTone(group);
        // The tone is captured by value, so the dot needs neither the group nor the result when
        // its colour is asked for later.
        auto* dot = new ColorDot(kDotSide, [tone] { return Theme::outlineInk(PreflightStatusPill::toneColour(tone)); });
        row->addWidget(dot, 0, Qt::AlignVCenter);
        auto* text = new ThemeText({.size = 12, .tracking = true, .wraps = true}, group.line());
        row->addWidget(text, 1);
        lines->addWidget(line);
        dots_.append(dot);
        lines_.append(text);
    }
    // Hidden when there are no groups, as an empty but visible holder would still add a 6 gap
    // before the footnote.
    sections_->setVisible(!result.groups.isEmpty());
    footnote_->setText(SpecPanelTexts::footnote(result));
}

void SpecSummaryCard::relayout()
{
    const int padding = ViewEnvironment::value<FormCompactKey>(*this) ? 14 : 20;
    card_->setContentsMargins(padding, padding, padding, padding);
}

} // namespace tarnwick
