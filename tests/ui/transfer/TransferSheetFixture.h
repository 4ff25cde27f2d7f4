#pragma once

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "remote/transfers/DirectTransferCenter.h"
#include "support/EventLoop.h"
#include "support/FakeLan.h"
#include "support/ScriptedPrompter.h"
#include "ui/PaneFixture.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/transfer/DirectTransferSheet.h"

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace tarnwick::test {

// The direct-transfer sheet over a real application state and a real
// transfer centre ("Desk", its settings the state's) on a fake local
// network; `other` is a second centre, "Studio", on the same network,
// which lists itself once it listens. Both listen on 127.0.0.1 and keep
// their peers, identities and downloads in folders of their own.
class TransferSheetTest : public PaneWidgetTest {
protected:
    void SetUp() override
    {
        ViewEnvironment::set<SheetDismissKey>(window, [this] { ++dismissed; });
        new QVBoxLayout(&window);
        center = makeCenter(QStringLiteral("Desk"), defaults);
        otherDefaults = std::make_unique<Defaults>(temp / "studio/defaults.json");
        other = makeCenter(QStringLiteral("Studio"), *otherDefaults);
        state().setPrompter(&prompter);
    }

    void TearDown() override
    {
        delete sheet;
        sheet = nullptr;
    }

    std::unique_ptr<DirectTransferCenter> makeCenter(const QString& name, Defaults& settings)
    {
        return makeCenter(name, settings, lan);
    }
    std::unique_ptr<DirectTransferCenter> makeCenter(const QString& name, Defaults& settings,
                                                     DirectTransfer::test::FakeLan& network,
                                                     std::shared_ptr<Clock> clock = Clock::system())
    {
        const QString folder = temp.folder(name.toLower());
        DirectTransferCenter::Setup setup;
        setup.peersPath = folder + QStringLiteral("/transfer-peers.json");
        setup.identityPath = folder + QStringLiteral("/transfer-identity.key");
        setup.defaults = &settings;
        setup.downloads = fileURL(temp.folder(name.toLower() + QStringLiteral("/Downloads")));
        setup.clock = std::move(clock);
        setup.makeBackend = network.backends();
        setup.computerName = [name] { return name; };
        setup.listenOn = QHostAddress::LocalHost;
        return std::make_unique<DirectTransferCenter>(std::move(setup));
    }

    // Shows the sheet (no tool) over the left pane's folder `folder` with
    // the named entries selected.
    DirectTransferSheet& open(const QString& folder = QStringLiteral("w"), const QStringList& selected = {})
    {
        list(PaneSide::left, folder, selected);
        state().setActiveSide(PaneSide::left);
        sheet = new DirectTransferSheet(state(), *center, nullptr);
        window.layout()->addWidget(sheet);
        showWindow(640, 900);
        return *sheet;
    }

    // Until the survey of the sheet's list answered.
    bool surveyed() { return test::spinUntil([&] { return sheet->totalBytes().has_value(); }); }

    // Until Studio is the one computer Desk lists, both listening.
    bool studioNearby()
    {
        center->startListening();
        other->startListening();
        return test::spinUntil([&] { return center->nearby().size() == 1; });
    }

    DirectTransfer::test::FakeLan lan;
    ScriptedPrompter prompter;
    std::unique_ptr<DirectTransferCenter> center;
    std::unique_ptr<Defaults> otherDefaults;
    std::unique_ptr<DirectTransferCenter> other;
    DirectTransferSheet* sheet = nullptr;
    int dismissed = 0;
};

} // namespace tarnwick::test
