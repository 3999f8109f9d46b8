#pragma once

#include "engine/core/Node.h"

#include <string>
#include <vector>

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// A text label in a true-type font file ("fonts/....ttf") or a system font.
//
// Nothing is rendered headless, so the content size comes from fixed metrics that any code can
// reproduce:
//   - every character (UTF-8 code point, spaces included) advances 0.55 x font size;
//   - every line is 1.2 x font size high; "\n" starts a new line;
//   - with a width set (dimensions or setWidth), lines wrap at spaces so that no line is wider than
//     the width (a single word wider than the width keeps a line of its own, unbroken); the content
//     width is then the set width, otherwise the widest line;
//   - with a height set (dimensions), the content height is that height, otherwise lines x line
//     height;
//   - an enabled outline of width w adds 2 w to both width and height;
//   - an empty text has size 0 x 0.
// The outline width given as -1 (the default argument) means kDefaultOutlineWidth (1).
class Label : public Node {
public:
    static constexpr float kAdvancePerFontSize = 0.55f;
    static constexpr float kLineHeightPerFontSize = 1.2f;
    static constexpr int kDefaultOutlineWidth = 1;

    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(),
                                TextHAlignment hAlignment = TextHAlignment::Left,
                                TextVAlignment vAlignment = TextVAlignment::Top);
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size(),
                                       TextHAlignment hAlignment = TextHAlignment::Left,
                                       TextVAlignment vAlignment = TextVAlignment::Top);

    Label();
    using Node::init;
    const char* typeName() const override { return "Label"; }
    bool init(const std::string& text, const std::string& font, bool systemFont, float fontSize,
              const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    // The font file of a true-type label or the system font's name.
    const std::string& getFontName() const { return font_; }
    bool isSystemFont() const { return systemFont_; }
    void setTTF(const std::string& fontFile);
    void setSystemFontName(const std::string& fontName);
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setSystemFontSize(float size) { setFontSize(size); }

    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }

    void enableOutline(const Color4B& color, int width = -1);
    void disableOutline() {
        outlineEnabled_ = false;
        relayout();
    }
    void disableEffect() { disableOutline(); }
    bool isOutlineEnabled() const { return outlineEnabled_; }
    const Color4B& getOutlineColor() const { return outlineColor_; }
    int getOutlineWidth() const { return outlineEnabled_ ? outlineWidth_ : 0; }

    // Width / height 0 mean "not fixed".
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    float getWidth() const { return dimensions_.width; }
    void setMaxLineWidth(float width) { setWidth(width); }

    void setAlignment(TextHAlignment h) { setHorizontalAlignment(h); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { hAlignment_ = h; }
    void setVerticalAlignment(TextVAlignment v) { vAlignment_ = v; }
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    // The laid-out lines (after "\n" splits and wrapping).
    const std::vector<std::string>& getLines() const { return lines_; }
    std::size_t getLineCount() const { return lines_.size(); }
    float getLineHeight() const { return fontSize_ * kLineHeightPerFontSize; }
    // Width of one laid-out line (no outline).
    float getLineWidth(std::size_t line) const;
    // Left edge of the line inside the text box (the content size without the outline border),
    // by the horizontal alignment.
    float getLineOffsetX(std::size_t line) const;

    // Width of a text on one line with these metrics.
    static float measure(const std::string& text, float fontSize);
    static std::size_t codePointCount(const std::string& text);

private:
    void relayout();

    std::string text_;
    std::string font_;
    bool systemFont_ = false;
    float fontSize_ = 12.0f;
    Color4B textColor_ = Color4B::white();
    bool outlineEnabled_ = false;
    Color4B outlineColor_ = Color4B::black();
    int outlineWidth_ = kDefaultOutlineWidth;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::Left;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
    std::vector<std::string> lines_;
    float boxWidth_ = 0.0f;
};

} // namespace engine
