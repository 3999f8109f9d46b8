#include "engine/desktop/SceneRenderer.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ScrollView.h"

#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace engine::desktop {

namespace {

// Frames an unused texture is kept: images ten seconds, texts (which change often) one.
constexpr std::uint64_t kImageKeepFrames = 600;
constexpr std::uint64_t kTextKeepFrames = 60;
// Largest side of an image's own-size placeholder texture (for turned or stretched drawing).
constexpr float kMaxPlaceholderSide = 1024.0f;
// Largest texture made at a drawn size; a box drawn bigger is stretched from the own-size one.
constexpr int kMaxSizedPixels = 4096 * 2048;
// An image given this many new drawn sizes within kResizeFrames frames (a zoom, a pulse) is
// stretched from its own-size texture until it settles.
constexpr int kMaxResizes = 4;
constexpr std::uint64_t kResizeFrames = 8;
// An off-diagonal term this small moves the far end of a 1000-unit box by a hundredth of a pixel,
// so such a box can count as unturned.
constexpr float kAxisEpsilon = 1e-5f;
// Pixel edges are rounded to the nearest; the bias settles edges that land on a half pixel the
// same way on both boxes that share them, whatever the last bit of their arithmetic.
constexpr float kSnapBias = 1.0f / 512.0f;

// Rounds first and clamps after, so 254.6 gives 255, 300 gives 255 and -3 gives 0 instead of
// wrapping around in the byte.
Uint8 toByte(float v) {
    return static_cast<Uint8>(std::clamp(std::lround(v), 0L, 255L));
}

// An alpha of 0.5 becomes 128. Very small alphas round to 0, which the drawing routines test for
// to skip the work.
SDL_Color rgba(const Color3B& c, float alpha01) {
    return SDL_Color{c.r, c.g, c.b, toByte(alpha01 * 255.0f)};
}

// Mirrored boxes and half turns pass too, since the signs of a and d are not looked at; callers
// must read the mirroring from those signs. A quarter turn fails, because its scale sits in b and
// c.
bool axisAligned(const AffineTransform& m) {
    return std::fabs(m.b) < kAxisEpsilon && std::fabs(m.c) < kAxisEpsilon;
}

// Its size is the number of output pixels one square local unit covers, once the transform leads
// to pixels; its sign says whether the transform mirrors. Callers here take the absolute value,
// since the flip from y up to y down makes it negative for upright content.
float determinant(const AffineTransform& m) {
    return m.a * m.d - m.b * m.c;
}

// floor instead of a cast keeps the rounding even below zero, where a cast would round towards it.
// With the bias of about 0.002, 10.499 and 10.5 both give 11 while 10.49 gives 10.
int snap(float v) {
    return static_cast<int>(std::floor(v + 0.5f + kSnapBias));
}

// The output pixels an unturned box covers: its transformed corners rounded to pixel edges. A box
// thinner than a pixel but not thinner than a quarter keeps one pixel.
SDL_Rect snapRect(const AffineTransform& m, const Rect& local);

// The largest unturned box inside a box drawn turned (or skewed): between the inner two of its
// corners' x and of their y; the box's own pixels when it is drawn unturned.
// The four bands of an area around a hole in it (above, below, left, right; some may be empty), or
// none when the hole misses the area.
std::vector<SDL_Rect> BandsAround(const SDL_Rect& hole, const SDL_Rect& v) {
    SDL_Rect inside;
    if (!SDL_IntersectRect(&hole, &v, &inside)) return {};
    std::vector<SDL_Rect> bands;
    for (const SDL_Rect& band : {
             SDL_Rect{v.x, v.y, v.w, inside.y - v.y},
             SDL_Rect{v.x, inside.y + inside.h, v.w, v.y + v.h - inside.y - inside.h},
             SDL_Rect{v.x, inside.y, inside.x - v.x, inside.h},
             SDL_Rect{inside.x + inside.w, inside.y, v.x + v.w - inside.x - inside.w, inside.h},
         })
        if (band.w > 0 && band.h > 0) bands.push_back(band);
    return bands;
}

SDL_Rect innerBox(const AffineTransform& m, const Rect& local) {
    if (axisAligned(m)) return snapRect(m, local);
    float xs[4], ys[4];
    const Vec2 corners[4] = {Vec2(local.getMinX(), local.getMinY()), Vec2(local.getMaxX(), local.getMinY()),
                             Vec2(local.getMaxX(), local.getMaxY()), Vec2(local.getMinX(), local.getMaxY())};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = m.apply(corners[i]);
        xs[i] = p.x, ys[i] = p.y;
    }
    std::sort(xs, xs + 4);
    std::sort(ys, ys + 4);
    const int x0 = static_cast<int>(std::ceil(xs[1])), y0 = static_cast<int>(std::ceil(ys[1]));
    return SDL_Rect{x0, y0, std::max(0, static_cast<int>(std::floor(xs[2])) - x0),
                    std::max(0, static_cast<int>(std::floor(ys[2])) - y0)};
}

// The output pixels an unturned box covers: its transformed corners rounded to pixel edges. A box
// thinner than a pixel but not thinner than a quarter keeps one pixel.
SDL_Rect snapRect(const AffineTransform& m, const Rect& local) {
    // Two opposite corners are enough because the box is unturned; a turned box would need all
    // four. The min and max below sort them, as the y flip swaps top and bottom.
    const Vec2 p0 = m.apply(Vec2(local.getMinX(), local.getMinY()));
    const Vec2 p1 = m.apply(Vec2(local.getMaxX(), local.getMaxY()));
    const float fx0 = std::min(p0.x, p1.x), fx1 = std::max(p0.x, p1.x);
    const float fy0 = std::min(p0.y, p1.y), fy1 = std::max(p0.y, p1.y);
    SDL_Rect r{snap(fx0), snap(fy0), 0, 0};
    // The size is the distance between the rounded edges, not the rounded size, so boxes that
    // share an edge neither overlap nor leave a gap. A box from 10.4 to 20.6 covers pixels 10 to
    // 21, and a neighbour starting at 20.6 starts at 21.
    r.w = snap(fx1) - r.x;
    r.h = snap(fy1) - r.y;
    // A line from 5.0 to 5.3 rounds to no width and gets one pixel; one from 5.0 to 5.2 stays
    // empty and callers drop it.
    if (r.w == 0 && fx1 - fx0 >= 0.25f) r.w = 1;
    if (r.h == 0 && fy1 - fy0 >= 0.25f) r.h = 1;
    return r;
}

// Font pixel sizes are rounded to a few steps so that a label zooming in does not open a face and
// make a texture for every size it passes through; the texture is stretched to the exact size.
int quantisePixelSize(float px) {
    // The negated test also catches NaN. The result 0 tells drawLabel to leave the text out.
    if (!(px >= 1.0f)) return 0;
    const int p = static_cast<int>(std::lround(std::min(px, 512.0f)));
    if (p <= 20) return p;
    // Steps are 2 pixels up to 48, 4 up to 96 and 8 beyond: 33 gives 34, 50 gives 52, 100 gives
    // 104. The cap of 512 is a multiple of 8, so rounding cannot pass the largest size the font
    // library opens.
    if (p <= 48) return (p + 1) / 2 * 2;
    if (p <= 96) return (p + 2) / 4 * 4;
    return (p + 4) / 8 * 8;
}

// The 32-bit FNV-1a hash, relying on unsigned wrap-around. It depends on the bytes of the name
// alone, so a name keeps its colour from run to run; bytes are read unsigned so that non-ASCII
// names hash alike on each platform.
std::uint32_t hashName(const std::string& name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// The hue picks one of six sectors; c is the strongest channel, x the one fading in or out, and m
// lifts all three to the wanted lightness. Hue 90 with s 0.5 and v 0.8 gives c 0.4, x 0.2 and m
// 0.4, so the colour is 153, 204, 102. The hue must not be negative, as fmod would keep the sign.
Color3B hsv(float hueDegrees, float s, float v) {
    const float c = v * s;
    const float hp = std::fmod(hueDegrees, 360.0f) / 60.0f;
    const float x = c * (1.0f - std::fabs(std::fmod(hp, 2.0f) - 1.0f));
    float r = 0, g = 0, b = 0;
    if (hp < 1)
        r = c, g = x;
    else if (hp < 2)
        r = x, g = c;
    else if (hp < 3)
        g = c, b = x;
    else if (hp < 4)
        g = x, b = c;
    else if (hp < 5)
        r = x, b = c;
    else
        r = c, b = x;
    const float m = v - c;
    return Color3B(toByte((r + m) * 255.0f), toByte((g + m) * 255.0f), toByte((b + m) * 255.0f));
}

// Scales the colour of `count` ARGB pixels by keep / 256, alpha kept (translucent black over them).
void darkenRow(Uint32* __restrict row, int count, Uint32 keep) {
    if (keep == 128) { // half: a shift
        for (int x = 0; x < count; ++x) row[x] = (row[x] & 0xFF000000u) | ((row[x] >> 1) & 0x007F7F7Fu);
        return;
    }
    for (int x = 0; x < count; ++x) {
        const Uint32 p = row[x];
        const Uint32 rb = ((p & 0x00FF00FFu) * keep >> 8) & 0x00FF00FFu;
        const Uint32 g = ((p & 0x0000FF00u) * keep >> 8) & 0x0000FF00u;
        row[x] = (p & 0xFF000000u) | rb | g;
    }
}

// Fills a rounded rectangle into a 32-bit surface, row by row.
void fillRoundedBox(SDL_Surface* surface, int x0, int y0, int w, int h, int radius, Uint32 pixel) {
    if (w <= 0 || h <= 0) return;
    // Callers pass a radius less a border, which may fall below zero; clamping turns that into
    // square corners. Half the shorter side is the largest radius whose corners do not meet.
    radius = std::clamp(radius, 0, std::min(w, h) / 2);
    for (int y = 0; y < h; ++y) {
        float dy = 0.0f;
        if (y < radius)
            dy = static_cast<float>(radius) - (static_cast<float>(y) + 0.5f);
        else if (y >= h - radius)
            dy = (static_cast<float>(y) + 0.5f) - static_cast<float>(h - radius);
        int inset = 0;
        if (dy > 0.0f) {
            const float r = static_cast<float>(radius);
            // dy is the height of the row's middle above or below the centre of the corner's
            // circle, and the inset is what the circle leaves free there. With radius 10 the first
            // row has dy 9.5, so it starts 10 - 3.12, rounded to 7 pixels, in from the side.
            inset = static_cast<int>(std::lround(r - std::sqrt(std::max(0.0f, r * r - dy * dy))));
        }
        SDL_Rect row{x0 + inset, y0 + y, w - 2 * inset, 1};
        // SDL_FillRect overwrites and does not blend, so a translucent value replaces what was
        // there, alpha included.
        if (row.w > 0) SDL_FillRect(surface, &row, pixel);
    }
}

} // namespace

// The renderer is borrowed, not owned: it must outlive this object, whose textures belong to it.
// Blending is switched on for filled shapes and lines, which would otherwise ignore their alpha. A
// null renderer is accepted; drawing then does nothing.
SceneRenderer::SceneRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    updatePixelTransform();
}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::setAssetFolder(const std::string& folder) {
    if (folder == assetFolder_) return;
    assetFolder_ = folder;
    fonts_.setAssetFolder(folder);
    // What an entry holds, the loaded picture or the catalogue's look in its place, was decided by
    // the old folder, so entries are dropped whole. imagePixels_ is the running sum of the cached
    // image textures' pixels and must be reset with them.
    images_.clear();
    imagePixels_ = 0;
    texts_.clear();
}

void SceneRenderer::setCaptionsShown(bool shown) {
    if (shown == captionsShown_) return;
    captionsShown_ = shown;
    // Placeholders carry their captions in their textures: they are made again.
    for (auto& [name, entry] : images_) {
        // Entries with a real picture have no caption and keep their textures. For the others the
        // pixel count is reduced before the variants go, or evictImages would work from a sum that
        // is too high.
        if (entry.source) continue;
        for (const ImageVariant& v : entry.variants)
            imagePixels_ -= static_cast<std::size_t>(v.tex.width) * v.tex.height;
        entry.variants.clear();
    }
}

// Hue, saturation and value are taken from different bits of one hash, so names with a like hue
// may still differ. The ranges are 0 to 359, 0.35 to 0.64 and 0.72 to 0.91. A hash of 1000000
// gives hue 280, saturation 0.38 and value 0.79.
Color3B SceneRenderer::placeholderColor(const std::string& name) {
    const std::uint32_t h = hashName(name);
    const float hue = static_cast<float>(h % 360u);
    const float saturation = 0.35f + static_cast<float>((h >> 9) % 30u) / 100.0f;
    const float value = 0.72f + static_cast<float>((h >> 17) % 20u) / 100.0f;
    return hsv(hue, saturation, value);
}

