/*
 * Creates ready-made nodes for the screens: sprites, progress timers, skeletons, particle effects,
 * labels, buttons and the animated tutorial pointers. The node factories follow one pattern, which
 * is to create the node, configure it, attach it to the parent if there is one and hand it back.
 * Pointers take another path: a public method builds the action, StartPointer adds a styled and
 * tagged sprite that runs it, and nothing is returned. The tag is therefore what the clear, hide
 * and show methods use to find a pointer again. PlayCompPar also reads the global MUSIC to decide
 * whether its sounds play.
 */
#include "foundation/GeneratorClass2.h"

#include "engine/core/Action.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/RandomGenerator.h"
#include "engine/widgets/Button.h"
#include "foundation/GameState.h"

#include <optional>
#include <string>

using engine::Vec2;

GeneratorClass2 Gen;

GeneratorClass2::~GeneratorClass2() = default;

namespace {

// Adds the node to the parent (when there is one), at the given z or the default one.
void Attach(engine::Node* parent, engine::Node* node, std::optional<int> z = std::nullopt) {
    // A null parent leaves the node unattached without complaint, so a factory can also build a
    // node that its caller adds later.
    if (!parent || !node) return;
    if (z)
        parent->addChild(node, *z);
    else
        parent->addChild(node);
}

engine::Sprite* PlaceSprite(engine::Node* parent, engine::Sprite* sprite, float scale, Vec2 pos,
                            std::optional<int> z) {
    Attach(parent, sprite, z);
    sprite->setScale(scale);
    sprite->setPosition(pos);
    return sprite;
}

// ---- Tutorial pointers ---------------------------------------------------------------------------

enum class PointerKind { Scale, ScaleTagged, Move, MoveTagged, DoubleMove, Arrow, Round, Jump };

// Look of one pointer kind. Rows are found by their kind and not by position, so the order of the
// table is free apart from its first row, which StyleOf falls back to.
struct PointerStyle {
    PointerKind kind;
    const char* image;
    std::optional<Vec2> anchor; // none: the sprite keeps the engine's default
    bool startsTransparent;     // opacity 0, faded in by its action
};

// What each pointer looks like; the actions are built by the functions below.
constexpr PointerStyle kPointerStyles[] = {
    {PointerKind::Scale, "Indication.png", Vec2(0.1f, 0.9f), false},
    {PointerKind::ScaleTagged, "Indication.png", Vec2(0.1f, 0.9f), false},
    {PointerKind::Move, "Indication.png", Vec2(0.2f, 0.9f), false},
    {PointerKind::MoveTagged, "Indication.png", Vec2(0.1f, 0.9f), false},
    {PointerKind::DoubleMove, "Indication.png", Vec2(0.2f, 0.9f), false},
    {PointerKind::Arrow, "arrowHint.png", Vec2(0.5f, -0.2f), true},
    {PointerKind::Round, "QX_8475318_CMN_UT_RedRoundHint.png", std::nullopt, false},
    {PointerKind::Jump, "IndicationA.png", Vec2(0.5f, 1.0f), false},
};

const PointerStyle& StyleOf(PointerKind kind) {
    for (const PointerStyle& style : kPointerStyles) {
        if (style.kind == kind) return style;
    }
    // Reached only by a kind that has no row; the eight kinds of today each have one.
    return kPointerStyles[0];
}

// Pointer speed of the sliding pointers, in points per second.
constexpr float kPointerSpeed = 600.0f;

// Makes the duration follow the distance, so short and long slides look equally fast: 300 points
// take 0.5 s and 900 points 1.5 s. Equal points give 0 s.
float SlideSeconds(Vec2 from, Vec2 to) {
    return from.distance(to) / kPointerSpeed;
}

// Creates the pointer sprite at ParkPosition (z 100, scale 1) with its style and tag, then runs
// the action on it.
void StartPointer(engine::Node* parent, PointerKind kind, int tag, engine::ActionPtr action) {
    // Without a parent no sprite is created, so the instruction methods may be called with null.
    if (!parent) return;
    const PointerStyle& style = StyleOf(kind);
    engine::Sprite* pointer = engine::Sprite::create(style.image);
    parent->addChild(pointer, kHintPointerZ);
    pointer->setScale(1.0f);
    // The pointer waits here until a Place in its action moves it, so during a start delay it does
    // not yet sit at its target.
    pointer->setPosition(ParkPosition);
    if (style.anchor) pointer->setAnchorPoint(*style.anchor);
    // Such a style needs an action that raises the opacity, as the FadeIn in SetArrowInstruction
    // does; with any other action the pointer would stay invisible.
    if (style.startsTransparent) pointer->setOpacity(0);
    // ClearInstruction finds the pointer by this tag. An earlier pointer with the same tag is not
    // removed here, so clear it before starting the next one.
    pointer->setTag(tag);
    pointer->stopAllActions();
    pointer->runAction(std::move(action));
}

using engine::DelayTime;
using engine::MoveBy;
using engine::MoveTo;
using engine::Place;
using engine::RepeatForever;
using engine::ScaleTo;
using engine::Sequence;

// Endless pulse at one place: up to peak in 0.3 s, back to 1 in 0.3 s, then the rest. A rest of
// 0.2 makes a cycle of 0.8 s, and a rest of 0 passes null in place of the delay. As it does not
// end by itself, it has to be the last step of a sequence.
engine::FiniteTimeActionPtr Pulse(Vec2 pos, float peak, float rest) {
    return RepeatForever::create(Sequence::create(Place::create(pos), ScaleTo::create(0.3f, peak),
                                                  ScaleTo::create(0.3f, 1.0f),
                                                  rest > 0.0f ? DelayTime::create(rest) : nullptr));
}

} // namespace

