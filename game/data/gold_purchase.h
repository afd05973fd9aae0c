#pragma once

#include <functional>
#include <string_view>

namespace bs {

class World;

// Buys something with gold: when the gold is at least the price, takes the price and runs
// `grant` (which writes what was bought) inside one batch of the preference store, so that the
// gold taken and the thing granted reach the disk in one save: a crash or a kill at any moment
// leaves either both or neither. Returns whether it was bought; too little gold, or a price
// below zero (logged under `what`), writes nothing.
bool BuyWithGold(World& world, int price, std::string_view what,
                 const std::function<void()>& grant);

}  // namespace bs
