/*
 * Puts real sidecar files on disk, shows a folder in the left tab and runs the field editor's
 * model over it. Tests write sidecars first, then call open(), which loads, and later save(); both
 * coroutines go through finish(), which spins the event loop until they are done. The editor, the
 * scripted prompter and the dismissal count are shared by the helpers.
 */
#pragma once

#include "core/files/FieldSchema.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "state/AppState.h"
#include "state/FolderStateFixture.h"
#include "support/EventLoop.h"
#include "support/ScriptedPrompter.h"
#include "ui/fields/FieldsSheetModel.h"

#include <QFile>

namespace tarnwick::test {

// Folders with and without sidecars under a real application state whose
// left tab shows the folder the editor works on.
class FieldsTest : public FolderStateTest {
protected:
    void SetUp() override { state().setPrompter(&prompter); }

    static FieldDefinition text(const QString& id, const QString& name) { return {id, name, FieldDefinition::Kind::text, {}, 120}; }
    static FieldDefinition choice(const QString& id, const QString& name, QList<FieldChoice> choices)
    {
        return {id, name, FieldDefinition::Kind::choice, std::move(choices), 120};
    }

    // Writes the sidecar's bytes as they are, past the schema's own rules.
    void sidecar(const QString& folder, const QByteArray& bytes)
    {
        // Takes raw bytes, so a test can store a damaged list that encoded() would not produce.
        temp.file(folder + u'/' + QString::fromLatin1(FieldSchema::kFileName), bytes);
    }
    void sidecar(const QString& folder, const QList<FieldDefinition>& fields)
    {
        temp.folder(folder);
        sidecar(folder, FieldSchema{fields}.encoded());
    }
    bool hasSidecar(const QString& folder) const
    {
        return QFile::exists(temp / folder + u'/' + QString::fromLatin1(FieldSchema::kFileName));
    }
    std::optional<FieldSchema> ownOf(const QString& folder) const { return FieldSchema::own(url(folder)); }

    TabModel& leftTab() { return *state().pane(PaneSide::left).activeTab(); }

    // The editor over `folder`, loaded.
    FieldsSheetModel& open(const QString& folder, ToolTab* tool = nullptr)
    {
        // Without a tool the editor works on the active tab, so the left side is made active
        // before the folder is shown.
        state().setActiveSide(PaneSide::left);
        show(leftTab(), folder);
        editor = std::make_unique<FieldsSheetModel>(state(), tool);
        // A test may open several folders in turn, so the count starts again with each editor.
        dismissals = 0;
        QObject::connect(editor.get(), &FieldsSheetModel::dismissRequested, [this] { ++dismissals; });
        load();
        return *editor;
    }
    void load() { finish(editor->load()); }
    void save() { finish(editor->save()); }
    void finish(QCoro::Task<> task)
    {
        bool done = false;
        // The task and the flag come in as parameters, not captures: the lambda object is a
        // temporary that is gone once this statement ends, while parameters live in the
        // coroutine's own frame.
        [](QCoro::Task<> running, bool* finished) -> QCoro::Task<> {
            co_await running;
            *finished = true;
        }(std::move(task), &done);
        // A timeout fails the test but returns only from this helper; the calling test runs on.
        ASSERT_TRUE(spinUntil([&] { return done; }, std::chrono::seconds(20)));
        deliverListings();
    }

    ScriptedPrompter prompter;
    std::unique_ptr<FieldsSheetModel> editor;
    int dismissals = 0;
};

} // namespace tarnwick::test