Color3B SceneRenderer::placeholderFill(const std::string& name) {
    const ImageLook look = AssetCatalogue::instance().look(name);
    // A state's colour says something (raw, ready, burnt): drawn as it is.
    if (look.exact)
        return Color3B(static_cast<uint8_t>(look.red), static_cast<uint8_t>(look.green),
                       static_cast<uint8_t>(look.blue));
    if (!look.coloured) return placeholderColor(name);
    // The kind's colour, a little lighter or darker by name so that neighbours differ.
    const float k = 0.86f + static_cast<float>(hashName(name) % 25u) / 100.0f;
    const Color3B kind(static_cast<uint8_t>(look.red), static_cast<uint8_t>(look.green),
                       static_cast<uint8_t>(look.blue));
    return Color3B(toByte(kind.r * k), toByte(kind.g * k), toByte(kind.b * k));
}

Color3B SceneRenderer::wheelSegmentTone(const Color3B& fill, int segment, int count) {
    count = std::max(2, count);
    const float k = segment % 2 ? 0.85f : 1.2f;
    const Color3B hue = hsv(360.0f * static_cast<float>(segment) / static_cast<float>(count), 0.6f, 0.95f);
    auto mix = [k](uint8_t base, uint8_t tint) {
        return toByte(0.65f * std::min(255.0f, base * k) + 0.35f * static_cast<float>(tint));
    };
    return Color3B(mix(fill.r, hue.r), mix(fill.g, hue.g), mix(fill.b, hue.b));
}

bool SceneRenderer::isDimmerImage(const std::string& name) {
    // Without a slash find_last_of returns npos, and npos + 1 wraps to 0, so the whole name is
    // kept.
    const std::string_view base = std::string_view(name).substr(name.find_last_of('/') + 1);
    if (base.size() < 5) return false;
    // A file name that begins with "black" in upper or lower case matches, so "ui/BlackBg.png"
    // does. The length test above keeps the index inside the name.
    for (std::size_t i = 0; i < 5; ++i)
        if (std::tolower(static_cast<unsigned char>(base[i])) != "black"[i]) return false;
    return true;
}

Size SceneRenderer::outputSize() const {
    // The zeros stay when there is no renderer, and fit turns them into an empty viewport.
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

// A size set by hand comes first, then the director's window size, then the built-in design size.
// Sizes that are not above zero are passed over because updatePixelTransform divides by the
// result.
Size SceneRenderer::designSize() const {
    if (designSize_.width > 0.0f && designSize_.height > 0.0f) return designSize_;
    const Size win = Director::getInstance()->getWinSize();
    if (win.width > 0.0f && win.height > 0.0f) return win;
    return Size(kDesignWidth, kDesignHeight);
}

float SceneRenderer::screenAspect() const {
    if (screenAspect_ > 0.0f && std::isfinite(screenAspect_)) return screenAspect_;
    const Size design = designSize();
    return design.width / design.height;
}

void SceneRenderer::useWideScreen() {
    setScreenAspect(kWideScreenAspect);
    setClearColor(kBarColor);
    setScreenAreaColor(kScreenAreaColor);
}

SDL_Rect SceneRenderer::fit(const Size& output, float aspect) {
    const int outW = static_cast<int>(output.width), outH = static_cast<int>(output.height);
    if (outW <= 0 || outH <= 0 || !(aspect > 0.0f) || !std::isfinite(aspect)) return SDL_Rect{0, 0, 0, 0};
    const float scale = std::min(output.width / aspect, output.height);
    const int w = std::clamp(static_cast<int>(std::lround(aspect * scale)), 1, outW);
    const int h = std::clamp(static_cast<int>(std::lround(scale)), 1, outH);
    return SDL_Rect{(outW - w) / 2, (outH - h) / 2, w, h};
}

SDL_Rect SceneRenderer::viewport() const {
    return fit(outputSize(), screenAspect());
}

void SceneRenderer::updatePixelTransform() {
    viewport_ = viewport();
    const Size design = designSize();
    // The scale is taken back from the rounded viewport, not from fit's exact ratio, so that the
    // design's edges land on the viewport's edges. In the 1920 x 1080 case design point (0, 0)
    // goes to pixel (240, 1080) and (0, 768) to (240, 0).
    const float sx = static_cast<float>(viewport_.w) / design.width;
    const float sy = static_cast<float>(viewport_.h) / design.height;
    // Design space is y up from the bottom; pixels are y down from the top.
    pixels_ = AffineTransform::make(sx, 0, 0, -sy, static_cast<float>(viewport_.x),
                                    static_cast<float>(viewport_.y + viewport_.h));
}

// ---- Frames ------------------------------------------------------------------------------------

void SceneRenderer::drawFrame() {
    if (!renderer_) return;
    drawn_ = 0;
    updatePixelTransform();
    beginTexts();
    inFrame_ = true;
    SDL_RenderSetClipRect(renderer_, nullptr);
    clips_.clear();
    SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
    SDL_RenderClear(renderer_);
    if (screenAreaSet_ && screenArea_ != clear_) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, screenArea_.r, screenArea_.g, screenArea_.b, screenArea_.a);
        SDL_RenderFillRect(renderer_, &viewport_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    // Nothing spills onto the letterbox bars.
    const Size out = outputSize();
    if (viewport_.w < static_cast<int>(out.width) || viewport_.h < static_cast<int>(out.height)) {
        clips_.push_back(viewport_);
        SDL_RenderSetClipRect(renderer_, &viewport_);
    }
    Director* director = Director::getInstance();
    Scene* running = director->getRunningScene();
    if (Scene* outgoing = director->getOutgoingScene()) {
        drawTree(outgoing, 1.0f);
        if (running && running != outgoing) drawTree(running, director->getTransitionProgress());
    } else if (running) {
        drawTree(running, 1.0f);
    }
    inFrame_ = false;
    finishTexts();
}

void SceneRenderer::drawTree(const Node* root, float opacity) {
    if (!renderer_ || !root) return;
    updatePixelTransform();
    AffineTransform parentWorld = AffineTransform::identity();
    float alpha = std::clamp(opacity, 0.0f, 1.0f);
    if (const Node* parent = root->getParent()) {
        parentWorld = parent->getNodeToWorldTransform();
        alpha *= static_cast<float>(parent->getDisplayedOpacity()) / 255.0f;
    }
    if (inFrame_) {
        visit(root, parentWorld, alpha);
        return;
    }
    beginTexts();
    visit(root, parentWorld, alpha);
    finishTexts();
}

void SceneRenderer::endFrame() {
    // The counter moves on before ages are compared: a text last used in frame 100 is dropped when
    // the counter reaches 161. Erasing happens here, after the drawing, so that texture pointers
    // held by a drawing routine do not go stale.
    ++frame_;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.lastUsed + kTextKeepFrames < frame_)
            it = texts_.erase(it);
        else
            ++it;
    }
    evictImages();
}

// Keeps image textures within an age and a total size. Variants go, while their entries stay with
// the loaded picture, so a texture needed again is made without reading the file a second time.
void SceneRenderer::evictImages() {
    auto pixelsOf = [](const ImageVariant& v) {
        return static_cast<std::size_t>(v.tex.width) * v.tex.height;
    };
    // Drops the variants `drop` picks, while `more` says to go on.
    auto sweep = [&](auto drop, auto more) {
        for (auto& [name, entry] : images_) {
            auto& variants = entry.variants;
            // `more` is asked before each step, so a sweep under the size bound stops at the
            // variant that makes the rest fit.
            for (auto it = variants.begin(); it != variants.end() && more();) {
                if (drop(*it)) {
                    // The pixels must be taken off before the erase, which destroys the variant
                    // they are read from.
                    imagePixels_ -= pixelsOf(*it);
                    it = variants.erase(it);
                } else {
                    ++it;
                }
            }
        }
    };
    sweep([this](const ImageVariant& v) { return v.tex.lastUsed + kImageKeepFrames < frame_; },
          [] { return true; });
    if (imagePixels_ <= kTextureBudgetPixels) return;
    // Over the bound: the least recently used go first, until the rest fits.
    std::vector<std::pair<std::uint64_t, std::size_t>> order;
    for (const auto& [name, entry] : images_)
        for (const ImageVariant& v : entry.variants) order.emplace_back(v.tex.lastUsed, pixelsOf(v));
    // Sorts by last use, then by size. Walking from the oldest, the cutoff is the use at which the
    // pixels passed cover the excess: 300 too many, with 100 from frame 5 and 250 from frame 7,
    // gives cutoff 7.
    std::sort(order.begin(), order.end());
    std::size_t excess = imagePixels_ - kTextureBudgetPixels;
    std::uint64_t cutoff = 0;
    for (const auto& [used, pixels] : order) {
        cutoff = used;
        if (pixels >= excess) break;
        excess -= pixels;
    }
    // The sweep follows the order of the map, not the sorted list, so the cutoff limits what may
    // go and the bound decides when to stop.
    sweep([cutoff](const ImageVariant& v) { return v.tex.lastUsed <= cutoff; },
          [this] { return imagePixels_ > kTextureBudgetPixels; });
}

// Draws a node and its subtree back to front: children with negative z, the node itself, then the
// others. An invisible or fully transparent node takes its subtree with it. Opacity multiplies on
// the way down, so two nested nodes at 128 leave about a quarter.
void SceneRenderer::visit(const Node* node, const AffineTransform& parentWorld, float parentAlpha) {
    if (!node->isVisible()) return;
    const float alpha = parentAlpha * static_cast<float>(node->getOpacity()) / 255.0f;
    if (alpha <= 0.0f) return;
    const AffineTransform world = parentWorld * node->getNodeToParentTransform();

    const auto& children = node->getChildren();
    // Without art, a node's texts go over everything else of it, so that no box hides them.
    const bool textsLast = assetFolder_.empty();
    auto isText = [](const Node* n) { return dynamic_cast<const Label*>(n) != nullptr; };
    std::size_t i = 0;
    // The split relies on the children being sorted by z: the loop stops at the first one that is
    // not negative, and i marks where the second pass begins.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        if (!textsLast || !isText(children[i])) visit(children[i], world, alpha);
    drawSelf(node, world, alpha);
    bool clipped = false;
    // The clip is set after the node and its negative children other than texts are drawn, so
    // those are not cut by the view's box. A failed pushClip has pushed nothing, which is why the
    // early return needs no popClip.
    if (dynamic_cast<const ScrollView*>(node)) {
        clipped = pushClip(toPixels(world), Rect(Vec2(), node->getContentSize()));
        if (!clipped) return; // nothing of the inside can show
    }
    for (std::size_t j = i; j < children.size(); ++j)
        if (!textsLast || !isText(children[j])) visit(children[j], world, alpha);
    // Takes up the texts that both loops passed over, those with negative z included. It must run
    // before popClip, or a scrolled text would show outside its view.
    if (textsLast)
        for (const Node* child : children)
            if (isText(child)) visit(child, world, alpha);
    // Popped just when this call pushed, so the stack is as the caller left it.
    if (clipped) popClip();
}

void SceneRenderer::drawSelf(const Node* node, const AffineTransform& world, float alpha) {
    const AffineTransform m = toPixels(world);
    if (std::fabs(determinant(m)) < 1e-9f) return; // scaled to nothing

    if (const auto* timer = dynamic_cast<const ProgressTimer*>(node)) {
        drawProgress(timer, m, alpha);
    } else if (const auto* sprite = dynamic_cast<const Sprite*>(node)) {
        if (sprite->hasImage())
            drawImage(sprite->getImageName(), sprite->getContentSize(), m, alpha, sprite->getColor(),
                      sprite->isFlippedX(), sprite->isFlippedY());
    } else if (const auto* button = dynamic_cast<const Button*>(node)) {
        const std::string& current = button->getCurrentImage();
        if (!current.empty())
            drawImage(current, button->getContentSize(), m, alpha, button->getColor(), false, false);
    } else if (const auto* label = dynamic_cast<const Label*>(node)) {
        drawLabel(label, m, alpha);
    } else if (const auto* skeleton = dynamic_cast<const SkeletonNode*>(node)) {
        drawSkeleton(skeleton, m, alpha);
    } else if (const auto* particles = dynamic_cast<const ParticleSystem*>(node)) {
        drawParticles(particles, m, alpha);
    } else if (dynamic_cast<const LayerColor*>(node)) {
        const SDL_Color color = rgba(node->getColor(), alpha);
        fillRect(m, Rect(Vec2(), node->getContentSize()), color);
        if (axisAligned(m) && color.a > 0) {
            const float a = static_cast<float>(color.a) / 255.0f;
            recordCover(snapRect(m, Rect(Vec2(), node->getContentSize())), "panel", a, a < 0.95f);
        }
        ++drawn_;
    }
}

// ---- Node kinds --------------------------------------------------------------------------------

