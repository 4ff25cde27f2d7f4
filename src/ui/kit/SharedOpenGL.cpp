#include "ui/kit/SharedOpenGL.h"

#include <QCoreApplication>
#include <QOpenGLContext>

// Qt GUI's setter of its global share context, exported for Qt Quick and
// Qt WebEngine, which declare it in a private header of Qt's.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace tarnwick {

bool shareOpenGL()
{
    if (QOpenGLContext::globalShareContext())
        return true;
    static QOpenGLContext* const made = [] {
        // Kept until the application ends, as Qt keeps the one it makes.
        auto* context = new QOpenGLContext(QCoreApplication::instance());
        context->setFormat(QSurfaceFormat::defaultFormat());
        if (!context->create()) {
            delete context;
            return static_cast<QOpenGLContext*>(nullptr);
        }
        qt_gl_set_global_share_context(context);
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        return context;
    }();
    return made != nullptr;
}

} // namespace tarnwick
