#include "remote/rclone/RcloneCheck.h"
#include "remote/rclone/RcloneSignIn.h"
#include "support/EventLoop.h"
#include "support/TempHome.h"

#include "platform/files/NativePath.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

using Rclone::Remote;

// A stand-in for rclone's sign-in: it records its arguments, prints the
// address, waits as long as it is told and exits with the status it is told.
class RcloneSignInTest : public TempHomeTest {
protected:
    QUrl fakeTool(double waitSeconds, int status, bool printsAddress = true)
    {
        const QByteArray body =
            "#!/bin/sh\necho \"$@\" > '" + (temp / u"arguments"_s).toLocal8Bit() + "'\n"
            + (printsAddress ? "echo 'NOTICE: go to http://127.0.0.1:53682/auth?state=xyz'\n" : "")
            + "sleep " + QByteArray::number(waitSeconds) + "\necho \"2024/05/02 10:11:12 ERROR : couldn't get token\"\nexit "
            + QByteArray::number(status) + "\n";
        const QString path = temp.file(u"bin/rclone"_s, body);
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        return fileURL(path);
    }
    QString arguments() const
    {
        QFile file(temp / u"arguments"_s);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
    }
    bool waitIdle() { return test::spinUntil([&] { return !signIn.destination(); }); }

    RcloneSignIn signIn;
    QStringList created;
    RcloneSignIn::Created recordCreated()
    {
        return [this](const QString& remote) -> QCoro::Task<> {
            created << remote;
            co_return;
        };
    }
};

TEST_F(RcloneSignInTest, ASuccessfulSignInMakesTheNextFreeNameAndCompletes)
{
    const QList<Remote> remotes{{u"onedrive"_s, u"onedrive"_s}, {u"onedrive2"_s, u"s3"_s}};
    signIn.start(ShareDestination::oneDrive, u"onedrive"_s, fakeTool(0.5, 0), remotes, recordCreated());
    EXPECT_EQ(signIn.destination(), ShareDestination::oneDrive);
    ASSERT_TRUE(test::spinUntil([&] { return signIn.url().has_value(); }));
    EXPECT_EQ(*signIn.url(), QUrl(u"http://127.0.0.1:53682/auth?state=xyz"_s));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(arguments(), u"config create onedrive3 onedrive"_s);
    EXPECT_EQ(created, QStringList{u"onedrive3"_s});
    EXPECT_EQ(signIn.url(), std::nullopt);
    EXPECT_FALSE(signIn.failure());
}

TEST_F(RcloneSignInTest, AFailedRunLeavesItsMessageUntilTheNextStart)
{
    signIn.start(ShareDestination::dropbox, u"dropbox"_s, fakeTool(0, 1), {}, recordCreated());
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(signIn.failureMessage(ShareDestination::dropbox), u"Sign-in didn't finish: couldn't get token"_s);
    EXPECT_EQ(signIn.failureMessage(ShareDestination::oneDrive), std::nullopt);
    EXPECT_TRUE(created.isEmpty());
    signIn.start(ShareDestination::oneDrive, u"onedrive"_s, fakeTool(5, 0), {}, recordCreated());
    EXPECT_EQ(signIn.failureMessage(ShareDestination::dropbox), std::nullopt) << "cleared at the start";
    signIn.cancel();
    ASSERT_TRUE(waitIdle());
}

TEST_F(RcloneSignInTest, ACancelBeforeTheAddressLeavesNoFailureAndCreatesNothing)
{
    signIn.start(ShareDestination::box, u"box"_s, fakeTool(30, 0, false), {}, recordCreated());
    QTest::qWait(200);
    signIn.cancel();
    ASSERT_TRUE(waitIdle());
    EXPECT_FALSE(signIn.failure());
    EXPECT_TRUE(created.isEmpty());
}

