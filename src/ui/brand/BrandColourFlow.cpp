#include "ui/brand/BrandColourFlow.h"

#include "ui/brand/BrandColourRow.h"
#include "ui/kit/FlowLayout.h"

namespace tarnwick {

BrandColourFlow::BrandColourFlow(QWidget* parent) : QWidget(parent), flow_(new FlowLayout(kSpacing, this))
{
    flow_->setContentsMargins(0, 0, 0, 0);
}

void BrandColourFlow::setColours(const QList<BrandGuide::Color>& colours, bool large, Remove remove)
{
    const bool removable = static_cast<bool>(remove);
    if (made_ && colours == colours_ && large == large_ && removable == removable_)
        return;
    made_ = true;
    colours_ = colours;
    large_ = large;
    removable_ = removable;
    for (BrandColourRow* row : std::as_const(rows_)) {
        flow_->removeWidget(row);
        row->hide();
        // A row may be going because its own remove button was pressed:
        // the button is still in its click when the guide changes.
        row->deleteLater();
    }
    rows_.clear();
    for (const BrandGuide::Color& colour : colours) {
        std::function<void()> asked;
        if (remove)
            asked = [remove, colour] { remove(colour); };
        auto* row = new BrandColourRow(colour, large, std::move(asked));
        flow_->addWidget(row);
        rows_.append(row);
    }
}

} // namespace tarnwick