void SceneRenderer::drawImage(const std::string& name, const Size& size, const AffineTransform& toPixels,
                              float alpha, const Color3B& tint, bool flipX, bool flipY) {
    if (size.width <= 0.0f || size.height <= 0.0f) return;
    const SDL_Color color = rgba(tint, alpha);
    if (color.a == 0) return;
    ImageEntry& entry = imageEntry(name);
    if (entry.hidden) return; // an invisible tap area without art stays invisible
    const bool placeholder = !entry.source;
    AffineTransform m = toPixels;
    Rect box(Vec2(), size);
    // Without art: what the placeholder hides, and its captions. A spotlight hides what lies
    // around its hole; a front layer (only an edge) hides nothing; neither has a caption.
    auto extras = [&] {
        if (!placeholder) return;
        const float a = static_cast<float>(color.a) / 255.0f;
        if (entry.veil) {
            recordVeil(innerBox(m, box), kVeilAlpha * alpha / 255.0f);
            return;
        }
        if (entry.dimmer)
            recordCover(innerBox(m, box), "panel", kDimmerAlpha * a / 255.0f, true);
        else
            recordCover(innerBox(m, box), entry.look.shape, a, false);
        if (!entry.dimmer && entry.look.shape != "frame") requestCaptions(entry.look, m, size, a);
    };
    if (placeholder) {
        // A placeholder is never mirrored: a mirrored transform is taken as its turn times a
        // mirror on local x, and drawn at that turn (a half turn included).
        if (determinant(m) > 0.0f) m = m * AffineTransform::make(-1.0f, 0.0f, 0.0f, 1.0f, size.width, 0.0f);
        flipX = flipY = false;
        const Size design = designSize();
        if (size.width >= design.width && size.height >= design.height) {
            if (entry.dimmer) {
                // A dimmer darkens the whole screen area, whatever its layer's squash.
                dimScreen();
                shade(viewport_, toByte(kDimmerAlpha * alpha));
                recordCover(viewport_, "panel", kDimmerAlpha * alpha / 255.0f, true);
                ++drawn_;
                return;
            }
            // Full-screen: as wide as its height asks in design units (an x-only squash of its
            // layer undone), about its middle, so that it covers the screen area.
            const float unitX = std::hypot(m.a, m.b) / std::max(1e-6f, std::fabs(pixels_.a));
            const float unitY = std::hypot(m.c, m.d) / std::max(1e-6f, std::fabs(pixels_.d));
            if (unitX > 0.0f && unitY > unitX * 1.001f) {
                const float w = size.width * unitY / unitX;
                box = Rect((size.width - w) * 0.5f, 0.0f, w, size.height);
            }
        }
    }
    if (entry.veil) {
        // A spotlight on the screen darkens what is under it, as a dimmer does.
        const SDL_Rect hole = innerBox(m, box);
        SDL_Rect inside;
        if (SDL_IntersectRect(&hole, &viewport_, &inside)) dimScreen();
    }
    if (axisAligned(m)) {
        // Unturned: a copy of a texture made at the drawn size, mirrored (or, a placeholder,
        // half turned) as the transform says.
        const SDL_Rect dst = snapRect(m, box);
        if (dst.w <= 0 || dst.h <= 0) return;
        if (entry.veil && direct_) {
            veilDirect(dst, toByte(kVeilAlpha * alpha), rgba(entry.tone, alpha));
            ++drawn_;
            return;
        }
        const bool mirrorX = m.a<0.0f, mirrorY = m.d> 0.0f;
        if (CachedTexture* tex = sizedImage(name, dst.w, dst.h, flipX != mirrorX, flipY != mirrorY)) {
            copySized(*tex, nullptr, dst, color);
            if (entry.veil) veilAround(dst, toByte(kVeilAlpha * alpha));
            ++drawn_;
            extras();
            return;
        }
    }
    CachedTexture* tex = image(name, size);
    if (!tex) return;
    const float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    texturedRect(m, box, tex->texture.get(), tex->width, tex->height, uv, color, flipX, flipY);
    if (entry.veil) {
        const Rect r = m.apply(box);
        const SDL_Rect around{
            static_cast<int>(std::lround(r.getMinX())), static_cast<int>(std::lround(r.getMinY())),
            static_cast<int>(std::lround(r.size.width)), static_cast<int>(std::lround(r.size.height))};
        veilAround(around, toByte(kVeilAlpha * alpha));
    }
    ++drawn_;
    extras();
}

void SceneRenderer::veilAround(const SDL_Rect& box, int alpha) {
    // Only a spotlight on the screen darkens it (a parked one shows nothing).
    for (const SDL_Rect& band : BandsAround(box, viewport_)) shade(band, alpha);
}

void SceneRenderer::veilDirect(const SDL_Rect& box, int alpha, SDL_Color ring) {
    SDL_Rect area;
    if (!SDL_IntersectRect(&box, &viewport_, &area)) return; // parked: nothing
    area = viewport_;
    if (!clips_.empty() && !SDL_IntersectRect(&area, &clips_.back(), &area)) return;
    if (direct_->format->BytesPerPixel != 4 || direct_->format->Amask != 0xFF000000u) return;
    SDL_RenderFlush(renderer_);
    const Uint32 keep = static_cast<Uint32>(256 - (std::min(alpha, 255) * 256 + 127) / 255);
    const Uint32 ringPixel = SDL_MapRGBA(direct_->format, ring.r, ring.g, ring.b, 255);
    // The hole: the ellipse in the box, a little inside it; the ring just outside the hole.
    const float inset = static_cast<float>(std::max(1, std::min(box.w, box.h) / 16));
    const float ringWidth = static_cast<float>(std::max(2, std::min(box.w, box.h) / 40));
    const float cx = static_cast<float>(box.x) + static_cast<float>(box.w) * 0.5f;
    const float cy = static_cast<float>(box.y) + static_cast<float>(box.h) * 0.5f;
    const float holeRx = std::max(1.0f, static_cast<float>(box.w) * 0.5f - inset - ringWidth);
    const float holeRy = std::max(1.0f, static_cast<float>(box.h) * 0.5f - inset - ringWidth);
    // Half the width of an ellipse at a row, or -1 where the row misses it.
    auto span = [cy](float rx, float ry, int y) {
        const float dy = (static_cast<float>(y) + 0.5f - cy) / ry;
        return std::fabs(dy) >= 1.0f ? -1.0f : rx * std::sqrt(1.0f - dy * dy);
    };
    const int pitch = direct_->pitch;
    auto* base = static_cast<Uint8*>(direct_->pixels);
    const int left = area.x, right = area.x + area.w;
    const bool ringShown = ring.a > 0;
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(base + static_cast<std::ptrdiff_t>(y) * pitch);
        const float outer = span(holeRx + ringWidth, holeRy + ringWidth, y);
        if (outer < 0.0f) {
            darkenRow(row + left, right - left, keep);
            continue;
        }
        const int o0 = std::clamp(static_cast<int>(std::lround(cx - outer)), left, right);
        const int o1 = std::clamp(static_cast<int>(std::lround(cx + outer)), left, right);
        darkenRow(row + left, o0 - left, keep);
        darkenRow(row + o1, right - o1, keep);
        if (!ringShown) continue;
        const float inner = span(holeRx, holeRy, y);
        const int i0 = inner < 0.0f ? o1 : std::clamp(static_cast<int>(std::lround(cx - inner)), o0, o1);
        const int i1 = inner < 0.0f ? o1 : std::clamp(static_cast<int>(std::lround(cx + inner)), i0, o1);
        for (int x = o0; x < i0; ++x) row[x] = ringPixel;
        for (int x = i1; x < o1; ++x) row[x] = ringPixel;
    }
}

void SceneRenderer::shade(const SDL_Rect& area, int alpha) {
    if (alpha <= 0) return;
    SDL_Rect part;
    if (!SDL_IntersectRect(&area, &viewport_, &part)) return;
    if (!clips_.empty() && !SDL_IntersectRect(&part, &clips_.back(), &part)) return;
    if (direct_ && direct_->format->BytesPerPixel == 4 && direct_->format->Amask == 0xFF000000u) {
        // Straight into the output (what is queued drawn first): each colour scaled down, as
        // translucent black over it would, at a fraction of a blended copy's cost.
        SDL_RenderFlush(renderer_);
        const Uint32 keep = static_cast<Uint32>(256 - (std::min(alpha, 255) * 256 + 127) / 255);
        const int x0 = part.x, y0 = part.y, width = part.w, height = part.h;
        const int pitch = direct_->pitch;
        auto* base = static_cast<Uint8*>(direct_->pixels);
        for (int y = y0; y < y0 + height; ++y)
            darkenRow(reinterpret_cast<Uint32*>(base + static_cast<std::ptrdiff_t>(y) * pitch) + x0, width,
                      keep);
        return;
    }
    // Elsewhere, copied from a black texture of the screen area's size (a blended copy costs a
    // software renderer less than a blended fill). The two usual darknesses have a texture each;
    // any other (a fade) is the opaque one's, alpha-modulated.
    const int base = alpha == kDimmerAlpha || alpha == kVeilAlpha ? alpha : 255;
    CachedTexture& tex = shades_[base];
    if (!tex.texture || tex.width != viewport_.w || tex.height != viewport_.h) {
        SurfacePtr surface(
            SDL_CreateRGBSurfaceWithFormat(0, viewport_.w, viewport_.h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!surface) return;
        SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, static_cast<Uint8>(base)));
        tex.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
        tex.width = viewport_.w;
        tex.height = viewport_.h;
        if (!tex.texture) return;
        SDL_SetTextureBlendMode(tex.texture.get(), SDL_BLENDMODE_BLEND);
    }
    const SDL_Rect src{part.x - viewport_.x, part.y - viewport_.y, part.w, part.h};
    SDL_SetTextureAlphaMod(tex.texture.get(), static_cast<Uint8>(base == 255 ? alpha : 255));
    SDL_RenderCopy(renderer_, tex.texture.get(), &src, &part);
}