TEST_F(RcloneSignInTest, TheTimeLimitStopsRcloneAndShowsWhy)
{
    // The stand-in waits far beyond the limit it was given.
    signIn.setTimeLimit(std::chrono::milliseconds(500));
    signIn.start(ShareDestination::pcloud, u"pcloud"_s, fakeTool(60, 0), {}, recordCreated());
    ASSERT_TRUE(waitIdle());
    ASSERT_TRUE(signIn.failure());
    EXPECT_TRUE(signIn.failure()->message.startsWith(u"Sign-in didn't finish: "_s)) << qPrintable(signIn.failure()->message);
    EXPECT_TRUE(signIn.failure()->message.contains(u"127.0.0.1"_s)) << "the last line rclone printed";
    EXPECT_TRUE(created.isEmpty());
}

TEST_F(RcloneSignInTest, AToolThatCannotStartIsAFailureWithTheSystemsReason)
{
    signIn.start(ShareDestination::oneDrive, u"onedrive"_s, fileURL(temp / u"missing"_s), {}, recordCreated());
    ASSERT_TRUE(waitIdle());
    ASSERT_TRUE(signIn.failure());
    EXPECT_FALSE(signIn.failure()->message.isEmpty());
}

// rclone stand-ins in a folder of their own, swapped by renaming so a run
// that already started keeps the script it started with.
class RcloneCheckTest : public TempHomeTest {
protected:
    void install(const QByteArray& body)
    {
        const QString staged = temp.file(u"staged"_s, "#!/bin/sh\n" + body);
        QFile::setPermissions(staged, QFile::permissions(staged) | QFileDevice::ExeOwner);
        ASSERT_TRUE(QDir().rename(staged, folder + u"/rclone"_s) || (QFile::remove(folder + u"/rclone"_s)
                                                                     && QDir().rename(staged, folder + u"/rclone"_s)));
    }
    QString folder = temp.folder(u"bin"_s);
    RcloneCheck check{[this] { return QStringList{folder}; }};
};

TEST_F(RcloneCheckTest, AnOlderAnswerNeverReplacesANewerOne)
{
    install("sleep 1\necho 'old: onedrive'\n");
    bool slowDone = false;
    [](RcloneCheck& check, bool& done) -> QCoro::Task<> {
        co_await check.refresh();
        done = true;
    }(check, slowDone);
    QTest::qWait(200);
    install("echo 'new: dropbox'\n");
    bool fastDone = false;
    [](RcloneCheck& check, bool& done) -> QCoro::Task<> {
        co_await check.refresh();
        done = true;
    }(check, fastDone);
    ASSERT_TRUE(test::spinUntil([&] { return fastDone && slowDone; }));
    EXPECT_TRUE(check.checked());
    EXPECT_EQ(check.remotes(), (QList<Remote>{{u"new"_s, u"dropbox"_s}}));
}

TEST_F(RcloneCheckTest, NoToolIsACheckedAnswerWithoutRemotes)
{
    EXPECT_FALSE(check.checked());
    bool done = false;
    [](RcloneCheck& check, bool& done) -> QCoro::Task<> {
        co_await check.refresh();
        done = true;
    }(check, done);
    ASSERT_TRUE(test::spinUntil([&] { return done; }));
    EXPECT_TRUE(check.checked());
    EXPECT_EQ(check.tool(), std::nullopt);
    EXPECT_TRUE(check.remotes().isEmpty());
}

// A look that finds what the last one found leaves the views built from it
// alone (the share settings rebuilt their rows, and an open account menu
// with them, on every look).
TEST_F(RcloneCheckTest, OnlyALookThatFindsSomethingNewAnnouncesIt)
{
    QSignalSpy changed(&check, &RcloneCheck::changed);
    const auto look = [this] {
        bool done = false;
        [](RcloneCheck& check, bool& done) -> QCoro::Task<> {
            co_await check.refresh();
            done = true;
        }(check, done);
        return test::spinUntil([&] { return done; });
    };
    install("echo 'a: onedrive'\n");
    ASSERT_TRUE(look());
    EXPECT_EQ(changed.count(), 1) << "the first answer";
    ASSERT_TRUE(look());
    EXPECT_EQ(changed.count(), 1) << "the same answer again";
    install("echo 'a: onedrive'\necho 'b: onedrive'\n");
    ASSERT_TRUE(look());
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(check.names(u"onedrive"_s), (QStringList{u"a"_s, u"b"_s}));
}

} // namespace
} // namespace tarnwick::test
