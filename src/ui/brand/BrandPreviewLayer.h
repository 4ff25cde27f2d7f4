#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

namespace tarnwick {

// What lies over the brand guardian while a layout is previewed: the
// preview page made for the layout, filling the sheet, on the pane colour,
// or clear when `clear` says so (a glass tool tab, whose content is hidden
// instead). Escape closes it. It takes every click, so the sheet beneath
// is inert. Main thread.
class BrandPreviewLayer : public QWidget {
    Q_OBJECT
public:
    using MakePage = std::function<QWidget*(const QUrl& file)>;

    BrandPreviewLayer(MakePage makePage, std::function<bool()> clear, std::function<void()> close,
                      QWidget* parent = nullptr);

    // Shows the page of `file` (a new one), or nothing for none.
    void showFile(const std::optional<QUrl>& file);
    QWidget* page() const { return page_; }
    const std::optional<QUrl>& file() const { return file_; }
    bool clear() const { return clear_(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    MakePage makePage_;
    std::function<bool()> clear_;
    std::function<void()> close_;
    QPointer<QWidget> page_;
    std::optional<QUrl> file_;
};

} // namespace tarnwick
