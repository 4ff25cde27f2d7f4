#pragma once

#include "core/files/FileItem.h"
#include "core/files/SelectionFacts.h"

#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QScrollArea>
#include <QSet>

#include <array>
#include <chrono>
#include <memory>

class QAbstractButton;
class QTimer;
class QVBoxLayout;

namespace tarnwick {

class ActiveTabWatch;
class AppState;
class CommentBox;
class InfoModule;
class TabModel;
class TagPicker;
class ThemeText;

// The column beside the panes that describes what the active tab of the
// active pane has selected: with nothing selected its folder (counts,
// largest files, path), with one item its preview, facts, tags, comment,
// owner and permissions and path, with several a summary, their shared tags
// and comment and their names; a tool tab gets a card of its tool.
// Everything stands in collapsible cards.
//
// Contract:
// - It follows the active side, the active tab, the tab's selection, its
//   listing and its folder sizes. Another selection of several items, or
//   another item, keeps the cards and sets their texts (a folder's
//   Calculate Size and the Extension row show as the item has them; the
//   view last used for the file's kind of preview shows it; a text view
//   leaves the last file as its going would, edits saved); another layout
//   or a folder's listing rebuilds them. Counts and sums come from the
//   listing.
// - Tags, owner and permissions, and the comment several items share, are
//   read off the main thread once per selection or listing (SelectionFacts)
//   from the tab's rows; an answer for an earlier one is dropped. Until it
//   comes the tags and the comment refuse edits; kept cards go on showing
//   the last facts for kFactsBlankDelay, and blank then (new cards start
//   blank), so that walking from file to file with the keys does not flash
//   blank rows for facts that come within a frame (for several items the
//   comment editor of the last selection takes no typing meanwhile and
//   goes with the delay; for a first selection of several it is not there
//   yet). On the main thread a selection
//   change looks only at the counts the tab keeps and the first rows named.
// - A card closed stays closed while the same layout (folder, one item,
//   several items) shows; another layout opens every card again. Nothing is
//   stored.
// - The preview and the comment editor outlive a rebuild for the same file
//   (or files), so a reload neither reads the file again nor drops an edit.
//   For other files the editor starts again, its edit dropped.
// Main thread.
class InfoPanel : public QScrollArea {
    Q_OBJECT
public:
    enum class Layout { none, folder, item, selection, tool };
    // The views one item's preview comes in.
    enum class PreviewKind { embedded, text, pages, quickLook };

    static constexpr int kLargestShown = 8;
    static constexpr int kNamesShown = 60;
    static constexpr int kPreviewHeight = 190;
    static constexpr std::chrono::milliseconds kFactsBlankDelay{100};

    explicit InfoPanel(AppState& app, QWidget* parent = nullptr);
    ~InfoPanel() override;

    Layout layout() const { return layout_; }
    QList<InfoModule*> modules() const;
    InfoModule* module(const QString& title) const;
    // The value of a row, none when the card has no such row.
    std::optional<QString> row(const QString& module, const QString& key) const;
    // The names under "Largest Files" with their bars' fractions.
    QList<std::pair<QString, double>> largestFiles() const;
    // The lines of the "Items" card.
    QStringList itemLines() const;
    QWidget* preview() const { return preview_; }
    TagPicker* tagPicker() const;
    CommentBox* commentBox() const;
    QAbstractButton* button(const QString& text) const;
    // The facts of the present selection have been read.
    bool hasFacts() const { return facts_ != nullptr; }

Q_SIGNALS:
    void factsRead();

private:
    void follow();
    void refresh(bool readFacts);
    void readSelectionFacts();
    // `sole`: the one item selected; none for the folder or several items.
    void build(TabModel& tab, const FileItem* sole);
    void buildFolder(QVBoxLayout& column, TabModel& tab);
    // A tool tab's own card: the tool's symbol and name, what it does, the
    // files it works on and the folder it came from; never the folder
    // beneath it.
    void buildTool(QVBoxLayout& column, TabModel& tab);
    void buildItem(QVBoxLayout& column, TabModel& tab, const FileItem& item);
    void buildSelection(QVBoxLayout& column, TabModel& tab);
    // Set the texts of the cards built for the same layout.
    void placePreview(const FileItem& item);
    void fillItem(TabModel& tab, const FileItem& item);
    void fillSelection(TabModel& tab);
    void showComment(const QString& initial);
    void setRow(const QString& module, const QString& key, const QString& value);
    InfoModule* addModule(QVBoxLayout& column, const QString& title);
    void addRow(InfoModule& module, const QString& key, const QString& value);
    void showFacts();
    // Another selection's facts are being read: edits stop at once, and
    // what is shown goes blank unless they come within kFactsBlankDelay.
    void awaitFacts();
    void restyle();

    AppState& app_;
    ActiveTabWatch* watch_;
    QPointer<TabModel> tab_;
    QList<QMetaObject::Connection> tabWatch_;
    Layout layout_ = Layout::none;
    QSet<QUrl> selectionKey_;
    QString previewKey_;
    QSet<QString> closed_;
    qint64 generation_ = 0;
    std::shared_ptr<const SelectionFacts> facts_;
    QTimer* blankFacts_;
    QWidget* column_ = nullptr;
    QList<InfoModule*> modules_;
    QHash<QString, ThemeText*> rows_;
    QList<std::pair<QString, double>> largest_;
    QStringList itemLines_;
    QString shape_;
    ThemeText* title_ = nullptr;
    QWidget* plate_ = nullptr;
    ThemeText* itemPath_ = nullptr;
    QAbstractButton* calculateSize_ = nullptr;
    QUrl itemUrl_;
    InfoModule* commentModule_ = nullptr;
    InfoModule* namesModule_ = nullptr;
    QList<ThemeText*> names_;
    ThemeText* more_ = nullptr;
    QPointer<QWidget> preview_;
    PreviewKind previewKind_ = PreviewKind::quickLook;
    // The preview last shown of each other kind, parked for the next item
    // of that kind.
    std::array<QPointer<QWidget>, 4> spares_;
    QPointer<CommentBox> commentBox_;
    // The selection changed since the comment box was last given a comment.
    bool commentRestarts_ = false;
    QPointer<TagPicker> tagPicker_;
};

} // namespace tarnwick
