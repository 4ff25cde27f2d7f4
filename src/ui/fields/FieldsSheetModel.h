#pragma once

#include "core/files/FieldSchema.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <optional>

namespace tarnwick {

class AppState;
class TabModel;
class ToolTab;

// The state behind the custom fields editor, shared by its sheet and its
// tool page, without widgets: the list being edited, where it came from,
// the open colour palette and the last failed save. Main thread; the
// sidecar is read and written on the work pool.
//
// Contract:
// - load() reads what applies to the target tab's folder (the tool's
//   source tab while it exists, else the active pane's active tab): the
//   nearest list within 12 folders fills the editor, and the folder that
//   holds it is `inheritedFrom`. The folder's own list is read too: when
//   it does not read, `loadError` says so and Save is refused, so a
//   damaged list is never written over.
// - Edits change the list in memory only and mark it edited. New fields
//   are "New column", text, width 120, with 8 lower-case hex digits of a
//   fresh UUID as id; a new option is "New option" in the colour of the
//   field's option count modulo 10.
// - save() writes the cleaned list (names trimmed of spaces and tabs,
//   blank options and blank fields dropped) into the folder the list was
//   loaded from, never another: when the target tab moved on, an unedited
//   list is loaded again for the new folder, an edited one keeps its folder
//   and `folderNotice` says so. When the folder's own list changed on disk
//   since it was read, the prompter asks before it is replaced. A failed
//   write sets `saveError` and keeps every typed name; a successful one
//   reloads the fields of every tab of the four panes and asks to close.
class FieldsSheetModel : public QObject {
    Q_OBJECT
public:
    static constexpr int kLevels = 12;
    static constexpr int kPaletteSize = 10;

    // `tool` is the tool tab that hosts the editor; none in the sheet.
    FieldsSheetModel(AppState& app, ToolTab* tool, QObject* parent = nullptr);

    TabModel* targetTab() const;
    QUrl targetFolder() const;
    // The folder the list was loaded from; empty before the first load.
    const QUrl& loadedFolder() const { return loadedFolder_; }

    const QList<FieldDefinition>& fields() const { return fields_; }
    const std::optional<QUrl>& inheritedFrom() const { return inheritedFrom_; }
    const std::optional<QString>& saveError() const { return saveError_; }
    const std::optional<QString>& loadError() const { return loadError_; }
    const std::optional<QString>& openPalette() const { return openPalette_; }
    bool edited() const { return edited_; }
    bool loading() const { return loading_; }
    bool saving() const { return saving_; }
    bool canSave() const { return !loading_ && !saving_ && !loadError_ && !loadedFolder_.isEmpty(); }
    // The help text under the title.
    QString explanation() const;
    // "The folder changed — Save writes to “A”" while the target tab shows
    // another folder than the one an edited list was loaded from.
    std::optional<QString> folderNotice() const;

    QCoro::Task<> load();
    QCoro::Task<> save();

    void addField();
    void removeField(const QString& id);
    void setName(int field, const QString& name);
    void setKind(int field, FieldDefinition::Kind kind);
    void addOption(int field);
    void removeOption(int field, int option);
    void setOptionName(int field, int option, const QString& name);
    // Stores the palette entry's id and closes the palette.
    void pickColour(int field, int option, int colour);
    // A swatch's click; none closes.
    void setOpenPalette(const std::optional<QString>& key);
    // The popover of `key` closed: clears the open palette only if it is
    // still that one.
    void paletteClosed(const QString& key);

    // "id#index".
    static QString optionKey(const QString& id, int option);
    static FieldDefinition cleanedField(const FieldDefinition& field);
    static QList<FieldDefinition> cleaned(const QList<FieldDefinition>& fields);

Q_SIGNALS:
    // The list changed as a whole (loaded, a field added or removed).
    void fieldsReset();
    // One field's kind or options changed.
    void fieldChanged(int field);
    void stateChanged();
    void openPaletteChanged();
    void dismissRequested();

private:
    void edit();
    void watchTarget();
    void targetMoved();
    bool validField(int field) const;
    bool validOption(int field, int option) const;

    AppState& app_;
    QPointer<ToolTab> tool_;
    QList<FieldDefinition> fields_;
    std::optional<QUrl> inheritedFrom_;
    std::optional<QString> saveError_;
    std::optional<QString> loadError_;
    std::optional<QString> openPalette_;
    // The folder's own list as it was read, and the sidecar's size and
    // time just before: what a save compares the disk with before it
    // writes (the list is read again only when the file looks changed).
    std::optional<FieldSchema> ownAtLoad_;
    struct Stamp {
        qint64 size = 0;
        std::optional<qint64> modified;
        quint64 device = 0;
        bool file = false;
        bool operator==(const Stamp&) const = default;
    };
    static std::optional<Stamp> stampOf(const QUrl& folder);
    std::optional<Stamp> stampAtLoad_;
    QUrl loadedFolder_;
    bool edited_ = false;
    bool loading_ = false;
    bool saving_ = false;
    QPointer<TabModel> watchedTab_;
    QMetaObject::Connection tabWatch_;
    // Raised by every load, so an earlier read that answers late is dropped.
    quint64 loads_ = 0;
};

} // namespace tarnwick
