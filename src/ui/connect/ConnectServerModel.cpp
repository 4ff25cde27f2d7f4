#include "ui/connect/ConnectServerModel.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "platform/files/NativePath.h"
#include "platform/secrets/SecretStore.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"
#include "remote/mounts/GioMounter.h"
#include "remote/mounts/NetworkMount.h"
#include "remote/servers/RemoteError.h"
#include "remote/servers/ServerPasswords.h"
#include "state/AppState.h"
#include "state/disks/Disks.h"
#include "state/servers/Servers.h"
#include "state/tools/ToolTabs.h"

#include <QStringDecoder>

namespace tarnwick {
namespace {

constexpr double kPasswordNoticeSeconds = 6;

QString notAnAddress()
{
    return localized(QStringLiteral("That does not look like a server address. Try smb://server/share."));
}

bool signsIn(const NetworkMount::Endpoint& endpoint)
{
    return endpoint.user && !endpoint.user->isEmpty() && !endpoint.host.isEmpty();
}

ServerPasswords::Item itemOf(const NetworkMount::Endpoint& endpoint)
{
    return ServerPasswords::keychainQuery(endpoint.host, *endpoint.user, endpoint.scheme, endpoint.port);
}

} // namespace

ConnectServerModel::ConnectServerModel(AppState& app, Services services, ToolTab* tool, QObject* parent)
    : QObject(parent),
      app_(app),
      mounter_(services.mounter ? std::move(services.mounter) : std::make_shared<GioMounter>()),
      trust_(std::move(services.trust)),
      browser_(std::move(services.browsing)),
      tool_(tool)
{
    favourites_ = NetworkMount::favourites(app_.d());
    recents_ = NetworkMount::recents(app_.d());
}

ConnectServerModel::~ConnectServerModel() { browser_.stop(); }

void ConnectServerModel::setAddress(const QString& address)
{
    if (address_ == address)
        return;
    address_ = address;
    Q_EMIT addressChanged();
}

void ConnectServerModel::setScheme(const QString& scheme)
{
    ConnectRules::Form form = form_;
    form.scheme = scheme;
    setForm(form);
}

void ConnectServerModel::setSelected(const std::optional<QString>& selected)
{
    if (selected_ == selected)
        return;
    selected_ = selected;
    Q_EMIT selectedChanged();
    chooseListAddress(selected);
}

void ConnectServerModel::setHostText(const QString& text)
{
    ConnectRules::Form form = form_;
    form.hostText = text;
    setForm(form);
    adoptTypedScheme(text);
}

void ConnectServerModel::setUserText(const QString& text)
{
    ConnectRules::Form form = form_;
    form.userText = text;
    setForm(form);
}

void ConnectServerModel::setPortText(const QString& text)
{
    ConnectRules::Form form = form_;
    form.portText = text;
    setForm(form);
}

void ConnectServerModel::setPasswordText(const QString& text)
{
    if (passwordText_ == text)
        return;
    passwordText_ = text;
    Q_EMIT passwordTextChanged();
}

void ConnectServerModel::setForm(const ConnectRules::Form& form)
{
    const ConnectRules::Form before = std::exchange(form_, form);
    if (before.scheme != form.scheme)
        Q_EMIT schemeChanged();
    if (before.hostText != form.hostText)
        Q_EMIT hostTextChanged();
    if (before.userText != form.userText)
        Q_EMIT userTextChanged();
    if (before.portText != form.portText)
        Q_EMIT portTextChanged();
}

void ConnectServerModel::replaceScheme(const QString& scheme)
{
    setScheme(scheme);
    setAddress(NetworkMount::address(address_, scheme));
}

bool ConnectServerModel::canConnect() const
{
    return !connecting_ && NetworkMount::url(address_, scheme()).has_value();
}

NetworkMount::Endpoint ConnectServerModel::formEndpoint() const { return ConnectRules::formEndpoint(form_); }

void ConnectServerModel::startConnection()
{
    setConnecting(true);
    setErrorText(std::nullopt);
    setCertProblem(std::nullopt, certFromTab_);
}

void ConnectServerModel::failed(const std::exception& error, const std::optional<ServerDisk>& server, bool fromTab)
{
    const auto* known = dynamic_cast<const Error*>(&error);
    const QString text = known ? known->message() : QString::fromUtf8(error.what());
    // A mount the user cancelled has nothing to say.
    setErrorText(text.isEmpty() ? std::nullopt : std::optional(text));
    const auto* remote = dynamic_cast<const RemoteError*>(&error);
    if (server && remote
        && (remote->kind() == RemoteError::Kind::tls || remote->kind() == RemoteError::Kind::certificateChanged))
        setCertProblem(server, fromTab);
    setConnecting(false);
}

QCoro::Task<QString> ConnectServerModel::mountShare(QUrl url, std::optional<QString> user,
                                                    std::optional<QString> password)
{
    // The mounter is held for the mount's whole run, whatever happens to
    // the sheet meanwhile.
    const std::shared_ptr<const ShareMounter> mounter = mounter_;
    QCoro::Task<QString> mounting = NetworkMount::mount(std::move(url), std::move(user), std::move(password), *mounter);
    co_return co_await mounting;
}

TabModel* ConnectServerModel::activeTab() const { return app_.pane(app_.activeSide()).activeTab(); }

QCoro::Task<> ConnectServerModel::connectFromAddress(std::optional<CertificatePin> trusting)
{
    const std::optional<QUrl> url = NetworkMount::url(address_, scheme());
    if (!url) {
        setErrorText(notAnAddress());
        co_return;
    }
    const QPointer<ConnectServerModel> self(this);
    const QString typed = address_;
    startConnection();
    const NetworkMount::Endpoint endpoint =
        NetworkMount::Endpoint::fromAddress(url->toString(QUrl::FullyEncoded), scheme());
    std::optional<ServerDisk> server = ServerDisk::fromEndpoint(endpoint);
    if (!server) {
        QString mounted;
        try {
            QCoro::Task<QString> mounting = mountShare(*url, std::nullopt, std::nullopt);
            mounted = co_await mounting;
        } catch (const std::exception& error) {
            if (self)
                failed(error, std::nullopt, false);
            co_return;
        }
        if (!self)
            co_return;
        NetworkMount::addRecent(typed, app_.d());
        setRecents(NetworkMount::recents(app_.d()));
        if (TabModel* tab = activeTab())
            tab->navigate(fileURL(mounted));
        app_.disks().refreshVolumes();
        Q_EMIT dismissRequested();
        if (self)
            setConnecting(false);
        co_return;
    }
    if (trusting)
        server->trusted = trusting;
    // The password goes to the open only; the server, the saved file and
    // the recent entry are built without it.
    std::optional<QString> password;
    if (const QString inURL = url->password(QUrl::FullyDecoded); !inURL.isEmpty())
        password = inURL;
    const QPointer<TabModel> noted = activeTab();
    QUrl location;
    try {
        QCoro::Task<QUrl> opening = app_.servers().connectServer(*server, password);
        location = co_await opening;
    } catch (const std::exception& error) {
        if (self)
            failed(error, server, false);
        co_return;
    }
    if (!self)
        co_return;
    setRecents(NetworkMount::recents(app_.d()));
    if (noted)
        noted->navigate(location);
    Q_EMIT dismissRequested();
    if (self)
        setConnecting(false);
}

QCoro::Task<> ConnectServerModel::connectFromForm(std::optional<CertificatePin> trusting)
{
    const NetworkMount::Endpoint endpoint = formEndpoint();
    const QString key = endpoint.address();
    const QUrl url(key, QUrl::StrictMode);
    if (endpoint.host.isEmpty() || !url.isValid()) {
        setErrorText(notAnAddress());
        co_return;
    }
    const QPointer<ConnectServerModel> self(this);
    const bool credential = ConnectRules::isCredentialScheme(scheme());
    const QString password = credential ? passwordText_ : QString();
    const bool remember = credential && favourites_.contains(key);
    startConnection();
    std::optional<ServerDisk> server = ServerDisk::fromEndpoint(endpoint);
    if (!server) {
        QString mounted;
        try {
            QCoro::Task<QString> mounting = mountShare(url, credential ? endpoint.user : std::nullopt,
                                                       credential ? std::optional(password) : std::nullopt);
            mounted = co_await mounting;
        } catch (const std::exception& error) {
            if (self)
                failed(error, std::nullopt, true);
            co_return;
        }
        if (!self)
            co_return;
        NetworkMount::addRecent(key, app_.d());
        setRecents(NetworkMount::recents(app_.d()));
        setPasswordText(QString());
        app_.disks().refreshVolumes();
        showInPane(fileURL(mounted));
        if (self)
            setConnecting(false);
        co_return;
    }
    if (trusting)
        server->trusted = trusting;
    QUrl location;
    try {
        QCoro::Task<QUrl> opening = app_.servers().connectServer(*server, password);
        location = co_await opening;
    } catch (const std::exception& error) {
        if (self)
            failed(error, server, true);
        co_return;
    }
    if (!self)
        co_return;
    if (remember) {
        QCoro::Task<> saving = savePassword(password, endpoint);
        co_await saving;
        if (!self)
            co_return;
    }
    setRecents(NetworkMount::recents(app_.d()));
    setPasswordText(QString());
    showInPane(location);
    if (self)
        setConnecting(false);
}

QCoro::Task<> ConnectServerModel::trustAndRetry(ServerDisk server)
{
    const QPointer<ConnectServerModel> self(this);
    QCoro::Task<ServerDisk> completing = onWorkPool([server] { return server.withSavedPin(); });
    const ServerDisk completed = co_await completing;
    if (!self || !trust_)
        co_return;
    QCoro::Task<std::optional<CertificatePin>> asking = trust_(completed);
    const std::optional<CertificatePin> pin = co_await asking;
    if (!self || !pin)
        co_return;
    QCoro::Task<> retrying = certFromTab_ ? connectFromForm(pin) : connectFromAddress(pin);
    co_await retrying;
}

void ConnectServerModel::showInPane(const QUrl& url)
{
    // The tool tab and what it points at may go with the close below.
    const QPointer<TabModel> source = tool_ ? tool_->sourceTab() : nullptr;
    const bool hosted = tool_;
    if (tool_) {
        for (const PaneSide side : PaneSide::allCases) {
            PaneModel& pane = app_.pane(side);
            const auto holding = std::find_if(pane.tabs().cbegin(), pane.tabs().cend(),
                                              [&](TabModel* tab) { return tab->toolTab().get() == tool_; });
            if (holding == pane.tabs().cend())
                continue;
            app_.toolTabs().closeToolTab(*holding);
            if (TabModel* shown = pane.activeTab(); shown && !shown->toolTab()) {
                shown->navigate(url);
                return;
            }
            break;
        }
    }
    const auto plain = [](TabModel* tab) { return tab && !tab->toolTab() ? tab : nullptr; };
    TabModel* active = activeTab();
    TabModel* target = plain(hosted && source ? source.data() : active);
    if (!target && active && active->toolTab())
        target = plain(active->toolTab()->hostTab());
    if (!target)
        target = plain(active);
    if (target)
        target->navigate(url);
    Q_EMIT dismissRequested();
}

void ConnectServerModel::fill(const NetworkMount::Endpoint& endpoint, const QString& scheme)
{
    setForm(ConnectRules::filled(form_, endpoint, scheme));
}

void ConnectServerModel::adoptTypedScheme(const QString& hostText)
{
    const std::optional<QString> typed = NetworkMount::knownScheme(hostText);
    if (!typed)
        return;
    const NetworkMount::Endpoint endpoint = NetworkMount::Endpoint::fromAddress(hostText, *typed);
    fill(endpoint, ConnectRules::adoptedScheme(endpoint.scheme));
}

QCoro::Task<> ConnectServerModel::pickAddress(QString address)
{
    const NetworkMount::Endpoint endpoint = NetworkMount::Endpoint::fromAddress(address, scheme());
    const QString chosen = ConnectRules::pickedScheme(endpoint.scheme, scheme());
    fill(endpoint, chosen);
    setErrorText(std::nullopt);
    const quint64 pick = ++picks_;
    if (!ConnectRules::isCredentialScheme(chosen))
        co_return;
    const QPointer<ConnectServerModel> self(this);
    QCoro::Task<std::optional<QString>> loading = loadPassword(formEndpoint());
    const std::optional<QString> password = co_await loading;
    if (self && pick == picks_)
        setPasswordText(password.value_or(QString()));
}

QCoro::Task<> ConnectServerModel::toggleFavourite()
{
    const NetworkMount::Endpoint endpoint = formEndpoint();
    const QString key = endpoint.address();
    if (favourites_.contains(key)) {
        NetworkMount::removeFavourite(key, app_.d());
        readFavourites();
        QCoro::Task<> deleting = deletePassword(endpoint);
        co_await deleting;
        co_return;
    }
    NetworkMount::addFavourite(key, app_.d());
    readFavourites();
    if (ConnectRules::isCredentialScheme(scheme())) {
        QCoro::Task<> saving = savePassword(passwordText_, endpoint);
        co_await saving;
    }
}

QCoro::Task<> ConnectServerModel::forgetFavourite(QString favourite)
{
    const NetworkMount::Endpoint endpoint = NetworkMount::Endpoint::fromAddress(favourite, scheme());
    NetworkMount::removeFavourite(favourite, app_.d());
    readFavourites();
    QCoro::Task<> deleting = deletePassword(endpoint);
    co_await deleting;
}

void ConnectServerModel::addFavourite()
{
    NetworkMount::addFavourite(address_, app_.d());
    readFavourites();
}

void ConnectServerModel::removeSelectedFavourite()
{
    if (!selected_)
        return;
    NetworkMount::removeFavourite(*selected_, app_.d());
    readFavourites();
    setSelected(std::nullopt);
}

void ConnectServerModel::chooseListAddress(const std::optional<QString>& address)
{
    if (!address)
        return;
    setAddress(*address);
    if (const std::optional<QString> typed = NetworkMount::knownScheme(*address))
        setScheme(*typed);
}

void ConnectServerModel::toggleBrowsing()
{
    browsing_ = !browsing_;
    Q_EMIT browsingChanged();
    setSelected(std::nullopt);
    if (browsing_)
        browser_.start();
    else
        browser_.stop();
}

void ConnectServerModel::clearRecents()
{
    app_.d().remove(NetworkMount::kRecentsKey);
    setRecents({});
}

QCoro::Task<> ConnectServerModel::savePassword(QString password, NetworkMount::Endpoint endpoint)
{
    if (password.isEmpty() || !signsIn(endpoint))
        co_return;
    const QPointer<AppState> app(&app_);
    const ServerPasswords::Item item = itemOf(endpoint);
    QCoro::Task<bool> writing = SecretStore::write(item.service, item.account, password.toUtf8());
    const bool stored = co_await writing;
    // The favourite stays: only its password is missing, and the user
    // should know it will be asked for.
    if (!stored && app)
        app->showNotice(AppNotice{.title = localized(QStringLiteral("The password for %1 wasn't saved.")).arg(endpoint.host),
                                  .text = {},
                                  .action = std::nullopt,
                                  .failed = true},
                        kPasswordNoticeSeconds);
}

QCoro::Task<std::optional<QString>> ConnectServerModel::loadPassword(NetworkMount::Endpoint endpoint)
{
    if (!signsIn(endpoint))
        co_return std::nullopt;
    const ServerPasswords::Item item = itemOf(endpoint);
    QCoro::Task<std::optional<QByteArray>> reading = SecretStore::read(item.service, item.account);
    const std::optional<QByteArray> secret = co_await reading;
    if (!secret)
        co_return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString password = utf8(*secret);
    if (utf8.hasError())
        co_return std::nullopt;
    co_return password;
}

QCoro::Task<> ConnectServerModel::deletePassword(NetworkMount::Endpoint endpoint)
{
    if (!signsIn(endpoint))
        co_return;
    const ServerPasswords::Item item = itemOf(endpoint);
    QCoro::Task<> removing = SecretStore::remove(item.service, item.account);
    co_await removing;
}

void ConnectServerModel::setFavourites(QStringList favourites)
{
    if (favourites_ == favourites)
        return;
    favourites_ = std::move(favourites);
    Q_EMIT favouritesChanged();
}

void ConnectServerModel::setRecents(QStringList recents)
{
    if (recents_ == recents)
        return;
    recents_ = std::move(recents);
    Q_EMIT recentsChanged();
}

void ConnectServerModel::readFavourites() { setFavourites(NetworkMount::favourites(app_.d())); }

void ConnectServerModel::readStoredLists()
{
    readFavourites();
    setRecents(NetworkMount::recents(app_.d()));
}

void ConnectServerModel::setConnecting(bool connecting)
{
    if (connecting_ == connecting)
        return;
    connecting_ = connecting;
    Q_EMIT connectingChanged();
}

void ConnectServerModel::setErrorText(const std::optional<QString>& text)
{
    if (errorText_ == text)
        return;
    errorText_ = text;
    Q_EMIT errorTextChanged();
}

void ConnectServerModel::setCertProblem(const std::optional<ServerDisk>& server, bool fromTab)
{
    if (certProblem_ != server) {
        certProblem_ = server;
        Q_EMIT certProblemChanged();
    }
    if (certFromTab_ != fromTab) {
        certFromTab_ = fromTab;
        Q_EMIT certFromTabChanged();
    }
}

} // namespace tarnwick
