#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

#include <optional>

class QAbstractButton;

namespace tarnwick {

class GlyphImage;
class IndexCommands;
class ThemeText;
class VisualSearchState;

// Tells that the sample picture lies outside the indexed folders, so it
// will not be among the results, and offers to index its folder.
//
// Contract:
// - Shown while the picture has a file that no indexed folder holds: the
//   "info.circle" symbol and "“NAME” isn’t in the indexed folders, …" in
//   the content font 12 in the dim text colour, wrapping, and under it,
//   unless the picture's folder is "/" or a system folder (links
//   followed), the button "Index “FOLDER” in the Background", which hands
//   the folder to IndexCommands::indexPictureFolder. Pasted picture data
//   has no file and no notice.
// - Whether a folder holds the picture is decided by identity (device and
//   inode of the picture's folders up the path, links followed, against
//   the indexed folders'), on a worker thread; judged again when the
//   picture's file or the indexed folders change, the newest answer wins.
// Main thread.
class OutOfIndexNotice : public QWidget {
    Q_OBJECT
public:
    // The folder offered, its name, and whether it may be indexed.
    struct Offer {
        QUrl folder;
        QString name;
        bool indexable = false;
        friend bool operator==(const Offer&, const Offer&) = default;
    };

    OutOfIndexNotice(VisualSearchState& state, IndexCommands& commands, QWidget* parent = nullptr);

    // The folder the notice offers to index; none while it is hidden.
    const std::optional<Offer>& offer() const { return offer_; }
    ThemeText& text() const { return *text_; }
    QAbstractButton& indexButton() const { return *button_; }

    // The offer for a picture file and the indexed folders. Blocking (the
    // disk): worker threads only.
    static std::optional<Offer> judge(const QUrl& picture, const QList<QUrl>& roots);

private:
    void follow();
    void show(const std::optional<Offer>& offer);

    VisualSearchState& state_;
    IndexCommands& commands_;
    GlyphImage* symbol_;
    ThemeText* text_;
    QAbstractButton* button_;
    std::optional<Offer> offer_;
    // What was last judged, and the generation of the newest judgement.
    std::optional<QUrl> judgedPicture_;
    QList<QUrl> judgedRoots_;
    quint64 generation_ = 0;
};

} // namespace tarnwick
