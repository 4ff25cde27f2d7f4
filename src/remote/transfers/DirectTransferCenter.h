#pragma once

#include "remote/peers/PeerAliases.h"
#include "remote/transfers/TransferControl.h"
#include "remote/transfers/TransferHandshake.h"
#include "remote/transfers/TransferLink.h"
#include "remote/transfers/TransferNode.h"
#include "remote/transfers/TransferPeers.h"
#include "remote/transfers/TransferPrompts.h"
#include "remote/transfers/TransferRecords.h"
#include "remote/transfers/TransferStage.h"

#include "platform/time/Clock.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

class Defaults;

// The one place direct transfer meets the user: the stage of the current
// run, the computers nearby, progress, pause, stall and the questions a
// run waits on, with the node that listens and the runs to and from the
// computers it lists. The direct-transfer sheet reads and drives it.
//
// Contract:
// - Main thread, every property and operation. Each setter tells its
//   signal only when the value changed. Node callbacks and progress hop
//   to the main thread before they touch anything; the identity, the
//   remembered peers and the computer name are read on the work pool.
// - One run at a time. While busy, `send` does nothing and an incoming
//   connection is closed at once; an incoming connection from an address
//   whose last connection ended before the code question, less than
//   kRefusal ago, is closed unasked too, with one log line.
// - A run ends in `done`, in `failed` with the failure's sentence, or in
//   `idle` after a cancel or when an incoming connection never got to the
//   code question (it failed, or kConnectTimeout closed it).
// - Every wait (the connect time-out, the send stage watch, the stall
//   watch, the cancel grace, the refusal, the relay waits and the pause
//   before a reconnect) goes by the clock of the setup.
// - Relay runs meet in the room of a pairing code: the creator makes the
//   code, shows it in `waiting` and sends; the joiner types it and
//   receives; the handshake mixes in the code secret. A connection lost
//   with the transfer under way (`closed` after a progress report) is made
//   again kReconnectPause later, at most kReconnects times in a run;
//   `reconnecting` shows the pause and the wait for the other side.
// - A cancel while `waiting` shows `idle` at once, so the next run can
//   begin while the cancelled one is still finishing. Only the current
//   run, the one whose control is the centre's, changes the centre: a run
//   that ends after the next began ends silently, and so do its hooks and
//   watches.
class DirectTransferCenter : public QObject {
    Q_OBJECT
public:
    using Stage = DirectTransfer::Stage;
    using Nearby = DirectTransfer::TransferNode::Nearby;

    static constexpr std::chrono::seconds kConnectTimeout{20};
    static constexpr std::chrono::milliseconds kSendStageTick{200};
    static constexpr std::chrono::seconds kStallTick{1};
    static constexpr std::chrono::milliseconds kCancelGrace{400};
    static constexpr std::chrono::seconds kRefusal{10};
    // Whole seconds without progress that count as a stall.
    static constexpr int kStallSeconds = 8;
    // How long the creator's first connection waits in the room; the
    // joiner's and every reconnection wait kRelayWait.
    static constexpr std::chrono::seconds kCreatorWait{1800};
    static constexpr std::chrono::seconds kRelayWait{180};
    static constexpr std::chrono::seconds kReconnectPause{2};
    static constexpr int kReconnects = 6;
    // The settings key of the relay address as the user typed it.
    static constexpr char kRelayKey[] = "directTransfer.relay";
    // No relay is run for this program, so none is built in: relay runs
    // need the address the user sets.
    static constexpr char kBuiltInRelay[] = "";

    // Where the centre keeps and finds what it needs; the program uses
    // standardSetup(), tests folders and backends of their own.
    struct Setup {
        QString peersPath;
        QString identityPath;
        Defaults* defaults = nullptr;
        QUrl downloads;
        std::shared_ptr<Clock> clock;
        DirectTransfer::TransferNode::MakeBackend makeBackend;
        // Blocking; run on the work pool.
        std::function<QString()> computerName;
        QHostAddress listenOn = QHostAddress::Any;
    };
    static Setup standardSetup();
    // The program's centre, made on first use and never destroyed.
    static DirectTransferCenter& shared();

    explicit DirectTransferCenter(Setup setup, QObject* parent = nullptr);
    ~DirectTransferCenter() override;

    const Stage& stage() const { return stage_; }
    bool busy() const { return stage_.busy(); }
    const QList<Nearby>& nearby() const { return nearby_; }
    const DirectTransfer::Progress& progress() const { return progress_; }
    bool paused() const { return paused_; }
    bool reconnecting() const { return reconnecting_; }
    int stalledFor() const { return stalledFor_; }
    const std::optional<QString>& problem() const { return problem_; }
    const QList<DirectTransfer::TransferPeers::Saved>& paired() const { return paired_; }
    const PeerAliases& aliases() const { return aliases_; }
    bool remember() const { return remember_; }
    const QUrl& folder() const { return folder_; }
    // This computer as peers see it; none until it was made (the first
    // startListening or run makes it).
    const std::shared_ptr<const DirectTransfer::Me>& me() const { return me_; }
    const DirectTransfer::TransferPeers& peers() const { return peers_; }
    // The node, once startListening made it.
    DirectTransfer::TransferNode* node() const { return node_.get(); }