void SceneRenderer::drawProgress(const ProgressTimer* timer, const AffineTransform& m, float alpha) {
    const Sprite* sprite = timer->getSprite();
    if (!sprite || !sprite->hasImage()) return;
    const Size size = timer->getContentSize();
    if (size.width <= 0.0f || size.height <= 0.0f) return;
    // The sprite is not visited as a node of its own here, so its opacity and colour are worked in
    // by hand. Channels multiply as parts of 255: 200 with 128 gives 100.
    const float spriteAlpha = alpha * static_cast<float>(sprite->getOpacity()) / 255.0f;
    const Color3B& a = timer->getColor();
    const Color3B& b = sprite->getColor();
    const Color3B tint(static_cast<uint8_t>(a.r * b.r / 255), static_cast<uint8_t>(a.g * b.g / 255),
                       static_cast<uint8_t>(a.b * b.b / 255));
    const SDL_Color color = rgba(tint, spriteAlpha);
    const Rect box(Vec2(), size);

    if (timer->getType() == ProgressTimer::Type::Bar) {
        const Rect r = timer->getBarRect();
        if (r.size.width <= 0.0f || r.size.height <= 0.0f) return;
        if (axisAligned(m)) {
            // The shown part of the whole box's texture at its drawn size, pixel for pixel.
            const SDL_Rect whole = snapRect(m, box);
            // Part and whole are rounded by the same rule, so the bar's edge lies on the pixel
            // grid of the whole picture and the picture does not shift as the bar grows.
            const SDL_Rect part = snapRect(m, r);
            if (whole.w <= 0 || whole.h <= 0 || part.w <= 0 || part.h <= 0) return;
            if (CachedTexture* sized =
                    sizedImage(sprite->getImageName(), whole.w, whole.h, m.a<0.0f, m.d> 0.0f)) {
                SDL_Rect dst;
                // A very thin part is widened to one pixel and may then stick out of the whole;
                // the intersection keeps src inside the texture.
                if (!SDL_IntersectRect(&whole, &part, &dst)) return;
                // src is the part's offset within the whole: a whole at x 100 and a part at x 200
                // read from x 100 of the texture. Mirroring is already in the texture, so screen
                // offsets serve directly.
                const SDL_Rect src{dst.x - whole.x, dst.y - whole.y, dst.w, dst.h};
                copySized(*sized, &src, dst, color);
                ++drawn_;
                return;
            }
        }
        CachedTexture* tex = image(sprite->getImageName(), size);
        if (!tex) return;
        // Texture v runs down from the top while local y runs up, hence the 1 - y. In a box 100
        // high, a bar from y 0 to 25 takes v from 0.75 to 1.
        const float uv[4] = {r.getMinX() / size.width, 1.0f - r.getMaxY() / size.height,
                             r.getMaxX() / size.width, 1.0f - r.getMinY() / size.height};
        texturedRect(m, r, tex->texture.get(), tex->width, tex->height, uv, color, false, false);
        ++drawn_;
        return;
    }

    // Radial: a fan about the midpoint from twelve o'clock, clockwise (counter-clockwise when
    // reversed), cut by the content rectangle.
    const float sweep = timer->getSweepDegrees();
    // With no sweep there is nothing to show, and the loops below would build a fan of no width.
    if (std::fabs(sweep) <= 0.0f) return;
    CachedTexture* tex = image(sprite->getImageName(), size);
    if (!tex) return;
    const Vec2 mid = timer->getMidpoint();
    const Vec2 centre(box.getMinX() + mid.x * size.width, box.getMinY() + mid.y * size.height);
    // Follows a ray from the centre to the side it meets first, the smallest t of the sides it
    // heads for. In a 100 x 50 box with the centre in the middle, 90 degrees gives t 50 and the
    // point (100, 25), and 45 degrees gives t 35.4 and (75, 50). The small limits avoid dividing
    // by almost zero when the ray runs along a side.
    auto boundaryPoint = [&](float degrees) {
        const float rad = degrees * 3.14159265358979f / 180.0f;
        const Vec2 dir(std::sin(rad), std::cos(rad)); // clockwise from up, y up
        float t = 1e30f;
        if (dir.x > 1e-6f) t = std::min(t, (box.getMaxX() - centre.x) / dir.x);
        if (dir.x < -1e-6f) t = std::min(t, (box.getMinX() - centre.x) / dir.x);
        if (dir.y > 1e-6f) t = std::min(t, (box.getMaxY() - centre.y) / dir.y);
        if (dir.y < -1e-6f) t = std::min(t, (box.getMinY() - centre.y) / dir.y);
        if (t > 1e29f) t = 0.0f;
        // A centre outside the box can make t negative; the point then stays at the centre instead
        // of going backwards.
        return centre + dir * std::max(0.0f, t);
    };
    // Angles of the rectangle's corners seen from the centre (clockwise from up).
    std::vector<float> corners;
    for (const Vec2& c : {Vec2(box.getMinX(), box.getMinY()), Vec2(box.getMaxX(), box.getMinY()),
                          Vec2(box.getMaxX(), box.getMaxY()), Vec2(box.getMinX(), box.getMaxY())}) {
        const Vec2 d = c - centre;
        // x comes first in atan2 so that angles are measured clockwise from up, as boundaryPoint
        // expects.
        float deg = std::atan2(d.x, d.y) * 180.0f / 3.14159265358979f;
        if (deg < 0.0f) deg += 360.0f;
        corners.push_back(deg);
    }
    std::vector<float> angles;
    const float step = sweep > 0.0f ? 3.0f : -3.0f;
    // A point is set every 3 degrees, short of the end, which is added exactly below. A sweep of
    // 90 gives 0 to 87 here.
    for (float t = 0.0f; std::fabs(t) < std::fabs(sweep); t += step) angles.push_back(t);
    for (float c : corners) {
        const float signed_ = sweep > 0.0f ? c : c - 360.0f;
        // Corners inside the sweep need points of their own, or the fan would cut them off with a
        // straight line between two steps. For a reversed sweep a corner at 300 degrees is met at
        // -60.
        if (std::fabs(signed_) < std::fabs(sweep)) angles.push_back(signed_);
    }
    angles.push_back(sweep);
    // The fan joins neighbouring points, so they must run in the direction of the sweep. A corner
    // that falls on a step gives the same point twice and a triangle without area.
    if (sweep > 0.0f)
        std::sort(angles.begin(), angles.end());
    else
        std::sort(angles.begin(), angles.end(), std::greater<float>());

    // The centre has to be the first point, as texturedFan turns its triangles about index 0.
    std::vector<Vec2> points{centre};
    for (float deg : angles) points.push_back(boundaryPoint(deg));
    texturedFan(m, points, box, tex->texture.get(), color);
    ++drawn_;
}

namespace {

// A text whose middle lies on the placeholder it belongs to but whose ink runs past that box's
// left or right edge (the art would cut it there, or it would hang off a panel) is squeezed about
// its middle until it and its ring stay two pixels inside; not below 60 % of its width. `x` and `w` are the
// line's left and width in the label's units, `ink` its glyphs' ink in a texture `texW` wide.
void fitInto(const SDL_Rect& box, const AffineTransform& m, const SDL_Rect& ink, int texW, float ring,
             float& x, float& w) {
    if (box.w <= 4 || ink.w <= 0 || texW <= 0 || w <= 0.0f) return;
    const float unit = w / static_cast<float>(texW);
    const float a = m.apply(Vec2(x + static_cast<float>(ink.x) * unit, 0.0f)).x;
    const float b = m.apply(Vec2(x + static_cast<float>(ink.x + ink.w) * unit, 0.0f)).x;
    const float left = std::min(a, b), right = std::max(a, b);
    const float middle = m.apply(Vec2(x + w * 0.5f, 0.0f)).x;
    const float lo = static_cast<float>(box.x) + 2.0f + ring,
                hi = static_cast<float>(box.x + box.w) - 2.0f - ring;
    if (middle <= lo || middle >= hi || (left >= lo && right <= hi)) return;
    const float k = std::min((middle - lo) / (middle - std::min(left, middle - 1e-3f)),
                             (hi - middle) / (std::max(right, middle + 1e-3f) - middle));
    if (k >= 1.0f || k < 0.6f) return;
    const float mid = x + w * 0.5f;
    w *= k;
    x = mid - w * 0.5f;
}

} // namespace

void SceneRenderer::drawLabel(const Label* label, const AffineTransform& m, float alpha) {
    const auto& lines = label->getLines();
    if (lines.empty()) return;
    const float fontSize = label->getFontSize();
    if (!(fontSize > 0.0f)) return;

    // Pixels per local unit, and the pixel size the text is rendered at.
    const float scale = std::sqrt(std::fabs(determinant(m)));
    const int px = quantisePixelSize(fontSize * scale);
    if (px <= 0) return;
    const float renderScale = static_cast<float>(px) / fontSize;

    std::string path = fonts_.resolve(label->getFontName(), label->isSystemFont());
    if (!fonts_.open(path, px)) path = FontLibrary::systemFontPath(false);
    if (!fonts_.open(path, px)) return;

    const Size content = label->getContentSize();
    const float border = static_cast<float>(label->getOutlineWidth());
    const float boxH = std::max(0.0f, content.height - 2.0f * border);
    const float lineH = label->getLineHeight();
    const float textH = lineH * static_cast<float>(lines.size());

    float top = content.height - border; // top of the first line, y up
    switch (label->getVerticalAlignment()) {
    case TextVAlignment::Top:
        break;
    case TextVAlignment::Center:
        top = border + (boxH + textH) * 0.5f;
        break;
    case TextVAlignment::Bottom:
        top = border + textH;
        break;
    }

    const Color4B& tc = label->getTextColor();
    const Color3B& nc = label->getColor();
    const SDL_Color fill{static_cast<Uint8>(tc.r * nc.r / 255), static_cast<Uint8>(tc.g * nc.g / 255),
                         static_cast<Uint8>(tc.b * nc.b / 255), toByte(tc.a * alpha)};
    int outlinePx = border > 0.0f ? std::max(1, static_cast<int>(std::lround(border * renderScale))) : 0;
    const Color4B& oc = label->getOutlineColor();
    SDL_Color outline{oc.r, oc.g, oc.b, toByte(oc.a * alpha)};
    if (assetFolder_.empty() && outlinePx == 0) {
        // Without art the boxes behind a text can be any colour: a ring of the opposite lightness
        // keeps it readable on all of them.
        const float luminance = 0.299f * fill.r + 0.587f * fill.g + 0.114f * fill.b;
        outlinePx = std::max(2, px / 9);
        outline = luminance < 110.0f ? SDL_Color{255, 255, 255, fill.a} : SDL_Color{16, 16, 20, fill.a};
    }
    const float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    // Without art, a text on a placeholder stays on it (see fitInto).
    SDL_Rect sittingOn{0, 0, 0, 0};
    if (const auto* parent = dynamic_cast<const Sprite*>(label->getParent());
        assetFolder_.empty() && parent && parent->hasImage() && axisAligned(m)) {
        const AffineTransform pm = toPixels(parent->getNodeToWorldTransform());
        if (axisAligned(pm)) sittingOn = snapRect(pm, Rect(Vec2(), parent->getContentSize()));
    }

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const float lineTop = top - lineH * static_cast<float>(i);
        if (line.empty()) continue;
        CachedTexture* glyphs = text(path, px, 0, line);
        if (!glyphs) continue;
        // The engine lays text out with fixed metrics; a face that runs wider is squeezed into
        // the line's laid-out width, so the text stays inside the label's box.
        const float realW = static_cast<float>(glyphs->width) / renderScale;
        const float slotW = label->getLineWidth(i);
        float w = slotW > 0.0f ? std::min(realW, slotW) : realW;
        const float h = static_cast<float>(glyphs->height) / renderScale;
        float x = border + label->getLineOffsetX(i);
        if (label->getHorizontalAlignment() == TextHAlignment::Center)
            x += (slotW - w) * 0.5f;
        else if (label->getHorizontalAlignment() == TextHAlignment::Right)
            x += slotW - w;
        fitInto(sittingOn, m, glyphs->ink, glyphs->width, static_cast<float>(outlinePx) * scale / renderScale,
                x, w);
        const float squeeze = realW > 0.0f ? w / realW : 1.0f;
        const float yTop = lineTop - (lineH - h) * 0.5f;

        if (outlinePx > 0) {
            if (CachedTexture* ring = text(path, px, outlinePx, line)) {
                const float o = static_cast<float>(outlinePx) / renderScale;
                const Rect r(x - o * squeeze, yTop + o - static_cast<float>(ring->height) / renderScale,
                             static_cast<float>(ring->width) / renderScale * squeeze,
                             static_cast<float>(ring->height) / renderScale);
                texturedRect(m, r, ring->texture.get(), ring->width, ring->height, uv, outline, false, false);
            }
        }
        texturedRect(m, Rect(x, yTop - h, w, h), glyphs->texture.get(), glyphs->width, glyphs->height, uv,
                     fill, false, false);
        if (fill.a >= 40 && glyphs->ink.w > 0 && glyphs->ink.h > 0) {
            // Where its ink landed, for the captions to keep clear of it.
            const float sx = w / static_cast<float>(glyphs->width),
                        sy = h / static_cast<float>(glyphs->height);
            const Rect ink(x + static_cast<float>(glyphs->ink.x) * sx,
                           yTop - static_cast<float>(glyphs->ink.y + glyphs->ink.h) * sy,
                           static_cast<float>(glyphs->ink.w) * sx, static_cast<float>(glyphs->ink.h) * sy);
            Rect px = m.apply(ink);
            // With the ring around the glyphs.
            const float ring = static_cast<float>(outlinePx) * scale / renderScale;
            px = Rect(px.getMinX() - ring, px.getMinY() - ring, px.size.width + 2 * ring,
                      px.size.height + 2 * ring);
            LabelLine recorded;
            recorded.text.text = line;
            recorded.text.box.x = static_cast<int>(std::floor(px.getMinX()));
            recorded.text.box.y = static_cast<int>(std::floor(px.getMinY()));
            recorded.text.box.w = static_cast<int>(std::ceil(px.getMaxX())) - recorded.text.box.x;
            recorded.text.box.h = static_cast<int>(std::ceil(px.getMaxY())) - recorded.text.box.y;
            const SDL_Rect clip = currentClip();
            SDL_Rect inside;
            // Wholly outside (parked, on another page): not shown at all; partly: cut.
            if (!SDL_IntersectRect(&recorded.text.box, &clip, &inside))
                recorded.text.hidden = true;
            else
                recorded.text.clipped = inside.w != recorded.text.box.w || inside.h != recorded.text.box.h;
            // Hanging off the placeholder it sits on, even squeezed.
            const SDL_Rect& b = recorded.text.box;
            const int middle = b.x + b.w / 2;
            if (sittingOn.w > 4 && middle > sittingOn.x && middle < sittingOn.x + sittingOn.w &&
                (b.x < sittingOn.x || b.x + b.w > sittingOn.x + sittingOn.w))
                recorded.text.clipped = true;
            recorded.after = covers_.size();
            recorded.alpha = static_cast<float>(fill.a) / 255.0f;
            recorded.text.depth = depth_;
            labelLines_.push_back(std::move(recorded));
        }
    }
    ++drawn_;
}

