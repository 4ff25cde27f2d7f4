#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;

namespace tarnwick {

class AppState;
class JustAskMark;
class TabModel;
class ToolbarIconButton;
class VoiceCommandCenter;
class VoiceSession;

// The assistant field of the pane bar and the header: one text field with
// a leading mode symbol and trailing buttons. It keeps no state of its own
// but focus and hover: the mode and the session are the centre's, the
// header query the application state's, so every row shows one session.
//
// Contract:
// - Modes, in this order: session (the centre takes commands and has a
//   session: the field shows and edits the session's command), header query
//   (neither the header nor the centre is in assistant mode: the field
//   edits the state's header query), assistant prompt (typing the first
//   character opens a session for the active side).
// - Typing while a plan or a finished run is shown resets the session to
//   idle before the new text becomes the command; a typed text warms the
//   local vision model up.
// - Return follows the session's field state (submit, run, end listening,
//   reset, beep); in the header query it opens the find or visual search
//   tool with the trimmed query and empties it. Ctrl+Return in the prompt
//   hands the tab's filter to the centre as a command.
// - Escape: empties a header query; with a session, an idle one closes the
//   assistant, a running one is left alone, any other is reset keeping its
//   command; else the keyboard goes to the active pane's list.
// - Every focus request of the centre focuses the field while the row
//   shows in its window (a hidden pane's bar lets it be); a change of the
//   active side lets the centre follow it. With `reportsFrame` the row's
//   frame in its window is registered with the centre while shown.
// - Main thread.
class FilterRow : public QWidget {
    Q_OBJECT
public:
    struct Options {
        bool showsBackground = true;
        bool focusOnAppear = false;
        bool island = false;
        bool reportsFrame = false;
        bool compact = false;
    };
    enum class Mode { session, headerQuery, prompt };

    static constexpr int kHeight = 36;

    FilterRow(AppState& app, VoiceCommandCenter& centre, Options options, QWidget* parent = nullptr);
    ~FilterRow() override;

    void setTab(TabModel* tab);
    TabModel* tab() const { return tab_; }
    void setOnSearched(std::function<void()> onSearched) { onSearched_ = std::move(onSearched); }

    Mode mode() const;
    QLineEdit& editor() const { return *editor_; }
    JustAskMark& mark() const { return *mark_; }
    QLabel& placeholderText() const { return *placeholderText_; }
    ToolbarIconButton& micButton() const { return *mic_; }
    ToolbarIconButton& clearButton() const { return *clear_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void watchSession();
    void refresh();
    void placePlaceholder();
    void textEdited(const QString& text);
    void returnKey(Qt::KeyboardModifiers modifiers);
    void escape();
    void micAction();
    void clearCommand();
    void warmUp();

    AppState& app_;
    VoiceCommandCenter& centre_;
    Options options_;
    QPointer<TabModel> tab_;
    QPointer<VoiceSession> watchedSession_;
    QList<QMetaObject::Connection> sessionWatch_;
    std::function<void()> onSearched_;
    QWidget* leading_;
    QLineEdit* editor_;
    JustAskMark* mark_;
    QLabel* placeholderText_;
    ToolbarIconButton* clear_;
    ToolbarIconButton* mic_;
    bool hovered_ = false;
    bool refreshing_ = false;
    bool shown_ = false;
};

} // namespace tarnwick
