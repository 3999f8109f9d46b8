#!/usr/bin/env python3
"""Writes the kitchens' order files data/Truck1.plist, data/Truck2.plist and data/Truck3.plist.

Usage:  python3 tools/make_orders.py [--out DIR] [--report]

Each file is an XML property list read by the order reader:

    root dict:   "Level<n>" for every global level n of the kitchen
    "Level<n>":  dict with the one entry "Customer"
    "Customer":  dict "1" .. "N", N = the level's customer count
    "<k>":       array of 1 or 2 integer DishIds, the order of the k-th customer called

The output is deterministic: every level draws from its own generator seeded with SEED and the
level number, so editing one level leaves the others untouched. Rerun after changing the data
below and commit the tool together with its output; tests/game/OrderFilesTest.cpp checks the files
against LevelManager's table.

Rules the generator keeps (and checks again before writing anything):
  * every ordinal 1..N present, N from the level table below (it must match LevelManager);
  * 1 or 2 dishes per order, equal pairs allowed;
  * only dishes the kitchen already has at that level (DISHES: first level of each dish);
  * the tutorial levels' first customers order exactly the dish their script teaches, one dish
    (level 1, 21 and 61 also fix the second customer: the drink taught next);
  * dishes-served levels carry at least target - N two-dish orders, plus a quarter of N as slack;
  * likes levels favour quick dishes (at most one topping, or a drink) and keep two-dish orders
    within the slack N - target;
  * coins levels get more two-dish orders the further into a kitchen they are, then more pairs and
    richer dishes until the orders pay the target with a margin: at the starting prices on the
    early levels, at fully upgraded prices on the later ones, which expect upgrades (combos come
    on top in play).
"""

import argparse
import math
import plistlib
import random
import sys
from pathlib import Path

SEED = 20240611

COINS, SERVED, LIKES = 1, 2, 3

# level: (type, target, customers), as in LevelManager's table.
LEVELS = {
    1: (1, 30, 6), 2: (2, 6, 7), 3: (1, 40, 8), 4: (1, 50, 8), 5: (1, 65, 9),
    6: (1, 70, 9), 7: (1, 90, 10), 8: (1, 125, 12), 9: (3, 9, 11), 10: (1, 128, 14),
    11: (1, 200, 16), 12: (1, 215, 14), 13: (2, 24, 15), 14: (1, 250, 14), 15: (1, 270, 16),
    16: (1, 320, 17), 17: (1, 345, 18), 18: (1, 370, 18), 19: (1, 385, 18), 20: (1, 400, 20),
    21: (1, 32, 6), 22: (1, 44, 8), 23: (2, 8, 7), 24: (1, 52, 7), 25: (1, 70, 8),
    26: (1, 85, 9), 27: (1, 100, 10), 28: (1, 88, 9), 29: (3, 9, 10), 30: (1, 115, 10),
    31: (1, 155, 11), 32: (1, 185, 12), 33: (1, 175, 11), 34: (1, 200, 11), 35: (1, 210, 12),
    36: (2, 22, 12), 37: (1, 235, 12), 38: (1, 230, 12), 39: (3, 12, 13), 40: (1, 230, 13),
    41: (1, 260, 14), 42: (1, 250, 14), 43: (1, 270, 14), 44: (1, 300, 16), 45: (3, 13, 13),
    46: (1, 320, 15), 47: (1, 260, 14), 48: (1, 350, 15), 49: (1, 325, 16), 50: (1, 345, 15),
    51: (1, 340, 16), 52: (2, 25, 15), 53: (1, 350, 16), 54: (3, 16, 17), 55: (1, 395, 17),
    56: (1, 435, 18), 57: (1, 440, 18), 58: (3, 16, 17), 59: (2, 30, 19), 60: (1, 490, 20),
    61: (1, 28, 6), 62: (1, 35, 7), 63: (1, 38, 6), 64: (1, 40, 7), 65: (1, 55, 7),
    66: (1, 62, 9), 67: (1, 78, 9), 68: (1, 75, 8), 69: (3, 8, 9), 70: (1, 100, 10),
    71: (1, 105, 10), 72: (1, 115, 11), 73: (1, 140, 12), 74: (1, 148, 12), 75: (1, 160, 13),
    76: (3, 12, 13), 77: (1, 190, 15), 78: (1, 180, 14), 79: (3, 15, 16), 80: (1, 200, 15),
    81: (1, 235, 16), 82: (2, 25, 15), 83: (1, 245, 16), 84: (3, 16, 17), 85: (1, 270, 16),
    86: (2, 29, 18), 87: (1, 305, 19), 88: (1, 285, 16), 89: (3, 17, 18), 90: (1, 380, 19),
    91: (2, 30, 18), 92: (1, 385, 19), 93: (3, 19, 20), 94: (1, 440, 21), 95: (1, 395, 19),
    96: (1, 405, 20), 97: (3, 21, 22), 98: (1, 450, 21), 99: (1, 480, 22), 100: (1, 450, 20),
}

