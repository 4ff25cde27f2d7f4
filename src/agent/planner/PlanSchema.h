#pragma once

#include <QString>

namespace tarnwick::Agent {

// The JSON schema that holds a model's answer to the plan format, as one
// compact JSON text the backends splice into their requests unchanged.
// Every step property is required, so a conforming model writes all of
// them. The strict form (for the hosted API) forbids other properties; the
// plain form (for the local model server) bounds the lists instead. The
// text is written out, not serialised from an object, so its keys keep
// their order.
QString planSchema(bool strict);

} // namespace tarnwick::Agent
