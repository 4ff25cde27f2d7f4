/*
 * Mounts and unmounts network shares through GIO, turning its callback-driven calls into blocking
 * ones that answer with an errno value. Each call builds a `Session` on its stack, starts the GIO
 * operation with the session's cancellable, then turns the session's main context until the
 * completion callback hands over the error. Meanwhile `Answers` replies to the daemon's questions
 * from the caller's credentials. `outcomeCode` folds refusal, deadline and GIO error into one
 * number, and the share's folder is then polled for until it appears or goes. The session must
 * exist before the operation starts, because GIO delivers results to the context that was the
 * thread's default at that moment.
 */
#include "remote/mounts/GioMounter.h"

#include <gio/gio.h>

#include <cerrno>
#include <memory>

#include <sys/stat.h>

namespace tarnwick {
namespace {

// Drops one reference, so a `GObjectPtr` may only take a pointer whose reference the caller owns,
// as the `g_..._new` functions and `g_mount_get_root` return it.
template <typename T>
struct GObjectFree {
    void operator()(T* object) const
    {
        if (object)
            g_object_unref(object);
    }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectFree<T>>;

struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

// GLib's strings come from its own allocator and go back through `g_free`, not `delete`.
struct GFreeText {
    void operator()(char* text) const { g_free(text); }
};
using GText = std::unique_ptr<char, GFreeText>;

// One mount or unmount: its own main context, pushed as this thread's
// default while it runs, so the daemon's answers and the deadline are
// dispatched here and nowhere else.
class Session {
public:
    // A timeout of zero or less becomes one second, so a deadline is set in every case.
    explicit Session(int seconds)
        : context_(g_main_context_new()), cancellable_(g_cancellable_new()),
          deadline_(g_timeout_source_new_seconds(guint(std::max(seconds, 1))))
    {
        g_main_context_push_thread_default(context_);
        g_source_set_callback(deadline_, &Session::expire, this, nullptr);
        // Attached to the private context, the deadline fires only while `waitUntilFinished` turns
        // that context.
        g_source_attach(deadline_, context_);
    }
    // The source goes first, since its callback holds `this`. The context is popped before its
    // last reference is dropped, and on the thread that pushed it, because GLib keeps these
    // contexts as a stack per thread.
    ~Session()
    {
        g_source_destroy(deadline_);
        g_source_unref(deadline_);
        g_main_context_pop_thread_default(context_);
        g_main_context_unref(context_);
    }
    // The deadline source and the pending GIO callback hold this object's address, so it must
    // neither be copied nor move.
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    GCancellable* cancellable() const { return cancellable_.get(); }
    bool expired() const { return expired_; }

    // Only `finish` ends the loop. The deadline merely cancels the operation, whose callback then
    // still arrives with an error; leaving earlier would let that callback write to a session
    // already gone from the stack.
    void waitUntilFinished()
    {
        while (!finished_)
            g_main_context_iteration(context_, TRUE);
    }
    // Takes ownership of `error`; null means success. Each completion callback calls it once.
    void finish(GError* error)
    {
        error_.reset(error);
        finished_ = true;
    }
    const GError* error() const { return error_.get(); }

private:
    // Sets `expired_` before cancelling, so the cancellation that follows can be told from any
    // other and reported as ETIMEDOUT. The source runs once and removes itself.
    static gboolean expire(gpointer data)
    {
        auto* self = static_cast<Session*>(data);
        self->expired_ = true;
        g_cancellable_cancel(self->cancellable());
        return G_SOURCE_REMOVE;
    }

    GMainContext* context_;
    GObjectPtr<GCancellable> cancellable_;
    GSource* deadline_;
    GErrorPtr error_;
    bool finished_ = false;
    bool expired_ = false;
};

// Answers the daemon's questions from what the caller gave, once: a second
// request for a password means the first was refused.
struct Answers {
    // UTF-8 bytes, kept here so that the `constData()` pointers stay valid while GIO copies them.
    // No value means the caller gave none, which is what permits an anonymous login.
    std::optional<QByteArray> user;
    std::optional<QByteArray> password;
    int asked = 0;
    bool refused = false;

