/*
 * Reads a customer's order from the kitchen's file and publishes it in the globals C_Food_Item and
 * C_Total_Order. GetOrder takes the kitchen and level from TRUCKNO and LEVEL, so both must be set
 * first. ReadDishes does the lookup and filtering and returns an empty list on failure, which
 * GetOrder replaces with the kitchen's first dish.
 */
#include "foundation/Order.h"

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/Value.h"
#include "foundation/Dishes.h"
#include "foundation/GameState.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kTag = "order";

std::vector<int> ReadDishes(int truck, int level, int ordinal) {
    const std::string name = "Truck" + std::to_string(truck) + ".plist";
    const std::string where =
        name + " Level" + std::to_string(level) + " customer " + std::to_string(ordinal);
    // Held until the function returns, because root below is a reference to the value it keeps
    // alive.
    const std::shared_ptr<const engine::Value> file =
        engine::FileUtils::getInstance().sharedValueFromFile(name);
    if (file == nullptr) {
        engine::Log::warning(kTag, "no order file " + name);
        return {};
    }
    const engine::Value& root = *file;
    const engine::Value& level_ = root["Level" + std::to_string(level)];
    if (!level_.isMap()) {
        engine::Log::warning(kTag, where + ": no such level");
        return {};
    }
    const engine::Value& order = level_["Customer"][std::to_string(ordinal)];
    if (!order.isArray()) {
        engine::Log::warning(kTag, where + ": no order");
        return {};
    }

    std::vector<int> dishes;
    for (const engine::Value& entry : order.asArray()) {
        const int id = entry.asInt();
        // Runs before the size check, so an unknown id does not use up a place: one unknown id
        // followed by two valid ones still gives two dishes.
        if (!FindDish(truck, id)) {
            engine::Log::warning(kTag, where + ": \"" + entry.asString() + "\" is no dish of this kitchen");
            continue;
        }
        if (static_cast<int>(dishes.size()) == Order::kMaxDishes) {
            engine::Log::warning(kTag, where + ": more than " + std::to_string(Order::kMaxDishes) +
                                           " dishes, the rest are dropped");
            break;
        }
        dishes.push_back(id);
    }
    if (dishes.empty()) engine::Log::warning(kTag, where + ": no dish");
    return dishes;
}

} // namespace

int Order::GetOrder(int ordinal) {
    const int truck = TRUCKNO;
    std::vector<int> dishes;
    // A first dish of 0 skips the file and leaves the list empty, so the count becomes 0.
    if (const int first = FirstDishOf(truck)) {
        dishes = ReadDishes(truck, LEVEL, ordinal);
        if (dishes.empty()) dishes.push_back(first);
    }

    // Clearing comes first so that a shorter order leaves no dish of the previous one behind; slot
    // 0 is not touched.
    for (int k = 1; k <= 4; ++k) C_Food_Item[k] = 0;
    for (std::size_t k = 0; k < dishes.size(); ++k) C_Food_Item[k + 1] = dishes[k];
    C_Total_Order = static_cast<int>(dishes.size());
    return C_Total_Order;
}

std::string Order::GetOrderImage(int dishId) {
    const DishInfo* dish = FindDish(TRUCKNO, dishId);
    return dish ? std::string(dish->orderIcon) : std::string();
}