    // What the sheet changes.
    void setFolder(const QUrl& folder);
    void setPaired(const QList<DirectTransfer::TransferPeers::Saved>& paired);
    void setRemember(bool remember);
    // Only to `idle` and only while not busy, as the sheet closes or a
    // new transfer begins; anything else is ignored.
    void setStageIdle();
    void setAlias(const QString& alias, const QString& name);
    void setOnAttention(std::function<void()> onAttention) { onAttention_ = std::move(onAttention); }

    // Reloads `paired` and makes and starts the node, once.
    void startListening();
    // The sheet was shown: listening from now on, also at later launches.
    void sheetOpened();

    QCoro::Task<bool> askCode(QString code, DirectTransfer::Peer peer);
    QCoro::Task<std::optional<QUrl>> askOffer(DirectTransfer::Offer offer, DirectTransfer::Peer peer);
    void answerCode(bool ok);
    void answerOffer(const std::optional<QUrl>& folder);

    // The relay's web-socket URL: the stored address, or the built-in one
    // when none or an empty one is stored; none when it gives no URL.
    std::optional<QUrl> relayURL() const;
    // Stores the address trimmed, also when that leaves it empty.
    void setRelay(const QString& address);

    // The runs.
    void send(const QList<QUrl>& files, const Nearby& to);
    // Makes a code, shows it in `waiting` and sends the files to whoever
    // joins its room. Does nothing while busy, without files or without a
    // relay URL.
    void sendThroughRelay(const QList<QUrl>& files);
    // Joins the room of a typed code and receives; false, with nothing
    // started or logged, while busy, without a relay URL, or when the text
    // is not a pairing code.
    bool join(const QString& code);
    void receive(std::shared_ptr<DirectTransfer::Link> link);
    void togglePause();
    void cancel();

    // The common start of every run: the log's header line, a new control,
    // the run's flags and progress cleared, and the stall watch.
    void beginRun();
    // The hooks a run gets: isPaired from the remembered peers as the run
    // began, the questions, and progress.
    DirectTransfer::Prompts prompts();

Q_SIGNALS:
    void stageChanged();
    void nearbyChanged();
    void progressChanged();
    void pausedChanged();
    void reconnectingChanged();
    void stalledForChanged();
    void problemChanged();
    void pairedChanged();
    void aliasesChanged();
    void rememberChanged();
    void folderChanged();

private:
    void setStage(const Stage& stage);
    void setNearby(const QList<Nearby>& nearby);
    void setProgress(const DirectTransfer::Progress& progress);
    void setPaused(bool paused);
    void setReconnecting(bool reconnecting);
    void setStalledFor(int seconds);
    void setProblem(const QString& problem);
    void attention();

    QCoro::Task<std::shared_ptr<const DirectTransfer::Me>> identity();
    QCoro::Task<> listen();
    QCoro::Task<> reloadPaired();
    QCoro::Task<> runSend(QList<QUrl> files, Nearby to, std::shared_ptr<DirectTransfer::Control> control);
    QCoro::Task<> runReceive(std::shared_ptr<DirectTransfer::Link> link,
                             std::shared_ptr<DirectTransfer::Control> control);
    QCoro::Task<> runRelay(QUrl relay, QString code, std::optional<QList<QUrl>> files,
                           std::shared_ptr<DirectTransfer::Control> control);
    QCoro::Task<> connectTimeout(std::shared_ptr<DirectTransfer::Link> link,
                                 std::shared_ptr<DirectTransfer::Control> control);
    QCoro::Task<> watchSendStage(QString label, std::shared_ptr<DirectTransfer::Control> control);
    QCoro::Task<> watchStalls(std::shared_ptr<DirectTransfer::Control> control);
    QCoro::Task<> closeLater(std::shared_ptr<DirectTransfer::Link> link);
    // Whether the run holding `control` may still change the centre: the
    // centre is there and the run is its current one.
    static bool current(const QPointer<DirectTransferCenter>& center,
                        const std::shared_ptr<DirectTransfer::Control>& control);
    void endWithFailure(const QString& message);
    bool refused(const QHostAddress& from);

    Setup setup_;
    std::shared_ptr<Clock> clock_;
    DirectTransfer::TransferPeers peers_;

    Stage stage_;
    QList<Nearby> nearby_;
    DirectTransfer::Progress progress_;
    bool paused_ = false;
    bool reconnecting_ = false;
    int stalledFor_ = 0;
    std::optional<QString> problem_;
    QList<DirectTransfer::TransferPeers::Saved> paired_;
    PeerAliases aliases_;
    bool remember_ = true;
    QUrl folder_;

    std::function<void()> onAttention_;
    std::shared_ptr<DirectTransfer::Control> control_;
    std::shared_ptr<DirectTransfer::Link> channel_;
    bool userCancelled_ = false;
    std::optional<QUrl> acceptedFolder_;
    // What the run's isPaired looks up, copied as the run began.
    QList<QByteArray> pairedIds_;
    std::shared_ptr<QPromise<bool>> codeAnswer_;
    std::shared_ptr<QPromise<std::optional<QUrl>>> offerAnswer_;
    std::shared_ptr<const DirectTransfer::Me> me_;
    std::optional<QFuture<std::shared_ptr<const DirectTransfer::Me>>> making_;
    std::unique_ptr<DirectTransfer::TransferNode> node_;
    bool listening_ = false;
    // The addresses turned away until the time on the clock.
    QHash<QString, Clock::Duration> refusedUntil_;
    qint64 lastDone_ = -1;
    Clock::Duration lastMove_{};
};

} // namespace tarnwick
