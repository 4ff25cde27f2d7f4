#pragma once

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "remote/mounts/NetworkMount.h"
#include "state/FolderStateFixture.h"
#include "state/tools/ToolTabs.h"
#include "support/EventLoop.h"
#include "support/ScriptedPrompter.h"
#include "ui/connect/ConnectServerModel.h"

#include <QSignalSpy>

#include <memory>
#include <mutex>
#include <vector>

namespace tarnwick::test {

// A share mounter that answers what the test sets and records what it was
// asked, for outcomes no real server gives on demand.
class ScriptedMounter final : public ShareMounter {
public:
    struct Call {
        QUrl url;
        std::optional<QString> user;
        std::optional<QString> password;
    };

    MountOutcome mount(const QUrl& url, const std::optional<QString>& user,
                       const std::optional<QString>& password) const override
    {
        const std::lock_guard guard(lock_);
        calls_.push_back({url, user, password});
        return outcome;
    }
    std::vector<Call> calls() const
    {
        const std::lock_guard guard(lock_);
        return calls_;
    }

    MountOutcome outcome;

private:
    mutable std::mutex lock_;
    mutable std::vector<Call> calls_;
};

// An application state over real folders with the connect model on it: a
// scripted mounter whose mount point is a real folder, the scripted
// prompter, and the tool tab to host the model in when a test opens one.
class ConnectModelTest : public FolderStateTest {
protected:
    void SetUp() override
    {
        state().setPrompter(&prompter);
        mountPoint = temp.folder(QStringLiteral("mounted share"));
        mounter->outcome = {0, mountPoint};
    }

    // The model of the modal sheet, or of the tool tab `tool`.
    ConnectServerModel& makeModel(ToolTab* tool = nullptr, ConnectServerModel::TrustPrompt trust = {})
    {
        model = std::make_unique<ConnectServerModel>(
            state(), ConnectServerModel::Services{mounter, std::move(trust), nullptr}, tool);
        dismissed = std::make_unique<QSignalSpy>(model.get(), &ConnectServerModel::dismissRequested);
        connecting = std::make_unique<QSignalSpy>(model.get(), &ConnectServerModel::connectingChanged);
        return *model;
    }

    // Opens the connect tool tab on the left pane over the active tab,
    // which becomes its source.
    ToolTab* openToolTab()
    {
        if (!state().toolTabs().openToolTab(ToolTab::Kind::connectServer, QList<QUrl>{}, PaneSide::left))
            return nullptr;
        return state().pane(PaneSide::left).activeTab()->toolTab().get();
    }

    void run(QCoro::Task<> task)
    {
        bool done = false;
        [](QCoro::Task<> running, bool* finished) -> QCoro::Task<> {
            co_await running;
            *finished = true;
        }(std::move(task), &done);
        ASSERT_TRUE(spinUntil([&] { return done; }, std::chrono::seconds(60)));
        deliverListings();
    }

    QStringList stored(const QString& key) const
    {
        QStringList list;
        for (const QVariant& entry : defaults.list(key).value_or(QVariantList()))
            list.append(entry.toString());
        return list;
    }

    TabModel& leftTab() { return *state().pane(PaneSide::left).activeTab(); }

    static QString notAnAddress()
    {
        return QStringLiteral("That does not look like a server address. Try smb://server/share.");
    }

    ScriptedPrompter prompter;
    std::shared_ptr<ScriptedMounter> mounter = std::make_shared<ScriptedMounter>();
    QString mountPoint;
    std::unique_ptr<ConnectServerModel> model;
    std::unique_ptr<QSignalSpy> dismissed;
    std::unique_ptr<QSignalSpy> connecting;
};

} // namespace tarnwick::test
