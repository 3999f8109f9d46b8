/*
 * Lays text out into lines and derives the node's content size from fixed character metrics. The
 * setters for text, font size, outline and dimensions store their value and call relayout(), which
 * rebuilds the lines, the text box width and the content size together. Font names and alignment
 * do not affect those metrics, so their setters skip it. Alignment is applied only when
 * getLineOffsetX() is asked for a line's position.
 */
#include "engine/nodes/Label.h"

#include <algorithm>

namespace engine {

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return makeInit<Label>(text, fontFile, false, fontSize, dimensions, hAlignment, vAlignment);
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
    return makeInit<Label>(text, fontName, true, fontSize, dimensions, hAlignment, vAlignment);
}

Label::Label() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

// Fields are set directly rather than through the setters, so the text is laid out once, after
// they all have their values. Negative sizes become 0, which for dimensions means not fixed.
bool Label::init(const std::string& text, const std::string& font, bool systemFont, float fontSize,
                 const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    text_ = text;
    font_ = font;
    systemFont_ = systemFont;
    fontSize_ = std::max(0.0f, fontSize);
    dimensions_ = Size(std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height));
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setTTF(const std::string& fontFile) {
    font_ = fontFile;
    systemFont_ = false;
}

void Label::setSystemFontName(const std::string& fontName) {
    font_ = fontName;
    systemFont_ = true;
}

void Label::setFontSize(float size) {
    fontSize_ = std::max(0.0f, size);
    relayout();
}

void Label::enableOutline(const Color4B& color, int width) {
    outlineEnabled_ = true;
    outlineColor_ = color;
    outlineWidth_ = width < 0 ? kDefaultOutlineWidth : width;
    relayout();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(std::max(0.0f, width), std::max(0.0f, height));
    relayout();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    hAlignment_ = h;
    vAlignment_ = v;
}

// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx), so a two-byte "é"
// counts once. The encoding is not validated.
std::size_t Label::codePointCount(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

float Label::measure(const std::string& text, float fontSize) {
    return static_cast<float>(static_cast<double>(codePointCount(text)) * kAdvancePerFontSize * fontSize);
}

float Label::getLineWidth(std::size_t line) const {
    return line < lines_.size() ? measure(lines_[line], fontSize_) : 0.0f;
}

// A 110-wide line in a 200-wide box leaves a slack of 90: offset 45 centred, 90 right-aligned. A
// line wider than the box has no slack and starts at the left edge under any alignment.
float Label::getLineOffsetX(std::size_t line) const {
    const float slack = std::max(0.0f, boxWidth_ - getLineWidth(line));
    switch (hAlignment_) {
    case TextHAlignment::Center:
        return slack * 0.5f;
    case TextHAlignment::Right:
        return slack;
    default:
        return 0.0f;
    }
}

void Label::relayout() {
    lines_.clear();
    // Empty text takes no room even when dimensions or an outline are set, and has no lines at
    // all.
    if (text_.empty()) {
        boxWidth_ = 0.0f;
        setContentSize(Size());
        return;
    }
    const float maxWidth = dimensions_.width;
    std::size_t start = 0;
    while (true) {
        // A trailing newline still yields a last, empty line: "a\n" has two lines.
        const std::size_t end = text_.find('\n', start);
        const std::string paragraph =
            text_.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (maxWidth <= 0.0f) {
            lines_.push_back(paragraph);
        } else {
            // Greedy wrap at spaces.
            std::string line;
            // A flag rather than a test for an empty line, because a leading space makes the first
            // word empty. Testing the line would then drop that space.
            bool lineStarted = false;
            std::size_t wordStart = 0;
            // At font size 20 a character advances 11, so a width of 100 holds 9 of them. "one two
            // three" becomes "one two" (77) and "three", since the whole text would need 143. The
            // space at a break is dropped; repeated spaces within a line are kept as empty words.
            while (true) {
                const std::size_t space = paragraph.find(' ', wordStart);
                const std::string word = paragraph.substr(
                    wordStart, space == std::string::npos ? std::string::npos : space - wordStart);
                if (!lineStarted) {
                    line = word;
                    lineStarted = true;
                } else if (measure(line + " " + word, fontSize_) <= maxWidth) {
                    line += " " + word;
                } else {
                    lines_.push_back(line);
                    line = word;
                }
                if (space == std::string::npos) break;
                wordStart = space + 1;
            }
            lines_.push_back(line);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    float widest = 0.0f;
    for (std::size_t i = 0; i < lines_.size(); ++i) widest = std::max(widest, getLineWidth(i));
    boxWidth_ = maxWidth > 0.0f ? maxWidth : widest;
    const float boxHeight =
        dimensions_.height > 0.0f ? dimensions_.height : static_cast<float>(lines_.size()) * getLineHeight();
    // The outline surrounds the text box, so it is added to the content size but left out of
    // boxWidth_, which line offsets are measured in. Two lines at font size 20 are 48 high, or 50
    // with an outline of 1.
    const float border = outlineEnabled_ ? 2.0f * static_cast<float>(outlineWidth_) : 0.0f;
    setContentSize(Size(boxWidth_ + border, boxHeight + border));
}

} // namespace engine
