#pragma once

#include "engine/assets/ImageLook.h"
#include "engine/core/Types.h"
#include "engine/desktop/Fonts.h"
#include "engine/desktop/Sdl.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Node;
class Label;
class ProgressTimer;
class SkeletonNode;
class ParticleSystem;
} // namespace engine

namespace engine::desktop {

// Draws the engine's scene graph into an SDL renderer (a window's or a software renderer over a
// surface). The tree is only read, through the public Node API; the nodes hold no drawing code.
//
// Design space (the director's design size, 1024 x 768 by default) is shown whole, stretched
// exactly over the screen area: the largest rectangle of the screen's shape (setScreenAspect; by
// default the design's own, so nothing is stretched) that fits the output, centred, with bars in
// the clear colour beside or above it (letterboxed); nothing is drawn on the bars. A design point
// (x, y) lands on pixel (area.x + x * area.w / design.w, area.y + (design.h - y) * area.h /
// design.h). useWideScreen() sets what the game's windows and screenshots show: the 5:3 screen of
// a wide phone, where the game's wide layout (root layers squashed to 0.8 on x) comes out 1:1,
// and the screen area cleared in kScreenAreaColor, never the bars' black. Nodes are drawn in drawing order
// (children at negative z before their parent, the rest after it), each with its node-to-world
// transform, its colour and the opacity multiplied down the tree; invisible nodes and nodes whose
// opacity comes to 0 are skipped with everything below them.
//
// Boxes that meet in design space meet on screen: an unturned box covers the pixels between its
// transformed corners rounded to the nearest pixel edge, so neighbours share their edge pixel and a
// box reaching the design's edge reaches the output's last row and column. Such boxes are copied
// from textures made at exactly their drawn pixel size (kept per image, size and mirroring, the
// least recently used dropped beyond kTextureBudgetPixels), so a frame stretches nothing; turned
// and skewed images, and images whose size changes every frame, are drawn scaled from one texture.
//
// What each kind of node looks like:
//   - full-screen placeholders (an image at least the design's size: backgrounds, dimmers, front
//     layers) are drawn as wide as their height asks, undoing an x-only squash of their layer,
//     so that they cover the whole screen area; their node's box is unchanged. A dimmer darkens
//     the whole screen area;
//   - the spotlight look (shape "veil") darkens the whole screen area but for a clear round hole
//     in its box, ringed; front layers (shape "frame") show only an edge, hiding nothing;
//   - every node is drawn at its true turn, half and whole turns included; a mirrored placeholder
//     is drawn at its turn unmirrored (its caption stays readable);
//   - sprites and buttons: their image, from the asset folder when a PNG of that name is there,
//     otherwise a placeholder of the catalogued size drawn from the catalogue's look of the image
//     (AssetCatalogue::look): its kind's colour and shape (box, panel, round, figure, outline,
//     wheel, or nothing for an invisible tap area), its state's colour when it shows one
//     (raw, ready, burnt, full, ...), its marks, and its caption (with the state's word) small
//     where it fits, never mirrored; an image of no kind is a rounded box in a colour derived
//     from its name;
//   - captions are placed after the frame is drawn: in the first free spot of their box (a
//     corner, an edge's middle, the centre; low in the middle for round shapes), at the largest
//     size that fits, never over a text, another caption or anything drawn after their box, and
//     never cut; one that fits nowhere is left out (drawnTexts() lists what was drawn);
//   - progress timers: the shown part of their sprite's image (bar rectangle or radial sweep);
//   - labels: their lines in the label's font (see FontLibrary), colour, alignment and outline;
//     without art (no asset folder) a node's labels are drawn after everything else of it, and
//     a label without an outline gets a ring of the opposite lightness, so that it reads on any
//     placeholder's colour;
//   - layer colours: a filled rectangle;
//   - skeletons: the placeholder of their look over their bounds when the catalogue gives them a
//     kind (a customer's figure; looked up also as "name:animation", so that it can show a mood
//     or a customer walking off), else their bounds as a translucent box with the skeleton's and
//     the current animations' names;
//   - particle systems: a small diamond marker while active;
//   - scroll and page views clip what is inside them to their view rectangle.
class SceneRenderer {
public:
    explicit SceneRenderer(SDL_Renderer* renderer);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Folder with real PNG images and fonts ("" for none: placeholders and system fonts).
    void setAssetFolder(const std::string& folder);
    const std::string& assetFolder() const { return assetFolder_; }
    // Design size stretched over the output; a zero size (the default) follows the director.
    void setDesignSize(const Size& size) { designSize_ = size; }
    void setClearColor(const Color4B& color) { clear_ = color; }
    // The screen's shape (width / height) design space is stretched over; 0 (the default) for the
    // design's own shape.
    void setScreenAspect(float widthOverHeight) { screenAspect_ = widthOverHeight; }
    float screenAspect() const;
    // What the screen area is cleared to before the scene is drawn (by default the clear colour).
    void setScreenAreaColor(const Color4B& color) {
        screenArea_ = color;
        screenAreaSet_ = true;
    }
    // The game's screen: 5:3 (1280 x 768 at full size), bars black, the screen area kScreenAreaColor.
    void useWideScreen();
    static constexpr float kWideScreenAspect = 5.0f / 3.0f;
    static constexpr Color4B kScreenAreaColor{30, 34, 44, 255};
    static constexpr Color4B kBarColor{0, 0, 0, 255};
    // The output surface a software renderer draws into (Offscreen sets it), written directly to
    // darken the screen area under dimmers and veils; null (the default) for none.
    void setDirectSurface(SDL_Surface* surface) { direct_ = surface; }
    // Whether placeholders carry their captions (on by default; F1 in the window toggles them).
    void setCaptionsShown(bool shown);
    bool captionsShown() const { return captionsShown_; }

