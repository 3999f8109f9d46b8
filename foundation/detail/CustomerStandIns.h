/*
 * Creates scene nodes through Gen and reads customers' orders through Order. The Gen getters that
 * create a node also scale it, place it and attach it to the given parent before returning it.
 * GetOrder picks the order by the globals TRUCKNO and LEVEL and leaves the dishes in C_Food_Item
 * and C_Total_Order; GetOrderImage then turns such a dish id into an icon name. The unnamed
 * namespace gives each source file that includes this its own Gen and ParkPosition.
 */
#pragma once

// Temporary stand-ins for the scene toolkit (Gen) and the order reader (Order), with the same
// call signatures, used by Customer.cpp only while foundation/GeneratorClass2.h and
// foundation/Order.h are not in the tree. Delete this file once both have landed.

#include "engine/core/Node.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/FileUtils.h"
#include "foundation/GameState.h"

#include <algorithm>
#include <string>

namespace {

const engine::Vec2 ParkPosition{100000.0f, 100000.0f};

struct GeneratorClass2 {
    engine::Vec2 GetCenter(engine::Node* node) const { return node->getCenter(); }

    engine::Sprite* GetSprite(engine::Node* parent, float scale, const std::string& file,
                              const engine::Vec2& pos) const {
        engine::Sprite* sprite = engine::Sprite::create(file);
        // The parent is used without a check, so it must not be null; pos is in the parent's
        // space.
        parent->addChild(sprite);
        sprite->setScale(scale);
        sprite->setPosition(pos);
        return sprite;
    }

    engine::ProgressTimer* GetVerticalProgress(engine::Node* parent, float scale, const std::string& image,
                                               const engine::Vec2& pos, int kind) const {
        engine::ProgressTimer* bar = engine::ProgressTimer::create(image);
        bar->setType(engine::ProgressTimer::Type::Bar);
        // The midpoint is the end of the bar that stays put: kind 1 fixes the bottom, kind 2 the
        // top, and other kinds keep the timer's default.
        if (kind == 1) bar->setMidpoint(engine::Vec2(0.0f, 0.0f));
        if (kind == 2) bar->setMidpoint(engine::Vec2(0.0f, 1.0f));
        bar->setBarChangeRate(engine::Vec2(0.0f, 1.0f));
        bar->setPercentage(100.0f);
        bar->setScale(scale);
        bar->setPosition(pos);
        parent->addChild(bar);
        return bar;
    }

    engine::SkeletonNode* GetSpineAnimation(engine::Node* parent, float scale, const char* name,
                                            const engine::Vec2& pos, const char* animation) const {
        engine::SkeletonNode* node = engine::SkeletonNode::create(name, 1.0f);
        // The animation loops on track 1, so code that replaces it must use the same track.
        node->setAnimation(1, animation, true);
        node->setScale(scale);
        node->setPosition(pos);
        parent->addChild(node);
        return node;
    }
};

GeneratorClass2 Gen;

struct Order {
    static int GetOrder(int ordinal) {
        // Held by value for the whole function because dishes refers into it. Truck 2, level 25,
        // customer 3 reads Truck2.plist at Level25, Customer, 3.
        const engine::Value root =
            engine::FileUtils::getInstance().getValueFromFile("Truck" + std::to_string(TRUCKNO) + ".plist");
        const engine::Value& dishes =
            root["Level" + std::to_string(LEVEL)]["Customer"][std::to_string(ordinal)];
        // At most two dishes are taken: a list of three gives 2, an empty one gives 0.
        const int n = static_cast<int>(std::min<std::size_t>(dishes.size(), 2));
        C_Total_Order = n;
        // The list counts from 0 and C_Food_Item from 1. With one dish, slot 2 keeps its earlier
        // value, so readers must stop at C_Total_Order.
        for (int k = 1; k <= n; ++k) C_Food_Item[k] = dishes[static_cast<std::size_t>(k - 1)].asInt();
        return n;
    }

    static std::string GetOrderImage(int dishId) {
        struct Icon {
            int truck, dish;
            const char* image;
        };
        // The number in the file name does not follow from the id (dish 112 uses T2_OPFood6.png),
        // hence a table.
        static const Icon kIcons[] = {
            {1, 1, "T1_OP_Bread1.png"},  {1, 2, "T1_OP_Bread6.png"},  {1, 3, "T1_OP_Bread2.png"},
            {1, 4, "T1_OP_Bread4.png"},  {1, 5, "T1_OP_Bread8.png"},  {1, 6, "T1_OP_Bread7.png"},
            {1, 7, "T1_OP_Bread3.png"},  {1, 8, "T1_OP_Bread5.png"},  {1, 9, "T1_OP_Juice.png"},
            {2, 102, "T2_OPFood1.png"},  {2, 103, "T2_OPFood2.png"},  {2, 104, "T2_OPFood3.png"},
            {2, 105, "T2_OPFood4.png"},  {2, 112, "T2_OPFood6.png"},  {2, 113, "T2_OPFood7.png"},
            {2, 114, "T2_OPFood8.png"},  {2, 115, "T2_OPFood9.png"},  {2, 116, "T2_OPFood10.png"},
            {2, 117, "T2_OPFood11.png"}, {2, 118, "T2_OPFood12.png"}, {2, 119, "T2_OPFood13.png"},
            {3, 301, "T3_OPFood1.png"},  {3, 302, "T3_OPFood2.png"},  {3, 303, "T3_OPFood3.png"},
            {3, 304, "T3_OPFood4.png"},  {3, 311, "T3_OPFood5.png"},  {3, 312, "T3_OPFood6.png"},
            {3, 313, "T3_OPFood7.png"},  {3, 314, "T3_OPFood8.png"},  {3, 315, "T3_OPFood9.png"},
            {3, 316, "T3_OPFood10.png"}, {3, 317, "T3_OPFood11.png"},
        };
        for (const Icon& icon : kIcons) {
            if (icon.truck == TRUCKNO && icon.dish == dishId) return icon.image;
        }
        // No icon for this pair, for example dish 102 while TRUCKNO is 1; callers get an empty
        // name.
        return {};
    }
};

} // namespace
