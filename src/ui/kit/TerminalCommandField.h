#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

class QAbstractButton;
class QLabel;

namespace tarnwick {

class Clock;
class SheetButton;

// A shell command shown instead of run: the command in a monospaced,
// selectable box that wraps it onto as many lines as it needs, a copy
// button inside the box and "Open in Terminal" beside it, which hands the
// command to the terminal launcher, where it waits for Return.
//
// Contract:
// - Copy puts only the command, as text/plain, on the clipboard and shows
//   a checkmark for 1.5 s; every press starts its own wait and the first
//   wait to end brings the copy icon back.
// - "Open in Terminal" calls the launcher with the command and the title
//   and changes nothing in the field, whatever the launcher answers.
// - Colours by surface (settings, deck, video), read from the theme at
//   every change; the box's corner radius 10 under the instrument style, 4
//   teenage, 6 otherwise.
// Main thread; the clock is the system's unless one is given.
class TerminalCommandField : public QWidget {
    Q_OBJECT
public:
    enum class Surface { settings, deck, video };

    struct Colors {
        QColor text;
        QColor fill;
        std::optional<QColor> border;
        QColor icon;
        QColor iconCopied;
    };

    // Opens the command in a terminal; TerminalLauncher::open unless a test
    // gives another.
    using Launcher = std::function<bool(const QString& command, const QString& title)>;

    static constexpr std::chrono::milliseconds kCopiedFor{1500};

    TerminalCommandField(QString command, QString title, double fontSize, Surface surface,
                         QWidget* parent = nullptr);
    ~TerminalCommandField() override;

    static Colors colors(Surface surface);
    static double cornerRadius();

    void copyCommand();
    void openInTerminal();

    const QString& command() const { return command_; }
    const QString& title() const { return title_; }
    Surface surface() const { return surface_; }
    bool copied() const { return copied_; }
    QLabel& commandLabel() const { return *text_; }
    QAbstractButton& copyButton() const { return *copy_; }
    SheetButton& openButton() const { return *open_; }
    QWidget& box() const { return *box_; }

    void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }
    void setClock(std::shared_ptr<Clock> clock) { clock_ = std::move(clock); }

private:
    void restyle();
    QCoro::Task<> endCopiedLater();

    QString command_;
    QString title_;
    double fontSize_;
    Surface surface_;
    bool copied_ = false;
    QWidget* box_;
    QLabel* text_;
    QAbstractButton* copy_;
    SheetButton* open_;
    Launcher launcher_;
    std::shared_ptr<Clock> clock_;
};

} // namespace tarnwick
