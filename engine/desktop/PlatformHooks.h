#pragma once

#include <functional>
#include <string>

// The window host's dealings with engine::Platform, kept apart: the core's Application.h declares
// a Platform enum that cannot share a file with the services' Platform class.
namespace engine::desktop::platform {

// Links are reported through `print` (standard output when null) and answered as opened.
void reportUrlsInstead(std::function<void(const std::string& url)> print);
void stopReportingUrls();
void setFrameSize(float width, float height);

} // namespace engine::desktop::platform
