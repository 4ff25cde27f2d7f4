#include "ui/connect/ConnectToServerSheet.h"

#include "core/panes/ToolTab.h"
#include "state/AppState.h"
#include "ui/connect/ConnectDialogView.h"
#include "ui/connect/ConnectPageView.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/panes/CertificatePrompts.h"

#include <QVBoxLayout>

namespace tarnwick {

ConnectToServerSheet::ConnectToServerSheet(AppState& app, ToolTab* tool, ConnectServerModel::Services services,
                                           QWidget* parent)
    : QWidget(parent)
{
    if (!services.trust) {
        services.trust = [app = QPointer<AppState>(&app), self = QPointer<QWidget>(this)](ServerDisk server) {
            return CertificatePrompts::askToTrust(app, std::move(server), self ? self->window() : nullptr);
        };
    }
    model_ = std::make_unique<ConnectServerModel>(app, std::move(services), tool);
    connect(model_.get(), &ConnectServerModel::dismissRequested, this, &ConnectToServerSheet::dismiss);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (tool) {
        page_ = new ConnectPageView(*model_, [this] { dismiss(); });
        column->addWidget(page_);
    } else {
        dialog_ = new ConnectDialogView(*model_, [this] { dismiss(); });
        column->addWidget(dialog_);
        column->setSizeConstraint(QLayout::SetFixedSize);
    }
}

ConnectToServerSheet::~ConnectToServerSheet() = default;

void ConnectToServerSheet::dismiss() { ViewEnvironment::value<SheetDismissKey>(*this)(); }

void ConnectToServerSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    model_->readStoredLists();
}

void ConnectToServerSheet::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    model_->browser().stop();
}

} // namespace tarnwick