// A null node gives a default Vec2, so a caller that must tell this from a real centre has to
// check the node itself.
Vec2 GeneratorClass2::GetCenter(const engine::Node* node) const {
    return node ? node->getCenter() : Vec2();
}

// ---- Sprites ---------------------------------------------------------------------------------------

engine::Sprite* GeneratorClass2::GetSprite(engine::Node* parent, float scale, const std::string& file,
                                           Vec2 pos) {
    return PlaceSprite(parent, engine::Sprite::create(file), scale, pos, std::nullopt);
}

engine::Sprite* GeneratorClass2::GetSprite(engine::Node* parent, float scale, const std::string& file,
                                           Vec2 pos, int z) {
    return PlaceSprite(parent, engine::Sprite::create(file), scale, pos, z);
}

engine::Sprite* GeneratorClass2::GetSprite(engine::Node* parent, float scale, const std::string& file,
                                           Vec2 pos, int z, int opacity) {
    engine::Sprite* sprite = PlaceSprite(parent, engine::Sprite::create(file), scale, pos, z);
    // Clamped before the narrowing cast, which would otherwise wrap: 256 would become 0 and turn
    // an opaque sprite fully transparent. So -5 gives 0 and 300 gives 255.
    sprite->setOpacity(static_cast<uint8_t>(opacity < 0 ? 0 : opacity > 255 ? 255 : opacity));
    return sprite;
}

// For callers that know the position only later: the sprite stays at ParkPosition until they move
// it.
engine::Sprite* GeneratorClass2::GetSprite(engine::Node* parent, float scale, const std::string& file) {
    return PlaceSprite(parent, engine::Sprite::create(file), scale, ParkPosition, std::nullopt);
}

engine::Sprite* GeneratorClass2::GetSprite(engine::Node* parent, const std::string& file) {
    return PlaceSprite(parent, engine::Sprite::create(file), 1.0f, ParkPosition, std::nullopt);
}

// The overloads without a file create a sprite with no image, which the caller has to supply.
engine::Sprite* GeneratorClass2::GetSprite(engine::Node* parent, float scale, Vec2 pos) {
    return PlaceSprite(parent, engine::Sprite::create(), scale, pos, std::nullopt);
}

engine::Sprite* GeneratorClass2::GetSprite(engine::Node* parent, float scale, Vec2 pos, int z) {
    return PlaceSprite(parent, engine::Sprite::create(), scale, pos, z);
}

// Unlike the file overloads without a position, this one does not move the sprite to ParkPosition
// but leaves it where the engine puts a new node.
engine::Sprite* GeneratorClass2::GetSprite(engine::Node* parent, float scale) {
    engine::Sprite* sprite = engine::Sprite::create();
    Attach(parent, sprite);
    sprite->setScale(scale);
    return sprite;
}

engine::Sprite* GeneratorClass2::GetSprite(engine::Node* parent) {
    engine::Sprite* sprite = engine::Sprite::create();
    Attach(parent, sprite);
    return sprite;
}

