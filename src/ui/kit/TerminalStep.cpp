#include "ui/kit/TerminalStep.h"

#include "platform/text/Localization.h"
#include "ui/kit/TerminalCommandField.h"
#include "ui/kit/ThemeText.h"

#include <QVBoxLayout>

namespace tarnwick {

TerminalStep::TerminalStep(const QString& step, const QString& command, const QString& title, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    step_ = new ThemeText({.size = 11, .tracking = true, .wraps = true}, localized(step));
    field_ = new TerminalCommandField(command, title, 10, TerminalCommandField::Surface::settings);
    column->addWidget(step_);
    column->addWidget(field_);
}

} // namespace tarnwick
