#include "ui/tools/DownloadVideoSheet.h"

#include "core/panes/PaneModel.h"
#include "core/panes/ToolTab.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/FirstAppear.h"
#include "ui/kit/Motion.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/settings/SettingsFrame.h"
#include "ui/tools/DownloadVideoDeck.h"
#include "ui/tools/DownloadVideoForm.h"
#include "ui/tools/ToolTabJob.h"

#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

DownloadVideoSheet::DownloadVideoSheet(AppState& app, ToolTab* tool, Setup setup, QWidget* parent) : QWidget(parent)
{
    DownloadSheet::Host host;
    host.tool = tool;
    host.activeTab = [&app] { return app.pane(app.activeSide()).activeTab(); };
    host.tabs = [&app](PaneSide side) { return app.pane(side).tabs(); };
    host.openToolTab = [&app](ToolTab::Kind kind, QList<QUrl> sources, std::optional<PaneSide> side) {
        app.toolTabs().openToolTab(kind, sources, side);
    };
    host.busyChanged = [this](bool busy) { tabJob_->setBusy(busy); };
    host.dismiss = [this] { dismiss(); };
    model_ = std::make_unique<DownloadSheetModel>(std::move(host), std::move(setup.services));
    // The tab closes itself only after a clean finish; a note keeps it open.
    tabJob_ = new ToolTabJob(*this, false, [this] { return model_->finishedCleanly(); }, [this] { model_->stop(); });

    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    if (tool) {
        deck_ = new DownloadVideoDeck(app, *tool, *model_,
                                      {[this] { copyInstallCommand(); },
                                       [&app] { SettingsFrame::shared().show(app, u"tools"_s); }},
                                      setup.motion ? *setup.motion : Motion::shared());
        frame->addWidget(deck_);
    } else {
        form_ = new DownloadVideoForm(*model_, [this] { copyInstallCommand(); });
        frame->addWidget(form_);
    }

    onFirstAppear(*this, [this] {
        const QString text = QGuiApplication::clipboard()->text();
        model_->pasteLink(text.isEmpty() ? std::nullopt : std::optional<QString>(text));
    });
    // A program installed while another window had the focus counts as soon
    // as the user comes back into the tool.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* before, QWidget* now) {
        if (now && isAncestorOf(now) && !(before && isAncestorOf(before)))
            model_->refresh();
    });
}

DownloadVideoSheet::~DownloadVideoSheet()
{
    // The children go after this body, and a focused one hands the focus on
    // as it goes: the application's focus change must not reach the model,
    // which is gone by then.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void DownloadVideoSheet::dismiss() { ViewEnvironment::value<SheetDismissKey>(*this)(); }

void DownloadVideoSheet::copyInstallCommand() const
{
    QGuiApplication::clipboard()->setText(model_->installCommand());
}

void DownloadVideoSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    model_->refresh();
}

} // namespace tarnwick