void SceneRenderer::drawSkeleton(const SkeletonNode* skeleton, const AffineTransform& m, float alpha) {
    const Rect bounds = skeleton->getLocalBounds();
    if (bounds.size.width <= 0.0f || bounds.size.height <= 0.0f) return;
    // A skeleton the catalogue gives a look (a customer's figure, a button) is drawn as that
    // placeholder over its bounds; others as a translucent box with their animations' names.
    if (assetFolder_.empty() && imageEntry(skeleton->getSkeletonName()).themed) {
        // Its look may follow what it does: the catalogue's rules see "name:animation", with
        // ":hurrying" when it plays faster than its pace (a customer walking off).
        std::string doing = skeleton->getSkeletonName() + ":" + skeleton->getCurrentAnimationName(0);
        if (skeleton->getTimeScale() > 1.2f) doing += ":hurrying";
        const std::string& name = imageEntry(doing).look.state.empty() ? skeleton->getSkeletonName() : doing;
        drawImage(name, bounds.size, m * AffineTransform::translation(bounds.getMinX(), bounds.getMinY()),
                  alpha, Color3B(255, 255, 255), false, false);
        return;
    }
    const Color3B base = placeholderColor(skeleton->getSkeletonName());
    fillRect(m, bounds, rgba(base, 0.35f * alpha));
    outlineRect(m, bounds, rgba(base, alpha));

    std::string caption = skeleton->getSkeletonName();
    std::string animations;
    for (int track = 0; track < 8; ++track) {
        const std::string name = skeleton->getCurrentAnimationName(track);
        if (name.empty()) continue;
        if (!animations.empty()) animations += ", ";
        animations += name;
    }
    if (!animations.empty()) caption += ": " + animations;
    if (captionsShown_) {
        ImageLook look;
        look.caption = caption;
        const std::size_t before = captionRequests_.size();
        requestCaptions(look, m * AffineTransform::translation(bounds.getMinX(), bounds.getMinY()),
                        bounds.size, alpha);
        // The name alone when the animations' names do not fit.
        if (!animations.empty() && captionRequests_.size() > before)
            captionRequests_.back().texts.push_back(skeleton->getSkeletonName());
    }
    ++drawn_;
}

void SceneRenderer::drawParticles(const ParticleSystem* particles, const AffineTransform& m, float alpha) {
    if (!particles->isActive()) return;
    // Active particles are stood for by a diamond at the node's origin. Its corners are set in
    // output pixels, so it stays 12 pixels across at whatever scale the node has.
    const Vec2 c = m.apply(Vec2());
    const SDL_Color color = rgba(placeholderColor(particles->getFile()), alpha);
    const float r = 6.0f;
    SDL_Vertex v[4];
    const Vec2 corners[4] = {Vec2(c.x, c.y - r), Vec2(c.x + r, c.y), Vec2(c.x, c.y + r), Vec2(c.x - r, c.y)};
    for (int i = 0; i < 4; ++i)
        v[i] = SDL_Vertex{SDL_FPoint{corners[i].x, corners[i].y}, color, SDL_FPoint{0, 0}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    submitGeometry(nullptr, v, 4, indices, 6);
    ++drawn_;
}

void SceneRenderer::drawNotice(const std::string& message) {
    if (!renderer_ || message.empty()) return;
    // The notice may cover the letterbox bars, so SDL's clip is lifted. clips_ is left alone; the
    // next drawFrame resets both.
    SDL_RenderSetClipRect(renderer_, nullptr);
    const Size out = outputSize();
    const int px = std::max(12, static_cast<int>(std::lround(22.0f * out.height / kDesignHeight)));
    float width = out.width * 0.6f;
    // The text is measured in the face and size pixelText will use, and one text height is added
    // on both sides. If the font cannot be opened or measured, the box takes 60 percent of the
    // output's width.
    if (TTF_Font* font = fonts_.open(FontLibrary::systemFontPath(true), px)) {
        int tw = 0, th = 0;
        if (TTF_SizeUTF8(font, message.c_str(), &tw, &th) == 0)
            width = std::min(out.width * 0.95f, static_cast<float>(tw) + 2.0f * px);
    }
    // On an output as high as kDesignHeight, px is 22 and the box 66 high, and the text starts
    // 13.2 pixels above the middle.
    const float height = static_cast<float>(px) * 3.0f;
    SDL_SetRenderDrawColor(renderer_, 20, 20, 28, 220);
    const SDL_FRect box{(out.width - width) * 0.5f, (out.height - height) * 0.5f, width, height};
    SDL_RenderFillRectF(renderer_, &box);
    SDL_SetRenderDrawColor(renderer_, 250, 200, 60, 255);
    SDL_RenderDrawRectF(renderer_, &box);
    pixelText(message, out.width * 0.5f, out.height * 0.5f - static_cast<float>(px) * 0.6f, px,
              SDL_Color{255, 255, 255, 255}, true);
}

// ---- Textures ----------------------------------------------------------------------------------

SceneRenderer::ImageEntry& SceneRenderer::imageEntry(const std::string& name) {
    ImageEntry& entry = images_[name];
    if (!entry.loaded) {
        entry.loaded = true;
        if (!assetFolder_.empty()) {
            SurfacePtr loaded(IMG_Load((assetFolder_ + "/" + name).c_str()));
            if (loaded)
                entry.source.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        }
        if (!entry.source) {
            entry.look = AssetCatalogue::instance().look(name);
            entry.hidden = entry.look.shape == "none";
            entry.themed = !entry.look.kind.empty();
            entry.veil = entry.look.shape == "veil";
            entry.dimmer = isDimmerImage(name);
            if (entry.look.coloured)
                entry.tone =
                    Color3B(static_cast<uint8_t>(entry.look.red), static_cast<uint8_t>(entry.look.green),
                            static_cast<uint8_t>(entry.look.blue));
        }
    }
    return entry;
}

namespace {

// Whether every pixel of a 32-bit ARGB surface is fully opaque.
bool allOpaque(SDL_Surface* surface) {
    // Another format counts as not opaque, which costs a blend but cannot draw wrongly.
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    for (int y = 0; y < surface->h; ++y) {
        // Rows are stepped by pitch, which may be larger than four bytes times the width. Alpha is
        // the top byte of an ARGB value.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] >> 24) != 0xFFu) return false;
    }
    return true;
}

} // namespace

SceneRenderer::CachedTexture* SceneRenderer::storeVariant(ImageEntry& entry, ImageVariant variant,
                                                          SurfacePtr surface) {
    // Uploads a surface and files it under its entry. A failure is filed as well, with no texture
    // and a size of 0, so that it is not tried again in each frame. The pointer leads into
    // entry.variants, so use it before another variant of the entry is stored or evicted.
    variant.tex.lastUsed = frame_;
    if (surface) {
        variant.tex.opaque = allOpaque(surface.get());
        variant.tex.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
        variant.tex.width = surface->w;
        variant.tex.height = surface->h;
        if (variant.tex.texture) {
            SDL_SetTextureBlendMode(variant.tex.texture.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(variant.tex.texture.get(), SDL_ScaleModeLinear);
        } else {
            // Zeroed so that the same number of pixels is added now and taken off at eviction.
            variant.tex.width = variant.tex.height = 0;
        }
    }
    imagePixels_ += static_cast<std::size_t>(variant.tex.width) * variant.tex.height;
    entry.variants.push_back(std::move(variant));
    CachedTexture& stored = entry.variants.back().tex;
    return stored.texture ? &stored : nullptr;
}

void SceneRenderer::copySized(CachedTexture& tex, const SDL_Rect* src, const SDL_Rect& dst, SDL_Color color) {
    // A fully opaque picture at full alpha looks the same copied or blended, and copying spares
    // reading the target. The mode is set on each call because one texture may be drawn faded at
    // one moment and solid at the next.
    SDL_SetTextureBlendMode(tex.texture.get(),
                            tex.opaque && color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Colour and alpha modulation stay on the texture, which several nodes can share, so both are
    // set before each copy.
    SDL_SetTextureColorMod(tex.texture.get(), color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(tex.texture.get(), color.a);
    SDL_RenderCopy(renderer_, tex.texture.get(), src, &dst);
}

// Gives the texture that texturedRect and texturedFan stretch or turn. It is marked natural, which
// keeps it apart from a sizedImage texture of the same numbers. Sizes are cut to whole units, so
// 100.2 and 100.9 share one.
SceneRenderer::CachedTexture* SceneRenderer::image(const std::string& name, const Size& size) {
    ImageEntry& entry = imageEntry(name);
    const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    for (ImageVariant& v : entry.variants) {
        if (v.natural && v.width == w && v.height == h) {
            v.tex.lastUsed = frame_;
            return v.tex.texture ? &v.tex : nullptr;
        }
    }
    SurfacePtr surface;
    if (entry.source) {
        // Copied because storeVariant uses up the surface it is given, while the source is needed
        // again for other sizes. The copy has the picture's own size, not w and h.
        surface.reset(SDL_DuplicateSurface(entry.source.get()));
    } else {
        // Both sides shrink by one factor, so the shape is kept: 2048 x 512 becomes 1024 x 256.
        const float shrink = std::min(1.0f, kMaxPlaceholderSide / std::max(size.width, size.height));
        surface = makePlaceholder(name, std::max(1, static_cast<int>(std::lround(size.width * shrink))),
                                  std::max(1, static_cast<int>(std::lround(size.height * shrink))));
    }
    ImageVariant variant;
    variant.width = w;
    variant.height = h;
    variant.natural = true;
    return storeVariant(entry, std::move(variant), std::move(surface));
}

namespace {

// A copy of a 32-bit surface mirrored on either axis.
SurfacePtr mirrored(SDL_Surface* src, bool flipX, bool flipY) {
    // The copy has the source's format, which must have 32 bits a pixel since whole Uint32 values
    // are moved. In a row of 4, pixel 0 goes to 3 and 1 to 2.
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, src->w, src->h, 32, src->format->format));
    if (!out) return nullptr;
    for (int y = 0; y < src->h; ++y) {
        const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) +
                                                           static_cast<std::ptrdiff_t>(y) * src->pitch);
        auto* to =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) +
                                      static_cast<std::ptrdiff_t>(flipY ? src->h - 1 - y : y) * out->pitch);
        for (int x = 0; x < src->w; ++x) to[flipX ? src->w - 1 - x : x] = from[x];
    }
    return out;
}

} // namespace

SceneRenderer::CachedTexture* SceneRenderer::sizedImage(const std::string& name, int width, int height,
                                                        bool flipX, bool flipY) {
    ImageEntry& entry = imageEntry(name);
    // Placeholders are never mirrored; both flips together are a half turn, which they keep.
    if (!entry.source && flipX != flipY) flipX = flipY = false;
    for (ImageVariant& v : entry.variants) {
        if (!v.natural && v.width == width && v.height == height && v.flipX == flipX && v.flipY == flipY) {
            v.tex.lastUsed = frame_;
            return v.tex.texture ? &v.tex : nullptr;
        }
    }
    if (static_cast<long long>(width) * height > kMaxSizedPixels) return nullptr;
    if (frame_ >= entry.madeSince + kResizeFrames) {
        entry.madeSince = frame_;
        entry.made = 0;
    }
    if (entry.made >= kMaxResizes) return nullptr;
    ++entry.made;

    SurfacePtr surface;
    if (entry.source) {
        SDL_Surface* src = entry.source.get();
        if (src->w == width && src->h == height) {
            surface.reset(SDL_DuplicateSurface(src));
        } else {
            surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
            if (surface && SDL_SoftStretchLinear(src, nullptr, surface.get(), nullptr) != 0)
                SDL_SoftStretch(src, nullptr, surface.get(), nullptr);
        }
        if (surface && (flipX || flipY)) surface = mirrored(surface.get(), flipX, flipY);
    } else {
        surface = makePlaceholder(name, width, height);
        if (surface && flipX && flipY) surface = mirrored(surface.get(), true, true);
    }
    ImageVariant variant;
    variant.width = width;
    variant.height = height;
    variant.flipX = flipX;
    variant.flipY = flipY;
    return storeVariant(entry, std::move(variant), std::move(surface));
}