KITCHEN_LEVELS = {1: range(1, 21), 2: range(21, 61), 3: range(61, 101)}

# Per kitchen, DishId: (first level it is ordered on, toppings on its base, or None for a drink).
DISHES = {
    1: {1: (1, 0), 9: (1, None), 3: (4, 1), 4: (7, 1), 2: (10, 1), 5: (12, 1), 6: (12, 2),
        7: (15, 2), 8: (15, 2)},
    2: {102: (21, 1), 119: (21, None), 112: (24, 1), 103: (28, 2), 113: (32, 2), 118: (38, None),
        104: (42, 2), 105: (42, 3), 114: (48, 2), 116: (48, 3), 115: (51, 2), 117: (51, 3)},
    3: {301: (61, 0), 317: (61, None), 311: (64, 0), 302: (68, 1), 312: (72, 1), 303: (75, 1),
        304: (75, 2), 316: (78, None), 313: (83, 1), 314: (88, 2), 315: (88, 2)},
}

# Orders the tutorial scripts expect, from the first customer on.
TUTORIAL_ORDERS = {
    1: [[1], [9]], 4: [[3]], 7: [[4]], 10: [[2]], 12: [[6]], 15: [[7]],
    21: [[102], [119]], 24: [[112]], 28: [[103]], 32: [[113]], 38: [[118]], 42: [[104]], 48: [[114]],
    61: [[301], [317]], 64: [[311]], 68: [[302]], 72: [[312]], 75: [[303]], 78: [[316]], 83: [[313]],
    88: [[314]],
}

# Food prices by upgrade level 0..3.
BASE_COINS = [5, 6, 7, 8]
TOPPING_COINS = [1, 2, 3, 4]
DRINK_COINS = [5, 7, 9, 11]

# Coins levels up to these are meant to be won at the starting prices; later ones need upgrades.
STARTING_PRICE_LEVELS = {1: 10, 2: 30, 3: 73}
# What a coins level's orders should pay against its target before combos: more two-dish orders
# up to PAIRS_MARGIN, then richer dishes up to RICHER_MARGIN (patience penalties eat into it,
# combos add to it).
PAIRS_MARGIN = 1.15
RICHER_MARGIN = 1.0

# Weights of a dish in a draw.
NEW_DISH_WEIGHT = 3    # a dish introduced within the last NEW_DISH_SPAN levels
NEW_DISH_SPAN = 3
QUICK_DISH_WEIGHT = 6  # on likes levels, against 1 for the others


def kitchen_of(level):
    for kitchen, levels in KITCHEN_LEVELS.items():
        if level in levels:
            return kitchen
    raise ValueError(f"level {level} belongs to no kitchen")


def available(kitchen, level):
    return [d for d, (first, _) in DISHES[kitchen].items() if first <= level]


def is_quick(kitchen, dish):
    toppings = DISHES[kitchen][dish][1]
    return toppings is None or toppings <= 1


def price(kitchen, dish, upgrade):
    toppings = DISHES[kitchen][dish][1]
    if toppings is None:
        return DRINK_COINS[upgrade]
    return BASE_COINS[upgrade] + toppings * TOPPING_COINS[upgrade]


def order_pay(kitchen, order, upgrade):
    return sum(price(kitchen, d, upgrade) for d in order)


def price_upgrade(kitchen, level):
    return 0 if level <= STARTING_PRICE_LEVELS[kitchen] else 3


def weights(kitchen, level, kind, dishes):
    out = []
    for d in dishes:
        if kind == LIKES:
            out.append(QUICK_DISH_WEIGHT if is_quick(kitchen, d) else 1)
        elif level - DISHES[kitchen][d][0] < NEW_DISH_SPAN:
            out.append(NEW_DISH_WEIGHT)
        else:
            out.append(1)
    return out


def min_pairs(level):
    kind, target, customers = LEVELS[level]
    return max(0, target - customers) if kind == SERVED else 0


def max_pairs(level):
    kind, target, customers = LEVELS[level]
    return max(0, customers - target) if kind == LIKES else customers


