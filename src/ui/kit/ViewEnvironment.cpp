/*
 * Stores keyed values on container widgets and finds them again by walking up from a view. Each
 * store is announced through one shared object, and followers filter that signal by key and
 * ancestry.
 */
#include "ui/kit/ViewEnvironment.h"

#include <QHash>

namespace tarnwick {
namespace {

// The values one container set, a child object found by its name.
class EnvironmentValues : public QObject {
public:
    explicit EnvironmentValues(QWidget& container) : QObject(&container) { setObjectName(kName); }

    static EnvironmentValues* of(const QWidget& container)
    {
        // Direct children only, or a value set on a nested container would be taken for this
        // one's.
        return container.findChild<EnvironmentValues*>(kName, Qt::FindDirectChildrenOnly);
    }

    QHash<QByteArray, std::any> values;

    static inline const QString kName = QStringLiteral("tarnwick-view-environment");
};

} // namespace

ViewEnvironment& ViewEnvironment::shared()
{
    // Never deleted, so widgets destroyed late in the program's exit can still reach it.
    static ViewEnvironment* environment = new ViewEnvironment;
    return *environment;
}

void ViewEnvironment::store(QWidget& container, const char* key, std::any value)
{
    EnvironmentValues* values = EnvironmentValues::of(container);
    if (!values)
        values = new EnvironmentValues(container);
    // Stored before the signal, so a follower that reads the key at once gets the new value.
    values->values.insert(QByteArray(key), std::move(value));
    Q_EMIT shared().changed(&container, QByteArray(key));
}

const std::any* ViewEnvironment::lookUp(const QWidget& view, const char* key)
{
    const QByteArray name(key);
    // The walk ends at the window: a dialog does not inherit from the widget that is its parent.
    for (const QWidget* widget = &view; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        if (const EnvironmentValues* values = EnvironmentValues::of(*widget)) {
            const auto found = values->values.constFind(name);
            // Points into the hash, so it holds only until that container's values change; value()
            // copies it at once.
            if (found != values->values.cend())
                return &*found;
        }
    }
    return nullptr;
}

QMetaObject::Connection ViewEnvironment::follow(QWidget& view, const QByteArray& key, std::function<void()> then)
{
    // With the view as context the connection ends when the view is destroyed, which keeps the
    // captured target valid.
    return connect(&shared(), &ViewEnvironment::changed, &view,
                   [target = &view, key, then = std::move(then)](QWidget* container, const QByteArray& changed) {
                       // isAncestorOf also stays within one window, matching the reach of
                       // lookUp().
                       if (changed == key && (container == target || container->isAncestorOf(target)))
                           then();
                   });
}

} // namespace tarnwick