namespace {

// Placeholder shapes, drawn into a 32-bit surface of the drawn size.
struct Canvas {
    // Borrowed from makePlaceholder, which owns it; w and h are its size in pixels.
    SDL_Surface* surface;
    int w, h;
    Uint32 pixel(const Color3B& c, int alpha = 255) const {
        return SDL_MapRGBA(surface->format, c.r, c.g, c.b, static_cast<Uint8>(alpha));
    }
    void row(int x, int y, int width, Uint32 value) const {
        SDL_Rect r{x, y, width, 1};
        if (r.w > 0) SDL_FillRect(surface, &r, value);
    }
};

// Factors above 1 stop at full brightness: 240 scaled by 1.2 gives 255.
Color3B scaled(const Color3B& c, float k) {
    return Color3B(toByte(c.r * k), toByte(c.g * k), toByte(c.b * k));
}

// A filled ellipse inside x0, y0, w, h.
void fillEllipse(const Canvas& cv, int x0, int y0, int w, int h, Uint32 value) {
    const float rx = static_cast<float>(w) * 0.5f, ry = static_cast<float>(h) * 0.5f;
    for (int y = 0; y < h; ++y) {
        // Taken at the middle of the row. For a 10 x 10 ellipse row 0 has dy -0.9 and half width
        // 2, so it fills 4 pixels from x 3. With no height the loop does not run, so ry is never
        // zero here.
        const float dy = (static_cast<float>(y) + 0.5f - ry) / ry;
        if (std::fabs(dy) > 1.0f) continue;
        const int half = static_cast<int>(std::lround(rx * std::sqrt(1.0f - dy * dy)));
        cv.row(x0 + static_cast<int>(std::lround(rx)) - half, y0 + y, 2 * half, value);
    }
}

void boxShape(const Canvas& cv, const Color3B& fill, int radius) {
    // The edge is a darker box left showing around a smaller one. Shapes under 12 pixels get no
    // border, so the second fill covers the first entirely.
    const int border = std::min(cv.w, cv.h) >= 12 ? 2 : 0;
    // At most a fifth of the shorter side, so a box 40 high is rounded by 8 although 10 was asked
    // for. The inner radius is less by the border, which keeps the edge even around the corner.
    radius = std::min(radius, std::min(cv.w, cv.h) / 5);
    fillRoundedBox(cv.surface, 0, 0, cv.w, cv.h, radius, cv.pixel(scaled(fill, 0.55f)));
    fillRoundedBox(cv.surface, border, border, cv.w - 2 * border, cv.h - 2 * border, radius - border,
                   cv.pixel(fill));
}

void drawBox(const Canvas& cv, const Color3B& fill, const ImageLook&) {
    boxShape(cv, fill, 10);
}

// Square corners: backgrounds and panels that fill their space (and copy as opaque blocks).
void drawPanel(const Canvas& cv, const Color3B& fill, const ImageLook&) {
    boxShape(cv, fill, 0);
}

void drawRound(const Canvas& cv, const Color3B& fill, const ImageLook&) {
    const int border = std::min(cv.w, cv.h) >= 12 ? 2 : 0;
    fillEllipse(cv, 0, 0, cv.w, cv.h, cv.pixel(scaled(fill, 0.55f)));
    fillEllipse(cv, border, border, cv.w - 2 * border, cv.h - 2 * border, cv.pixel(fill));
}

// A head over shoulders: a standing person seen from the front.
void drawFigure(const Canvas& cv, const Color3B& fill, const ImageLook&) {
    // In a 100 x 200 shape the head is 60 across and the body 90 wide, starting at 54. The head is
    // drawn last and covers the 6 rows where they overlap.
    const int head = std::max(2, std::min(cv.w * 6 / 10, cv.h * 3 / 10));
    const int headX = (cv.w - head) / 2;
    const int bodyTop = head * 9 / 10;
    const int bodyW = std::max(2, cv.w * 9 / 10);
    const Uint32 edge = cv.pixel(scaled(fill, 0.55f));
    fillRoundedBox(cv.surface, (cv.w - bodyW) / 2, bodyTop, bodyW, cv.h - bodyTop, bodyW / 3, edge);
    fillRoundedBox(cv.surface, (cv.w - bodyW) / 2 + 2, bodyTop + 2, bodyW - 4, cv.h - bodyTop - 4,
                   bodyW / 3 - 2, cv.pixel(fill));
    fillEllipse(cv, headX, 0, head, head, edge);
    fillEllipse(cv, headX + 2, 2, head - 4, head - 4, cv.pixel(scaled(fill, 1.15f)));
}

// Scenery: a faint fill inside a clear edge, so that what stands behind it still shows.
void drawOutline(const Canvas& cv, const Color3B& fill, const ImageLook&) {
    const int radius = std::min(10, std::min(cv.w, cv.h) / 5);
    // Small shapes keep a border of 1, unlike boxShape's 0, since without it the faint fill would
    // leave no clear edge.
    const int border = std::min(cv.w, cv.h) >= 12 ? 2 : 1;
    fillRoundedBox(cv.surface, 0, 0, cv.w, cv.h, radius, cv.pixel(scaled(fill, 0.6f), 170));
    SDL_Rect inner{border, border, cv.w - 2 * border, cv.h - 2 * border};
    if (inner.w > 0 && inner.h > 0) {
        // The inside is cleared first, then tinted faintly.
        fillRoundedBox(cv.surface, inner.x, inner.y, inner.w, inner.h, radius - border, cv.pixel(fill, 0));
        fillRoundedBox(cv.surface, inner.x, inner.y, inner.w, inner.h, radius - border, cv.pixel(fill, 40));
    }
}

// A wheel of equal segments, the first centred at twelve o'clock, then clockwise; alternate
// segments lighter, and each of its own hue, so that the one under a pointer can be told by colour.
void drawWheel(const Canvas& cv, const Color3B& fill, const ImageLook& look) {
    const int n = std::max(2, static_cast<int>(look.segments.size()));
    const float cx = static_cast<float>(cv.w) * 0.5f, cy = static_cast<float>(cv.h) * 0.5f;
    const float r = std::min(cx, cy);
    const Uint32 edge = cv.pixel(scaled(fill, 0.5f));
    std::vector<Uint32> tones;
    for (int i = 0; i < n; ++i) tones.push_back(cv.pixel(SceneRenderer::wheelSegmentTone(fill, i, n)));
    const float step = 360.0f / static_cast<float>(n);
    auto* pixels = static_cast<Uint8*>(cv.surface->pixels);
    for (int y = 0; y < cv.h; ++y) {
        auto* line = reinterpret_cast<Uint32*>(pixels + static_cast<std::ptrdiff_t>(y) * cv.surface->pitch);
        for (int x = 0; x < cv.w; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d > r) continue;
            float deg = std::atan2(dx, -dy) * 180.0f / 3.14159265f + step * 0.5f;
            if (deg < 0.0f) deg += 360.0f;
            const float within = std::fmod(deg, step);
            const bool rim = d > r - 3.0f || within < 1.5f || within > step - 1.5f;
            const int segment = static_cast<int>(deg / step) % n;
            line[x] = rim ? edge : tones[static_cast<std::size_t>(segment)];
        }
    }
}

// Leaves the cleared surface as it is; the unused parameters give it the signature the table
// needs.
void drawNothing(const Canvas&, const Color3B&, const ImageLook&) {}

// A spotlight: dark all over but for a clear round hole, ringed in the kind's colour, so that what
// it points at shows through (the renderer darkens the rest of the screen area with it).
void drawVeil(const Canvas& cv, const Color3B& fill, const ImageLook&) {
    SDL_FillRect(cv.surface, nullptr, cv.pixel(Color3B(0, 0, 0), SceneRenderer::kVeilAlpha));
    const int ring = std::max(2, std::min(cv.w, cv.h) / 40);
    const int inset = std::max(1, std::min(cv.w, cv.h) / 16);
    fillEllipse(cv, inset, inset, cv.w - 2 * inset, cv.h - 2 * inset, cv.pixel(fill, 230));
    fillEllipse(cv, inset + ring, inset + ring, cv.w - 2 * (inset + ring), cv.h - 2 * (inset + ring),
                cv.pixel(fill, 0));
}

// A front layer (a counter, a table edge over the whole screen): only a thin edge, so that the
// customers, orders and stations under it stay in sight.
void drawEdge(const Canvas& cv, const Color3B& fill, const ImageLook&) {
    const int edge = std::min(3, std::max(1, std::min(cv.w, cv.h) / 4));
    const Uint32 value = cv.pixel(fill, 150);
    for (int y = 0; y < cv.h; ++y) {
        if (y < edge || y >= cv.h - edge) {
            cv.row(0, y, cv.w, value);
        } else {
            cv.row(0, y, edge, value);
            cv.row(cv.w - edge, y, edge, value);
        }
    }
}

struct ShapeEntry {
    const char* name;
    void (*draw)(const Canvas&, const Color3B&, const ImageLook&);
    // Where the caption goes: in the top-left corner, or centred low on the shape.
    bool captionInCorner;
};
constexpr ShapeEntry kShapes[] = {
    {"box", drawBox, true},        {"panel", drawPanel, true},     {"round", drawRound, false},
    {"figure", drawFigure, false}, {"outline", drawOutline, true}, {"wheel", drawWheel, false},
    {"none", drawNothing, true},   {"veil", drawVeil, true},       {"frame", drawEdge, true},
};

const ShapeEntry& shapeOf(const std::string& name) {
    for (const ShapeEntry& e : kShapes)
        if (name == e.name) return e;
    return kShapes[0];
}

} // namespace

SurfacePtr SceneRenderer::makePlaceholder(const std::string& name, int w, int h) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return nullptr;
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 0));

    // Screen dimmers ("BlackBg.png" behind popups) are translucent black in the game's art; an
    // opaque box there would hide the screen behind the popup.
    if (isDimmerImage(name)) {
        SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, kDimmerAlpha));
        return surface;
    }

    const ImageLook& look = imageEntry(name).look;
    const Color3B fill = placeholderFill(name);
    const ShapeEntry& shape = shapeOf(look.shape);
    const Canvas canvas{surface.get(), w, h};
    shape.draw(canvas, fill, look);
    // A wheel's captions turn with it, so they are part of its texture; every other caption is
    // laid out when the frame is drawn (finishTexts). A spotlight and a front layer say nothing.
    if (!captionsShown_ || shape.draw != drawWheel) return surface;

    const std::string path = FontLibrary::systemFontPath(true);
    if (path.empty()) return surface;
    // Captions: white on a dark shadow, small, never wider than their room.
    auto caption = [&](const std::string& text, int px, int centreX, int y, int maxWidth) {
        if (text.empty() || maxWidth < 8) return;
        for (; px >= 8; --px) {
            TTF_Font* font = fonts_.open(path, px);
            if (!font) return;
            int tw = 0, th = 0;
            TTF_SizeUTF8(font, text.c_str(), &tw, &th);
            if (tw > maxWidth && px > 8) continue;
            SurfacePtr shadow(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{20, 20, 24, 255}));
            SurfacePtr ink(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}));
            if (!shadow || !ink) return;
            const int x = centreX - std::min(tw, maxWidth) / 2;
            SDL_Rect clip{0, 0, std::min(ink->w, maxWidth), ink->h};
            for (const auto& [dx, dy] :
                 {std::pair{1, 1}, std::pair{-1, 1}, std::pair{1, -1}, std::pair{-1, -1}}) {
                SDL_Rect at{x + dx, y + dy, 0, 0};
                SDL_BlitSurface(shadow.get(), &clip, surface.get(), &at);
            }
            SDL_Rect at{x, y, 0, 0};
            SDL_BlitSurface(ink.get(), &clip, surface.get(), &at);
            return;
        }
    };
    const int px = std::clamp(std::min(h / 4, w / 5), 8, 13);
    const int n = static_cast<int>(look.segments.size());
    const float r = static_cast<float>(std::min(w, h)) * 0.5f;
    const int segPx = std::clamp(static_cast<int>(r / 9.0f), 8, 18);
    for (int i = 0; i < n; ++i) {
        const float rad = static_cast<float>(i) * 2.0f * 3.14159265f / static_cast<float>(n);
        const int cx = static_cast<int>(static_cast<float>(w) * 0.5f + std::sin(rad) * r * 0.62f);
        const int cy = static_cast<int>(static_cast<float>(h) * 0.5f - std::cos(rad) * r * 0.62f);
        caption(look.segments[static_cast<std::size_t>(i)], segPx, cx, cy - segPx / 2,
                static_cast<int>(r * 0.7f));
    }
    caption(look.caption, px, w / 2, h / 2 - px / 2, w / 3);
    return surface;
}

namespace {

// The box of a text surface's ink: its pixels that are not nearly transparent.
SDL_Rect inkBox(SDL_Surface* surface) {
    SDL_Rect box{0, 0, 0, 0};
    if (!surface || surface->format->BytesPerPixel != 4) return box;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return box;
    int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
    const Uint32 amask = surface->format->Amask;
    const int ashift = surface->format->Ashift;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if (((row[x] & amask) >> ashift) < 64u) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (x1 >= x0 && y1 >= y0) box = SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return box;
}

} // namespace

SceneRenderer::CachedTexture* SceneRenderer::text(const std::string& fontPath, int pixelSize, int outline,
                                                  const std::string& line) {
    std::string key = fontPath;
    key += '\x1f';
    key += std::to_string(pixelSize);
    key += '\x1f';
    key += std::to_string(outline);
    key += '\x1f';
    key += line;
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture ? &it->second : nullptr;
    }
    CachedTexture entry;
    entry.lastUsed = frame_;
    if (TTF_Font* font = fonts_.open(fontPath, pixelSize)) {
        TTF_SetFontOutline(font, outline);
        // White glyphs, coloured when drawn.
        SurfacePtr surface(TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255}));
        TTF_SetFontOutline(font, 0);
        if (surface) {
            entry.ink = inkBox(surface.get());
            entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
            entry.width = surface->w;
            entry.height = surface->h;
            if (entry.texture) {
                SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
            }
        }
    }
    auto& stored = texts_[key] = std::move(entry);
    return stored.texture ? &stored : nullptr;
}

