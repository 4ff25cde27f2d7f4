/*
 * Runs one direct transfer at a time, sent or received, and publishes its stage, progress and
 * stalls through signals. A run starts in send, sendThroughRelay, join or receive: beginRun clears
 * the last run's state and makes a new Control, then a coroutine connects, transfers and sets the
 * closing stage. After their waits the run coroutines ask `current` whether the centre still
 * exists and still holds their Control, and otherwise stop without touching it. Questions to the
 * user are promises that the run awaits and answerCode or answerOffer fulfils.
 */
#include "remote/transfers/DirectTransferCenter.h"

#include "remote/mounts/AvahiServiceBrowser.h"
#include "remote/transfers/IdentityKey.h"
#include "remote/transfers/PairingCode.h"
#include "remote/transfers/ReceiveFiles.h"
#include "remote/transfers/RelaySocketUrl.h"
#include "remote/transfers/RelayTransport.h"
#include "remote/transfers/RunHeader.h"
#include "remote/transfers/SendFiles.h"
#include "remote/transfers/TcpTransport.h"
#include "remote/transfers/TransferFailure.h"
#include "remote/transfers/TransferLog.h"

#include "platform/Error.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "platform/system/ComputerName.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"

#include <QPointer>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <exception>

namespace tarnwick {

using namespace DirectTransfer;

namespace {

const QString kAliasesKey = QStringLiteral("directTransferAliases");
const QString kEnabledKey = QStringLiteral("directTransfer.enabled");

// The aliases setting as stored; anything but a dictionary of texts is none.
PeerAliases storedAliases(const Defaults& defaults)
{
    PeerAliases aliases;
    const std::optional<QVariantMap> stored = defaults.dictionary(kAliasesKey);
    if (!stored)
        return aliases;
    for (auto entry = stored->cbegin(); entry != stored->cend(); ++entry) {
        if (entry.value().typeId() != QMetaType::QString)
            return {};
        aliases.insert(entry.key(), entry.value().toString());
    }
    return aliases;
}

// Who the other side of a relay run is until it names itself.
QString creatorsPeer()
{
    return pseudoMarked(localized(QStringLiteral("the other computer")));
}

QString joinersPeer()
{
    return pseudoMarked(localized(QStringLiteral("the sender")));
}

// Error is caught ahead of std::exception so that its own message is used where a type is both.
QString failureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Error& error) {
        return error.message();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
}

// The question hooks reach the centre through a guarded pointer, so a run
// that outlives its centre, or is no longer its current one, is answered
// "no".
QCoro::Task<bool> askCodeOf(QPointer<DirectTransferCenter> center, QString code, QString name, QByteArray id)
{
    if (!center)
        co_return false;
    const Peer peer{name, id};
    co_return co_await center->askCode(code, peer);
}

QCoro::Task<std::optional<QUrl>> askOfferOf(QPointer<DirectTransferCenter> center, Offer offer, Peer peer)
{
    if (!center)
        co_return std::nullopt;
    co_return co_await center->askOffer(offer, peer);
}

} // namespace

