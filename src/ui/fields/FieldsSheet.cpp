/*
 * Owns the model and puts one of two views over it: the tool page when a tool is given, the form
 * otherwise. Both views get the same dismiss callback, which the model's own close request runs
 * too. Building the editor does not start a load; showing it does.
 */
#include "ui/fields/FieldsSheet.h"

#include "ui/fields/FieldsSheetForm.h"
#include "ui/fields/FieldsSheetModel.h"
#include "ui/fields/FieldsToolPage.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/Motion.h"
#include "ui/kit/ViewEnvironment.h"

#include <QVBoxLayout>

namespace tarnwick {

FieldsSheet::FieldsSheet(AppState& app, ToolTab* tool, Motion* motion, QWidget* parent)
    : QWidget(parent), model_(std::make_unique<FieldsSheetModel>(app, tool))
{
    connect(model_.get(), &FieldsSheetModel::dismissRequested, this, &FieldsSheet::dismiss);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (tool) {
        page_ = new FieldsToolPage(app, *tool, *model_, [this] { dismiss(); }, motion ? *motion : Motion::shared());
        column->addWidget(page_);
    } else {
        form_ = new FieldsSheetForm(*model_, [this] { dismiss(); });
        column->addWidget(form_);
        // The window takes its size from the form, which fixes its own.
        column->setSizeConstraint(QLayout::SetFixedSize);
    }
}

// Defined here, where the model's type is complete for the unique_ptr.
FieldsSheet::~FieldsSheet() = default;

void FieldsSheet::dismiss() { ViewEnvironment::value<SheetDismissKey>(*this)(); }

void FieldsSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    model_->load();
}

} // namespace tarnwick
