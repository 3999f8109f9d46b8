#pragma once

// Web pages the menus open. They are settings of the build: a build may pass its own addresses
// with -DGALLEY_STORE_PAGE_URL="..." and -DGALLEY_PRIVACY_POLICY_URL="..."; saved progress never
// holds them.
#ifndef GALLEY_STORE_PAGE_URL
#define GALLEY_STORE_PAGE_URL "https://play.google.com/store/apps/details?id=com.velquora.kettlewharf"
#endif
#ifndef GALLEY_PRIVACY_POLICY_URL
#define GALLEY_PRIVACY_POLICY_URL "https://www.velquora.com/kettlewharf/privacy-policy"
#endif

namespace Links {
inline constexpr const char* StorePage = GALLEY_STORE_PAGE_URL;
inline constexpr const char* PrivacyPolicy = GALLEY_PRIVACY_POLICY_URL;
} // namespace Links
