#pragma once

#include "engine/services/Value.h"

#include <string_view>

namespace engine {

// Reads an XML property list (as written by Apple's tools or Python's plistlib) into a value tree:
// <dict> -> map, <array> -> array, <string>/<date> -> string, <data> -> string of the decoded bytes,
// <integer> -> integer, <real> -> real, <true/>/<false/> -> bool.
// The root is the single value inside <plist> (a bare root value is accepted too).
// Text that is not well-formed XML, or that has no value at its root, reads as an empty map.
// Inside a well-formed document, odd parts read as defaults: an unparsable <integer> or <real> is 0,
// an unknown element is null, a <key> with no value after it is dropped.
Value parsePropertyList(std::string_view xml);

// Nesting deeper than this reads as malformed (guards the reader's recursion).
inline constexpr int kPropertyListMaxDepth = 256;

} // namespace engine