    // Clears the output and draws the director's running scene; during a fade the outgoing scene
    // is drawn first and the incoming one over it with the fade's progress as its opacity.
    void drawFrame();
    // Draws one tree: the root with its own transform (its parent's, if any, are included) and
    // `opacity` (0..1) multiplied into every node.
    void drawTree(const Node* root, float opacity = 1.0f);
    // A banner centred on the output with a line of text (e.g. a test ad playing).
    void drawNotice(const std::string& text);
    // Call once per presented frame: textures unused for a while are dropped.
    void endFrame();

    // Nodes that put something on the output in the last drawFrame (and drawTree calls since).
    int drawnCount() const { return drawn_; }
    // The part of the output design space is drawn in (the screen area), in output pixels.
    SDL_Rect viewport() const;
    // The largest rectangle of the aspect (width / height) that fits an output, centred on it.
    static SDL_Rect fit(const Size& output, float aspect);
    // Pixels held by cached image textures, and the bound they are kept under.
    std::size_t texturePixels() const { return imagePixels_; }
    static constexpr std::size_t kTextureBudgetPixels = std::size_t{24} << 20;

    // The colour of an image's placeholder box (also used for skeletons and particles by name).
    static Color3B placeholderColor(const std::string& name);
    // The fill colour of an image's placeholder: its kind's, a little lighter or darker by name,
    // or placeholderColor for an image of no kind.
    static Color3B placeholderFill(const std::string& name);
    // The colour of a wheel's segment (0 at twelve o'clock, then clockwise) out of `count`, on a
    // wheel of that fill.
    static Color3B wheelSegmentTone(const Color3B& fill, int segment, int count);
    // Whether the image is a screen dimmer (its name starts with "Black", any case): its
    // placeholder is plain black at kDimmerAlpha, without a box or a name.
    static bool isDimmerImage(const std::string& name);
    static constexpr int kDimmerAlpha = 150;
    // How dark a spotlight's veil is round its hole.
    static constexpr int kVeilAlpha = 128;