// ---- Progress timers -------------------------------------------------------------------------------

engine::ProgressTimer* GeneratorClass2::GetHorizontalProgress(engine::Node* parent, float scale,
                                                              const std::string& image, Vec2 pos) {
    engine::ProgressTimer* bar = engine::ProgressTimer::create(image);
    bar->setType(engine::ProgressTimer::Type::Bar);
    // The midpoint on the left edge and a change rate along x only make the bar grow from left to
    // right; at 25 percent the left quarter shows. It starts empty.
    bar->setMidpoint(Vec2(0.0f, 0.5f));
    bar->setBarChangeRate(Vec2(1.0f, 0.0f));
    bar->setPercentage(0.0f);
    bar->setPosition(pos);
    bar->setScale(scale);
    Attach(parent, bar);
    return bar;
}

engine::ProgressTimer* GeneratorClass2::GetVerticalProgress(engine::Node* parent, float scale,
                                                            const std::string& image, Vec2 pos, int kind) {
    engine::ProgressTimer* bar = engine::ProgressTimer::create(image);
    bar->setType(engine::ProgressTimer::Type::Bar);
    // The midpoint is the edge that stays put as the percentage falls: the bottom for kind 1, the
    // top for kind 2. Any other kind keeps the timer's default midpoint.
    if (kind == 1) bar->setMidpoint(Vec2(0.0f, 0.0f));
    if (kind == 2) bar->setMidpoint(Vec2(0.0f, 1.0f));
    bar->setBarChangeRate(Vec2(0.0f, 1.0f));
    // Starts full, unlike the horizontal bar, so it suits a value that runs down.
    bar->setPercentage(100.0f);
    bar->setScale(scale);
    bar->setPosition(pos);
    Attach(parent, bar);
    return bar;
}

engine::ProgressTimer* GeneratorClass2::GetRadialProgress(engine::Node* parent, float scale,
                                                          const std::string& image, Vec2 pos) {
    engine::ProgressTimer* timer = engine::ProgressTimer::create(image);
    timer->setType(engine::ProgressTimer::Type::Radial);
    timer->setMidpoint(Vec2(0.5f, 0.5f));
    // Flips the direction of the sweep around the centre. This timer starts full as well.
    timer->setReverseDirection(true);
    timer->setPercentage(100.0f);
    timer->setPosition(pos);
    timer->setScale(scale);
    Attach(parent, timer);
    return timer;
}

// ---- Skeletons and particles -----------------------------------------------------------------------

engine::SkeletonNode* GeneratorClass2::GetSpineAnimation(engine::Node* parent, float scale, const char* name,
                                                         Vec2 pos, const char* animation) {
    // The name is the common stem of two files: "Chef" loads Chef.json and Chef.atlas. A null name
    // must be replaced first, since building a string from a null pointer is undefined.
    const std::string base = name ? name : "";
    engine::SkeletonNode* skeleton =
        engine::SkeletonNode::createWithJsonFile(base + ".json", base + ".atlas", 1.0f);
    // Plays in a loop on track 1, so code that swaps the animation later has to name the same
    // track.
    skeleton->setAnimation(1, animation ? animation : "", true);
    skeleton->setScale(scale);
    skeleton->setPosition(pos);
    Attach(parent, skeleton);
    return skeleton;
}

engine::SkeletonNode* GeneratorClass2::GetSpineAnimation(engine::Node* parent, float scale, const char* name,
                                                         Vec2 pos, const char* animation, int z) {
    // Passes no parent, so the inner call leaves the skeleton unattached and it is added once,
    // with the z order, on the next line.
    engine::SkeletonNode* skeleton = GetSpineAnimation(nullptr, scale, name, pos, animation);
    Attach(parent, skeleton, z);
    return skeleton;
}

void GeneratorClass2::PlayParAny(engine::Node* parent, const std::string& plist, Vec2 pos, bool relative,
                                 int z, float duration, int rotation) {
    engine::ParticleSystem* particles = engine::ParticleSystem::create(plist);
    particles->setPosition(pos);
    // Replaces the duration read from the plist, so the caller's value decides how long the effect
    // emits.
    particles->setDuration(duration);
    Attach(parent, particles, z);
    particles->setRotation(static_cast<float>(rotation));
    // The method returns nothing, so this tag on the parent's child is how other code can reach
    // the effect.
    particles->setTag(kParticleEffectTag);
    if (relative) particles->setPositionType(engine::ParticleSystem::PositionType::Relative);
}

