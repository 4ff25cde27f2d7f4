/*
 * Gives shelf tests a real shelf whose pocket they can fill with files, and a way to make chosen
 * file calls fail. A test parks files, lets the code under test act, and then compares three
 * places: the shelf's own list, the files on disk and the journal. The list is only as fresh as
 * the last reload, so a file written by other means has to be followed by one.
 */
#pragma once

#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "platform/sound/SystemBeep.h"
#include "remote/shelf/ShelfStore.h"
#include "state/AppState.h"
#include "support/EventLoop.h"
#include "ui/PaneFixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <set>

namespace tarnwick::test {

// Refuses the named calls for every path that starts with `prefix`, as a
// volume without room or permission would.
class RefusedUnder : public FileSystemFaults {
public:
    RefusedUnder(QString prefix, std::set<Call> calls)
        : prefix_(std::move(prefix))
        , calls_(std::move(calls))
    {
    }
    int error(Call call, const QString& path) override
    {
        // The answer is an errno value, with 0 meaning that the call is not refused.
        return calls_.contains(call) && path.startsWith(prefix_) ? EACCES : 0;
    }

private:
    QString prefix_;
    std::set<Call> calls_;
};

// The application state's real shelf under the temporary home, the left
// pane active on a folder "Projects", beeps counted.
class ShelfViewTest : public PaneWidgetTest {
protected:
    void SetUp() override
    {
        // The beep function is shared by the whole program, and its replacement captures this
        // fixture. TearDown must put the old one back before the fixture is gone.
        previousBeep = beepSound;
        beepSound = [this] { ++beeps; };
        list(PaneSide::left, QStringLiteral("Projects"));
        state().setActiveSide(PaneSide::left);
    }
    void TearDown() override { beepSound = previousBeep; }

    QString pocketPath(int pocket = 0) { return localPath(state().shelf().pocketFolder(pocket)); }

    // Writes a file into the pocket and lists the shelf again.
    QString park(const QString& name, const QByteArray& content, int pocket = 0)
    {
        const QString path = pocketPath(pocket) + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        state().shelf().reload();
        return path;
    }

    // A name that is not listed records a failure and gives an empty item, so the test runs on
    // with it.
    FileItem parked(const QString& name, int pocket = 0)
    {
        for (const FileItem& item : state().shelf().slots()[size_t(pocket)])
            if (item.name == name)
                return item;
        ADD_FAILURE() << "not in the pocket: " << name.toStdString();
        return {};
    }

    bool inPocket(const QString& name, int pocket = 0)
    {
        const QList<FileItem>& items = state().shelf().slots()[size_t(pocket)];
        return std::ranges::any_of(items, [&](const FileItem& item) { return item.name == name; });
    }

    // A file that cannot be opened gives a marker, so that it is not mistaken for an empty one.
    static QByteArray contentOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    QStringList trashed() const
    {
        return QDir(home.path() + "/.local/share/Trash/files").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    qsizetype journalCount(JournalEntry::Kind kind)
    {
        const QList<JournalEntry>& entries = state().journal().entries();
        return std::ranges::count_if(entries, [kind](const JournalEntry& entry) { return entry.kind == kind; });
    }

    int beeps = 0;
    std::function<void()> previousBeep;
};

} // namespace tarnwick::test
