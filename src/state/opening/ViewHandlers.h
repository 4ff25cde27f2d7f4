#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>
#include <utility>

namespace tarnwick {

class AppState;
class MenuModel;

// What the program installs at start-up for the state's commands to call:
// the quick-look panel, the sequence player, Synchronize Folder and the
// font manager's menu entries; none until then, and a call without one
// does nothing.
//
// The application state owns one for its whole life and hands it out as
// handlers(). Main thread.
class ViewHandlers : public QObject {
    Q_OBJECT
public:
    explicit ViewHandlers(QObject* parent = nullptr);

    // Opening. What the program installs at start-up to show files in the
    // quick-look panel and to play a file or its frame sequence; none until
    // then, and a call without one does nothing. The server actions are
    // the built-in refusal until the saved-server subsystem installs its own.
    using QuickLookHandler = std::function<void(const QList<QUrl>&)>;
    using SequencePlayerHandler = std::function<void(const QUrl&, AppState&)>;
    const QuickLookHandler& quickLookHandler() const { return quickLookHandler_; }
    void setQuickLookHandler(QuickLookHandler handler) { quickLookHandler_ = std::move(handler); }
    // Told by a visible file list after each change of its selection, with
    // the selected rows' URLs in display order, the parent row left out, so
    // that an open quick-look panel follows them; none until installed.
    const QuickLookHandler& quickLookFollowHandler() const { return quickLookFollowHandler_; }
    void setQuickLookFollowHandler(QuickLookHandler handler) { quickLookFollowHandler_ = std::move(handler); }
    const SequencePlayerHandler& sequencePlayerHandler() const { return sequencePlayerHandler_; }
    void setSequencePlayerHandler(SequencePlayerHandler handler) { sequencePlayerHandler_ = std::move(handler); }
    // Starts Synchronize Folder (its chooser and work copy are the views');
    // none until installed, and then a command asking for it is refused.
    using SyncFolderHandler = std::function<void(AppState&)>;
    const SyncFolderHandler& syncFolderHandler() const { return syncFolderHandler_; }
    void setSyncFolderHandler(SyncFolderHandler handler) { syncFolderHandler_ = std::move(handler); }
    // The font manager's entries of the file menu: given the menu and the
    // selected URLs, it appends its entries when they hold fonts. None until
    // the font manager installs it; the menu then has no font entries.
    using FontMenuEntries = std::function<void(MenuModel&, const QList<QUrl>&)>;
    const FontMenuEntries& fontMenuEntries() const { return fontMenuEntries_; }
    void setFontMenuEntries(FontMenuEntries entries) { fontMenuEntries_ = std::move(entries); }

private:
    QuickLookHandler quickLookHandler_;
    QuickLookHandler quickLookFollowHandler_;
    SequencePlayerHandler sequencePlayerHandler_;
    SyncFolderHandler syncFolderHandler_;
    FontMenuEntries fontMenuEntries_;
};

} // namespace tarnwick