    // A text of the last frame, in output pixels: a line of a label (a game text) or a
    // placeholder's caption or mark.
    struct DrawnText {
        std::string text;
        SDL_Rect box{0, 0, 0, 0}; // its ink (a caption: its glyphs' box with their shadow)
        bool caption = false;
        // Wholly under something opaque drawn after it: the player does not see it.
        bool hidden = false;
        // Not shown whole: cut by the design area or a clipping view.
        bool clipped = false;
        // How many dimmers over the whole screen (a popup's, a spotlight) lie over it.
        int depth = 0;
    };
    // The texts of the last drawFrame (or of the drawTree calls since), in drawing order.
    const std::vector<DrawnText>& drawnTexts() const { return drawnTexts_; }
    // What a player could not read among a frame's texts, one line each: two visible texts that
    // overlap, a visible text that is cut. Empty when every text reads whole and alone.
    static std::vector<std::string> textFaults(const std::vector<DrawnText>& texts);

private:
    struct CachedTexture {
        TexturePtr texture;
        int width = 0;
        int height = 0;
        // Texts: the box of the glyphs' ink inside the texture.
        SDL_Rect ink{0, 0, 0, 0};
        std::uint64_t lastUsed = 0;
        // Every pixel fully opaque: copied without blending when drawn at full opacity.
        bool opaque = false;
    };
    // One image at one drawn pixel size and mirroring (or at its own size: `natural`).
    struct ImageVariant {
        int width = 0;
        int height = 0;
        bool flipX = false;
        bool flipY = false;
        bool natural = false;
        CachedTexture tex;
    };
    struct ImageEntry {
        bool loaded = false;
        bool hidden = false;         // a placeholder that shows nothing (an invisible tap area)
        bool themed = false;         // the catalogue gives it a look
        bool veil = false;           // a spotlight: dark all round a clear hole
        bool dimmer = false;         // a screen dimmer's placeholder
        Color3B tone{255, 226, 110}; // its kind's colour (a spotlight's ring)
        ImageLook look;              // the catalogue's look (placeholders)
        SurfacePtr source;           // the real PNG (32-bit), or null: a placeholder is drawn
        std::vector<ImageVariant> variants;
        // Sized variants made lately: an image resized every frame is drawn scaled instead.
        std::uint64_t madeSince = 0;
        int made = 0;
    };

    // Local (node) space to output pixels.
    AffineTransform toPixels(const AffineTransform& world) const { return pixels_ * world; }
    void updatePixelTransform();
    Size outputSize() const;
    Size designSize() const;

    void visit(const Node* node, const AffineTransform& parentWorld, float parentAlpha);
    void drawSelf(const Node* node, const AffineTransform& world, float alpha);
    void drawImage(const std::string& image, const Size& size, const AffineTransform& m, float alpha,
                   const Color3B& tint, bool flipX, bool flipY);
    // The veil's darkness over the screen area outside a drawn box.
    void veilAround(const SDL_Rect& box, int alpha);
    // A spotlight straight into the direct surface: the screen area darkened but for the round
    // hole in `box`, ringed.
    void veilDirect(const SDL_Rect& box, int alpha, SDL_Color ring);
    // Darkens a part of the screen area (translucent black of that alpha, 0..255).
    void shade(const SDL_Rect& part, int alpha);
    void drawProgress(const ProgressTimer* timer, const AffineTransform& m, float alpha);
    void drawLabel(const Label* label, const AffineTransform& m, float alpha);
    void drawSkeleton(const SkeletonNode* skeleton, const AffineTransform& m, float alpha);
    void drawParticles(const ParticleSystem* particles, const AffineTransform& m, float alpha);

    // Primitives in local space through m (local -> pixels). uv: left, top, right, bottom (0..1).
    void texturedRect(const AffineTransform& m, const Rect& local, SDL_Texture* texture, int texWidth,
                      int texHeight, const float uv[4], SDL_Color color, bool flipX, bool flipY);
    void texturedFan(const AffineTransform& m, const std::vector<Vec2>& points, const Rect& box,
                     SDL_Texture* texture, SDL_Color color);
    void submitGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices,
                        int indexCount);
    void fillRect(const AffineTransform& m, const Rect& local, SDL_Color color);
    void outlineRect(const AffineTransform& m, const Rect& local, SDL_Color color);
    // Unrotated text at a pixel position (top-left), for overlays.
    void pixelText(const std::string& text, float x, float y, int pixelSize, SDL_Color color, bool centred);

