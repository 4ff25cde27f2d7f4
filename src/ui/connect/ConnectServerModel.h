#pragma once

#include "core/files/NetworkEndpoint.h"
#include "core/files/ServerDisk.h"
#include "remote/connect/ConnectRules.h"
#include "remote/mounts/NetworkBrowser.h"
#include "remote/mounts/ShareMounter.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

class AppState;
class TabModel;
class ToolTab;

// The state behind the connect-to-server sheet, shared by its dialog layout
// (one address field and a list) and its tool-tab layout (a form with
// server, user, port and password), without widgets. Main thread.
//
// Contract:
// - Shares (SMB, AFP, NFS, WebDAV) are mounted through the mounter on the
//   work pool; FTP, FTPS and SFTP servers are opened with
//   Servers::connectServer, which records them among the recent servers.
// - Favourite and recent addresses live in the state's settings store and
//   never hold a password: the address connection hands the password typed
//   into the URL to the open and records the URL without it, and no error
//   text, notice or stored entry carries one. A favourite's password lives
//   in the Secret Service only (ServerPasswords::keychainQuery's item).
// - A failed Secret Service write keeps the favourite and says so in a
//   notice that does not wait for an answer.
// - A certificate refusal of an FTPS server is kept in certProblem with
//   which connection it stopped; trustAndRetry asks the user through the
//   trust prompt and repeats that connection, and only that one, with the
//   pin the user accepted.
// - Every connection ends with connecting false; a successful one closes
//   the sheet (dismissRequested, or the tool tab closed), a failed one
//   leaves every field as it was and sets errorText.
class ConnectServerModel : public QObject {
    Q_OBJECT
public:
    // Fetches the server's certificate and asks the user whether to trust
    // it; none when declined or unreadable. The layouts pass
    // CertificatePrompts::askToTrust over their window.
    using TrustPrompt = std::function<QCoro::Task<std::optional<CertificatePin>>(ServerDisk)>;

    struct Services {
        std::shared_ptr<const ShareMounter> mounter; // GioMounter when none
        TrustPrompt trust;
        std::unique_ptr<ServiceBrowserBackend> browsing; // Avahi when none
    };

    // `tool` is the tool tab that hosts the sheet; none in the modal sheet.
    // Reads the favourites and recents at once.
    ConnectServerModel(AppState& app, Services services, ToolTab* tool = nullptr, QObject* parent = nullptr);
    ~ConnectServerModel() override;

    ToolTab* tool() const { return tool_; }
    NetworkBrowser& browser() { return browser_; }

    const QString& address() const { return address_; }
    void setAddress(const QString& address);
    const QString& scheme() const { return form_.scheme; }
    void setScheme(const QString& scheme);
    const QStringList& favourites() const { return favourites_; }
    const QStringList& recents() const { return recents_; }
    const std::optional<QString>& selected() const { return selected_; }
    // The dialog list's selection; an address fills the address field.
    void setSelected(const std::optional<QString>& selected);
    bool browsing() const { return browsing_; }
    bool connecting() const { return connecting_; }
    const std::optional<QString>& errorText() const { return errorText_; }
    const std::optional<ServerDisk>& certProblem() const { return certProblem_; }
    bool certFromTab() const { return certFromTab_; }
    const QString& hostText() const { return form_.hostText; }
    // A scheme typed with "://" into the server field is taken apart into
    // the form at once.
    void setHostText(const QString& text);
    const QString& userText() const { return form_.userText; }
    void setUserText(const QString& text);
    const QString& portText() const { return form_.portText; }
    void setPortText(const QString& text);
    const QString& passwordText() const { return passwordText_; }
    void setPasswordText(const QString& text);

    // Dialog: the picker chose another kind; the address follows it.
    void replaceScheme(const QString& scheme);
    // Dialog: no connection runs and the address gives a server URL.
    bool canConnect() const;
    NetworkMount::Endpoint formEndpoint() const;

    QCoro::Task<> connectFromAddress(std::optional<CertificatePin> trusting = std::nullopt);
    QCoro::Task<> connectFromForm(std::optional<CertificatePin> trusting = std::nullopt);
    // Asks to trust the certificate of `server` (certProblem) and, when the
    // user does, repeats the connection it stopped with the new pin.
    QCoro::Task<> trustAndRetry(ServerDisk server);
    // Form connections: the result opens where the tool tab was opened from
    // and the sheet goes.
    void showInPane(const QUrl& url);

    void fill(const NetworkMount::Endpoint& endpoint, const QString& scheme);
    void adoptTypedScheme(const QString& hostText);
    // Tool-tab list: a favourite, recent or announced address into the
    // form, with a favourite's stored password.
    QCoro::Task<> pickAddress(QString address);
    // The star of the server field.
    QCoro::Task<> toggleFavourite();
    QCoro::Task<> forgetFavourite(QString favourite);
    // Dialog plus and minus; the dialog never touches the Secret Service.
    void addFavourite();
    void removeSelectedFavourite();
    void chooseListAddress(const std::optional<QString>& address);
    void toggleBrowsing();
    void clearRecents();
    // Both layouts, each time the sheet comes on screen: the favourites and
    // recents as stored now (another window may have changed them).
    void readStoredLists();

    static QString summary(const NetworkMount::Endpoint& endpoint) { return ConnectRules::summary(endpoint); }

    // A favourite's password in the Secret Service; nothing without a user,
    // a host (and, to save, a password). A failed save shows its notice.
    QCoro::Task<> savePassword(QString password, NetworkMount::Endpoint endpoint);
    QCoro::Task<std::optional<QString>> loadPassword(NetworkMount::Endpoint endpoint);
    QCoro::Task<> deletePassword(NetworkMount::Endpoint endpoint);

Q_SIGNALS:
    void addressChanged();
    void schemeChanged();
    void favouritesChanged();
    void recentsChanged();
    void selectedChanged();
    void browsingChanged();
    void connectingChanged();
    void errorTextChanged();
    void certProblemChanged();
    void certFromTabChanged();
    void hostTextChanged();
    void userTextChanged();
    void portTextChanged();
    void passwordTextChanged();
    // The modal sheet closes.
    void dismissRequested();

private:
    void setForm(const ConnectRules::Form& form);
    void setFavourites(QStringList favourites);
    void setRecents(QStringList recents);
    void readFavourites();
    void setConnecting(bool connecting);
    void setErrorText(const std::optional<QString>& text);
    void setCertProblem(const std::optional<ServerDisk>& server, bool fromTab);
    void startConnection();
    void failed(const std::exception& error, const std::optional<ServerDisk>& server, bool fromTab);
    QCoro::Task<QString> mountShare(QUrl url, std::optional<QString> user, std::optional<QString> password);
    TabModel* activeTab() const;

    AppState& app_;
    std::shared_ptr<const ShareMounter> mounter_;
    TrustPrompt trust_;
    NetworkBrowser browser_;
    QPointer<ToolTab> tool_;

    QString address_;
    QStringList favourites_;
    QStringList recents_;
    std::optional<QString> selected_;
    bool browsing_ = false;
    bool connecting_ = false;
    std::optional<QString> errorText_;
    std::optional<ServerDisk> certProblem_;
    bool certFromTab_ = false;
    ConnectRules::Form form_{QStringLiteral("smb"), {}, {}, {}};
    QString passwordText_;
    // Raised by every pick, so a slow password read of an earlier pick
    // cannot overwrite the later one's.
    quint64 picks_ = 0;
};

} // namespace tarnwick
