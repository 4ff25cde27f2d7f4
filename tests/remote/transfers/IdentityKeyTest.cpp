/*
 * Checks how the identity key is made, stored, loaded again and used for signing. Each file test
 * prepares something at the key's path, calls load(), and then compares the public key, the file's
 * mode, the entries left in the folder and the line in the log. A usable key must come back
 * whatever lay there, and a file that is no key must be moved aside, not overwritten. The default
 * path lies below a temporary home, so the user's own key is not involved.
 */
#include "TransferLoopback.h"

#include "platform/store/AppFolders.h"
#include "remote/transfers/IdentityKey.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick::test {
namespace {

using Key = DirectTransfer::IdentityKey;
using DirectTransfer::test::LogWatch;

// The suite is named for the type it tests.
class IdentityKey : public TempHomeTest {
protected:
    QString keyPath() const { return Key::defaultPath(); }

    // Uses lstat, so a link is judged as itself and not by the file it points to. The mask keeps
    // the permission bits and drops the file type, which lets the result be compared with 0600
    // directly.
    static mode_t modeOf(const QString& path)
    {
        struct stat status {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0);
        return status.st_mode & 07777;
    }
    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // The entries of the key's folder whose names begin with `start`.
    QStringList entriesStarting(const QString& start) const
    {
        // The System and Hidden filters also list entries that are no plain files, such as a
        // broken link, so that a leftover of any sort is counted.
        return QDir(AppFolders::applicationData()).entryList({start + u'*'}, QDir::AllEntries | QDir::System | QDir::Hidden);
    }
};

TEST_F(IdentityKey, AMissingFileGetsA32ByteOwnerOnlyKeyThatLoadsAgain)
{
    // The umask belongs to the whole process, so it is put back straight after the load. With it
    // at 0, a mode of 0600 can only come from the code that writes the file.
    const LogWatch log;
    // Even a process that lets everyone read what it makes writes the key
    // for its owner only.
    const mode_t previous = ::umask(0);
    const Key made = Key::load(keyPath());
    ::umask(previous);
    EXPECT_EQ(modeOf(keyPath()), 0600u);
    EXPECT_EQ(contents(keyPath()).size(), 32);
    EXPECT_EQ(made.publicKey().size(), 32);
    EXPECT_TRUE(log.has("identity: no key file, a new identity was made"));
    // No temporary file stays behind.
    EXPECT_EQ(entriesStarting("transfer-identity.key"), QStringList{"transfer-identity.key"});

    // Loading the same path again proves that the saved bytes give the same identity; the
    // generated key shows that a new one differs.
    EXPECT_EQ(Key::load(keyPath()).publicKey(), made.publicKey());
    EXPECT_NE(Key::generate().publicKey(), made.publicKey());
}

TEST_F(IdentityKey, AFileThatIsNoKeyIsSetAsideAndReplacedWithANewOne)
{
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        QString problem;
    };
    const QList<Case> cases = {
        {"31 bytes", [](const QString& path) { QFile f(path); f.open(QIODevice::WriteOnly); f.write(QByteArray(31, 'k')); },
         "31 bytes instead of 32"},
        {"33 bytes", [](const QString& path) { QFile f(path); f.open(QIODevice::WriteOnly); f.write(QByteArray(33, 'k')); },
         "33 bytes instead of 32"},
        {"a folder", [](const QString& path) { QDir().mkpath(path); }, "not a regular file"},
    };
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.name);
        // A new home for each case, made before any path is asked for. Otherwise the files set
        // aside by earlier cases would be counted too.
        const TempHome home;
        const LogWatch log;
        QDir().mkpath(AppFolders::applicationData());
        tried.make(keyPath());
        const Key made = Key::load(keyPath());
        // The part after "bad-" is not fixed, so the name is looked up in the folder and then used
        // to build the expected log line.
        const QStringList aside = entriesStarting("transfer-identity.key.bad-");
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(contents(keyPath()).size(), 32);
        EXPECT_EQ(modeOf(keyPath()), 0600u);
        EXPECT_TRUE(log.has(QStringLiteral("identity: the key file is no key (%1), kept as %2; a new identity was made")
                                .arg(tried.problem, AppFolders::applicationData() + u'/' + aside[0])));
        // The replacement has to be saved and not just held in memory, or this load would give yet
        // another key.
        EXPECT_EQ(Key::load(keyPath()).publicKey(), made.publicKey());
    }
}

