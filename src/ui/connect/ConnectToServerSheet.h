#pragma once

#include "ui/connect/ConnectServerModel.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace tarnwick {

class AppState;
class ConnectDialogView;
class ConnectPageView;
class ToolTab;

// The connect-to-server sheet: its model and the layout of the place that
// shows it, the dialog over the window (no tool) or the page of a tool tab.
//
// Contract:
// - Each time it comes on screen the model reads the stored favourites and
//   recents; each time it leaves, the network search stops.
// - The model's close request runs the `SheetDismissKey` action that
//   reaches the sheet; so does Cancel.
// - Without a trust prompt of the caller's, certificate questions go to
//   CertificatePrompts::askToTrust over the sheet's window. Without a
//   mounter or a network browser the model takes the desktop's (GIO,
//   Avahi).
// Main thread; the state outlives the sheet.
class ConnectToServerSheet : public QWidget {
    Q_OBJECT
public:
    ConnectToServerSheet(AppState& app, ToolTab* tool, ConnectServerModel::Services services = {},
                         QWidget* parent = nullptr);
    ~ConnectToServerSheet() override;

    ConnectServerModel& model() const { return *model_; }
    // The layout shown: exactly one of them.
    ConnectDialogView* dialog() const { return dialog_; }
    ConnectPageView* page() const { return page_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void dismiss();

    std::unique_ptr<ConnectServerModel> model_;
    ConnectDialogView* dialog_ = nullptr;
    ConnectPageView* page_ = nullptr;
};

} // namespace tarnwick