// Shows a random celebration effect with a sound and, if voice is set, a spoken cheer. A null
// parent leaves the particles unattached and drops the voice, but the sound still plays. With the
// music off no random numbers are drawn for the sounds, so the sequence of later draws depends on
// that switch.
void GeneratorClass2::PlayCompPar(engine::Node* parent, Vec2 pos, bool voice) {
    engine::RandomGenerator& random = engine::RandomGenerator::getInstance();
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();

    engine::ParticleSystem* particles =
        engine::ParticleSystem::create("EventParticle" + std::to_string(random.randomInt(1, 2)) + ".plist");
    particles->setPosition(pos);
    Attach(parent, particles, kCelebrationZ);

    // These sounds follow the music switch, at full volume.
    if (MUSIC == 1)
        audio.play("EventCompleteSFX" + std::to_string(random.randomInt(1, 12)) + ".mp3", false, 1.0f);

    // The wait on the parent keeps a second cheer within 3 s from speaking again.
    if (voice && parent && parent->getNumberOfRunningActions() == 0) {
        // Serves purely as a marker that the test above counts. Any other action running on the
        // parent blocks the voice as well, and the wait starts even when the music is off.
        parent->runAction(engine::DelayTime::create(3.0f));
        if (MUSIC == 1)
            audio.play("vac_snd_" + std::to_string(random.randomInt(1, 16)) + ".mp3", false, 1.0f);
    }
}

// ---- Labels and buttons ----------------------------------------------------------------------------