    static void askPassword(GMountOperation* operation, const char*, const char* defaultUser,
                            const char* defaultDomain, GAskPasswordFlags flags, gpointer data)
    {
        auto* self = static_cast<Answers*>(data);
        ++self->asked;
        const bool needsPassword = flags & G_ASK_PASSWORD_NEED_PASSWORD;
        // Anonymous only when the caller gave neither name nor password: with the user "ann" and
        // no password, a request for a password is refused at once instead of falling back to a
        // guest login.
        const bool anonymous = !self->user && !self->password && (flags & G_ASK_PASSWORD_ANONYMOUS_SUPPORTED);
        // `refused` is recorded here because the aborted operation's own error would not say that
        // the credentials were the reason.
        if (self->asked > 1 || (needsPassword && !self->password && !anonymous)) {
            self->refused = true;
            g_mount_operation_reply(operation, G_MOUNT_OPERATION_ABORTED);
            return;
        }
        g_mount_operation_set_password_save(operation, G_PASSWORD_SAVE_NEVER);
        if (anonymous) {
            g_mount_operation_set_anonymous(operation, TRUE);
        } else {
            if (flags & G_ASK_PASSWORD_NEED_USERNAME)
                g_mount_operation_set_username(operation, self->user ? self->user->constData() : defaultUser);
            if (flags & G_ASK_PASSWORD_NEED_DOMAIN)
                g_mount_operation_set_domain(operation, defaultDomain);
            // A password is present here: a request that needs one without having it was either
            // refused above or took the anonymous branch.
            if (needsPassword)
                g_mount_operation_set_password(operation, self->password->constData());
        }
        g_mount_operation_reply(operation, G_MOUNT_OPERATION_HANDLED);
    }

