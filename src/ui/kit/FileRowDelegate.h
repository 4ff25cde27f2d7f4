#pragma once

#include <QFont>
#include <QHash>
#include <QIcon>
#include <QStyledItemDelegate>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QAbstractItemView;
class QFileIconProvider;

namespace tarnwick {

// What the rows of a tool's file list share: the file's icon (one per
// extension, as the desktop gives it) and its name cut in the middle, and a
// failure's reason as a selectable text over its row, wrapped, in the
// danger colour, in the content font of kFailureSize with the theme's
// tracking (the font rows measure and paint failures in).
//
// Contract: a subclass says where a row's failure goes and what it reads
// (none for a row without one); openFailures keeps an editor open exactly
// on the rows that have a failure. Main thread.
class FileRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The rows' grid (points): a line, the icon, the gaps, the least width
    // of a name and of a progress bar.
    static constexpr int kLineHeight = 20;
    static constexpr int kIcon = 14;
    static constexpr int kSpacing = 6;
    static constexpr int kNameLeast = 48;
    static constexpr int kBarWidth = 80;
    // The failure's text: content font at this size, the theme's tracking.
    static constexpr double kFailureSize = 10;

    explicit FileRowDelegate(QObject* parent = nullptr);
    ~FileRowDelegate() override;

    // Opens the failures' texts and closes the others.
    static void openFailures(QAbstractItemView& view, const std::function<bool(const QModelIndex&)>& failed);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

protected:
    struct Failure {
        QString text;
        QRect rect;
    };
    virtual std::optional<Failure> failure(const QRect& row, const QModelIndex& index) const = 0;

    // The file's icon in `icon` and its name in `font` and the theme's text
    // colour in `name`.
    void paintFile(QPainter& painter, const QUrl& url, const QString& fileName, const QRect& icon, const QRect& name,
                   const QFont& font) const;
    // Whether the row's failure stands as its editor now, so it is not
    // painted under it.
    static bool showsEditor(const QStyleOptionViewItem& option, const QModelIndex& index);

private:
    const std::unique_ptr<QFileIconProvider> icons_;
    mutable QHash<QString, QIcon> iconCache_;
};

} // namespace tarnwick