engine::Label* GeneratorClass2::createLabel(engine::Node* parent, const std::string& text,
                                            const std::string& fontFile, Vec2 pos, float size,
                                            const engine::Color3B& colour, int z) {
    engine::Label* label = engine::Label::createWithTTF(
        text, fontFile, size, engine::Size(), engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    label->setPosition(pos);
    label->setColor(colour);
    Attach(parent, label, z);
    return label;
}

engine::Label* GeneratorClass2::createLabelSystem(engine::Node* parent, const std::string& text,
                                                  const std::string& fontName, Vec2 pos, float size,
                                                  const engine::Color3B& colour, int z) {
    // Takes the name of a system font where createLabel takes a font file. The remaining steps
    // match, so a change to one usually belongs in the other.
    engine::Label* label = engine::Label::createWithSystemFont(
        text, fontName, size, engine::Size(), engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    label->setPosition(pos);
    label->setColor(colour);
    Attach(parent, label, z);
    return label;
}

engine::Button* GeneratorClass2::GetButton(engine::Node* parent, float scale, const std::string& image,
                                           Vec2 pos) {
    engine::Button* button = engine::Button::create(image);
    button->setScale(scale);
    button->setPosition(pos);
    Attach(parent, button);
    // Turns off the press animation and its zoom, so the button keeps the scale given by the
    // caller.
    button->setPressedActionEnabled(false);
    button->setZoomScale(0.0f);
    // The button comes back disabled and deaf to touches; the caller has to switch both on before
    // it can react to a tap.
    button->setEnabled(false);
    button->setTouchEnabled(false);
    return button;
}

// ---- Tutorial pointers -----------------------------------------------------------------------------

void GeneratorClass2::SetScaleInstruction(engine::Node* parent, Vec2 pos, float delay) {
    StartPointer(parent, PointerKind::Scale, kHintPointerTag,
                 Sequence::create(DelayTime::create(delay), Pulse(pos, 1.1f, 0.2f)));
}

void GeneratorClass2::SetScaleInstruction(engine::Node* parent, Vec2 pos, int tag, float) {
    // The last parameter is unnamed and ignored: this pulse starts at once, where the overload
    // without a tag waits for its delay first.
    StartPointer(parent, PointerKind::ScaleTagged, tag, Pulse(pos, 1.1f, 0.2f));
}

void GeneratorClass2::SetMoveInstruction(engine::Node* parent, Vec2 from, Vec2 to, float delay) {
    // The slide takes 0.8 s whatever the distance, so a round lasts 1.1 s with the 0.3 s stop at
    // the end. Place then jumps back to the start without a visible return.
    StartPointer(parent, PointerKind::Move, kHintPointerTag,
                 Sequence::create(DelayTime::create(delay), RepeatForever::create(Sequence::create(
                                                                Place::create(from), MoveTo::create(0.8f, to),
                                                                DelayTime::create(0.3f)))));
}

void GeneratorClass2::SetMoveInstruction(engine::Node* parent, Vec2 from, Vec2 to, int tag, float) {
    // Here the speed is fixed instead of the time: a 300 point slide takes 0.5 s and the round 0.8
    // s. The trailing float is ignored.
    StartPointer(parent, PointerKind::MoveTagged, tag,
                 RepeatForever::create(Sequence::create(Place::create(from),
                                                        MoveTo::create(SlideSeconds(from, to), to),
                                                        DelayTime::create(0.3f))));
}

void GeneratorClass2::SetDoubleMoveInstruction(engine::Node* parent, Vec2 p1, Vec2 p2, Vec2 p3, float delay) {
    // Each leg gets its own duration, so the speed does not change at p2. With legs of 300 and 600
    // points a round lasts 0.1 + 0.5 + 1.0 + 0.2 = 1.8 s.
    StartPointer(parent, PointerKind::DoubleMove, kHintPointerTag,
                 Sequence::create(
                     DelayTime::create(delay),
                     RepeatForever::create(Sequence::create(
                         Place::create(p1), DelayTime::create(0.1f), MoveTo::create(SlideSeconds(p1, p2), p2),
                         MoveTo::create(SlideSeconds(p2, p3), p3), DelayTime::create(0.2f)))));
}

void GeneratorClass2::SetArrowInstruction(engine::Node* parent, Vec2 pos, int tag, float delay) {
    // The bob goes 15 points down and the same 15 up, so the moves cancel out, and Place at the
    // start of the round keeps rounding errors from adding up. A round lasts 0.9 s.
    StartPointer(parent, PointerKind::Arrow, tag,
                 Sequence::create(DelayTime::create(delay), engine::FadeIn::create(0.2f),
                                  RepeatForever::create(Sequence::create(
                                      Place::create(pos), MoveBy::create(0.4f, Vec2(0.0f, -15.0f)),
                                      MoveBy::create(0.3f, Vec2(0.0f, 15.0f)), DelayTime::create(0.2f)))));
}

void GeneratorClass2::SetRoundInstruction(engine::Node* parent, Vec2 pos, int tag, float) {
    // Pulses to 1.2 with no rest and ignores the float parameter.
    StartPointer(parent, PointerKind::Round, tag, Pulse(pos, 1.2f, 0.0f));
}

void GeneratorClass2::SetJumpInstruction(engine::Node* parent, Vec2 pos, float delay) {
    // The jump ends where it began, so the pointer makes two hops of 25 points on the spot in 0.4
    // s and then pauses for 0.5 s.
    StartPointer(parent, PointerKind::Jump, kHintPointerTag,
                 Sequence::create(DelayTime::create(delay),
                                  RepeatForever::create(Sequence::create(
                                      Place::create(pos), engine::JumpTo::create(0.4f, pos, 25.0f, 2),
                                      DelayTime::create(0.5f)))));
}

// Covers the pointers started by methods without a tag parameter, which share kHintPointerTag. A
// pointer given a tag of its own needs the other overload.
void GeneratorClass2::ClearInstruction(engine::Node* parent) {
    ClearInstruction(parent, kHintPointerTag);
}

void GeneratorClass2::ClearInstruction(engine::Node* parent, int tag) {
    if (!parent) return;
    // Removes one child per call and does nothing if no child has the tag, so clearing twice is
    // harmless. The true also asks for the pointer's actions to be cleaned up.
    if (engine::Node* pointer = parent->getChildByTag(tag)) parent->removeChild(pointer, true);
}

void GeneratorClass2::hide_indication(engine::Node* parent) {
    if (!parent) return;
    // The pointer stays a child and its action is not stopped here, so show_indication can bring
    // it back without building it anew. Pointers with another tag are left as they are.
    if (engine::Node* pointer = parent->getChildByTag(kHintPointerTag)) pointer->setVisible(false);
}

void GeneratorClass2::show_indication(engine::Node* parent) {
    if (!parent) return;
    // Has an effect only while the pointer still exists; after ClearInstruction a new one has to
    // be started.
    if (engine::Node* pointer = parent->getChildByTag(kHintPointerTag)) pointer->setVisible(true);
}
