/*
 * Keeps the replay request in one process-wide Request, never destroyed, which RequestReplay
 * overwrites and the two getters read.
 */
#include "platform/replay_request.h"

#include <string>

namespace {

struct Request {
  std::string path;
  ReplayMode mode = ReplayMode::kNone;
};

Request& Requested() {
  static Request* request = new Request();
  return *request;
}

}  // namespace

void RequestReplay(const char* path, ReplayMode mode) {
  // A null or empty path clears the request, so the mode is kNone whatever mode was passed.
  const bool named = path != nullptr && path[0] != '\0';
  Requested().path = named ? path : "";
  Requested().mode = named ? mode : ReplayMode::kNone;
}

ReplayMode RequestedReplayMode() {
  return Requested().mode;
}

const char* RequestedReplayPath() {
  return Requested().path.c_str();
}
