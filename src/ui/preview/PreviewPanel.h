#pragma once

#include "core/files/FileItem.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace tarnwick {

class AppState;
class CloseTabButton;
class PaneEmptyState;
class TabModel;
class ThemeText;

// The right side of the preview split: a 27-point header with the previewed
// file's name (or "Preview") and a close cross, a rule, and the preview of
// the last selected item that is not the parent row.
//
// Contract:
// - The preview follows the tab's selection and listing. Which view shows
//   an item is decided in one place (kindFor): nothing selected shows the
//   placeholder "Nothing selected"; a folder (not a package) its summary;
//   a file with one of the audio extensions AudioPreview; a file the text
//   preview can show (TextEditorModel::canPreview) TextPreviewView; any
//   PDF or Illustrator file PdfPagesView (which falls back to Quick Look
//   for one it cannot read); any other file QuickLookPreview.
// - A preview view stands for its item's preview key (path and
//   modification time): the same key keeps it, a new key (another file, or
//   the same file modified) makes a new one. The text preview stands for
//   the path alone, so edits outlive a new modification time, which it is
//   told of instead (another program's change reloads a file without
//   edits).
// - The background is the theme's pane colour, clear on glass themes.
// - The close cross calls `onClose`.
// Main thread.
class PreviewPanel : public QWidget {
    Q_OBJECT
public:
    enum class Kind { nothing, folder, audio, text, quickLook };

    static constexpr int kHeaderHeight = 27;

    PreviewPanel(AppState& app, std::function<void()> onClose, QWidget* parent = nullptr);

    void setTab(TabModel* tab);

    // The last selected item that is not the parent row.
    static std::optional<FileItem> previewedItem(const TabModel& tab);
    static Kind kindFor(const std::optional<FileItem>& item);
    // The item's path, "|", its modification time in seconds since 1970.
    static QString previewKey(const FileItem& item);

    Kind kind() const { return kind_; }
    const QString& key() const { return key_; }
    QString title() const;
    // The view that shows the item now.
    QWidget* content() const { return content_; }
    CloseTabButton& closeButton() const { return *close_; }

private:
    void refresh();
    void restyle();

    AppState& app_;
    std::function<void()> onClose_;
    QPointer<TabModel> tab_;
    QList<QMetaObject::Connection> watch_;
    Kind kind_ = Kind::nothing;
    QString key_;
    bool built_ = false;
    ThemeText* title_;
    CloseTabButton* close_;
    QWidget* content_ = nullptr;
    QWidget* contentArea_;
};

} // namespace tarnwick
