#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

class QAbstractButton;
class QLineEdit;
class QListView;

namespace tarnwick {

class ConnectGlyphButton;
class ConnectListModel;
class ConnectServerModel;
class DeckField;
class DeckFooter;
class DeckMainButton;
class DeckPair;
class MenuModel;
class PillSwitch;
class ThemeText;
class ThemedMenuButton;
class ToolDeckScaffold;

// The connect sheet in a tool tab: a scrolling page with the head, the
// scheme switch, the server field with its star, the sign-in fields of
// SFTP, FTP and FTPS, the favourites or the servers announced on the
// network, the error line, the certificate button and a footer with the
// list switch, the recent servers, Cancel and Connect.
//
// Contract:
// - Compact (under 470 points) tightens the page: 18 between parts, 12 at
//   the sides, a 52-point icon tile and a 26-point title; narrow (under 380)
//   sets the title at 22 and stacks user name and password. Otherwise 24,
//   24, 64 and 36.
// - The switch shows the first kind whose scheme is the model's, else SMB;
//   picking sets only the scheme. Typing into the server field hands the
//   text to the model, which takes a typed "scheme://" apart at once; the
//   prefix shows the model's scheme as it stands ("cifs://").
// - The sign-in fields show only for ftp, ftps and sftp. Return in the
//   server or password field connects; so does Connect, enabled while no
//   connection runs and the form has a host. The star needs a host only.
// - While connecting, the switch, the server field and the sign-in fields
//   are disabled and Connect reads "Connecting…".
// - A click on a row picks its address into the form (and clears the error
//   line); a double click picks it and connects. A favourite row's cross
//   forgets the favourite.
// - The "Recent" menu is there only while recent servers exist: one entry
//   per address, a separator and "Clear Recents".
// Main thread; the model outlives the view.
class ConnectPageView : public QWidget {
    Q_OBJECT
public:
    ConnectPageView(ConnectServerModel& sheet, std::function<void()> dismiss, QWidget* parent = nullptr);

    void buildRecentMenu(MenuModel& menu);
    // A row's double click: its address into the form, then the form's
    // connection.
    QCoro::Task<> pickAndConnect(QString address);
    // The placeholder of the server field for the model's scheme.
    QString serverPrompt() const;

    ToolDeckScaffold& scaffold() const { return *scaffold_; }
    ThemeText& title() const { return *title_; }
    QWidget& iconTile() const { return *tile_; }
    PillSwitch& schemeSwitch() const { return *switch_; }
    ThemeText& prefix() const { return *prefix_; }
    QLineEdit& serverField() const { return *server_; }
    ConnectGlyphButton& star() const { return *star_; }
    ThemeText& hint() const { return *hint_; }
    QWidget& signIn() const { return *signIn_; }
    DeckField& userField() const { return *user_; }
    DeckField& passwordField() const { return *password_; }
    DeckField& portField() const { return *port_; }
    DeckPair& userAndPassword() const { return *pair_; }
    ThemeText& signInNote() const { return *note_; }
    ThemeText& listHeading() const { return *heading_; }
    ThemeText& listCount() const { return *count_; }
    ThemeText& listNote() const { return *listNote_; }
    QListView& list() const { return *list_; }
    ConnectListModel& rows() const { return *rows_; }
    QWidget& errorRow() const { return *errorRow_; }
    ThemeText& errorLine() const { return *error_; }
    QAbstractButton& trustButton() const { return *trust_; }
    ConnectGlyphButton& listSwitch() const { return *listSwitch_; }
    ThemedMenuButton& recentButton() const { return *recent_; }
    QAbstractButton& cancelButton() const { return *cancel_; }
    DeckMainButton& connectButton() const { return *connect_; }
    // The spacing between the page's parts, as laid out now.
    int partSpacing() const;

private:
    QWidget* buildHead();
    QWidget* buildServer();
    QWidget* buildSignIn();
    QWidget* buildList();
    QWidget* buildError();
    DeckFooter* buildFooter();
    void applyWidth();
    void refresh();
    void refreshForm();
    void refreshList();
    void fitList();

    ConnectServerModel& sheet_;
    std::function<void()> dismiss_;
    ToolDeckScaffold* scaffold_ = nullptr;
    QWidget* head_ = nullptr;
    QWidget* tile_ = nullptr;
    ThemeText* title_ = nullptr;
    PillSwitch* switch_ = nullptr;
    ThemeText* prefix_ = nullptr;
    QLineEdit* server_ = nullptr;
    ConnectGlyphButton* star_ = nullptr;
    ThemeText* hint_ = nullptr;
    QWidget* signIn_ = nullptr;
    DeckField* user_ = nullptr;
    DeckField* password_ = nullptr;
    DeckField* port_ = nullptr;
    DeckPair* pair_ = nullptr;
    ThemeText* note_ = nullptr;
    ThemeText* heading_ = nullptr;
    ThemeText* count_ = nullptr;
    ThemeText* listNote_ = nullptr;
    QListView* list_ = nullptr;
    ConnectListModel* rows_ = nullptr;
    QWidget* errorRow_ = nullptr;
    ThemeText* error_ = nullptr;
    QAbstractButton* trust_ = nullptr;
    ConnectGlyphButton* listSwitch_ = nullptr;
    ThemedMenuButton* recent_ = nullptr;
    QAbstractButton* cancel_ = nullptr;
    DeckMainButton* connect_ = nullptr;
};

} // namespace tarnwick
