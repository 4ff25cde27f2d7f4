/*
 * Holds the working copy of a folder's field list between reading and writing it. load takes the
 * list that applies, together with a stamp and the folder's own list as they were then; the edit
 * methods change just the copy in memory; save compares the folder with what load saw, asks before
 * replacing foreign changes, writes a cleaned copy and has the tabs read their fields again. File
 * work runs on the work pool, and after each co_await the coroutine checks that the model still
 * exists before touching it. When the target tab moves, an untouched list follows it and an edited
 * one stays with loadedFolder_.
 */
#include "ui/fields/FieldsSheetModel.h"

#include "core/fileops/Prompter.h"
#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "platform/Error.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"
#include "platform/threads/OnWorkPool.h"
#include "state/AppState.h"

#include <QUuid>

namespace tarnwick {
namespace {

// Spaces and tabs at both ends; a line break stays.
QString trimmed(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

QString folderName(const QUrl& folder) { return displayName(folder); }


} // namespace

// Listens to whatever can change the answer of targetTab. The panes count even with a tool, since
// a tool without a source tab falls back to the active one.
FieldsSheetModel::FieldsSheetModel(AppState& app, ToolTab* tool, QObject* parent)
    : QObject(parent), app_(app), tool_(tool)
{
    if (tool_)
        connect(tool_, &ToolTab::sourceTabChanged, this, &FieldsSheetModel::targetMoved);
    connect(&app_, &AppState::activeSideChanged, this, &FieldsSheetModel::targetMoved);
    for (const PaneSide side : PaneSide::allCases)
        connect(&app_.pane(side), &PaneModel::activeIndexChanged, this, &FieldsSheetModel::targetMoved);
    watchTarget();
}

// May be null, which targetFolder turns into an empty address.
TabModel* FieldsSheetModel::targetTab() const
{
    if (tool_ && tool_->sourceTab())
        return tool_->sourceTab();
    return app_.pane(app_.activeSide()).activeTab();
}

QUrl FieldsSheetModel::targetFolder() const
{
    const TabModel* tab = targetTab();
    return tab ? tab->url() : QUrl();
}

QString FieldsSheetModel::explanation() const
{
    // inheritedFrom_ is also set when the list is the folder's own, so the paths decide. Fields
    // kept in /work and opened in /work/a get this text; opened in /work they get the one below.
    if (inheritedFrom_ && localPath(*inheritedFrom_) != localPath(loadedFolder_)) {
        return pseudoMarked(localizedFilled(
            QStringLiteral("These fields come from “%@” and apply to everything inside it. Saving here creates a "
                           "separate set for this folder."),
            {folderName(*inheritedFrom_)}));
    }
    return pseudoMarked(localized(QStringLiteral("Saved inside this folder, so the columns travel with it — a "
                                                 "colleague opening the same folder sees them too. Values live on "
                                                 "the files themselves.")));
}

// Empty until a first load has finished, and again once the tab returns to the loaded folder.
std::optional<QString> FieldsSheetModel::folderNotice() const
{
    if (loadedFolder_.isEmpty() || localPath(targetFolder()) == localPath(loadedFolder_))
        return std::nullopt;
    return localizedFilled(QStringLiteral("The folder changed — Save writes to “%@”"), {folderName(loadedFolder_)});
}

// Follows the address of one tab at a time. The early return keeps a repeated call from connecting
// twice, and the old connection is cut so that a tab left behind no longer reports.
void FieldsSheetModel::watchTarget()
{
    TabModel* tab = targetTab();
    if (tab == watchedTab_)
        return;
    disconnect(tabWatch_);
    watchedTab_ = tab;
    if (tab)
        tabWatch_ = connect(tab, &TabModel::urlChanged, this, &FieldsSheetModel::targetMoved);
}

// Before the first load, or with the target still at the loaded folder, there is nothing to read;
// the signal lets the notice appear or go.
void FieldsSheetModel::targetMoved()
{
    watchTarget();
    if (loadedFolder_.isEmpty() || localPath(targetFolder()) == localPath(loadedFolder_)) {
        Q_EMIT stateChanged();
        return;
    }
    // Nothing typed is lost by following the tab; an edited list stays with
    // the folder it belongs to.
    if (!edited_ && !saving_)
        load();
    else
        Q_EMIT stateChanged();
}

// Replaces the working copy, unsaved edits included, with what applies to the target folder now.
// The folder is fixed at the start, so the result belongs to it even if the tab moves during the
// read.
QCoro::Task<> FieldsSheetModel::load()
{
    const QPointer<FieldsSheetModel> self(this);
    const QUrl folder = targetFolder();
    // Numbers the loads so that the latest wins: if load 2 starts while 1 is reading, 1 finds 1 !=
    // 2 on return and stops, leaving loading_ for 2 to clear.
    const quint64 load = ++loads_;
    loading_ = true;
    Q_EMIT stateChanged();
    struct Read {
        std::optional<Stamp> stamp;
        std::optional<std::pair<FieldSchema, QUrl>> nearest;
        std::optional<FieldSchema> own;
    };
    QCoro::Task<Read> reading = onWorkPool([folder] {
        // Stamped first, so a change during the reads shows at saving.
        Read read{stampOf(folder), FieldSchema::nearest(folder, kLevels), std::nullopt};
        // The list that applies is the folder's own when it holds it;
        // otherwise its own (none, empty or damaged) is read apart.
        if (read.nearest && localPath(read.nearest->second) == localPath(folder))
            read.own = read.nearest->first;
        else
            read.own = FieldSchema::own(folder);
        return read;
    });
    const Read read = co_await reading;
    // The pointer is tested first, as loads_ can be read only from a living model.
    if (!self || load != loads_)
        co_return;
    loading_ = false;
    loadedFolder_ = folder;
    ownAtLoad_ = read.own;
    stampAtLoad_ = read.stamp;
    fields_ = read.nearest ? read.nearest->first.fields : QList<FieldDefinition>();
    inheritedFrom_ = read.nearest ? std::optional(read.nearest->second) : std::nullopt;
    // No value in own means the folder's list could not be read. The fields found by nearest are
    // shown all the same, next to the error.
    loadError_ = read.own ? std::nullopt
                          : std::optional(localizedFilled(
                                QStringLiteral("The custom fields saved in “%@” cannot be read, so they are left as "
                                               "they are and cannot be saved over here."),
                                {folderName(folder)}));
    // The open key names a field and position of the list just replaced.
    openPalette_.reset();
    edited_ = false;
    watchTarget();
    // Sent after the whole state is in place, because the slots read the model back at once.
    Q_EMIT fieldsReset();
    Q_EMIT openPaletteChanged();
    Q_EMIT stateChanged();
}

// Writes to loadedFolder_, wherever the tab is by now. Folder and cleaned list are copied before
// the first wait, so typing meanwhile cannot alter what is written.
QCoro::Task<> FieldsSheetModel::save()
{
    if (!canSave())
        co_return;
    const QPointer<FieldsSheetModel> self(this);
    const QUrl folder = loadedFolder_;
    const QList<FieldDefinition> list = cleaned(fields_);
    saving_ = true;
    Q_EMIT stateChanged();
    const std::optional<Stamp> stamped = stampAtLoad_;
    const std::optional<FieldSchema> before = ownAtLoad_;
    QCoro::Task<bool> checking = onWorkPool([folder, stamped, before] {
        // An equal stamp spares the read, and two missing files count as equal. With a different
        // stamp the content decides: a file rewritten with the same list raises no question.
        return stampOf(folder) == stamped || FieldSchema::own(folder) == before;
    });
    const bool unchanged = co_await checking;
    if (!self)
        co_return;
    if (!unchanged) {
        FileOps::ConfirmationQuestion question;
        question.message = localizedFilled(QStringLiteral("The custom fields of “%@” changed since they were opened."),
                                           {folderName(folder)});
        question.informativeText = localized(QStringLiteral("Saving replaces them with the list shown here."));
        question.confirmTitle = localized(QStringLiteral("Replace"));
        question.cancelIsDefault = true;
        QCoro::Task<bool> asking = app_.prompter().ask(question);
        const bool replace = co_await asking;
        if (!self)
            co_return;
        // Declining leaves the typed list as it is and the editor open.
        if (!replace) {
            saving_ = false;
            Q_EMIT stateChanged();
            co_return;
        }
    }
    std::optional<QString> failure;
    std::optional<Stamp> written;
    // The co_await stays inside the try, since that is where a failure in the pool would surface.
    try {
        QCoro::Task<std::optional<Stamp>> writing = onWorkPool([list, folder] {
            FieldSchema::write(list, folder);
            return stampOf(folder);
        });
        written = co_await writing;
    } catch (const Error& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    saving_ = false;
    if (failure) {
        // The message names the folder and the reason as the system gave it.
        saveError_ = QStringLiteral("Couldn’t save the fields in “") + folderName(folder) + QStringLiteral("”: ")
                     + *failure;
        Q_EMIT stateChanged();
        co_return;
    }
    // What was just written becomes the state to compare with, so a further save does not take
    // this one for a foreign change.
    ownAtLoad_ = FieldSchema{list};
    stampAtLoad_ = written;
    // Tabs on both sides, whatever their folder, since folders inside this one may take their
    // fields from it.
    for (const PaneSide side : PaneSide::allCases)
        for (TabModel* tab : app_.pane(side).tabs())
            tab->loadFields();
    Q_EMIT stateChanged();
    // Last on purpose: the listeners may take the editor away, and nothing here touches the model
    // afterwards.
    Q_EMIT dismissRequested();
}

// Signals the first edit and stays quiet for later ones, so typing does not refresh the view at
// each key. The flag also stops targetMoved from loading over the edits; load clears it.
void FieldsSheetModel::edit()
{
    if (!edited_) {
        edited_ = true;
        Q_EMIT stateChanged();
    }
}

bool FieldsSheetModel::validField(int field) const { return field >= 0 && field < fields_.size(); }

bool FieldsSheetModel::validOption(int field, int option) const
{
    return validField(field) && option >= 0 && option < fields_[field].choices.size();
}

void FieldsSheetModel::addField()
{
    FieldDefinition field;
    // The first eight hex digits of a random UUID, in lower case, such as "3f2b9c1e".
    field.id = QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toLower();
    field.name = QStringLiteral("New column");
    fields_.append(field);
    edit();
    Q_EMIT fieldsReset();
}

// Goes by id because the click arrives queued: a second click on the same card finds no such field
// and changes nothing.
void FieldsSheetModel::removeField(const QString& id)
{
    const qsizetype removed = fields_.removeIf([&](const FieldDefinition& field) { return field.id == id; });
    if (removed == 0)
        return;
    // The '#' ends the id in the key, so the id "ab" does not match "abc#0".
    if (openPalette_ && openPalette_->startsWith(id + u'#'))
        setOpenPalette(std::nullopt);
    edit();
    Q_EMIT fieldsReset();
}

// Sends no fieldChanged, as the text field already shows the name. An equal name does not count as
// an edit.
void FieldsSheetModel::setName(int field, const QString& name)
{
    if (!validField(field) || fields_[field].name == name)
        return;
    fields_[field].name = name;
    edit();
}

void FieldsSheetModel::setKind(int field, FieldDefinition::Kind kind)
{
    if (!validField(field) || fields_[field].kind == kind)
        return;
    // The options stay with a text field, hidden, for a way back.
    fields_[field].kind = kind;
    edit();
    Q_EMIT fieldChanged(field);
}

void FieldsSheetModel::addOption(int field)
{
    if (!validField(field))
        return;
    QList<FieldChoice>& choices = fields_[field].choices;
    // The size is read before the append: the first option gets colour 0, the second 1, and after
    // kPaletteSize options the count starts at 0 again.
    choices.append(FieldChoice{QStringLiteral("New option"), choices.size() % kPaletteSize});
    edit();
    Q_EMIT fieldChanged(field);
}

void FieldsSheetModel::removeOption(int field, int option)
{
    if (!validOption(field, option))
        return;
    fields_[field].choices.removeAt(option);
    // Keys are positions: the palette of a later option would now name
    // another one.
    if (openPalette_ && openPalette_->startsWith(fields_[field].id + u'#'))
        setOpenPalette(std::nullopt);
    edit();
    Q_EMIT fieldChanged(field);
}

void FieldsSheetModel::setOptionName(int field, int option, const QString& name)
{
    if (!validOption(field, option) || fields_[field].choices[option].name == name)
        return;
    fields_[field].choices[option].name = name;
    edit();
}

// Picking the colour already stored just closes the palette, without marking the list as edited.
void FieldsSheetModel::pickColour(int field, int option, int colour)
{
    if (!validOption(field, option))
        return;
    if (fields_[field].choices[option].color != colour) {
        fields_[field].choices[option].color = colour;
        edit();
        Q_EMIT fieldChanged(field);
    }
    setOpenPalette(std::nullopt);
}

void FieldsSheetModel::setOpenPalette(const std::optional<QString>& key)
{
    if (openPalette_ == key)
        return;
    openPalette_ = key;
    Q_EMIT openPaletteChanged();
}

// When another palette has opened meanwhile, openPalette_ holds that one's key, and the late
// report of the old one must not close it.
void FieldsSheetModel::paletteClosed(const QString& key)
{
    if (openPalette_ == key)
        setOpenPalette(std::nullopt);
}

// Runs on pool threads without a model, so it must not use members. No value means the file's
// status could not be had.
std::optional<FieldsSheetModel::Stamp> FieldsSheetModel::stampOf(const QUrl& folder)
{
    const std::optional<EntryStatus> status =
        entryStatus(nativePath(childPath(standardizedPath(folder), QLatin1StringView(FieldSchema::kFileName))));
    if (!status)
        return std::nullopt;
    return Stamp{status->size, status->modified, quint64(status->device), status->type == EntryStatus::Type::file};
}

// Option 2 of the field "3f2b9c1e" has the key "3f2b9c1e#2". Removing a field or option relies on
// the id standing first.
QString FieldsSheetModel::optionKey(const QString& id, int option) { return id + u'#' + QString::number(option); }

// Trims the names and drops options left without one: " Open " and "  " become the single option
// "Open". Id, kind and colours stay.
FieldDefinition FieldsSheetModel::cleanedField(const FieldDefinition& field)
{
    FieldDefinition clean = field;
    clean.name = trimmed(field.name);
    clean.choices.clear();
    for (const FieldChoice& choice : field.choices) {
        const QString name = trimmed(choice.name);
        if (!name.isEmpty())
            clean.choices.append(FieldChoice{name, choice.color});
    }
    return clean;
}

// The copy for saving; a field with a blank name is left out together with its options, while
// fields_ keeps it as typed.
QList<FieldDefinition> FieldsSheetModel::cleaned(const QList<FieldDefinition>& fields)
{
    QList<FieldDefinition> list;
    for (const FieldDefinition& field : fields) {
        FieldDefinition clean = cleanedField(field);
        if (!clean.name.isEmpty())
            list.append(std::move(clean));
    }
    return list;
}

} // namespace tarnwick
