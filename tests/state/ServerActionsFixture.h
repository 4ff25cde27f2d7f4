/*
 * Provides the ground for tests of saved-server actions: a recording client holds the remote
 * folders, and both the actions and the tabs' folder source work on that one client. A change made
 * by an action therefore shows up in the next listing of a tab. The fixture saves a server file
 * with the base folder /srv, installs the source, the beep counter and the prompter, and removes
 * source and beep hook at the end.
 */
#pragma once

#include "core/files/FolderPaths.h"
#include "core/files/ServerListings.h"
#include "core/files/ServerLocation.h"
#include "core/listing/FolderSource.h"
#include "core/panes/PaneModel.h"
#include "platform/sound/SystemBeep.h"
#include "state/FolderStateFixture.h"
#include "state/SavedServerActions.h"
#include "support/RecordingClient.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <mutex>

namespace tarnwick::test {

// Lists a saved server's folders for tabs from the recording client's table
// (base folder "/srv") and counts the listings of each folder.
class TableServerSource final : public FolderSource {
public:
    explicit TableServerSource(std::shared_ptr<RecordingClient> client) : client_(std::move(client)) {}

    FolderListing list(const QUrl& folder, FolderPlace place) const override
    {
        if (place != FolderPlace::server)
            return FolderSource::list(folder, place);
        const std::optional<ServerBrowser::Location> location = ServerBrowser::serverLocation(folder);
        // The server file itself stands for /srv, and "from" below it becomes /srv/from.
        const QString path = location->path.isEmpty() ? QStringLiteral("/srv") : "/srv/" + location->path;
        {
            // The lock covers the counter alone and is released before the client is asked, so a
            // slow listing doesn't hold up listings().
            const std::lock_guard guard(lock_);
            ++listed_[path];
        }
        FolderListing listing;
        // A remote error gives an empty folder instead of passing on, and the attempt has been
        // counted by then.
        try {
            for (const RemoteEntry& entry : client_->list(path))
                listing.items.append(namedItem(localPath(folder), entry.name));
        } catch (const RemoteError&) {
        }
        return listing;
    }

    int listings(const QString& path) const
    {
        const std::lock_guard guard(lock_);
        // A folder not listed yet gives 0.
        return listed_.value(path);
    }

private:
    std::shared_ptr<RecordingClient> client_;
    mutable std::mutex lock_;
    mutable QHash<QString, int> listed_;
};

// Saved-server actions over a recording server, with tabs that show its
// folders, a scripted prompter and a counted beep.
class ServerActionsTest : public FolderStateTest {
protected:
    void SetUp() override
    {
        serverFile = ServerDisk{"sftp", "studio.example", std::nullopt, QStringLiteral("ann"), "/srv", std::nullopt}
                         .save();
        // These listings are shared beyond one test, so entries left by an earlier test would
        // otherwise be found here.
        ServerBrowser::listings().withLock([](ServerBrowser::Listings& all) { all.clear(); });
        FolderSource::install(source);
        beepSound = [this] { ++beeps; };
        state().setPrompter(&prompter);
    }
    void TearDown() override
    {
        // Listings still under way are delivered while the source and the hook are in place.
        deliverListings();
        FolderSource::install(nullptr);
        beepSound = nullptr;
    }

    QUrl at(const QString& path) const
    {
        return path.isEmpty() ? serverFile : QUrl::fromLocalFile(serverFile.toLocalFile() + u'/' + path);
    }
    TabModel& activeTab() { return *state().pane(state().activeSide()).activeTab(); }
    TabModel& otherTab() { return *state().pane(state().activeSide() == PaneSide::left ? PaneSide::right : PaneSide::left).activeTab(); }
    void showIn(TabModel& tab, const QString& path)
    {
        tab.navigate(at(path));
        deliverListings();
    }
    QStringList selectedNames(TabModel& tab) const
    {
        QStringList names;
        for (const QUrl& url : tab.selection())
            names.append(lastPathComponent(url));
        names.sort();
        return names;
    }
    QStringList changes() const
    {
        QStringList lines;
        // Listing and connecting change nothing on the server; leaving them out keeps the expected
        // lines independent of how often tabs reload.
        for (const QString& call : client->calls)
            if (!call.startsWith("list ") && !call.startsWith("connect "))
                lines.append(call);
        return lines;
    }

    // Must stay declared before source and actions, which are built from it in declaration order.
    std::shared_ptr<RecordingClient> client = std::make_shared<RecordingClient>();
    std::shared_ptr<TableServerSource> source = std::make_shared<TableServerSource>(client);
    SavedServerActions actions{client->connector(client)};
    ScriptedPrompter prompter;
    QUrl serverFile;
    int beeps = 0;
};

} // namespace tarnwick::test