TEST_F(IdentityKey, AKeyFileThatIsALinkIsNeitherReadNorWrittenThrough)
{
    // The target has the right length of 32 bytes, so it can be refused only for being reached
    // through a link. Its bytes must be unchanged afterwards, and what is moved aside is the link.
    const QByteArray elsewhere(32, 'e');
    const QString target = temp.file("elsewhere.key", elsewhere);
    QDir().mkpath(AppFolders::applicationData());
    ASSERT_TRUE(QFile::link(target, keyPath()));
    const Key made = Key::load(keyPath());
    EXPECT_EQ(contents(target), elsewhere);
    EXPECT_EQ(entriesStarting("transfer-identity.key.bad-").size(), 1);
    EXPECT_FALSE(QFileInfo(keyPath()).isSymLink());
    EXPECT_EQ(modeOf(keyPath()), 0600u);
    EXPECT_EQ(Key::load(keyPath()).publicKey(), made.publicKey());
}

TEST_F(IdentityKey, AKeyReadableByOthersIsKeptAndMadeOwnerOnly)
{
    const Key made = Key::load(keyPath());
    ASSERT_EQ(::chmod(QFile::encodeName(keyPath()).constData(), 0644), 0);
    const LogWatch log;
    // Loose permissions alone are no reason to change identity, since peers know this computer by
    // its key. The file is tightened and the key stays.
    EXPECT_EQ(Key::load(keyPath()).publicKey(), made.publicKey());
    EXPECT_EQ(modeOf(keyPath()), 0600u);
    EXPECT_TRUE(log.has("identity: the key file was open to others, now owner only"));
}

TEST_F(IdentityKey, AKeyThatCannotBeSavedIsStillUsed)
{
    // A file where the folder should be: the key cannot be written.
    const QString blocked = temp.file("blocked");
    const LogWatch log;
    // The parent of this path is a plain file, so nothing can be created below it. Only the start
    // of the log line is compared, because the reason in brackets comes from the system.
    const Key made = Key::load(blocked + "/transfer-identity.key");
    EXPECT_EQ(made.publicKey().size(), 32);
    EXPECT_EQ(log.starting("identity: the new key could not be saved ("), 1);
}

TEST_F(IdentityKey, SignaturesVerifyOnlyForTheirKeyAndMessage)
{
    const Key key = Key::generate();
    const QByteArray signature = key.sign("message");
    // A signature has a fixed length of 64 bytes and a public key 32. Shorter ones, as tried below
    // with 63 and 31, must give false like any other mismatch.
    EXPECT_EQ(signature.size(), 64);
    EXPECT_TRUE(Key::verify(key.publicKey(), "message", signature));
    EXPECT_FALSE(Key::verify(key.publicKey(), "messagf", signature));
    EXPECT_FALSE(Key::verify(Key::generate().publicKey(), "message", signature));
    EXPECT_FALSE(Key::verify(key.publicKey().first(31), "message", signature));
    EXPECT_FALSE(Key::verify(key.publicKey(), "message", signature.first(63)));
    QByteArray altered = signature;
    // Flips the lowest bit of one byte, the smallest change there is; the length stays right, so
    // only the signature check itself can refuse it.
    altered[10] = char(altered[10] ^ 1);
    EXPECT_FALSE(Key::verify(key.publicKey(), "message", altered));
}

} // namespace
} // namespace tarnwick::test