    ImageEntry& imageEntry(const std::string& name);
    // The image at its own (content) size, for drawing it turned or scaled.
    CachedTexture* image(const std::string& name, const Size& size);
    // The image made at exactly width x height pixels, mirrored as asked (placeholders are never
    // mirrored); null when it should be drawn scaled instead.
    CachedTexture* sizedImage(const std::string& name, int width, int height, bool flipX, bool flipY);
    CachedTexture* storeVariant(ImageEntry& entry, ImageVariant variant, SurfacePtr surface);
    // Copies a sized texture's part (the whole when `src` is null) to dst, unscaled.
    void copySized(CachedTexture& tex, const SDL_Rect* src, const SDL_Rect& dst, SDL_Color color);
    CachedTexture* text(const std::string& fontPath, int pixelSize, int outline, const std::string& line);
    SurfacePtr makePlaceholder(const std::string& name, int width, int height);
    void evictImages();

    bool pushClip(const AffineTransform& m, const Rect& local);
    void popClip();

    // Captions are laid out when the frame's drawing is done, where they neither overlap a text or
    // another caption nor lie under anything drawn after their placeholder, and drawn last.
    struct Cover {
        SDL_Rect box;
        float alpha;
        bool dimmer; // darkens what is under it, hides nothing
    };
    struct CaptionRequest {
        std::vector<std::string> texts; // the caption and its shorter forms, best first
        SDL_Rect owner;                 // the placeholder's box
        SDL_Rect clip;                  // where it may show (design area, clipping views)
        std::size_t after;              // covers drawn after the placeholder start here
        float alpha;
        int pixelSize;
        bool low;   // round shapes: low in the middle first
        bool fixed; // a mark: centred on `at`
        bool numbered;
        SDL_Point at;
    };
    struct LabelLine {
        DrawnText text;
        std::size_t after;
        float alpha;
    };
    void beginTexts();
    void finishTexts();
    void placeCaptions();
    void dimScreen();
    bool hiddenAfter(const SDL_Rect& box, std::size_t after) const;
    void recordCover(const SDL_Rect& box, const std::string& shape, float alpha, bool dimmer);
    void recordVeil(const SDL_Rect& hole, float alpha);
    void requestCaptions(const ImageLook& look, const AffineTransform& m, const Size& size, float alpha);
    SDL_Rect currentClip() const;
    SDL_Point measure(const std::string& text, int pixelSize);
    void drawCaption(const std::string& text, const SDL_Rect& box, int pixelSize, float alpha,
                     float tone = 1.0f);

    SDL_Renderer* renderer_;
    SdlLibraries libraries_;
    FontLibrary fonts_;
    std::string assetFolder_;
    Size designSize_;
    Color4B clear_{0, 0, 0, 255};
    Color4B screenArea_{0, 0, 0, 255};
    bool screenAreaSet_ = false;
    float screenAspect_ = 0.0f;
    bool captionsShown_ = true;
    std::unordered_map<std::string, ImageEntry> images_;
    std::size_t imagePixels_ = 0;
    std::unordered_map<std::string, CachedTexture> texts_;
    std::unordered_map<int, CachedTexture> shades_;
    SDL_Surface* direct_ = nullptr;
    AffineTransform pixels_;
    SDL_Rect viewport_{0, 0, 0, 0};
    std::vector<SDL_Rect> clips_;
    std::uint64_t frame_ = 1;
    int drawn_ = 0;
    bool inFrame_ = false;
    std::vector<Cover> covers_;
    std::vector<CaptionRequest> captionRequests_;
    std::vector<LabelLine> labelLines_;
    struct PlacedCaption {
        DrawnText text;
        std::size_t after = 0; // covers drawn over it from here on
    };
    std::vector<PlacedCaption> placedCaptions_;
    int depth_ = 0; // dimmers over the whole screen drawn so far this frame
    std::vector<DrawnText> drawnTexts_;
    std::unordered_map<std::string, SDL_Point> measured_;
};

} // namespace engine::desktop
