/*
 * Shows the guide's layout lines as a column of texts. Each change of the guide runs follow(),
 * which matches the number of text widgets to the number of lines and then updates the words, so
 * existing widgets are reused. lines_ and the column hold the same widgets in the same order.
 */
#include "ui/brand/BrandLayoutSection.h"

#include "ui/brand/BrandGuardianState.h"
#include "ui/brand/BrandLayoutLines.h"
#include "ui/kit/ThemeText.h"

#include <QVBoxLayout>

namespace tarnwick {

BrandLayoutSection::BrandLayoutSection(BrandGuardianState& state, QWidget* parent)
    : QWidget(parent), state_(state), column_(new QVBoxLayout(this))
{
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(kSpacing);
    connect(&state_, &BrandGuardianState::guideChanged, this, &BrandLayoutSection::follow);
    follow();
}

void BrandLayoutSection::follow()
{
    const QStringList texts = BrandCardPieces::layoutLines(state_.guide()).value_or(QStringList());
    // Going from 3 lines to 1 deletes the last two. Deleting a widget also takes it out of its
    // layout, so column_ needs no call of its own.
    while (lines_.size() > texts.size())
        delete lines_.takeLast();
    while (lines_.size() < texts.size()) {
        auto* line = new ThemeText({.size = 12, .tracking = true, .wraps = true});
        // The logo's name and positions are the guide's words, never markup.
        line->setTextFormat(Qt::PlainText);
        column_->addWidget(line);
        lines_.append(line);
    }
    // The counts are equal by now, so one index serves both lists. Texts that did not change are
    // left alone.
    for (qsizetype index = 0; index < texts.size(); ++index) {
        if (lines_[index]->text() != texts[index])
            lines_[index]->setText(texts[index]);
    }
}

} // namespace tarnwick
