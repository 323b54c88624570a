// One analytics event as one JSON object: the form of a line of the local event log and of an event in
// a batch sent to a collector.
//
//   {"id":"5f0c…-17","service":"publisher","event":"level_completed","level":"4","frame":301,
//    "time":5.0,"data":{"Dress":62.5}}
//
// "id" only once the outbox has given one; screen visits carry "screen" instead of "level" (absent when
// the event is about no level); "data" only
// when there is extra data. Values are booleans, integers, numbers or strings.
#pragma once

#include <string>
#include <string_view>

#include "platform/services/AnalyticsEvent.h"

namespace loom {

std::string EncodeAnalyticsEvent(const AnalyticsEvent& event);
// Throws std::runtime_error saying which member is wrong.
AnalyticsEvent DecodeAnalyticsEvent(std::string_view text);

}  // namespace loom
