// One analytics event as one JSON object: the form of a line of the local event log and of an event in
// a batch sent to a collector.
//
//   {"id":"5f0c…-17","service":"publisher","event":"level_completed","level":"4","frame":301,
//    "time":5.0,"data":{"Dress":62.5}}
//
// "id" only once the outbox has given one; screen visits carry "screen" instead of "level" (absent when
// the event is about no level); "data" only
// when there is extra data. Values are booleans, integers, numbers or strings. Members come in the
// order of their names, as the JSON library writes an object, numbers in its shortest round-trip form.
#pragma once

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "platform/services/AnalyticsEvent.h"

namespace loom {

std::string EncodeAnalyticsEvent(const AnalyticsEvent& event);
// The same text appended to `out`, written in place (no heap block beyond the buffer's own growth) when
// the event's text is plain ASCII, as the game's always is; any other text goes through the JSON
// library, which checks it is UTF-8 (and throws when it is not).
void EncodeAnalyticsEvent(const AnalyticsEvent& event, fmt::memory_buffer& out);
// Throws std::runtime_error saying which member is wrong.
AnalyticsEvent DecodeAnalyticsEvent(std::string_view text);

}  // namespace loom
