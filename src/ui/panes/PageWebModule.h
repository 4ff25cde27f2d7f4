#pragma once

#include "platform/Error.h"
#include "ui/panes/PageWeb.h"
#include "ui/videopeek/PeekWebView.h"

#include <memory>

namespace tarnwick {

// Qt WebEngine, which only documents in panes and the video peek use, as a
// module the program loads when the first document or video shows. Linked into the program, its library
// would be mapped and relocated at every start, some 27 MB of a start that
// never shows a page. The shared OpenGL context the engine draws with is
// made just before the module is loaded (shareOpenGL), as Qt requires of an
// engine loaded from a module.
//
// Contract: the module is looked for beside the program, else in the
// build's folder of helpers (helperProgram), loaded once and never let go.
// Main thread.
class PageWebModule {
public:
    static inline const QString kFileName = QStringLiteral("libtarnwick_pages.so");

    // A page web whose view is a child of `parent`. Throws Error, with the
    // loader's reason, when the module cannot be loaded.
    static std::unique_ptr<PageWeb> make(QWidget* parent, const PageWeb::Host& host);
    // The video peek's player, its view a child of `parent`; throws the same.
    static std::unique_ptr<PeekWebView> makePeek(QWidget* parent);
};

} // namespace tarnwick