void SceneRenderer::submitGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int count,
                                   const int* indices, int indexCount) {
    // Every triangle is handed over turning the same way (the software rasteriser is not
    // indifferent to it).
    std::vector<int> ordered(indices, indices + indexCount);
    // Works on a copy of the indices; swapping the last two of a triangle turns it round without
    // touching its vertices or texture coordinates. (0,0), (0,10), (10,0) has cross -100 and is
    // swapped, giving a positive one.
    for (std::size_t i = 0; i + 2 < ordered.size(); i += 3) {
        const SDL_FPoint& p0 = vertices[ordered[i]].position;
        const SDL_FPoint& p1 = vertices[ordered[i + 1]].position;
        const SDL_FPoint& p2 = vertices[ordered[i + 2]].position;
        const float cross = (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
        if (cross < 0.0f) std::swap(ordered[i + 1], ordered[i + 2]);
    }
    SDL_RenderGeometry(renderer_, texture, vertices, count, ordered.data(), static_cast<int>(ordered.size()));
}

// ---- Primitives --------------------------------------------------------------------------------

void SceneRenderer::texturedRect(const AffineTransform& m, const Rect& local, SDL_Texture* texture,
                                 int texWidth, int texHeight, const float uv[4], SDL_Color color, bool flipX,
                                 bool flipY) {
    if (!texture || color.a == 0) return;
    // The part in 0..1 becomes whole texels, and one texel at least, so that a thin slice still
    // has something to copy.
    const int x0 = static_cast<int>(std::lround(uv[0] * static_cast<float>(texWidth)));
    const int y0 = static_cast<int>(std::lround(uv[1] * static_cast<float>(texHeight)));
    const int x1 = static_cast<int>(std::lround(uv[2] * static_cast<float>(texWidth)));
    const int y1 = static_cast<int>(std::lround(uv[3] * static_cast<float>(texHeight)));
    const SDL_Rect src{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    if (axisAligned(m)) {
        // Unturned: the box's pixels; a part that comes within a pixel of its drawn size is
        // copied unscaled, centred on where it belongs.
        SDL_Rect dst = snapRect(m, local);
        if (dst.w <= 0 || dst.h <= 0) return;
        const Rect exact = m.apply(local);
        // A 100-pixel text whose box runs from 20.3 to 120.9 is copied 100 wide from x 21, so its
        // glyphs are not blurred by a stretch of less than a pixel.
        if (std::fabs(exact.size.width - static_cast<float>(src.w)) < 1.0f &&
            std::fabs(exact.size.height - static_cast<float>(src.h)) < 1.0f) {
            dst = SDL_Rect{snap(exact.getMidX() - static_cast<float>(src.w) * 0.5f),
                           snap(exact.getMidY() - static_cast<float>(src.h) * 0.5f), src.w, src.h};
        }
        // A requested flip and a mirroring transform cancel out, as in drawImage; d is negative
        // for upright content.
        const int flip = ((flipX != (m.a < 0.0f)) ? SDL_FLIP_HORIZONTAL : 0) |
                         ((flipY != (m.d > 0.0f)) ? SDL_FLIP_VERTICAL : 0);
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        if (flip == 0)
            SDL_RenderCopy(renderer_, texture, &src, &dst);
        else
            SDL_RenderCopyEx(renderer_, texture, &src, &dst, 0.0, nullptr,
                             static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // Rotation and scale without skew: a rotated copy of the texture's part. (The software
    // renderer draws geometry that lands on an axis-aligned rectangle, a quarter turn for one,
    // as an unrotated copy, so quads go through geometry only when they are skewed.)
    const float lenX = std::hypot(m.a, m.b);
    const float lenY = std::hypot(m.c, m.d);
    // The two axes must stand at right angles, which makes their dot product zero. The limit grows
    // with the axis lengths, so it is a limit on the angle and not on the size.
    if (lenX > 0.0f && lenY > 0.0f && std::fabs(m.a * m.c + m.b * m.d) <= 1e-4f * lenX * lenY) {
        const float angle = std::atan2(m.b, m.a);
        const float cosA = std::cos(angle), sinA = std::sin(angle);
        // The texture's downward axis is local -y; it either follows the rotated frame or is
        // mirrored.
        const bool mirrorY = (-m.c * -sinA + -m.d * cosA) < 0.0f;
        const float w = lenX * local.size.width;
        const float h = lenY * local.size.height;
        const Vec2 centre = m.apply(Vec2(local.getMidX(), local.getMidY()));
        // The box before turning. With no pivot given SDL turns it about its centre, which is why
        // the centre is what gets transformed.
        const SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
        const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | ((mirrorY != flipY) ? SDL_FLIP_VERTICAL : 0);
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        const double degrees = static_cast<double>(angle) * 180.0 / 3.14159265358979;
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, std::fabs(degrees) < 1e-3 ? 0.0 : degrees, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
        return;
    }
    float u0 = uv[0], v0 = uv[1], u1 = uv[2], v1 = uv[3];
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    const Vec2 corners[4] = {Vec2(local.getMinX(), local.getMinY()), Vec2(local.getMaxX(), local.getMinY()),
                             Vec2(local.getMaxX(), local.getMaxY()), Vec2(local.getMinX(), local.getMaxY())};
    // In the order of the corners, from the lower left round to the upper left. The lower ones
    // take v1 because texture rows run downwards.
    const SDL_FPoint uvs[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = m.apply(corners[i]);
        v[i] = SDL_Vertex{SDL_FPoint{p.x, p.y}, color, uvs[i]};
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    // The tint is in the vertices here, so a modulation left on the texture by an earlier copy has
    // to be cleared or it would apply as well.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    submitGeometry(texture, v, 4, indices, 6);
}

void SceneRenderer::texturedFan(const AffineTransform& m, const std::vector<Vec2>& points, const Rect& box,
                                SDL_Texture* texture, SDL_Color color) {
    if (!texture || points.size() < 3 || color.a == 0) return;
    std::vector<SDL_Vertex> v;
    v.reserve(points.size());
    for (const Vec2& p : points) {
        const Vec2 px = m.apply(p);
        // SDL refuses texture coordinates outside 0..1, rounding errors included.
        const float u = std::clamp((p.x - box.getMinX()) / box.size.width, 0.0f, 1.0f);
        // Turned over because p.y runs up and texture coordinates run down.
        const float t = std::clamp(1.0f - (p.y - box.getMinY()) / box.size.height, 0.0f, 1.0f);
        v.push_back(SDL_Vertex{SDL_FPoint{px.x, px.y}, color, SDL_FPoint{u, t}});
    }
    std::vector<int> indices;
    // Points 0 to 4 give the triangles 0-1-2, 0-2-3 and 0-3-4, all sharing the centre.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        indices.push_back(0);
        indices.push_back(static_cast<int>(i));
        indices.push_back(static_cast<int>(i + 1));
    }
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    submitGeometry(texture, v.data(), static_cast<int>(v.size()), indices.data(),
                   static_cast<int>(indices.size()));
}

void SceneRenderer::fillRect(const AffineTransform& m, const Rect& local, SDL_Color color) {
    if (color.a == 0 || local.size.width <= 0.0f || local.size.height <= 0.0f) return;
    if (axisAligned(m)) {
        // Rounded like images are, so a colour layer and an image that share an edge meet without
        // a seam.
        const SDL_Rect dst = snapRect(m, local);
        if (dst.w <= 0 || dst.h <= 0) return;
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRect(renderer_, &dst);
        return;
    }
    const Vec2 corners[4] = {Vec2(local.getMinX(), local.getMinY()), Vec2(local.getMaxX(), local.getMinY()),
                             Vec2(local.getMaxX(), local.getMaxY()), Vec2(local.getMinX(), local.getMaxY())};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = m.apply(corners[i]);
        v[i] = SDL_Vertex{SDL_FPoint{p.x, p.y}, color, SDL_FPoint{0, 0}};
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    submitGeometry(nullptr, v, 4, indices, 6);
}

void SceneRenderer::outlineRect(const AffineTransform& m, const Rect& local, SDL_Color color) {
    if (color.a == 0) return;
    // The first corner is repeated at the end to close the line.
    const Vec2 corners[5] = {Vec2(local.getMinX(), local.getMinY()), Vec2(local.getMaxX(), local.getMinY()),
                             Vec2(local.getMaxX(), local.getMaxY()), Vec2(local.getMinX(), local.getMaxY()),
                             Vec2(local.getMinX(), local.getMinY())};
    SDL_FPoint points[5];
    for (int i = 0; i < 5; ++i) {
        const Vec2 p = m.apply(corners[i]);
        points[i] = SDL_FPoint{p.x, p.y};
    }
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderDrawLinesF(renderer_, points, 5);
}

void SceneRenderer::pixelText(const std::string& message, float x, float y, int pixelSize, SDL_Color color,
                              bool centred) {
    const std::string path = FontLibrary::systemFontPath(true);
    // x and y are output pixels, y being the top of the text, so no node transform is applied.
    CachedTexture* glyphs = text(path, pixelSize, 0, message);
    if (!glyphs) return;
    const float w = static_cast<float>(glyphs->width);
    const float h = static_cast<float>(glyphs->height);
    const float left = centred ? x - w * 0.5f : x;
    // A dark shadow one pixel down-right keeps the text readable on any colour.
    const SDL_FRect shadow{left + 1.0f, y + 1.0f, w, h};
    const SDL_FRect dst{left, y, w, h};
    // One white texture serves for both copies: tinted black at three quarters of the alpha, 191
    // for 255, then in the text's colour. The shadow has to come first to lie underneath.
    SDL_SetTextureColorMod(glyphs->texture.get(), 0, 0, 0);
    SDL_SetTextureAlphaMod(glyphs->texture.get(), static_cast<Uint8>(color.a * 3 / 4));
    SDL_RenderCopyF(renderer_, glyphs->texture.get(), nullptr, &shadow);
    SDL_SetTextureColorMod(glyphs->texture.get(), color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(glyphs->texture.get(), color.a);
    SDL_RenderCopyF(renderer_, glyphs->texture.get(), nullptr, &dst);
}

bool SceneRenderer::pushClip(const AffineTransform& m, const Rect& local) {
    // The view's box rounded as a sprite's would be: what lies inside it shows whole.
    SDL_Rect clip = snapRect(m, local);
    // SDL's clip is an upright rectangle, so a turned view is clipped to the box around it,
    // rounded outwards; content just outside its turned edges can still show.
    if (!axisAligned(m)) {
        const Rect r = m.apply(local);
        clip = SDL_Rect{static_cast<int>(std::floor(r.getMinX())), static_cast<int>(std::floor(r.getMinY())),
                        0, 0};
        clip.w = static_cast<int>(std::ceil(r.getMaxX())) - clip.x;
        clip.h = static_cast<int>(std::ceil(r.getMaxY())) - clip.y;
    }
    if (!clips_.empty()) {
        SDL_Rect both;
        // A nested view shows just what its parent shows too: 80 to 150 inside 0 to 100 leaves 80
        // to 100. On false nothing was pushed and the caller must not pop.
        if (!SDL_IntersectRect(&clip, &clips_.back(), &both)) return false;
        clip = both;
    }
    if (clip.w <= 0 || clip.h <= 0) return false;
    clips_.push_back(clip);
    SDL_RenderSetClipRect(renderer_, &clip);
    return true;
}

void SceneRenderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    // Restores the enclosing clip, which is already cut to its own parents, or lifts clipping when
    // the stack is empty.
    SDL_RenderSetClipRect(renderer_, clips_.empty() ? nullptr : &clips_.back());
}

// ---- Captions ----------------------------------------------------------------------------------

namespace {

bool overlaps(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Covers at least this opaque hide what is under them.
constexpr float kHidingAlpha = 0.5f;
// A caption dimmed below this (by translucent things over it) is not worth drawing.
constexpr float kReadableAlpha = 0.2f;

} // namespace

void SceneRenderer::beginTexts() {
    covers_.clear();
    captionRequests_.clear();
    labelLines_.clear();
    drawnTexts_.clear();
    placedCaptions_.clear();
    depth_ = 0;
    if (measured_.size() > 4096) measured_.clear();
}

void SceneRenderer::dimScreen() {
    // What lies under a dimmer over the whole screen is finished first, its captions included, so
    // that the dimmer darkens them with the rest and the popup above covers them.
    placeCaptions();
    ++depth_;
}

SDL_Rect SceneRenderer::currentClip() const {
    return clips_.empty() ? viewport_ : clips_.back();
}

void SceneRenderer::recordVeil(const SDL_Rect& hole, float alpha) {
    // A spotlight darkens the screen area all round its hole, as a dimmer would (a parked one
    // darkens nothing).
    for (const SDL_Rect& band : BandsAround(hole, viewport_)) recordCover(band, "panel", alpha, true);
}

void SceneRenderer::recordCover(const SDL_Rect& box, const std::string& shape, float alpha, bool dimmer) {
    if (box.w <= 0 || box.h <= 0 || alpha <= 0.0f) return;
    if (shape == "outline" || shape == "none" || shape == "frame") return; // these hide nothing
    SDL_Rect solid = box;
    if (shape == "round" || shape == "wheel") {
        // The box inside the ellipse.
        const int dx = static_cast<int>(std::lround(box.w * 0.147f)),
                  dy = static_cast<int>(std::lround(box.h * 0.147f));
        solid = SDL_Rect{box.x + dx, box.y + dy, box.w - 2 * dx, box.h - 2 * dy};
    } else if (shape == "figure") {
        // The body under the head.
        solid = SDL_Rect{box.x + box.w / 6, box.y + box.h * 35 / 100, box.w - box.w / 3, box.h * 55 / 100};
    }
    if (solid.w <= 0 || solid.h <= 0) return;
    covers_.push_back(Cover{solid, alpha, dimmer});
}

void SceneRenderer::requestCaptions(const ImageLook& look, const AffineTransform& m, const Size& size,
                                    float alpha) {
    if (!captionsShown_ || look.shape == "wheel" || look.shape == "none") return;
    const SDL_Rect owner = innerBox(m, Rect(Vec2(), size));
    const int outH = static_cast<int>(outputSize().height);
    // 13 pixels on a 768-pixel-high output, smaller on smaller boxes and outputs (never below 8).
    const int most =
        std::max(8, static_cast<int>(std::lround(13.0f * static_cast<float>(outH) / kDesignHeight)));
    CaptionRequest request;
    request.owner = owner;
    request.clip = currentClip();
    request.after = covers_.size();
    request.alpha = alpha;
    request.pixelSize = std::clamp(std::min(owner.h / 4, owner.w / 5), 8, most);
    request.low = !shapeOf(look.shape).captionInCorner;
    request.fixed = false;
    request.numbered = false;
    request.at = SDL_Point{0, 0};
    for (const ImageMark& mark : look.marks) {
        CaptionRequest at = request;
        const Vec2 p = m.apply(Vec2(mark.x, mark.y));
        at.texts = {mark.text};
        at.fixed = true;
        at.at = SDL_Point{static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
        at.pixelSize = most;
        captionRequests_.push_back(std::move(at));
    }
    if (owner.w < 16 || owner.h < 12) return;
    const std::string full = look.captionWithState();
    if (full.empty()) return;
    request.texts.push_back(full);
    request.numbered = look.numbered;
    // When the whole does not fit, the state's word alone still says what matters.
    if (!look.word.empty() && full != look.word) request.texts.push_back(look.word);
    captionRequests_.push_back(std::move(request));
}

SDL_Point SceneRenderer::measure(const std::string& text, int pixelSize) {
    std::string key = std::to_string(pixelSize);
    key += '\x1f';
    key += text;
    if (auto it = measured_.find(key); it != measured_.end()) return it->second;
    SDL_Point size{0, 0};
    const std::string path = FontLibrary::systemFontPath(true);
    if (TTF_Font* font = path.empty() ? nullptr : fonts_.open(path, pixelSize)) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0) size = SDL_Point{w, h};
    }
    measured_[key] = size;
    return size;
}

void SceneRenderer::drawCaption(const std::string& message, const SDL_Rect& box, int pixelSize, float alpha,
                                float tone) {
    // White on a dark shadow a pixel away on every diagonal, so that it reads on any colour: made
    // once per text and size, and copied whole.
    const std::string path = FontLibrary::systemFontPath(true);
    if (path.empty()) return;
    std::string key = path;
    key += "\x1f";
    key += std::to_string(pixelSize);
    key += "\x1f"
           "caption\x1f";
    key += message;
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        CachedTexture entry;
        if (TTF_Font* font = fonts_.open(path, pixelSize)) {
            SurfacePtr shadow(TTF_RenderUTF8_Blended(font, message.c_str(), SDL_Color{20, 20, 24, 255}));
            SurfacePtr ink(TTF_RenderUTF8_Blended(font, message.c_str(), SDL_Color{255, 255, 255, 255}));
            SurfacePtr surface;
            if (shadow && ink)
                surface.reset(
                    SDL_CreateRGBSurfaceWithFormat(0, ink->w + 2, ink->h + 2, 32, SDL_PIXELFORMAT_ARGB8888));
            if (surface) {
                SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 0));
                for (const auto& [dx, dy] :
                     {std::pair{2, 2}, std::pair{0, 2}, std::pair{2, 0}, std::pair{0, 0}}) {
                    SDL_Rect at{dx, dy, 0, 0};
                    SDL_BlitSurface(shadow.get(), nullptr, surface.get(), &at);
                }
                SDL_Rect at{1, 1, 0, 0};
                SDL_BlitSurface(ink.get(), nullptr, surface.get(), &at);
                entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
                entry.width = surface->w;
                entry.height = surface->h;
                if (entry.texture) SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
            }
        }
        it = texts_.emplace(key, std::move(entry)).first;
    }
    CachedTexture& glyphs = it->second;
    glyphs.lastUsed = frame_;
    if (!glyphs.texture) return;
    // Under a dimmer the caption is darkened as what lies under it was (its colours scaled), so
    // that a popup's dimmer darkens every pixel behind it.
    const Uint8 shade = toByte(255.0f * tone);
    SDL_SetTextureColorMod(glyphs.texture.get(), shade, shade, shade);
    SDL_SetTextureAlphaMod(glyphs.texture.get(), toByte(255.0f * alpha));
    const SDL_Rect at{box.x, box.y, glyphs.width, glyphs.height};
    SDL_RenderCopy(renderer_, glyphs.texture.get(), nullptr, &at);
}

bool SceneRenderer::hiddenAfter(const SDL_Rect& box, std::size_t after) const {
    // Whether something opaque drawn from `after` on hides the box wholly.
    for (std::size_t i = after; i < covers_.size(); ++i)
        if (!covers_[i].dimmer && covers_[i].alpha >= kHidingAlpha && contains(covers_[i].box, box))
            return true;
    return false;
}

void SceneRenderer::finishTexts() {
    placeCaptions();
    drawnTexts_.clear();
    for (LabelLine& line : labelLines_) {
        line.text.hidden = line.text.hidden || hiddenAfter(line.text.box, line.after);
        drawnTexts_.push_back(line.text);
    }
    for (PlacedCaption& placed : placedCaptions_) {
        placed.text.hidden = hiddenAfter(placed.text.box, placed.after);
        drawnTexts_.push_back(std::move(placed.text));
    }
    covers_.clear();
    captionRequests_.clear();
    labelLines_.clear();
    placedCaptions_.clear();
    depth_ = 0;
}

void SceneRenderer::placeCaptions() {
    if (captionRequests_.empty()) return;
    // How much of a caption there shows through what is drawn over it (0: it would be cut or
    // hidden), and how far the dimmers over it darken it.
    auto showing = [this](const SDL_Rect& box, std::size_t after, std::size_t end, float& tone) {
        float a = 1.0f;
        tone = 1.0f;
        for (std::size_t i = after; i < end; ++i) {
            const Cover& c = covers_[i];
            if (!overlaps(c.box, box)) continue;
            if (!c.dimmer && c.alpha >= kHidingAlpha) return 0.0f;
            if (c.dimmer)
                tone *= 1.0f - c.alpha;
            else
                a *= 1.0f - c.alpha;
        }
        return a;
    };
    // Captions keep clear of the texts drawn over the same dimmer (those under one lie behind).
    std::vector<SDL_Rect> taken;
    for (const LabelLine& line : labelLines_)
        if (line.text.depth == depth_ && !line.text.hidden && !hiddenAfter(line.text.box, line.after))
            taken.push_back(line.text.box);

    struct Placed {
        std::size_t request;
        std::string text;
        SDL_Rect box;
        int pixelSize;
        float alpha;
        float tone;
    };
    // Placeholders of one caption that ask to be told apart get a number each: the front row
    // (lowest on the screen) first, then from the left.
    std::unordered_map<std::string, std::vector<CaptionRequest*>> numbered;
    for (CaptionRequest& c : captionRequests_)
        if (c.numbered && !c.texts.empty() && overlaps(c.owner, c.clip))
            numbered[c.texts.front()].push_back(&c);
    for (auto& [caption, group] : numbered) {
        if (group.size() < 2) continue;
        std::sort(group.begin(), group.end(), [](const CaptionRequest* a, const CaptionRequest* b) {
            const int ay = a->owner.y + a->owner.h, by = b->owner.y + b->owner.h;
            return ay != by ? ay > by : a->owner.x < b->owner.x;
        });
        for (std::size_t i = 0; i < group.size(); ++i) {
            std::string& text = group[i]->texts.front();
            text.push_back(' ');
            text.append(std::to_string(i + 1));
        }
    }

    std::vector<Placed> placed;
    const int outH = static_cast<int>(outputSize().height);
    const int least =
        std::max(8, static_cast<int>(std::lround(9.0f * static_cast<float>(outH) / kDesignHeight)));
    // The caption drawn last sits on top: it chooses first.
    for (std::size_t k = captionRequests_.size(); k-- > 0;) {
        const CaptionRequest& c = captionRequests_[k];
        std::size_t dimmed = c.after;
        while (dimmed < covers_.size() &&
               !(covers_[dimmed].dimmer && contains(covers_[dimmed].box, viewport_)))
            ++dimmed;
        bool done = false;
        for (const std::string& text : c.texts) {
            for (int px = c.pixelSize; px >= std::min(least, c.pixelSize) && !done; --px) {
                const SDL_Point size = measure(text, px);
                if (size.x <= 0) break;
                const int bw = size.x + 2, bh = size.y + 2; // with the shadow
                const SDL_Rect& o = c.owner;
                std::vector<SDL_Point> spots;
                if (c.fixed) {
                    spots.push_back(SDL_Point{c.at.x - bw / 2, c.at.y - bh / 2});
                } else {
                    const bool fits = bw <= o.w - 6 && bh <= o.h - 4;
                    const int l = o.x + 3, r = o.x + o.w - 3 - bw, cx = o.x + (o.w - bw) / 2;
                    const int t = o.y + 2, b = o.y + o.h - 2 - bh, cy = o.y + (o.h - bh) / 2;
                    if (!fits) {
                    } else if (c.low) {
                        const int low = std::max(t, o.y + o.h - bh - std::max(3, o.h / 8));
                        spots = {{cx, low}, {cx, cy}, {cx, std::min(cy, t + o.h / 8)}};
                    } else {
                        spots = {{l, t}, {cx, t}, {r, t}, {l, b}, {cx, b}, {r, b}, {l, cy}, {cx, cy}};
                    }
                    // At the least size, a box with no room left for its caption has it just below.
                    if (px == std::min(least, c.pixelSize)) spots.push_back(SDL_Point{cx, o.y + o.h + 1});
                }
                for (const SDL_Point& p : spots) {
                    const SDL_Rect box{p.x, p.y, bw, bh};
                    if (!contains(c.clip, box)) continue;
                    bool free = true;
                    for (const SDL_Rect& other : taken)
                        if (overlaps(other, box)) {
                            free = false;
                            break;
                        }
                    if (!free) continue;
                    // The place is chosen among what is drawn over the box up to the first dimmer
                    // over the whole screen: a popup opened over it then darkens the caption where
                    // it was, or hides it, but never moves it.
                    float tone = 1.0f, beyondTone = 1.0f;
                    const float a = c.alpha * showing(box, c.after, dimmed, tone);
                    if (a < kReadableAlpha) continue;
                    const float beyond = showing(box, dimmed, covers_.size(), beyondTone);
                    done = true;
                    if (a * beyond < kReadableAlpha) break;
                    placed.push_back(Placed{k, text, box, px, a * beyond, tone * beyondTone});
                    // A pixel of room around it.
                    taken.push_back(SDL_Rect{box.x - 1, box.y - 1, box.w + 2, box.h + 2});
                    break;
                }
            }
            if (done) break;
        }
    }
    std::sort(placed.begin(), placed.end(),
              [](const Placed& a, const Placed& b) { return a.request < b.request; });
    for (const Placed& p : placed) {
        drawCaption(p.text, p.box, p.pixelSize, p.alpha, p.tone);
        PlacedCaption drawn;
        drawn.text.text = p.text;
        drawn.text.box = p.box;
        drawn.text.caption = true;
        drawn.text.depth = depth_;
        drawn.after = covers_.size();
        placedCaptions_.push_back(std::move(drawn));
    }
    captionRequests_.clear();
}

std::vector<std::string> SceneRenderer::textFaults(const std::vector<DrawnText>& texts) {
    std::vector<std::string> faults;
    auto quoted = [](const DrawnText& t) {
        return (t.caption ? "caption \"" : "text \"") + t.text + "\" at " + std::to_string(t.box.x) + "," +
               std::to_string(t.box.y) + " " + std::to_string(t.box.w) + "x" + std::to_string(t.box.h);
    };
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const DrawnText& a = texts[i];
        if (a.hidden) continue;
        if (a.clipped) faults.push_back("cut: " + quoted(a));
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const DrawnText& b = texts[j];
            // A text under a popup's dimmer lies behind what the popup shows.
            if (b.hidden || b.depth != a.depth) continue;
            SDL_Rect both;
            // Ink that touches by a pixel or two still reads.
            if (SDL_IntersectRect(&a.box, &b.box, &both) && both.w > 2 && both.h > 2)
                faults.push_back("overlap: " + quoted(a) + " and " + quoted(b));
        }
    }
    return faults;
}

} // namespace engine::desktop
