#pragma once

#include "core/panes/ToolTab.h"
#include "support/FakeServiceBrowser.h"
#include "ui/connect/ConnectModelFixture.h"
#include "ui/connect/ConnectToServerSheet.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ViewEnvironment.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QVBoxLayout>
#include <QWidget>

#include <atomic>

namespace tarnwick::test {

// A mounter that holds every mount until the test lets it go, so a test
// can look at the sheet while the connection runs.
class HeldMounter final : public ShareMounter {
public:
    MountOutcome mount(const QUrl& url, const std::optional<QString>&, const std::optional<QString>&) const override
    {
        asked = url;
        started.release();
        gate.acquire();
        return outcome;
    }

    MountOutcome outcome;
    mutable QSemaphore started;
    mutable QSemaphore gate;
    mutable QUrl asked;
};

// The connect sheet over a real application state, with the scripted or
// held mounter and the fake network browser, in a shown window whose
// dismiss action the test counts.
class ConnectSheetTest : public ConnectModelTest {
protected:
    void SetUp() override
    {
        ConnectModelTest::SetUp();
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        ViewEnvironment::set<SheetDismissKey>(window, [this] { ++dismissals; });
    }

    ConnectToServerSheet& makeSheet(std::shared_ptr<const ShareMounter> other = {})
    {
        auto backend = std::make_unique<FakeServiceBrowser>();
        browsing = backend.get();
        sheet = new ConnectToServerSheet(state(), nullptr,
                                         {other ? other : mounter, {}, std::move(backend)});
        window.layout()->addWidget(sheet);
        window.show();
        settle();
        return *sheet;
    }

    ConnectServerModel& connectModel() const { return sheet->model(); }

    // The daemon announces a service and resolves it to `host`.
    void announce(const char* name, const char* type, const char* host)
    {
        const AnnouncedService service{QString::fromUtf8(name), QString::fromLatin1(type), QStringLiteral("local"), 2, 0};
        Q_EMIT browsing->found(service);
        settle();
        ASSERT_FALSE(browsing->resolutions.isEmpty());
        Q_EMIT browsing->resolved(browsing->resolutions.last().first, service, QString::fromLatin1(host));
        settle();
    }

    void storeList(const QString& key, const QStringList& entries)
    {
        QVariantList list;
        for (const QString& entry : entries)
            list.append(entry);
        defaults.set(key, list);
    }

    static void settle()
    {
        for (int round = 0; round < 4; ++round)
            QCoreApplication::processEvents();
    }

    QWidget window;
    ConnectToServerSheet* sheet = nullptr;
    FakeServiceBrowser* browsing = nullptr;
    int dismissals = 0;
};

} // namespace tarnwick::test
