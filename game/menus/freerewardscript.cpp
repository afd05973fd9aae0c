/*
 * Asks for a rewarded advert for the free-reward slot and, in a static method that needs no
 * instance, pays the gold and refreshes the menu.
 */
#include "game/menus/freerewardscript.h"

#include "engine/core/world.h"
#include "game/data/player_stats.h"
#include "game/menus/admanager.h"
#include "game/menus/main_menu.h"

namespace bs {

void freerewardscript::watchvideo() {
  admanager::Of(world()).ShowRewardedVideAdGeneric(admanager::kFreeRewardSlot);
}

void freerewardscript::getreward(World& world) {
  PlayerStats::SetZLATO(world, PlayerStats::ZLATO(world) + kFreeGold);
  if (MainMenu* menu = MainMenu::instance(world)) menu->UpdateName();
}

}  // namespace bs
