#pragma once

#include "engine/Forward.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"

#include <string>

// Where nodes that must exist but stay out of sight are parked.
inline constexpr engine::Vec2 ParkPosition{100000.0f, 100000.0f};

// The tutorial pointer (HintPointer): its default tag and z-order.
inline constexpr int kHintPointerTag = 101;
inline constexpr int kHintPointerZ = 100;
// Tag of every particle effect made by PlayParAny.
inline constexpr int kParticleEffectTag = 369;
// Z-order of the celebration particles of PlayCompPar.
inline constexpr int kCelebrationZ = 50;

// The scene toolkit every screen builds its nodes with. Each factory creates the node, adds it to
// the parent passed in (when there is one), sets what its comment says and returns it; the caller
// keeps the pointer. The toolkit has no state of its own, so the order of calls is free.
//
// Its one object is the global `Gen`. It is a plain layer that is never added to a scene: building
// an engine layer during static initialisation touches nothing but the object itself, and its
// destructor at exit only reaches the director, which is never destroyed.
class GeneratorClass2 : public engine::Layer {
public:
    GeneratorClass2() = default;
    ~GeneratorClass2() override;
    const char* typeName() const override { return "GeneratorClass2"; }

    // Half the node's content size: its centre in its own space.
    engine::Vec2 GetCenter(const engine::Node* node) const;

    // ---- Sprites ---------------------------------------------------------------------------
    engine::Sprite* GetSprite(engine::Node* parent, float scale, const std::string& file, engine::Vec2 pos);
    engine::Sprite* GetSprite(engine::Node* parent, float scale, const std::string& file, engine::Vec2 pos,
                              int z);
    engine::Sprite* GetSprite(engine::Node* parent, float scale, const std::string& file, engine::Vec2 pos,
                              int z, int opacity);
    // At ParkPosition.
    engine::Sprite* GetSprite(engine::Node* parent, float scale, const std::string& file);
    engine::Sprite* GetSprite(engine::Node* parent, const std::string& file);
    // Empty sprites (no image): invisible holder nodes.
    engine::Sprite* GetSprite(engine::Node* parent, float scale, engine::Vec2 pos);
    engine::Sprite* GetSprite(engine::Node* parent, float scale, engine::Vec2 pos, int z);
    engine::Sprite* GetSprite(engine::Node* parent, float scale);
    engine::Sprite* GetSprite(engine::Node* parent);

    // ---- Progress timers -------------------------------------------------------------------
    // Bar filling left to right, empty.
    engine::ProgressTimer* GetHorizontalProgress(engine::Node* parent, float scale, const std::string& image,
                                                 engine::Vec2 pos);
    // Vertical bar, full: kind 1 fills from the bottom, kind 2 from the top, any other kind keeps
    // the engine's default midpoint.
    engine::ProgressTimer* GetVerticalProgress(engine::Node* parent, float scale, const std::string& image,
                                               engine::Vec2 pos, int kind);
    // Radial sweep about the centre, reversed, full.
    engine::ProgressTimer* GetRadialProgress(engine::Node* parent, float scale, const std::string& image,
                                             engine::Vec2 pos);

    // ---- Skeletons and particles -----------------------------------------------------------
    // Skeleton "<name>.json" + "<name>.atlas" at load scale 1, the animation looping on track 1.
    engine::SkeletonNode* GetSpineAnimation(engine::Node* parent, float scale, const char* name,
                                            engine::Vec2 pos, const char* animation);
    engine::SkeletonNode* GetSpineAnimation(engine::Node* parent, float scale, const char* name,
                                            engine::Vec2 pos, const char* animation, int z);
    // A particle effect with its emission time overridden, tagged kParticleEffectTag. With
    // `relative` its particles follow the emitter; otherwise the file's position type stays.
    void PlayParAny(engine::Node* parent, const std::string& plist, engine::Vec2 pos, bool relative, int z,
                    float duration, int rotation);
    // The celebration: one of the two event particles, an event sound when the music is on, and,
    // with `voice`, a spoken cheer that a 3-s wait on the parent keeps from repeating. Its sounds
    // follow the music switch and play at full volume.
    void PlayCompPar(engine::Node* parent, engine::Vec2 pos, bool voice);

    // ---- Labels and buttons ----------------------------------------------------------------
    // True-type label, left and top aligned, no fixed dimensions.
    engine::Label* createLabel(engine::Node* parent, const std::string& text, const std::string& fontFile,
                               engine::Vec2 pos, float size, const engine::Color3B& colour, int z);
    engine::Label* createLabelSystem(engine::Node* parent, const std::string& text,
                                     const std::string& fontName, engine::Vec2 pos, float size,
                                     const engine::Color3B& colour, int z);
    // A button drawn from one image; disabled and not touch-enabled, so the scene hit-tests it.
    engine::Button* GetButton(engine::Node* parent, float scale, const std::string& image, engine::Vec2 pos);

    // ---- Tutorial pointers (HintPointer) ---------------------------------------------------
    // Pulsing pointer at pos after `delay` seconds at ParkPosition.
    void SetScaleInstruction(engine::Node* parent, engine::Vec2 pos, float delay);
    void SetScaleInstruction(engine::Node* parent, engine::Vec2 pos, int tag, float unused);
    // Pointer sliding from `from` to `to` in 0.8 s, after `delay`.
    void SetMoveInstruction(engine::Node* parent, engine::Vec2 from, engine::Vec2 to, float delay);
    // Pointer sliding at 600 points a second.
    void SetMoveInstruction(engine::Node* parent, engine::Vec2 from, engine::Vec2 to, int tag, float unused);
    void SetDoubleMoveInstruction(engine::Node* parent, engine::Vec2 p1, engine::Vec2 p2, engine::Vec2 p3,
                                  float delay);
    void SetArrowInstruction(engine::Node* parent, engine::Vec2 pos, int tag, float delay);
    void SetRoundInstruction(engine::Node* parent, engine::Vec2 pos, int tag, float unused);
    void SetJumpInstruction(engine::Node* parent, engine::Vec2 pos, float delay);

    // Removes (with cleanup) the parent's first child with the tag, if any.
    void ClearInstruction(engine::Node* parent);
    void ClearInstruction(engine::Node* parent, int tag);
    // Hides / shows the parent's pointer with tag 101, if any.
    void hide_indication(engine::Node* parent);
    void show_indication(engine::Node* parent);
};

// The toolkit object every screen uses.
extern GeneratorClass2 Gen;
