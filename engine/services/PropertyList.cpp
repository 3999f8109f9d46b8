/*
 * Turns XML text into a value tree by walking the parsed document recursively. parsePropertyList
 * loads the text, steps past an optional plist wrapper and hands the root element to a Reader,
 * which picks a conversion by element name and calls itself for the children of arrays and dicts.
 * The small parsers above it turn element text into numbers or bytes and fall back to defaults
 * instead of reporting errors. The one failure the Reader reports is excessive depth, through a
 * flag that the caller must check before using the result.
 */
#include "engine/services/PropertyList.h"

#include "engine/services/Log.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

namespace engine {

namespace {

std::string_view trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// All character data directly inside the element (text and CDATA sections).
std::string textOf(const pugi::xml_node& node) {
    // Character data can be split over several nodes, so the pieces are joined: a<![CDATA[b]]>c
    // gives "abc". Text inside nested elements is left out.
    std::string out;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) out += child.value();
    }
    return out;
}

// The sign is taken off first and the digits are read as an unsigned magnitude, so "-0x10" gives
// -16 and a second sign fails the parse. Hex is accepted besides decimal. Trailing characters or a
// value outside the signed 64-bit range give 0.
std::int64_t parseInteger(std::string_view text) {
    std::string_view s = trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    std::uint64_t magnitude = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
    // The end pointer must reach the end of the text, or "12abc" would read as 12.
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return 0;
    constexpr std::uint64_t maxPositive = static_cast<std::uint64_t>(INT64_MAX);
    if (negative) {
        // The negative side reaches one further than the positive. That last magnitude,
        // 9223372036854775808, does not fit in int64_t, so INT64_MIN is returned directly instead
        // of negating a cast.
        if (magnitude > maxPositive + 1) return 0;
        return magnitude == maxPositive + 1 ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
    }
    if (magnitude > maxPositive) return 0;
    return static_cast<std::int64_t>(magnitude);
}

double parseReal(std::string_view text) {
    std::string_view s = trim(text);
    // std::from_chars takes a leading minus but no leading plus, so the plus is removed here.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double d = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), d);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return 0;
    return d;
}

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Decodes base64, skipping whitespace and anything else that is not a digit; stops at '='.
std::string decodeBase64(std::string_view text) {
    std::string out;
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=') break;
        int d = base64Digit(c);
        if (d < 0) continue;
        // Each digit adds six bits at the low end, and a byte is emitted once eight are waiting.
        // For "TQ==", T is 19 and Q is 16, so acc is 1232; shifting out the 4 spare bits leaves
        // 77, the letter M. Old bits that overflow the top of acc have already been emitted.
        acc = (acc << 6) | static_cast<std::uint32_t>(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xFF));
        }
    }
    return out;
}

// Holds the state of one walk. Once tooDeep is set, the loops at every level stop and the partial
// tree must be discarded.
class Reader {
public:
    bool tooDeep = false;

    Value read(const pugi::xml_node& node, int depth) {
        // The root has depth 0, so an element at depth kPropertyListMaxDepth is still read and one
        // below it sets the flag. Scalars count as a level too.
        if (depth > kPropertyListMaxDepth) {
            tooDeep = true;
            return {};
        }
        std::string_view name = node.name();
        if (name == "dict") return readDict(node, depth);
        if (name == "array") {
            ValueVector items;
            for (pugi::xml_node child = node.first_child(); child && !tooDeep; child = child.next_sibling()) {
                // Whitespace between elements arrives as text nodes, because the document is
                // loaded with them kept, so only elements become items. An unknown element still
                // adds a null, which keeps later indexes in place.
                if (child.type() == pugi::node_element) items.push_back(read(child, depth + 1));
            }
            return Value(std::move(items));
        }
        if (name == "string" || name == "date") return Value(textOf(node));
        if (name == "integer") return Value(parseInteger(textOf(node)));
        if (name == "real") return Value(parseReal(textOf(node)));
        if (name == "true") return Value(true);
        if (name == "false") return Value(false);
        if (name == "data") return Value(decodeBase64(textOf(node)));
        return {};
    }

private:
    // Pairs each key with the next element that is not a key. A second key in a row replaces the
    // first, a value with no key waiting is ignored, and a repeated key keeps its last value.
    Value readDict(const pugi::xml_node& node, int depth) {
        ValueMap entries;
        std::optional<std::string> key;
        for (pugi::xml_node child = node.first_child(); child && !tooDeep; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            if (std::string_view(child.name()) == "key") {
                key = textOf(child);
            } else if (key) {
                entries.insert_or_assign(std::move(*key), read(child, depth + 1));
                // Moving from the string leaves the optional engaged, so without this reset the
                // next stray value would be stored under a moved-from key.
                key.reset();
            }
        }
        return Value(std::move(entries));
    }
};

pugi::xml_node firstElement(const pugi::xml_node& parent) {
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) return child;
    }
    return {};
}

} // namespace

Value parsePropertyList(std::string_view xml) {
    pugi::xml_document doc;
    // Keep whitespace-only text so that a <string> of blanks survives.
    pugi::xml_parse_result parsed = doc.load_buffer(
        xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_auto);
    if (!parsed) return Value(ValueMap{});
    pugi::xml_node root = firstElement(doc);
    // An empty plist element leaves root null here, which the next check turns into an empty map.
    if (root && std::string_view(root.name()) == "plist") root = firstElement(root);
    if (!root) return Value(ValueMap{});
    Reader reader;
    Value value = reader.read(root, 0);
    // Checked before the value is used, since a walk that was cut short returns a tree with parts
    // left out.
    if (reader.tooDeep) {
        Log::warning("plist", "property list nested too deeply; read as empty");
        return Value(ValueMap{});
    }
    if (value.isNull()) return Value(ValueMap{}); // the root is no property-list value
    return value;
}

} // namespace engine