    // A question (an unknown certificate, say) has nobody to answer it here.
    static void askQuestion(GMountOperation* operation, const char*, const char**, gpointer)
    {
        // `refused` stays false, so the result follows from the error the aborted operation
        // reports, not from EACCES.
        g_mount_operation_reply(operation, G_MOUNT_OPERATION_ABORTED);
    }
};

// The order matters: a refusal and a deadline both end the operation with an error of its own, so
// the more exact cause is looked at first. Without that, a timeout would read as a plain
// cancellation.
int outcomeCode(const Session& session, const Answers& answers)
{
    if (answers.refused)
        return EACCES;
    if (session.expired())
        return ETIMEDOUT;
    const GError* error = session.error();
    if (!error)
        return 0;
    // Codes are only unique within their domain; another domain's number must not be looked up as
    // a G_IO_ERROR value.
    if (error->domain != G_IO_ERROR)
        return EIO;
    return GioMounter::errorNumber(error->code);
}

// The FUSE path of a location; GVfs's FUSE daemon learns of a new mount a
// moment after the mount is reported, so the path is waited for (5 s at
// most) before anyone is sent there.
std::optional<QString> localPath(GFile* file)
{
    // Null when the location has no local path, which leaves the caller without a folder to show.
    GText path(g_file_get_path(file));
    if (!path)
        return std::nullopt;
    const gint64 until = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
    struct stat status {};
    // Checks every 20 ms, so about 250 times in the 5 s. The path is returned even if it never
    // appeared.
    while (::stat(path.get(), &status) != 0 && g_get_monotonic_time() < until)
        g_usleep(20 * 1000);
    return QString::fromLocal8Bit(path.get());
}

// GVfs's FUSE daemon also learns of an unmount a moment after it is
// reported, and lists the share's folder until then: the folder is waited
// for to go (until `until`, on GLib's monotonic clock), so that a reading of
// the mounts right after the unmount no longer shows it.
void waitUntilGone(const QByteArray& path, gint64 until)
{
    // Any failure of `stat` counts as gone. With `until` already past, the folder is looked at
    // once and not waited for.
    struct stat status {};
    while (::stat(path.constData(), &status) == 0 && g_get_monotonic_time() < until)
        g_usleep(20 * 1000);
}

} // namespace

// Case does not matter: "WebDAVS" gives "davs".
std::optional<QString> GioMounter::gioScheme(const QString& scheme)
{
    const QString lower = scheme.toLower();
    if (lower == u"smb" || lower == u"cifs")
        return QStringLiteral("smb");
    if (lower == u"afp" || lower == u"nfs")
        return lower;
    if (lower == u"http" || lower == u"webdav")
        return QStringLiteral("dav");
    if (lower == u"https" || lower == u"webdavs")
        return QStringLiteral("davs");
    return std::nullopt;
}

// Several GIO codes share one number where the user would be told the same thing. Codes without a
// case, and so new ones too, become EIO.
int GioMounter::errorNumber(int gioErrorCode)
{
    switch (gioErrorCode) {
    case G_IO_ERROR_PERMISSION_DENIED:
        return EACCES;
    case G_IO_ERROR_NOT_FOUND:
        return ENOENT;
    case G_IO_ERROR_HOST_NOT_FOUND:
    case G_IO_ERROR_HOST_UNREACHABLE:
    case G_IO_ERROR_CONNECTION_REFUSED:
        return EHOSTUNREACH;
    case G_IO_ERROR_NETWORK_UNREACHABLE:
        return ENETUNREACH;
    case G_IO_ERROR_TIMED_OUT:
        return ETIMEDOUT;
    // FAILED_HANDLED means the user has already been told, so it counts as a cancellation, for
    // which `MountError::description` gives an empty text.
    case G_IO_ERROR_CANCELLED:
    case G_IO_ERROR_FAILED_HANDLED:
        return ECANCELED;
    case G_IO_ERROR_EXISTS:
        return EEXIST;
    case G_IO_ERROR_NOT_SUPPORTED:
        return ENOTSUP;
    case G_IO_ERROR_INVALID_ARGUMENT:
        return EINVAL;
    case G_IO_ERROR_NO_SPACE:
        return ENOSPC;
    case G_IO_ERROR_BUSY:
        return EBUSY;
    case G_IO_ERROR_BROKEN_PIPE:
        return ECONNRESET;
    default:
        return EIO;
    }
}

MountOutcome GioMounter::mount(const QUrl& url, const std::optional<QString>& user,
                               const std::optional<QString>& password) const
{
    const std::optional<QString> scheme = gioScheme(url.scheme());
    if (!scheme)
        return {EINVAL, std::nullopt};
    QUrl location = url;
    location.setScheme(*scheme);
    location.setPassword(QString());
    if (user)
        location.setUserName(*user);

    // Declared before the file and the operation, so those are released while the session's
    // context is still in place.
    Session session(timeout);
    Answers answers;
    if (user)
        answers.user = user->toUtf8();
    if (password)
        answers.password = password->toUtf8();
    GObjectPtr<GFile> file(g_file_new_for_uri(location.toEncoded().constData()));
    GObjectPtr<GMountOperation> operation(g_mount_operation_new());
    // The handlers keep a bare pointer to `answers`, which must outlive the operation; being
    // declared earlier, it does.
    g_signal_connect(operation.get(), "ask-password", G_CALLBACK(&Answers::askPassword), &answers);
    g_signal_connect(operation.get(), "ask-question", G_CALLBACK(&Answers::askQuestion), &answers);
    g_file_mount_enclosing_volume(
        file.get(), G_MOUNT_MOUNT_NONE, operation.get(), session.cancellable(),
        [](GObject* source, GAsyncResult* result, gpointer data) {
            GError* error = nullptr;
            g_file_mount_enclosing_volume_finish(G_FILE(source), result, &error);
            static_cast<Session*>(data)->finish(error);
        },
        &session);
    session.waitUntilFinished();

    // Borrowed from the session, which still owns it. A share that is already mounted counts as
    // success, and its folder is looked up like that of a new mount.
    const GError* error = session.error();
    const bool alreadyMounted = error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_ALREADY_MOUNTED);
    if (const int code = outcomeCode(session, answers); code != 0 && !alreadyMounted)
        return {code, std::nullopt};
    // Failing to find the mount does not fail the call: the location's own path is used instead of
    // the mount's root.
    GError* finding = nullptr;
    GObjectPtr<GMount> mounted(g_file_find_enclosing_mount(file.get(), session.cancellable(), &finding));
    if (finding)
        g_error_free(finding);
    if (!mounted)
        return {0, localPath(file.get())};
    GObjectPtr<GFile> root(g_mount_get_root(mounted.get()));
    return {0, localPath(root.get())};
}

int GioMounter::unmount(const QString& path) const
{
    // One time limit for both stages: if the unmount takes 10 of 60 seconds, 50 remain for the
    // folder to go.
    const gint64 until = g_get_monotonic_time() + gint64(std::max(timeout, 1)) * G_USEC_PER_SEC;
    Session session(timeout);
    Answers answers;
    GObjectPtr<GFile> file(g_file_new_for_path(path.toLocal8Bit().constData()));
    GError* finding = nullptr;
    GObjectPtr<GMount> mounted(g_file_find_enclosing_mount(file.get(), session.cancellable(), &finding));
    if (!mounted) {
        const int code = finding && finding->domain == G_IO_ERROR ? errorNumber(finding->code) : ENOENT;
        if (finding)
            g_error_free(finding);
        return code;
    }
    GObjectPtr<GFile> root(g_mount_get_root(mounted.get()));
    // Read before the unmount, while the mount still exists, for the wait that follows it.
    const GText rootPath(g_file_get_path(root.get()));
    GObjectPtr<GMountOperation> operation(g_mount_operation_new());
    g_signal_connect(operation.get(), "ask-question", G_CALLBACK(&Answers::askQuestion), &answers);
    g_mount_unmount_with_operation(
        mounted.get(), G_MOUNT_UNMOUNT_NONE, operation.get(), session.cancellable(),
        [](GObject* source, GAsyncResult* result, gpointer data) {
            GError* error = nullptr;
            g_mount_unmount_with_operation_finish(G_MOUNT(source), result, &error);
            static_cast<Session*>(data)->finish(error);
        },
        &session);
    session.waitUntilFinished();
    const int code = outcomeCode(session, answers);
    if (code == 0 && rootPath)
        waitUntilGone(QByteArray(rootPath.get()), until);
    return code;
}

} // namespace tarnwick
