/*
 * Runs deletion and the lend-write-permission retry against real folders in a temporary directory,
 * with chosen system errors scripted in. The modes on disk are real, while refusals come from a
 * fault object that lives for the length of a test. Each test sets up restrictive modes, runs the
 * operation, then checks both the outcome and the modes left behind.
 */
#include "core/fileops/FileCopierFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// The assertion returns from this helper only, so a failed chmod marks the test as failed but the
// calling test carries on.
void setMode(const QString& path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

// Deleting from a folder without owner write permission is refused, as it
// is for everyone but root.
class OwnerPermissions : public ScriptedFaults {
public:
    // The section call drops the last path component, so removing Album/Sub/b.jpg looks at the
    // mode of Album/Sub. That mode is read from disk on every call, so the refusal ends as soon as
    // the code under test adds owner write. It also makes the tests hold when run as root, whom
    // the kernel would not refuse.
    int error(Call call, const QString& path) override
    {
        if (call == Call::remove && !(permissionsOf(path.section('/', 0, -2)) & S_IWUSR))
            return EACCES;
        return ScriptedFaults::error(call, path);
    }
};

class FileCopierRemoveTest : public FileCopierTest {
protected:
    void makeReadOnlyTree()
    {
        temp.file("Album/a.jpg", "a");
        temp.file("Album/Sub/b.jpg", "b");
        temp.file("Album/Open/c.jpg", "c");
        // Modes are set after the files exist, since an ordinary user can't create entries in a
        // folder without write permission. The two values differ so that a mix-up between the
        // folders would show, and Open stays writable.
        setMode(temp / "Album/Sub", 0500);
        setMode(temp / "Album", 0555);
    }
};

TEST_F(FileCopierRemoveTest, ReadOnlyFoldersOfTheUserAreOpenedForDeleting)
{
    makeReadOnlyTree();
    OwnerPermissions faults;
    FileCopier::removeItem(url("Album"));
    EXPECT_FALSE(exists("Album"));
}

TEST_F(FileCopierRemoveTest, FailedDeletionGivesTheFoldersTheirPermissionsBack)
{
    makeReadOnlyTree();
    OwnerPermissions faults;
    // The permission check comes before scripted faults, so EBUSY can surface only once Sub has
    // been made writable; otherwise the error would be EACCES.
    faults.fail(Call::remove, temp / "Album/Sub/b.jpg", EBUSY);
    try {
        FileCopier::removeItem(url("Album"));
        ADD_FAILURE() << "the deletion was reported as done";
    } catch (const PosixError& error) {
        EXPECT_EQ(error.code(), EBUSY);
        EXPECT_EQ(error.message(), "“Album” couldn't be deleted: Device or resource busy.");
    }
    EXPECT_EQ(permissionsOf(temp / "Album"), 0555u);
    EXPECT_EQ(permissionsOf(temp / "Album/Sub"), 0500u);
    EXPECT_EQ(contents("Album/Sub/b.jpg"), "b");
    // An ordinary user could not delete what is left inside these folders without write
    // permission.
    setMode(temp / "Album/Sub", 0755);
    setMode(temp / "Album", 0755);
}

TEST_F(FileCopierRemoveTest, RetryWithOwnerWriteLendsWritePermissionForOneStep)
{
    struct Case {
        const char* name;
        mode_t mode;
        bool someoneElses;
        bool secondAttemptFails;
        int expectedAttempts;
        const char* expectedError;   // none: the step's result comes back
        const char* modeKeptAt;      // where the earlier permissions end up
    };
    const Case cases[] = {
        {"read-only folder of the user", 0555, false, false, 2, nullptr, "Moved Box"},
        {"second attempt fails too", 0555, false, true, 2, "attempt 2", "Box"},
        {"someone else's folder", 0555, true, false, 1, "attempt 1", "Box"},
        {"writable folder", 0755, false, false, 1, "attempt 1", "Box"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        temp.folder("Box");
        setMode(temp / "Box", test.mode);
        ScriptedFaults faults;
        // Claiming a neighbouring user id stands in for a foreign owner, so the case needs no
        // second account and no chown.
        if (test.someoneElses)
            faults.claimOwner(temp / "Box", ::geteuid() + 1);
        int attempts = 0;
        // Stands for a step that needs the folder writable (moving it to the
        // Trash); a writable folder still fails its first attempt.
        const auto step = [&]() -> std::optional<QUrl> {
            ++attempts;
            const bool writable = permissionsOf(temp / "Box") & S_IWUSR;
            // The first attempt fails in every case. The second gets through only if Box has owner
            // write by then, so a success at attempt 2 from mode 0555 proves that the permission
            // was lent.
            if (attempts == 1 || !writable || test.secondAttemptFails)
                throw Error(QString("attempt %1").arg(attempts));
            // The mode travels with the renamed folder, so 0555 has to be put back at the new
            // place, which the step reports through its returned URL.
            EXPECT_EQ(::rename(native("Box").constData(), native("Moved Box").constData()), 0);
            return url("Moved Box");
        };
        try {
            const auto result = FileCopier::retryWithOwnerWrite(url("Box"), step);
            EXPECT_EQ(test.expectedError, nullptr);
            EXPECT_EQ(result, url("Moved Box"));
        } catch (const Error& error) {
            EXPECT_EQ(error.message(), test.expectedError);
        }
        EXPECT_EQ(attempts, test.expectedAttempts);
        EXPECT_EQ(permissionsOf(temp / test.modeKeptAt), test.mode);
        // Clears the folder under whichever name it ended up with, so the next case starts from a
        // new Box with its own mode.
        setMode(temp / test.modeKeptAt, 0755);
        ::rmdir(native(test.modeKeptAt).constData());
    }
}

TEST_F(FileCopierRemoveTest, StepThatSucceedsAtOnceIsLeftAlone)
{
    temp.folder("Box");
    setMode(temp / "Box", 0555);
    // An empty optional is a valid result of a step, not a failure, so it must come back unchanged
    // and without a retry.
    const auto result = FileCopier::retryWithOwnerWrite(url("Box"), [] { return std::optional<QUrl>(); });
    EXPECT_EQ(result, std::nullopt);
    EXPECT_EQ(permissionsOf(temp / "Box"), 0555u);
    setMode(temp / "Box", 0755);
}

} // namespace
