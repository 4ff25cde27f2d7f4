/*
 * Shifts its content by setting the left margin of a one-item layout, 68 or 0 as the compact flag
 * reads at its place in the widget tree; a change of flag or of placement sets it again.
 */
#include "ui/kit/FormIndent.h"

#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/FormRow.h"
#include "ui/kit/PlacementWatch.h"
#include "ui/kit/ViewEnvironment.h"

#include <QHBoxLayout>

namespace tarnwick {

// Stops the build if the row's 60 + 8 and this indent drift apart.
static_assert(FormIndent::kIndent == FormRow::kLabelWidth + FormRow::kSpacing);

FormIndent::FormIndent(QWidget* content, QWidget* parent) : QWidget(parent), content_(content)
{
    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->addWidget(content_);
    ViewEnvironment::follow<FormCompactKey>(*this, [this] { relayout(); });
    followPlacement(*this, [this] { relayout(); });
    relayout();
}

int FormIndent::indent() const
{
    return layout()->contentsMargins().left();
}

void FormIndent::relayout()
{
    const int indent = ViewEnvironment::value<FormCompactKey>(*this) ? 0 : kIndent;
    layout()->setContentsMargins(indent, 0, 0, 0);
}

} // namespace tarnwick
