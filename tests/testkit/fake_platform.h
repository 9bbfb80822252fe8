#pragma once

#include "testkit/recording_services.h"

namespace orvane::testkit {

// The tests' name for the recording platform services.
using FakePlatformServices = RecordingServices;

}  // namespace orvane::testkit
