#pragma once

// The maker's video channel page, opened by the video icon of the main menu and of the truck page.
// It is a setting of the build: pass -DGALLEY_VIDEO_CHANNEL_URL="..." for another address.
#ifndef GALLEY_VIDEO_CHANNEL_URL
#define GALLEY_VIDEO_CHANNEL_URL "https://www.youtube.com/@velquora"
#endif

namespace Links {
inline constexpr const char* VideoChannel = GALLEY_VIDEO_CHANNEL_URL;
} // namespace Links
