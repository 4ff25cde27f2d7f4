#include "agent/services/AgentShare.h"

#include "platform/files/NativePath.h"
#include "support/LoopbackHttpServer.h"
#include "support/RunTask.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

using Server = test::LoopbackHttpServer;

// A filespace on the temporary folder's own volume, named so by the mount
// table the service is handed, and the Lucid tool in the program's tool
// folder listing one instance served by the loopback server. Asked for its
// list, the tool leaves the file `asked` and answers only once the file `go`
// exists (within ten seconds), so a test can hold the client back until the
// main thread has done something.
class LucidLinksService : public test::TempHomeTest {
protected:
    void SetUp() override
    {
        filespace = temp.folder("Filespace");
        temp.file("Filespace/Edit/a b.mov", "a");
        temp.file("Filespace/Edit/unknown.mov", "u");
        temp.file("elsewhere.mov", "e");
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(filespace).constData(), &status), 0);
        const QByteArray device = QByteArray::number(major(status.st_dev)) + ':' + QByteArray::number(minor(status.st_dev));
        table = parseMountTable("22 1 " + device + " / / rw shared:1 - ext4 /dev/sda1 rw\n87 22 " + device + " / "
                                + QFile::encodeName(filespace) + " rw shared:40 - fuse.lucidfs lucid rw\n");
        go = home.path() + u"/go"_s;
        asked = home.path() + u"/asked"_s;
        const QString tool = home.folder().file(
            ".local/share/Tarnwick/bin/lucid",
            "#!/bin/sh\n"
            "[ \"$1\" = list ] || exit 1\n"
            ": > '" + QFile::encodeName(asked) + "'\n"
            "n=0; while [ ! -e '" + QFile::encodeName(go) + "' ] && [ $n -lt 100 ]; do sleep 0.1; n=$((n+1)); done\n"
            "printf 'ID FILESPACE PORT\\n1 team.acme " + QByteArray::number(server.port()) + "\\n'\n");
        ::chmod(QFile::encodeName(tool).constData(), 0755);
        server.answerInTurn("/fsEntry", {Server::Answer::json(R"({"id": "7:42", "path": "/Edit/a b.mov"})"),
                                         Server::Answer::json(R"({"error": "no such file"})", 404, "Not Found")});
    }

    void letTheToolAnswer() const { QFile(go).open(QIODevice::WriteOnly); }

    QUrl file(const QString& relative) const { return fileURL(temp / relative); }

    // The recorded table, noting whether it was read on the main thread.
    MountTableReader reader()
    {
        return [this] {
            readOnMain = QThread::currentThread() == QCoreApplication::instance()->thread();
            ++reads;
            return table;
        };
    }

    QString filespace;
    QString go;
    QString asked;
    QList<MountEntry> table;
    std::atomic<bool> readOnMain = false;
    std::atomic<int> reads = 0;
    Server server;
};

TEST_F(LucidLinksService, GivesTheClientsLinksAndLeavesOutFilesWithoutOne)
{
    letTheToolAnswer();
    const QHash<QUrl, QString> links = test::runTask(
        lucidLinks({file(u"Filespace/Edit/a b.mov"_s), file(u"Filespace/Edit/unknown.mov"_s), file(u"elsewhere.mov"_s)},
                   reader()));
    EXPECT_EQ(links, (QHash<QUrl, QString>{{file(u"Filespace/Edit/a b.mov"_s), u"lucid://team.acme/file/7:42/a%20b%2Emov"_s}}));
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(readOnMain) << "the mount table can stall behind a hung network mount";
    EXPECT_EQ(server.requests().size(), 2) << "only the files on the filespace are asked for";
}

TEST_F(LucidLinksService, TheMainThreadGoesOnWhileTheClientIsSlow)
{
    // The tool answers only once the main thread has seen it asked: a
    // service that waited on the main thread for the client would see the
    // tool stopped after its three seconds and get no link.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [this] {
        if (QFile::exists(asked))
            letTheToolAnswer();
    });
    watch.start(20);
    const QHash<QUrl, QString> links = test::runTask(lucidLinks({file(u"Filespace/Edit/a b.mov"_s)}, reader()));
    EXPECT_EQ(links.value(file(u"Filespace/Edit/a b.mov"_s)).toStdString(), "lucid://team.acme/file/7:42/a%20b%2Emov");
}

TEST_F(LucidLinksService, FilesOnNoFilespaceOrWithoutTheToolGetNoLinksAndNothingIsAsked)
{
    letTheToolAnswer();
    const QList<MountEntry> withFilespace = table;
    table.removeLast();
    EXPECT_TRUE(test::runTask(lucidLinks({file(u"Filespace/Edit/a b.mov"_s)}, reader())).isEmpty());

    table = withFilespace;
    QFile::remove(home.path() + u"/.local/share/Tarnwick/bin/lucid"_s);
    EXPECT_TRUE(test::runTask(lucidLinks({file(u"Filespace/Edit/a b.mov"_s)}, reader())).isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
} // namespace tarnwick::Agent
