#pragma once

#include <string>
#include <vector>

// The services' Platform class shares its name with the core's platform enum (both
// engine::Platform), so no file can include both headers. The driver reaches the services'
// Platform only through these functions, defined in a file that never sees the core one.
namespace engine::testkit::platform_access {

void reset();
void setFrameSize(float width, float height);
float frameWidth();
float frameHeight();
const std::vector<std::string>& openedUrls();

} // namespace engine::testkit::platform_access