def make_level(level):
    kind, target, customers = LEVELS[level]
    kitchen = kitchen_of(level)
    rng = random.Random(SEED * 1000 + level)
    dishes = available(kitchen, level)
    w = weights(kitchen, level, kind, dishes)

    def draw():
        return rng.choices(dishes, weights=w)[0]

    fixed = TUTORIAL_ORDERS.get(level, [])
    free = list(range(len(fixed) + 1, customers + 1))

    levels = list(KITCHEN_LEVELS[kitchen])
    depth = levels.index(level) / (len(levels) - 1)
    if kind == SERVED:
        pairs = min(len(free), min_pairs(level) + math.ceil(customers / 4))
    elif kind == LIKES:
        pairs = min(len(free), max_pairs(level), customers // 6)
    else:
        pairs = round((0.3 + 0.5 * depth) * len(free))
    paired = set(rng.sample(free, pairs))

    orders = {k: list(order) for k, order in enumerate(fixed, start=1)}
    for k in free:
        orders[k] = [draw(), draw()] if k in paired else [draw()]

    if kind == COINS:
        upgrade = price_upgrade(kitchen, level)
        singles = [k for k in free if k not in paired]
        rng.shuffle(singles)
        def pay():
            return sum(order_pay(kitchen, o, upgrade) for o in orders.values())

        while singles and pay() < target * PAIRS_MARGIN:
            orders[singles.pop()].append(draw())
        # Still short with every order a pair: make cheaper dishes richer ones.
        top = max(price(kitchen, d, upgrade) for d in dishes)
        while pay() < target * RICHER_MARGIN:
            cheaper = [(k, i) for k in free for i, d in enumerate(orders[k])
                       if price(kitchen, d, upgrade) < top]
            if not cheaper:
                break
            k, i = rng.choice(cheaper)
            current = price(kitchen, orders[k][i], upgrade)
            orders[k][i] = rng.choice([d for d in dishes if price(kitchen, d, upgrade) > current])
    return orders


def check_level(level, orders):
    """Returns the rules a level's orders break (the same rules the C++ test checks)."""
    kind, target, customers = LEVELS[level]
    kitchen = kitchen_of(level)
    problems = []
    if sorted(orders) != list(range(1, customers + 1)):
        problems.append(f"ordinals are not 1..{customers}")
    allowed = set(available(kitchen, level))
    for k, order in orders.items():
        if not 1 <= len(order) <= 2:
            problems.append(f"customer {k} orders {len(order)} dishes")
        if any(d not in allowed for d in order):
            problems.append(f"customer {k} orders a dish not yet in the kitchen: {order}")
    for k, order in enumerate(TUTORIAL_ORDERS.get(level, []), start=1):
        if orders.get(k) != order:
            problems.append(f"tutorial customer {k} must order {order}, not {orders.get(k)}")
    pairs = sum(1 for o in orders.values() if len(o) == 2)
    if pairs < min_pairs(level):
        problems.append(f"{pairs} two-dish orders, the target needs {min_pairs(level)}")
    if pairs > max_pairs(level):
        problems.append(f"{pairs} two-dish orders, likes allow {max_pairs(level)}")
    if kind == LIKES:
        ordered = [d for o in orders.values() for d in o]
        quick = sum(1 for d in ordered if is_quick(kitchen, d))
        if 3 * quick < 2 * len(ordered):
            problems.append(f"only {quick} of {len(ordered)} dishes are quick")
    return problems


def report(level, orders):
    kind, target, customers = LEVELS[level]
    kitchen = kitchen_of(level)
    pairs = sum(1 for o in orders.values() if len(o) == 2)
    line = f"level {level:3} type {kind} target {target:3} customers {customers:2} pairs {pairs:2}"
    if kind == COINS:
        line += (f"  pay at start {sum(order_pay(kitchen, o, 0) for o in orders.values()):3}"
                 f"  at full {sum(order_pay(kitchen, o, 3) for o in orders.values()):3}"
                 f"  (priced at upgrade {price_upgrade(kitchen, level)})")
    return line


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=Path, default=Path(__file__).resolve().parent.parent / "data")
    parser.add_argument("--report", action="store_true", help="print a line per level")
    args = parser.parse_args()

    files = {}
    failed = False
    for kitchen, levels in KITCHEN_LEVELS.items():
        root = {}
        for level in levels:
            orders = make_level(level)
            for problem in check_level(level, orders):
                print(f"level {level}: {problem}", file=sys.stderr)
                failed = True
            if args.report:
                print(report(level, orders))
            root[f"Level{level}"] = {"Customer": {str(k): orders[k] for k in sorted(orders)}}
        files[kitchen] = root
    if failed:
        return 1

    args.out.mkdir(parents=True, exist_ok=True)
    for kitchen, root in files.items():
        with open(args.out / f"Truck{kitchen}.plist", "wb") as f:
            plistlib.dump(root, f, fmt=plistlib.FMT_XML, sort_keys=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