DirectTransferCenter::Setup DirectTransferCenter::standardSetup()
{
    Setup setup;
    setup.peersPath = TransferPeers::defaultPath();
    setup.identityPath = IdentityKey::defaultPath();
    setup.defaults = &Defaults::standard();
    setup.downloads = fileURL(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    setup.clock = Clock::system();
    setup.makeBackend = [] { return std::make_unique<AvahiServiceBrowser>(); };
    setup.computerName = [] { return ComputerName::current(); };
    return setup;
}

DirectTransferCenter& DirectTransferCenter::shared()
{
    // Made at the first call and not deleted, so its destructor does not run at exit, when other
    // statics may already be gone.
    static auto* center = new DirectTransferCenter(standardSetup());
    return *center;
}

DirectTransferCenter::DirectTransferCenter(Setup setup, QObject* parent)
    : QObject(parent), setup_(std::move(setup)), clock_(setup_.clock), peers_(setup_.peersPath),
      aliases_(storedAliases(*setup_.defaults)), folder_(setup_.downloads),
      control_(std::make_shared<Control>()), lastMove_(clock_->now())
{
}

// The node goes first, joining its thread, so that no callback is posted
// to a centre that is going.
DirectTransferCenter::~DirectTransferCenter()
{
    node_.reset();
    // A question still open is answered "no"; its run sees the centre gone.
    answerCode(false);
    answerOffer(std::nullopt);
}

// Like the setters below, it ignores an equal value, so a signal means a real change, and assigns
// before it emits, so a slot that reads the property sees the new value.
void DirectTransferCenter::setStage(const Stage& stage)
{
    if (stage == stage_)
        return;
    stage_ = stage;
    Q_EMIT stageChanged();
}

void DirectTransferCenter::setNearby(const QList<Nearby>& nearby)
{
    if (nearby == nearby_)
        return;
    nearby_ = nearby;
    Q_EMIT nearbyChanged();
}

void DirectTransferCenter::setProgress(const Progress& progress)
{
    if (progress == progress_)
        return;
    progress_ = progress;
    Q_EMIT progressChanged();
}

void DirectTransferCenter::setPaused(bool paused)
{
    if (paused == paused_)
        return;
    paused_ = paused;
    Q_EMIT pausedChanged();
}

void DirectTransferCenter::setReconnecting(bool reconnecting)
{
    if (reconnecting == reconnecting_)
        return;
    reconnecting_ = reconnecting;
    Q_EMIT reconnectingChanged();
}

void DirectTransferCenter::setStalledFor(int seconds)
{
    if (seconds == stalledFor_)
        return;
    stalledFor_ = seconds;
    Q_EMIT stalledForChanged();
}

void DirectTransferCenter::setProblem(const QString& problem)
{
    if (problem_ == problem)
        return;
    problem_ = problem;
    Q_EMIT problemChanged();
}

void DirectTransferCenter::setFolder(const QUrl& folder)
{
    if (folder == folder_)
        return;
    folder_ = folder;
    Q_EMIT folderChanged();
}

void DirectTransferCenter::setPaired(const QList<TransferPeers::Saved>& paired)
{
    if (paired == paired_)
        return;
    paired_ = paired;
    Q_EMIT pairedChanged();
}

void DirectTransferCenter::setRemember(bool remember)
{
    if (remember == remember_)
        return;
    remember_ = remember;
    Q_EMIT rememberChanged();
}

// Clears a finished run's result; during a run it does nothing, since the run and its watchers
// decide by the stage.
void DirectTransferCenter::setStageIdle()
{
    if (!busy())
        setStage(Stage::idle());
}

void DirectTransferCenter::setAlias(const QString& alias, const QString& name)
{
    const PeerAliases aliases = settingAlias(alias, name, aliases_);
    if (aliases != aliases_) {
        aliases_ = aliases;
        Q_EMIT aliasesChanged();
    }
    // The whole dictionary is written back, even when the aliases did not change; only the signal
    // depends on a change.
    QVariantMap stored;
    for (auto entry = aliases_.cbegin(); entry != aliases_.cend(); ++entry)
        stored.insert(entry.key(), entry.value());
    setup_.defaults->set(kAliasesKey, stored);
}

void DirectTransferCenter::attention()
{
    if (onAttention_)
        onAttention_();
}

// Loads this computer's name and key once, on the work pool. The first caller starts the loading,
// callers that come meanwhile await the same future, and later ones get the kept result.
QCoro::Task<std::shared_ptr<const Me>> DirectTransferCenter::identity()
{
    if (me_)
        co_return me_;
    if (!making_) {
        // One making for every caller: two would be two keys for a new file.
        making_ = QtConcurrent::run(&workPool(), [name = setup_.computerName, path = setup_.identityPath] {
            return std::shared_ptr<const Me>(new Me{name(), IdentityKey::load(path)});
        });
    }
    QPointer<DirectTransferCenter> self(this);
    // A copy in the coroutine's frame, because making_ goes with the centre while this may still
    // be waiting. The result is local for the same reason, so the caller gets it even then.
    QFuture<std::shared_ptr<const Me>> making = *making_;
    std::shared_ptr<const Me> me = co_await making;
    if (self && !me_)
        me_ = me;
    co_return me;
}

QCoro::Task<> DirectTransferCenter::reloadPaired()
{
    QPointer<DirectTransferCenter> self(this);
    // The worker gets its own copy and never touches the centre, which may be destroyed while the
    // file is read.
    const TransferPeers peers = peers_;
    auto loading = [peers] { return peers.load(); };
    const QList<TransferPeers::Saved> paired = co_await onWorkPool(loading);
    if (self)
        setPaired(paired);
}

void DirectTransferCenter::startListening()
{
    reloadPaired();
    if (listening_)
        return;
    // Set before listen reaches its first wait, so that a second call during that wait does not
    // make a second node. The list of paired computers is read again at every call.
    listening_ = true;
    listen();
}

void DirectTransferCenter::sheetOpened()
{
    setup_.defaults->set(kEnabledKey, true);
    startListening();
}

QCoro::Task<> DirectTransferCenter::listen()
{
    QPointer<DirectTransferCenter> self(this);
    // The node is built with the name found here, so node_ stays null until the identity is
    // loaded; runSend tests for that.
    const std::shared_ptr<const Me> me = co_await identity();
    if (!self)
        co_return;
    node_ = std::make_unique<TransferNode>(me->name, setup_.makeBackend, clock_, setup_.listenOn);
    // The node calls on its own thread; each report is posted here.
    node_->start(
        [this](std::shared_ptr<Link> link) {
            // Qt drops a queued call whose receiver is destroyed first, so a link still in the
            // queue cannot reach a centre that is gone.
            QMetaObject::invokeMethod(this, [this, link] { receive(link); }, Qt::QueuedConnection);
        },
        [this](QList<Nearby> nearby) {
            QMetaObject::invokeMethod(this, [this, nearby] { setNearby(nearby); }, Qt::QueuedConnection);
        },
        [this](QString message) {
            QMetaObject::invokeMethod(this, [this, message] { setProblem(message); }, Qt::QueuedConnection);
        });
}

// Call it after beginRun: the hooks copy control_ and pairedIds_ as they stand now. Once another
// run has replaced control_, the questions of these hooks are answered "no" and their progress is
// dropped.
Prompts DirectTransferCenter::prompts()
{
    QPointer<DirectTransferCenter> self(this);
    // The hooks belong to the run current now.
    const std::shared_ptr<Control> control = control_;
    Prompts hooks;
    // The ids known when the run began; a peer remembered during the run is not added to this
    // copy.
    hooks.isPaired = [ids = pairedIds_](const QString&, const QByteArray& id) { return ids.contains(id); };
    hooks.confirmCode = [self, control](QString code, QString name, QByteArray id) {
        const QPointer<DirectTransferCenter> asked = current(self, control) ? self : QPointer<DirectTransferCenter>();
        return askCodeOf(asked, std::move(code), std::move(name), std::move(id));
    };
    hooks.accept = [self, control](Offer offer, Peer peer) {
        const QPointer<DirectTransferCenter> asked = current(self, control) ? self : QPointer<DirectTransferCenter>();
        return askOfferOf(asked, std::move(offer), std::move(peer));
    };
    hooks.progress = [self, control](const Progress& progress) {
        if (!self)
            return;
        // Runs at once on the centre's own thread and is queued from another one. The run is
        // compared inside the call, on delivery, because a new run may have begun while it was
        // queued.
        QMetaObject::invokeMethod(
            self.data(),
            [self, control, progress] {
                if (current(self, control))
                    self->setProgress(progress);
            },
            Qt::AutoConnection);
    };
    return hooks;
}

// Shows the code and suspends the run until answerCode is called by the user's answer, a cancel, a
// newer question or the destructor. A "yes" with remember_ set also saves the peer before the run
// goes on.
QCoro::Task<bool> DirectTransferCenter::askCode(QString code, Peer peer)
{
    QPointer<DirectTransferCenter> self(this);
    answerCode(false); // one question at a time
    setStage(Stage::code(code, peer));
    attention();
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    codeAnswer_ = promise;
    QFuture<bool> answered = promise->future();
    const bool ok = co_await answered;
    // The guarded pointer is tested first, since remember_ cannot be read once the centre is gone.
    // The answer itself is local and is still returned.
    if (!self || !ok || !remember_)
        co_return ok;
    const TransferPeers peers = peers_;
    // Seconds since the epoch with their fraction: 1,500 ms become 1.5.
    const double added = double(clock_->date().toMSecsSinceEpoch()) / 1000.0;
    auto remembering = [peers, peer, added] {
        peers.remember(peer.name, peer.id, added);
        // Loaded in the same job, after the write, so the list shown next comes from the file as
        // it then is.
        return peers.load();
    };
    const QList<TransferPeers::Saved> paired = co_await onWorkPool(remembering);
    if (self)
        setPaired(paired);
    co_return ok;
}

// Asks where to put the offered files; an empty answer is a refusal. The accepted folder is kept
// for the rest of the run, until beginRun clears it, so that a reconnection does not ask the user
// again.
QCoro::Task<std::optional<QUrl>> DirectTransferCenter::askOffer(Offer offer, Peer peer)
{
    QPointer<DirectTransferCenter> self(this);
    if (acceptedFolder_) {
        // The sender offers again after a reconnection: the same answer.
        // Returned as a copy: GCC 12 moves from a member named in
        // co_return, which left the next reconnection an empty folder.
        setStage(Stage::moving(false, peer.name));
        const std::optional<QUrl> again = acceptedFolder_;
        co_return again;
    }
    // offerAnswer_ has room for one promise, so a question still open is closed before the new one
    // takes its place.
    answerOffer(std::nullopt);
    setStage(Stage::offered(offer, peer));
    attention();
    auto promise = std::make_shared<QPromise<std::optional<QUrl>>>();
    promise->start();
    offerAnswer_ = promise;
    QFuture<std::optional<QUrl>> answered = promise->future();
    const std::optional<QUrl> folder = co_await answered;
    // Without the centre even an accepted folder counts as a refusal, since nobody is left to show
    // the transfer.
    if (!self)
        co_return std::nullopt;
    // A refusal leaves this empty, so another offer in the same run would be asked anew.
    acceptedFolder_ = folder;
    if (folder)
        setStage(Stage::moving(false, peer.name));
    co_return folder;
}

void DirectTransferCenter::answerCode(bool ok)
{
    // The promise is taken out of the member before it is fulfilled. A second answer, or one given
    // by code that the first has woken, finds null and does nothing.
    if (std::shared_ptr<QPromise<bool>> pending = std::exchange(codeAnswer_, nullptr)) {
        pending->addResult(ok);
        pending->finish();
    }
}

void DirectTransferCenter::answerOffer(const std::optional<QUrl>& folder)
{
    if (std::shared_ptr<QPromise<std::optional<QUrl>>> pending = std::exchange(offerAnswer_, nullptr)) {
        pending->addResult(folder);
        pending->finish();
    }
}

// Resets what the last run left behind. It must come before the stage is set and the run's
// coroutines start, because they take the new control_ as their mark.
void DirectTransferCenter::beginRun()
{
    transferLog(thisRunHeader());
    // Replacing the object is what retires the former run: from here on `current` is false for its
    // coroutines and hooks.
    control_ = std::make_shared<Control>();
    userCancelled_ = false;
    acceptedFolder_.reset();
    setReconnecting(false);
    setPaused(false);
    // The count must go back to zero here: runRelay and watchSendStage take a count above zero as
    // the sign that this run's transfer has begun.
    setProgress({});
    pairedIds_.clear();
    for (const TransferPeers::Saved& saved : std::as_const(paired_))
        pairedIds_.append(saved.id);
    // From the event loop, so that the watch sees the stage the run sets
    // right after this.
    QMetaObject::invokeMethod(this, [this, control = control_] { watchStalls(control); }, Qt::QueuedConnection);
}

void DirectTransferCenter::send(const QList<QUrl>& files, const Nearby& to)
{
    if (busy() || files.isEmpty())
        return;
    beginRun();
    // The stage is set before the watcher starts, because watchSendStage leaves its loop as soon
    // as busy() is false.
    setStage(Stage::connecting(to.name));
    runSend(files, to, control_);
    watchSendStage(to.name, control_);
}

// Sends over a direct connection: identity, the address of the chosen computer, the connection,
// then the transfer. The arguments are taken by value, since the coroutine goes on after send has
// returned.
QCoro::Task<> DirectTransferCenter::runSend(QList<QUrl> files, Nearby to, std::shared_ptr<Control> control)
{
    QPointer<DirectTransferCenter> self(this);
    const Prompts hooks = prompts();
    QList<QByteArray> paths;
    for (const QUrl& file : std::as_const(files))
        paths.append(nativePath(file));
    std::exception_ptr failure;
    try {
        const std::shared_ptr<const Me> me = co_await identity();
        if (!current(self, control))
            co_return;
        if (!node_)
            throw Failure::unreachable();
        const TransferNode::Address address = co_await node_->locate(to);
        if (!current(self, control))
            co_return;
        // A cancel during the lookup comes before this run has a link to close; only the flag in
        // its Control tells of it, so it is read before connecting.
        if (control->cancelled())
            throw Failure::cancelled();
        auto link = std::make_shared<Link>(std::make_unique<TcpTransport>(address.host, address.port, clock_));
        // Kept in the member as well, so that cancel can close the connection while this coroutine
        // waits on it.
        channel_ = link;
        co_await link->transport->start();
        if (!current(self, control))
            co_return;
        const Peer peer = co_await sendFiles(paths, link->channel, *me, hooks.isPaired, hooks.confirmCode,
                                             hooks.progress, *control, std::nullopt, clock_);
        if (!current(self, control))
            co_return;
        setStage(Stage::done(true, peer.name, files, progress_.total));
    } catch (...) {
        failure = std::current_exception();
    }
    // An exception from a run that is no longer current is dropped: the stage belongs to its
    // successor.
    if (failure && current(self, control))
        endWithFailure(failureText(failure));
}

std::optional<QUrl> DirectTransferCenter::relayURL() const
{
    // A missing and an empty setting both mean the built-in relay. An address that gives no socket
    // URL yields none, and the callers then start no run.
    const std::optional<QString> stored = setup_.defaults->text(QString::fromLatin1(kRelayKey));
    return relaySocketURL(stored && !stored->isEmpty() ? *stored : QString::fromLatin1(kBuiltInRelay));
}

void DirectTransferCenter::setRelay(const QString& address)
{
    // Blank input is trimmed to an empty text, which brings relayURL back to the built-in relay.
    setup_.defaults->set(QString::fromLatin1(kRelayKey), address.trimmed());
}

void DirectTransferCenter::sendThroughRelay(const QList<QUrl>& files)
{
    if (busy() || files.isEmpty())
        return;
    const std::optional<QUrl> relay = relayURL();
    if (!relay)
        return;
    beginRun();
    const QString code = makePairingCode();
    setStage(Stage::waiting(code));
    // The user sees the code as it was made, while the run uses the normalized form. join
    // normalizes what is typed in the same way, so both sides derive the same room and secret.
    runRelay(*relay, normalizedPairingCode(code).value_or(code), files, control_);
    watchSendStage(creatorsPeer(), control_);
}

// False means that nothing was begun: a run is under way, the relay address gives no URL or the
// text is not a pairing code. All three are tested before beginRun, which would wipe the state on
// show.
bool DirectTransferCenter::join(const QString& typed)
{
    if (busy())
        return false;
    const std::optional<QUrl> relay = relayURL();
    if (!relay)
        return false;
    const std::optional<QString> code = normalizedPairingCode(typed);
    if (!code)
        return false;
    beginRun();
    setStage(Stage::connecting(joinersPeer()));
    // The missing file list is what marks the receiving side in runRelay.
    runRelay(*relay, *code, std::nullopt, control_);
    return true;
}

// Both relay runs: a new connection to the room each time, the transfer
// over it, and after a connection lost mid-transfer a pause and another
// connection, where the repeated offer's answer resumes from what the
// receiver already holds.
QCoro::Task<> DirectTransferCenter::runRelay(QUrl relay, QString code, std::optional<QList<QUrl>> files,
                                             std::shared_ptr<Control> control)
{
    QPointer<DirectTransferCenter> self(this);
    const Prompts hooks = prompts();
    const bool sending = files.has_value();
    QList<QByteArray> paths;
    for (const QUrl& file : files.value_or(QList<QUrl>()))
        paths.append(nativePath(file));
    // Room and secret depend on the code alone and are computed once, so that after a lost
    // connection both sides meet in the same room again.
    const QUrl room = relayRoomURL(relay, relayRoomID(code));
    const QByteArray secret = codeSecret(code);
    // Holds for the first connection only; a reconnection waits kRelayWait on either side.
    std::chrono::seconds wait = sending ? kCreatorWait : kRelayWait;
    // Counts from 0, so kReconnects limits the further connections, not all of them: were it 3,
    // attempts 0 to 2 could each be followed by another, and a loss in attempt 3 would end the
    // run.
    for (int attempts = 0;; ++attempts) {
        // The exception is carried out of the handlers because C++ allows no co_await inside one,
        // and the pause before a reconnection is awaited.
        std::exception_ptr failure;
        bool lost = false;
        try {
            const std::shared_ptr<const Me> me = co_await identity();
            if (!current(self, control))
                co_return;
            if (control->cancelled())
                throw Failure::cancelled();
            auto link = std::make_shared<Link>(std::make_unique<RelayTransport>(room, wait, clock_));
            channel_ = link;
            co_await link->transport->start();
            if (!current(self, control))
                co_return;
            // The first connection ends the stage that shows the code. Later ones leave the stage
            // alone, since by then a transfer was under way.
            if (sending && attempts == 0)
                setStage(Stage::connecting(creatorsPeer()));
            setReconnecting(false);
            if (sending) {
                const Peer peer = co_await sendFiles(paths, link->channel, *me, hooks.isPaired, hooks.confirmCode,
                                                     hooks.progress, *control, secret, clock_);
                if (!current(self, control))
                    co_return;
                setStage(Stage::done(true, peer.name, *files, progress_.total));
            } else {
                const QList<QUrl> saved = co_await receiveFiles(link->channel, *me, hooks, *control, secret, clock_);
                if (!current(self, control))
                    co_return;
                // The stage holds the sender's name while files move, so it is read before the
                // final stage replaces it; from another stage the name stays empty.
                const QString name = stage_.kind == Stage::Kind::moving ? stage_.peerName : QString();
                setStage(Stage::done(false, name, saved, progress_.total));
            }
            co_return;
        } catch (const Failure& caught) {
            // Only a closed connection can be worth another try; a refusal, a cancel or a protocol
            // error would come out the same.
            lost = caught.kind() == Failure::Case::closed;
            failure = std::current_exception();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!current(self, control))
            co_return;
        // Only a transfer that had begun is worth another connection; a
        // drop before that is as final as any other failure.
        if (!lost || userCancelled_ || progress_.count == 0 || attempts >= kReconnects) {
            setReconnecting(false);
            endWithFailure(failureText(failure));
            co_return;
        }
        transferLog(QStringLiteral("relay: connection lost, reconnection %1 of %2").arg(attempts + 1).arg(kReconnects));
        setReconnecting(true);
        co_await clock_->sleep(kReconnectPause);
        if (!current(self, control))
            co_return;
        // A cancel during the pause has no live connection to end, so the flag is read here and
        // the run stops without connecting again.
        if (userCancelled_) {
            setReconnecting(false);
            setStage(Stage::idle());
            co_return;
        }
        wait = kRelayWait;
    }
}

// Takes a connection that the node accepted. A busy centre or an address under refusal closes it
// at once, before beginRun, so the state on show is not disturbed.
void DirectTransferCenter::receive(std::shared_ptr<Link> link)
{
    if (busy()) {
        link->transport->close();
        return;
    }
    if (refused(link->peer)) {
        link->transport->close();
        return;
    }
    beginRun();
    // The peer has not named itself yet. connectTimeout and runReceive both act on this stage, so
    // it is set before they start.
    setStage(Stage::connecting(QStringLiteral("…")));
    channel_ = link;
    connectTimeout(link, control_);
    runReceive(link, control_);
}

bool DirectTransferCenter::refused(const QHostAddress& from)
{
    const auto until = refusedUntil_.constFind(from.toString());
    if (until == refusedUntil_.cend())
        return false;
    // The end of the refusal is no longer part of it: with an entry until second 130, a connection
    // at 129 is closed, while one at 130 passes and removes the entry.
    if (clock_->now() >= *until) {
        refusedUntil_.erase(until);
        return false;
    }
    transferLog(QStringLiteral("refused a connection from %1: its last one ended before the code question")
                    .arg(from.toString()));
    return true;
}

// Receives over a connection the other computer opened. Unlike the relay run it makes no second
// attempt: a lost connection ends it, and the sender has to connect again.
QCoro::Task<> DirectTransferCenter::runReceive(std::shared_ptr<Link> link, std::shared_ptr<Control> control)
{
    QPointer<DirectTransferCenter> self(this);
    const Prompts hooks = prompts();
    std::exception_ptr failure;
    try {
        const std::shared_ptr<const Me> me = co_await identity();
        if (!current(self, control))
            co_return;
        co_await link->transport->start();
        if (!current(self, control))
            co_return;
        const QList<QUrl> saved = co_await receiveFiles(link->channel, *me, hooks, *control, std::nullopt, clock_);
        if (!current(self, control))
            co_return;
        const QString name = stage_.kind == Stage::Kind::moving ? stage_.peerName : QString();
        setStage(Stage::done(false, name, saved, progress_.total));
        attention();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !current(self, control))
        co_return;
    // Neither question was reached, so this ends without a message. A cancel by the user is not
    // held against the address, and a null address leaves nothing to enter.
    if (stage_.kind == Stage::Kind::connecting) {
        // Whoever connected never got as far as the code: keep it from
        // asking again and again (and bringing the window forward).
        if (!userCancelled_ && !link->peer.isNull())
            refusedUntil_.insert(link->peer.toString(), clock_->now() + kRefusal);
        setStage(Stage::idle());
        co_return;
    }
    endWithFailure(failureText(failure));
}

// Closes the link of a peer that connects and then stays silent. It sets no stage itself: the
// closed transport makes runReceive fail, and that cleans up. Once the run has moved on or been
// replaced, the check makes this do nothing.
QCoro::Task<> DirectTransferCenter::connectTimeout(std::shared_ptr<Link> link, std::shared_ptr<Control> control)
{
    QPointer<DirectTransferCenter> self(this);
    co_await clock_->sleep(kConnectTimeout);
    if (current(self, control) && stage_.kind == Stage::Kind::connecting)
        link->transport->close();
}

// Moves a send on to the moving stage by looking at the progress every kSendStageTick, as the
// progress hook itself only stores numbers. The loop condition is tested after each sleep, before
// any member is read.
QCoro::Task<> DirectTransferCenter::watchSendStage(QString label, std::shared_ptr<Control> control)
{
    QPointer<DirectTransferCenter> self(this);
    while (current(self, control) && busy()) {
        // Only these two stages are replaced, so a result set by the run is not overwritten.
        if (progress_.count > 0 && (stage_.kind == Stage::Kind::connecting || stage_.kind == Stage::Kind::code))
            setStage(Stage::moving(true, label));
        co_await clock_->sleep(kSendStageTick);
    }
}

// Measures how long the byte count has stood still while files should be moving, and publishes it
// in stalledFor_. It lives as long as its run and sets the value back to 0 at the end.
QCoro::Task<> DirectTransferCenter::watchStalls(std::shared_ptr<Control> control)
{
    QPointer<DirectTransferCenter> self(this);
    if (!current(self, control))
        co_return;
    // Differs from a count of 0, so the first look at a moving transfer counts as movement and
    // starts the measuring there.
    lastDone_ = -1;
    lastMove_ = clock_->now();
    setStalledFor(0);
    for (;;) {
        if (!busy()) {
            setStalledFor(0);
            co_return;
        }
        if (stage_.kind != Stage::Kind::moving || paused_ || reconnecting_) {
            // Time spent paused, reconnecting or waiting for the user is no stall: the start moves
            // along, so the count begins at zero when the transfer resumes.
            lastMove_ = clock_->now();
            setStalledFor(0);
        } else if (progress_.done != lastDone_) {
            lastDone_ = progress_.done;
            lastMove_ = clock_->now();
            setStalledFor(0);
        } else {
            const auto seconds = int(std::chrono::duration_cast<std::chrono::seconds>(clock_->now() - lastMove_).count());
            // Whole seconds, rounded down, so 9.9 s count as 9. A tick within the same second
            // changes nothing, and the log gets one entry for each stall, at its first report,
            // while stalledFor_ is still 0.
            if (seconds >= kStallSeconds && seconds != stalledFor_) {
                if (stalledFor_ == 0)
                    transferLog(QStringLiteral("no bytes for %1 s at %2/%3").arg(seconds).arg(progress_.done).arg(progress_.total));
                setStalledFor(seconds);
            }
        }
        co_await clock_->sleep(kStallTick);
        if (!current(self, control))
            co_return;
    }
}

// Compares which Control it is, not what it holds. The caller's shared pointer keeps the old
// object alive, so a new run's Control cannot turn up at the same address and pass for it.
bool DirectTransferCenter::current(const QPointer<DirectTransferCenter>& center, const std::shared_ptr<Control>& control)
{
    return center && center->control_ == control;
}

void DirectTransferCenter::endWithFailure(const QString& message)
{
    // A question the run left open (the peer ended the handshake while the
    // user compared the codes) is withdrawn: a late answer changes nothing.
    answerCode(false);
    answerOffer(std::nullopt);
    // After a cancel the failure is merely the closed connection or the cancel itself, so the user
    // sees the idle stage and no message.
    setStage(userCancelled_ ? Stage::idle() : Stage::failed(message));
}

void DirectTransferCenter::togglePause()
{
    setPaused(!paused_);
    // paused_ serves the display and the stall watch, while the Control's flag is what the running
    // transfer gets; both must carry the same value.
    control_->setPaused(paused_);
}

void DirectTransferCenter::cancel()
{
    // Set before the questions are answered: an answer can wake the run, whose failure path reads
    // this flag to choose between idle and failed.
    userCancelled_ = true;
    control_->setCancelled(true);
    answerCode(false);
    answerOffer(std::nullopt);
    std::shared_ptr<Link> link = channel_;
    // Nobody has joined yet, so the connection can be closed at once. In the other stages the
    // transfer first gets kCancelGrace to end by the flag in its Control.
    if (stage_.kind == Stage::Kind::waiting) {
        if (link)
            link->transport->close();
        setStage(Stage::idle());
        return;
    }
    closeLater(link);
}

// After the sleep only the link is used, which the coroutine owns together with others, so it may
// finish after the centre is gone and cannot hit the connection of a newer run.
QCoro::Task<> DirectTransferCenter::closeLater(std::shared_ptr<Link> link)
{
    co_await clock_->sleep(kCancelGrace);
    if (link)
        link->transport->close();
}

} // namespace tarnwick
