#pragma once

#include <string>

namespace bs {

class AudioSource;
class World;

// Ties the scene's battle screen (the campaign level's when there is one, else the online one)
// to what the ships and guns read of it: the throttle, the scoreboard panel and the reload
// indicators. Safe to call again; every read looks the screen up anew.
void InstallBattleScreenHooks(World& world);

// The screens' click sound follows the player's sound switch.
void SetClickVolume(World& world, AudioSource* click, float on_volume);
void PlayClick(AudioSource* click);

// Whole minutes and two-digit seconds of a time left ("9:05"); negative times show as 0:00.
std::string MinutesSeconds(float seconds);

}  // namespace bs
