#include "remote/mounts/NetworkMount.h"

#include "platform/store/Defaults.h"
#include "remote/mounts/ShareMounter.h"
#include "support/RunTask.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <mutex>

namespace tarnwick {
namespace {

using namespace NetworkMount;

std::optional<QString> urlText(const QString& typed)
{
    const std::optional<QUrl> found = url(typed, QStringLiteral("smb"));
    return found ? std::optional(found->toString()) : std::nullopt;
}

TEST(NetworkMountTest, TypedTextBecomesAURLOnlyWhenItNamesAServer)
{
    const std::pair<const char*, std::optional<const char*>> cases[] = {
        {"server/share", "smb://server/share"},
        {"/server/share/", "smb://server/share"},
        {"  nas.local  \n", "smb://nas.local"},
        {"AFP://Studio/Projects", "afp://studio/Projects"},
        {"https://dav.example.org/a://b", "https://dav.example.org/a://b"},
        {"vnc://10.0.0.5", std::nullopt},
        {"smb://", std::nullopt},
        {"smb:// /", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"smb://bad host/share", std::nullopt},
    };
    for (const auto& [typed, expected] : cases) {
        const std::optional<QString> want = expected ? std::optional(QString::fromUtf8(*expected)) : std::nullopt;
        EXPECT_EQ(urlText(QString::fromUtf8(typed)), want) << typed;
    }
}

TEST(NetworkMountTest, PickingAnotherKindReplacesTheSchemeOnly)
{
    EXPECT_EQ(address(QStringLiteral("smb://10.0.0.5/share"), QStringLiteral("afp")),
              QStringLiteral("afp://10.0.0.5/share"));
    EXPECT_EQ(address(QString(), QStringLiteral("afp")), QStringLiteral("afp://"));
    EXPECT_EQ(address(QStringLiteral(" nas/share "), QStringLiteral("nfs")), QStringLiteral("nfs://nas/share"));
    EXPECT_EQ(address(QStringLiteral("vnc://host://x"), QStringLiteral("smb")), QStringLiteral("smb://host://x"));
}

TEST(NetworkMountTest, TheKindsAndTheirPorts)
{
    QStringList schemes;
    for (const Kind& kind : kinds())
        schemes.append(kind.scheme);
    EXPECT_EQ(schemes, QString::fromLatin1("smb afp nfs https sftp ftps ftp").split(u' '));
    const std::pair<const char*, std::optional<int>> ports[] = {
        {"ftp", 21}, {"ftps", 21}, {"sftp", 22}, {"smb", 445}, {"afp", 548}, {"https", 443},
        {"http", 80}, {"nfs", std::nullopt}, {"webdav", std::nullopt}, {"cifs", std::nullopt},
    };
    for (const auto& [scheme, port] : ports)
        EXPECT_EQ(defaultPort(QString::fromLatin1(scheme)), port) << scheme;
}

TEST(NetworkMountTest, PasswordsAreStrippedAndAnEmptyUserGoesWithThem)
{
    const std::pair<const char*, const char*> cases[] = {
        {" smb://ann:secret@nas/share ", "smb://ann@nas/share"},
        {"smb://:secret@nas/share", "smb://nas/share"},
        {"sftp://ann:p@ss@host:22/srv", "sftp://ann@host:22/srv"}, // an "@" in the password, not encoded
        {"smb://ann:secret@nas/My Share", "smb://ann@nas/My Share"}, // no valid URL, yet no password kept
        {"ftp://ann@host/a:b@c", "ftp://ann@host/a:b@c"},            // an "@" in the path is no user part
        {"smb://nas/share", "smb://nas/share"},
        {"smb://Ann@NAS/Share", "smb://Ann@NAS/Share"},
        {"nas/share", "nas/share"},
    };
    for (const auto& [typed, stored] : cases)
        EXPECT_EQ(withoutPassword(QString::fromUtf8(typed)), QString::fromUtf8(stored)) << typed;
}

class NetworkListsTest : public test::TempFolderTest {
protected:
    QStringList stored(const QString& key) const
    {
        QStringList list;
        for (const QVariant& entry : defaults.list(key).value_or(QVariantList()))
            list.append(entry.toString());
        return list;
    }
    Defaults defaults{temp / QStringLiteral("defaults.json")};
};

TEST_F(NetworkListsTest, RecentsAreNewestFirstWithoutRepeatsAndAtMostTen)
{
    for (int index = 1; index <= 11; ++index)
        addRecent(QStringLiteral("smb://nas/share%1").arg(index), defaults);
    QStringList recents = stored(kRecentsKey);
    ASSERT_EQ(recents.size(), 10);
    EXPECT_EQ(recents.front(), QStringLiteral("smb://nas/share11"));
    EXPECT_EQ(recents.back(), QStringLiteral("smb://nas/share2")) << "the oldest is the one dropped";

    addRecent(QStringLiteral(" smb://nas/share5 "), defaults);
    recents = stored(kRecentsKey);
    EXPECT_EQ(recents.size(), 10);
    EXPECT_EQ(recents.front(), QStringLiteral("smb://nas/share5"));
    EXPECT_EQ(recents.count(QStringLiteral("smb://nas/share5")), 1);

    addRecent(QStringLiteral("sftp://ann:secret@host"), defaults);
    addRecent(QStringLiteral("  "), defaults);
    EXPECT_EQ(stored(kRecentsKey).front(), QStringLiteral("sftp://ann@host"));
    EXPECT_FALSE(stored(kRecentsKey).join(u' ').contains(u"secret"));
}

TEST_F(NetworkListsTest, FavouritesKeepOneOfEachAndGoByEitherForm)
{
    addFavourite(QStringLiteral("smb://nas/a"), defaults);
    addFavourite(QStringLiteral("smb://ann:secret@nas/b"), defaults);
    addFavourite(QStringLiteral("smb://nas/a"), defaults);
    addFavourite(QStringLiteral("smb://:secret@nas/c"), defaults);
    addFavourite(QString(), defaults);
    EXPECT_EQ(stored(kFavouritesKey),
              QStringList({QStringLiteral("smb://nas/a"), QStringLiteral("smb://ann@nas/b"), QStringLiteral("smb://nas/c")}));

    removeFavourite(QStringLiteral("smb://ann:other@nas/b"), defaults);
    EXPECT_EQ(stored(kFavouritesKey), QStringList({QStringLiteral("smb://nas/a"), QStringLiteral("smb://nas/c")}));
    removeFavourite(QStringLiteral("smb://nas/zzz"), defaults);
    EXPECT_EQ(stored(kFavouritesKey).size(), 2);
}

// Answers what a test set, and keeps what it was asked.
class ScriptedMounter final : public ShareMounter {
public:
    explicit ScriptedMounter(MountOutcome outcome) : outcome_(std::move(outcome)) {}
    MountOutcome mount(const QUrl& url, const std::optional<QString>& user,
                       const std::optional<QString>& password) const override
    {
        const std::lock_guard guard(lock_);
        asked_ = {url, user, password};
        return outcome_;
    }
    struct Asked {
        QUrl url;
        std::optional<QString> user;
        std::optional<QString> password;
    };
    Asked asked() const
    {
        const std::lock_guard guard(lock_);
        return asked_;
    }

private:
    MountOutcome outcome_;
    mutable std::mutex lock_;
    mutable Asked asked_;
};

QString failureText(const QString& address, MountOutcome outcome)
{
    ScriptedMounter mounter(std::move(outcome));
    try {
        test::runTask(mount(*url(address, QStringLiteral("smb")), std::nullopt, QStringLiteral("pw"), mounter));
    } catch (const MountError& error) {
        return error.message();
    }
    return QStringLiteral("mounted");
}

TEST(NetworkMountTest, EachOutcomeOfAShareMountHasItsSentence)
{
    const QString refused = QStringLiteral("The server refused those credentials.");
    const QString unreachable = QStringLiteral("The server could not be reached. Check the address and the network.");
    const std::tuple<const char*, MountOutcome, QString> cases[] = {
        {"afp://studio/Projects", {EACCES, std::nullopt}, refused},
        {"afp://studio/Projects", {EPERM, std::nullopt}, refused},
        {"nfs://unix/export", {ENOENT, std::nullopt}, QStringLiteral("The server has no such share.")},
        {"smb://nas/share", {EHOSTUNREACH, std::nullopt}, unreachable},
        {"smb://nas/share", {ENETUNREACH, std::nullopt}, unreachable},
        {"smb://nas/share", {ENETDOWN, std::nullopt}, unreachable},
        {"smb://nas/share", {ETIMEDOUT, std::nullopt}, QStringLiteral("The server did not answer.")},
        {"smb://nas/share", {ECANCELED, std::nullopt}, QString()},
        {"smb://nas/share", {EIO, std::nullopt}, QStringLiteral("Could not connect (error %1).").arg(EIO)},
        {"smb://nas/share", {0, std::nullopt}, QStringLiteral("The server has no such share.")},
        {"smb://nas/share", {0, QString()}, QStringLiteral("The server has no such share.")},
        {"smb://nas/share", {0, QStringLiteral("/run/user/0/gvfs/smb-share:server=nas,share=share")},
         QStringLiteral("mounted")},
    };
    for (const auto& [address, outcome, text] : cases)
        EXPECT_EQ(failureText(QString::fromLatin1(address), outcome), text) << address << " " << outcome.code;
}

TEST(NetworkMountTest, ThePasswordOfTheAddressGoesToTheMounterAlone)
{
    ScriptedMounter mounter({0, QStringLiteral("/mnt/share")});
    const QUrl typed(QStringLiteral("smb://ann:secret@nas/share"));
    EXPECT_EQ(test::runTask(mount(typed, std::nullopt, std::nullopt, mounter)), QStringLiteral("/mnt/share"));
    const ScriptedMounter::Asked asked = mounter.asked();
    EXPECT_EQ(asked.url, QUrl(QStringLiteral("smb://nas/share")));
    EXPECT_EQ(asked.user, QStringLiteral("ann"));
    EXPECT_EQ(asked.password, QStringLiteral("secret"));

    test::runTask(mount(QUrl(QStringLiteral("smb://nas/share")), QString(), QString(), mounter));
    EXPECT_EQ(mounter.asked().user, std::nullopt) << "empty fields are no user and no password";
    EXPECT_EQ(mounter.asked().password, std::nullopt);
}

TEST(NetworkMountTest, AnAddressThatIsNoShareIsABadAddress)
{
    ScriptedMounter mounter({0, QStringLiteral("/mnt/share")});
    for (const char* address : {"sftp://host/srv", "ftp://host", "smb:///share"}) {
        try {
            test::runTask(mount(QUrl(QString::fromLatin1(address)), std::nullopt, std::nullopt, mounter));
            ADD_FAILURE() << address << " was mounted";
        } catch (const MountError& error) {
            EXPECT_EQ(error, MountError::badAddress()) << address;
            EXPECT_EQ(error.message(),
                      QStringLiteral("That does not look like a server address. Try smb://server/share."));
        }
    }
}

} // namespace
} // namespace tarnwick
