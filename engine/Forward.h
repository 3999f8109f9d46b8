#pragma once

// The engine's node, widget and touch classes, declared for headers that only point at them.
namespace engine {
class Action;
class Button;
class Label;
class Node;
class PageView;
class ParticleSystem;
class ProgressTimer;
class Scene;
class SkeletonNode;
class Sprite;
class Touch;
} // namespace engine
