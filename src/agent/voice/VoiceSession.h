#pragma once

namespace tarnwick {

// One command conversation of the command bar. So far only what the
// assistant field reads of it.
class VoiceSession {
public:
    // What the assistant field needs to know of the session to decide the
    // Return key: where the session is, and whether a shown plan has a step
    // with a problem. Made from the session's phase on the main thread.
    struct FieldState {
        enum class Kind {
            planNotRunnable,      // a plan is shown that holds no step that can run
            planReady,            // a plan is shown that holds steps that can run
            idle,
            listening,
            transcribingOrThinking,
            running,
            done,
            message,
        };

        Kind kind = Kind::idle;
        // Only for a shown plan: the preview of some step carries a problem.
        bool problem = false;

        bool operator==(const FieldState&) const = default;
    };
};

} // namespace tarnwick
