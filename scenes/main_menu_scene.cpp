/*
 * Builds the main menu: a 3D background of sea and ships under a canvas of panels and windows.
 * BuildMainMenuScene makes the "MainMenu" object inactive, adds the menu's scripts to it, and
 * hands it to helpers that create widgets and store pointers to them in its fields. The buttons
 * capture such pointers and call back into MainMenu, which in some cases answers whether a window
 * may move. Order matters: later helpers need the gold text and the name field, and the object is
 * switched on once the wiring is complete.
 */
#include "scenes/main_menu_scene.h"

#include <array>
#include <string>

#include "content/art/ship_art.h"
#include "content/maps/battle_maps.h"
#include "content/ships/ship_designs.h"
#include "content/sounds/game_sounds.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/mesh_shapes.h"
#include "engine/physics/plane_collider.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "game/accounts/leaderboard_client.h"
#include "game/accounts/version_control.h"
#include "game/core/battle_bonus.h"
#include "game/data/player_stats.h"
#include "game/data/pref_keys.h"
#include "game/effects/ocean_sound.h"
#include "game/effects/sound_ambient_fade_in.h"
#include "game/effects/spinner.h"
#include "game/menus/admanager.h"
#include "game/menus/advert_banner.h"
#include "game/menus/bonus_text.h"
#include "game/menus/freerewardscript.h"
#include "game/menus/main_menu.h"
#include "game/menus/main_menu_ship.h"
#include "game/menus/reward_video.h"
#include "game/online/battle_map.h"
#include "game/online/sea_water.h"
#include "scenes/cloud_save_widgets.h"
#include "scenes/controls_screen.h"
#include "scenes/menu_widgets.h"
#include "scenes/shop_panels.h"

namespace bs {
namespace {

using namespace menu_widgets;

// The screen size the layout is written for. Widget places are offsets from the middle of their
// parent, so on the main panel x runs from -640 to 640 and y from -360 at the foot to 360 at the
// top.
constexpr Vec2 kReference{1280, 720};
constexpr float kSeaSize = 6000.0f;
// Where the sea is heard from, and how loud the rigging creaks with sound on.
constexpr float kOceanSoundHeight = 12.0f;
constexpr float kRiggingVolume = 0.3f;

// What each ship type's showcase model carries for the ship shop and the gun shop.
struct ShowcaseEntry {
  // Also the key for the ship's design and art, and the name of its model in the scene, so it must
  // match the names used there.
  std::string_view name;
  int price;
  float max_speed;
  float max_rot_speed;
  float max_health;
  // Goes into MaxNumbLongRangeGuns; the broadside count below goes into MaxNumbShortRangeGuns.
  int max_deck_guns;
  int max_broadside_guns;
};

// The order here is the order of menu.ShipModels, so moving an entry changes the index of its
// ship.
constexpr std::array<ShowcaseEntry, 6> kShowcase{{
    {"Etruscan", 0, 26.0f, 8.0f, 220.0f, 2, 6},
    {"greek_scout", 3000, 29.0f, 9.0f, 260.0f, 2, 7},
    {"dying_gull", 8000, 31.0f, 9.5f, 300.0f, 3, 10},
    {"chinese_junk", 15000, 32.0f, 10.0f, 340.0f, 3, 13},
    {"nina", 25000, 34.0f, 10.5f, 370.0f, 4, 14},
    {"empress", 35000, 35.0f, 11.0f, 400.0f, 4, 16},
}};

// The sea of the menu's background map: one wide sheet of water drawn by the map's material.
SeaWater* BuildSea(World& w) {
  GameObject* sea = w.CreateObject("Sea");
  sea->SetTag("Water");
  sea->SetLayer(w.layers().NameToLayer("Water"));
  sea->AddComponent<PlaneCollider>();
  sea->AddComponent<MeshFilter>()->SetSharedMesh(MeshShapes::PlaneGrid(kSeaSize, kSeaSize, 1, 1));
  sea->AddComponent<MeshRenderer>();
  // The caller gives this to the map, which can then change the water's look along with the map.
  return sea->AddComponent<SeaWater>();
}

// Every ship type's model in one group that the menu sets on open water of its map, each with
// the pivot the menu camera hangs under; only the chosen one is shown. The models lie a little
// across the group's heading so that the view from behind takes in the ship's side and the
// map's middle beyond it.
void BuildShowcase(World& w, MainMenu& menu) {
  GameObject* camera = w.CreateObject("Main Camera");
  camera->SetTag(Camera::kMainCameraTag);
  // A far plane of 4000 keeps distant parts of the 6000 wide sea in the picture.
  camera->AddComponent<Camera>()->SetFarClipPlane(4000.0f);
  GameObject* showcase = w.CreateObject("MenuShowcase");
  menu.Showcase = showcase;
  for (const ShowcaseEntry& entry : kShowcase) {
    const ShipDesign* design = FindShipDesign(entry.name);
    GameObject* model = w.CreateObject(std::string(entry.name), showcase);
    model->transform().SetLocalEulerAngles({0, 20, 0});
    // A ship without a known design still gets its art, with 3 broadside barrels.
    art::AttachShipArt(w, *model, entry.name, design != nullptr ? design->broadside_barrels : 3);
    GameObject* pivot = w.CreateObject("CameraPivot", model);
    // The pivot turns with its model, so a camera under it keeps the same view of whichever ship
    // is chosen.
    pivot->transform().SetLocalPosition({0, 5, 0});
    auto* ship = model->AddComponent<MainMenuShip>();
    ship->ShipPrice = entry.price;
    ship->MaxSpeed = entry.max_speed;
    ship->MaxRotSpeed = entry.max_rot_speed;
    ship->MaxHealth = entry.max_health;
    ship->MaxNumbLongRangeGuns = entry.max_deck_guns;
    ship->MaxNumbShortRangeGuns = entry.max_broadside_guns;
    ship->CameraPivot = pivot;
    // These three limits are the same for each ship; the figures above come from the table.
    ship->MaxRotY = 180.0f;
    ship->MaxPosRotX = 35.0f;
    ship->MaxNegRotX = -5.0f;
    // The models share one place in the group, so they start hidden and ShowMyShip brings out the
    // chosen one.
    model->SetActive(false);
    menu.ShipModels.emplace_back(model);
  }
  // Needs the showcase group and the full list of models set, and must run before the loop below,
  // which looks for the model left active.
  menu.ShowMyShip();
  // Hangs the camera under the shown ship's pivot. If no model is active the camera keeps no
  // parent, and the place set below then counts from the world's origin.
  for (const Ref<GameObject>& model : menu.ShipModels) {
    if (model->activeSelf()) {
      camera->transform().SetParent(model->transform().Find("CameraPivot"), false);
    }
  }
  // Off the stern quarter, so the hull shows its side and the sails stand clear of the sky.
  camera->transform().SetLocalPosition({-19, 9, -42});
  // The angles go with the offset above. Sideways, 19 over 42 is the tangent of about 24 degrees;
  // downwards, 9 over the level distance of 46 is that of about 11. Turns of 24 and 10 therefore
  // point the camera nearly at the pivot, and a new offset needs new angles.
  camera->transform().SetLocalEulerAngles({10, 24, 0});
}

// Makes a sound source on an object of its own. The loop flag also decides whether it plays on
// waking, so music starts by itself while a click waits to be played. An empty or unknown clip
// name still gives a source, just without a clip, so the result is not null.
AudioSource* Sound(World& w, const std::string& name, GameObject* parent, std::string_view clip,
                   bool loop) {
  auto* source = w.CreateObject(name, parent)->AddComponent<AudioSource>();
  source->SetPlayOnAwake(loop);
  source->SetLoop(loop);
  if (clip.empty()) return source;
  if (AudioClipHandle found = AudioClips::Of(w).Find(clip)) source->SetClip(found);
  return source;
}

// The sea round the showcase, quieter the higher it is heard (with music on), and the ship's
// rigging creaking in the swell, faded in as the menu opens (with sound on).
void BuildAmbience(World& w) {
  GameObject* sea = w.CreateObject("OceanSound");
  sea->transform().SetPosition({0, kOceanSoundHeight, 0});
  auto* wash = sea->AddComponent<AudioSource>();
  wash->SetLoop(true);
  wash->SetPlayOnAwake(true);
  // A missing clip leaves the source in place without a sound, as in Sound above.
  if (AudioClipHandle clip = AudioClips::Of(w).Find(game_sounds::kSeaAmbience)) wash->SetClip(clip);
  sea->AddComponent<OceanSound>();

  // No parent, so this source does not depend on the menu object being active, unlike the menu's
  // music.
  AudioSource* creak = Sound(w, "RiggingAmbience", nullptr, game_sounds::kShipRopes, true);
  creak->gameObject().AddComponent<SoundAmbientFadeIn>();
  const Preferences& prefs = Preferences::Of(w);
  // With sound off the creaking still loops, at volume 0. The preference is read once, as the
  // scene is built, and one that was never stored counts as its default.
  creak->SetVolume(
      prefs.GetInt(pref_keys::kSoundsInMenu.name, pref_keys::kSoundsInMenu.default_value) == 1
          ? kRiggingVolume
          : 0.0f);
}

// A top-ten table: rows "0" to "9" and the player's own row "10" with "Name", "Score" and "Rank".
GameObject* TopTenTable(World& w, const std::string& name, GameObject* parent, Vec2 at,
                        const std::string& title, LeaderboardClient& board, bool yearly) {
  // Both leaderboards come from here and differ in place, title and the set of board fields they
  // fill.
  GameObject* table = Panel(w, name, parent, at, {420, 470}, true, {0.02f, 0.05f, 0.1f, 0.6f});
  Text* caption = Label(w, name + "Title", table, title, {0, 210}, {400, 40}, 24, kGold);
  for (int row = 0; row <= 10; ++row) {
    // Rows are 36 apart and the player's own sits 12 lower still, to set it off from the ten: row
    // 0 is at 165, row 9 at -159 and row 10 at -207, inside the table's lower edge at -235.
    const float y = 165.0f - 36.0f * static_cast<float>(row) - (row == 10 ? 12.0f : 0.0f);
    GameObject* line =
        &ui::CreateElement(w, std::to_string(row), table, {0, y}, {400, 34})->gameObject();
    // Rich text is turned on for names alone; scores and the rank are shown as plain text.
    Label(w, "Name", line, "", {-40, 0}, {260, 34}, 18)->SetSupportRichText(true);
    Label(w, "Score", line, "", {150, 0}, {110, 34}, 18, kGold);
    // The ten rows show their rank by their order, so just the player's own row needs the number
    // written out.
    if (row == 10) Label(w, "Rank", line, "", {-180, 0}, {60, 34}, 18);
  }
  // Hidden at first; the board gets a pointer to it below so that it can show it.
  GameObject* spinner = w.CreateObject(name + "Spinner", table);
  spinner->AddComponent<Spinner>();
  spinner->SetActive(false);
  // The board is given the table, its title and its spinner but not the rows, which have to be
  // found by name under the table. Renaming "0" to "10", "Name", "Score" or "Rank" would break
  // that.
  if (yearly) {
    board.Top10YearlyTable = table;
    board.Top10YearlyTitle = caption;
    board.SpinnerYearly = spinner;
  } else {
    board.Top10MonthlyTable = table;
    board.Top10MonthlyTitle = caption;
    board.SpinnerMonthly = spinner;
  }
  return table;
}

// The switches, the graphics choice, the links and the advert button along the foot of the menu.
void BuildSettingsRow(World& w, MainMenu& menu, GameObject* main) {
  MainMenu* m = &menu;
  // The button's own caption is empty because two labels lie over it, one for on and one for off.
  Button* sound =
      MenuButton(w, "soundonoff", main, "", {-300, -300}, {90, 60}, [m] { m->soundonoff(); });
  Text* sound_on = Label(w, "soundon", &sound->gameObject(), "SFX", {}, {90, 60}, 20);
  Text* sound_off = Label(w, "soundoff", &sound->gameObject(), "SFX OFF", {}, {90, 60}, 14,
                          {0.6f, 0.6f, 0.6f, 1});
  Button* music =
      MenuButton(w, "Musiconoff", main, "", {-200, -300}, {90, 60}, [m] { m->Musiconoff(); });
  Text* music_on = Label(w, "musicon", &music->gameObject(), "MUSIC", {}, {90, 60}, 18);
  Text* music_off = Label(w, "musicoff", &music->gameObject(), "MUSIC OFF", {}, {90, 60}, 13,
                          {0.6f, 0.6f, 0.6f, 1});
  // The menu gets the labels' objects so that it can show one of each pair and hide the other.
  // Both are still active here, so it has to settle that before the menu is seen.
  menu.soundon = &sound_on->gameObject();
  menu.soundoff = &sound_off->gameObject();
  menu.musicon = &music_on->gameObject();
  menu.musicoff = &music_off->gameObject();
  MenuButton(
      w, "rateus", main, "RATE US", {160, -300}, {150, 56}, [m] { m->rateus(); }, 20);
  MenuButton(
      w, "moregames", main, "MORE GAMES", {330, -300}, {170, 56}, [m] { m->moregames(); }, 20);
  MenuButton(
      w, "showad", main, "AD", {-90, -300}, {90, 56}, [m] { m->showad(); }, 20);
}

// The settings window and its pages: graphics, credits and the way to the controls screen.
void BuildSettings(World& w, MainMenu& menu, GameObject* root, GameObject* main) {
  // The callbacks outlive this call, so they hold a plain pointer to the menu, by value.
  MainMenu* m = &menu;
  Animator* settings = AnimatedWindow(w, "SettingsWindow", root, {0, 0}, {760, 520});
  GameObject* window = &settings->gameObject();
  Label(w, "SettingsTitle", window, "SETTINGS", {0, 220}, {600, 60}, 34);
  // The pages are made before the buttons that open them, because the callbacks capture the
  // windows' pointers.
  Animator* graphics = AnimatedWindow(w, "GraphicsWindow", root, {0, 0}, {640, 360});
  Animator* credits = AnimatedWindow(w, "CreditsWindow", root, {0, 0}, {640, 360});
  // The menu answers whether the page may open, and on false nothing moves. The credits and
  // controls buttons work the same way.
  MenuButton(w, "ClickSettingsGraphics", window, "GRAPHICS", {0, 110}, {360, 70}, [m, graphics] {
    if (m->ClickSettingsGraphics()) m->WindowIn(graphics);
  });
  MenuButton(w, "ClickSettingsCredits", window, "CREDITS", {0, -90}, {360, 70}, [m, credits] {
    if (m->ClickSettingsCredits()) m->WindowIn(credits);
  });
  // Built here, ahead of its button, for the same reason as the two pages above.
  Animator* controls = BuildControlsScreen(w, menu, root);
  MenuButton(w, "ClickGameButtons", window, "CONTROLS", {0, 10}, {360, 70}, [m, controls] {
    if (m->ClickGameButtons()) m->WindowIn(controls);
  });
  MenuButton(
      w, "opepolicyLink", window, "PRIVACY POLICY", {0, -190}, {360, 60},
      [m] { m->opepolicyLink(); }, 20);
  // A click during a running animation is dropped, so a window is not sent out while something is
  // still moving.
  MenuButton(
      w, "CloseSettings", window, "X", {330, 210}, {70, 70},
      [m, settings] {
        if (!m->isInAnimation) m->WindowOut(settings);
      },
      30);
  // The flag is read after ClickSettings, so the check sees the state that call leaves behind. The
  // call itself is made even when the window then stays shut.
  MenuButton(w, "ClickSettings", main, "SETTINGS", {500, -110}, {240, 70}, [m, settings] {
    m->ClickSettings();
    if (!m->isInAnimation) m->WindowIn(settings);
  });

  GameObject* g = &graphics->gameObject();
  Label(w, "GraphicsTitle", g, "GRAPHICS", {0, 130}, {500, 60}, 30);
  MenuButton(w, "ClickGraphicsFast", g, "FAST", {-200, 20}, {170, 80},
             [m] { m->ClickGraphicsFast(); });
  MenuButton(w, "ClickGraphicsMedium", g, "MEDIUM", {0, 20}, {170, 80},
             [m] { m->ClickGraphicsMedium(); });
  MenuButton(w, "ClickGraphicsGood", g, "GOOD", {200, 20}, {170, 80},
             [m] { m->ClickGraphicsGood(); });
  // Back buttons ask the menu first, as the openers do, and the window stays when the answer is
  // false.
  MenuButton(w, "CloseGraphics", g, "BACK", {0, -120}, {200, 60}, [m, graphics] {
    if (m->ClickBackButton()) m->WindowOut(graphics);
  });

  GameObject* c = &credits->gameObject();
  Label(w, "CreditsText", c, "BROADSIDE\nA GAME OF SAIL AND CANNON\nMADE BY ITS OWN CREW", {0, 40},
        {560, 200}, 24);
  MenuButton(w, "CloseCredits", c, "BACK", {0, -120}, {200, 60}, [m, credits] {
    if (m->ClickBackButton()) m->WindowOut(credits);
  });
}

// The level panel: the campaign's level selection fills it; here it shows the gold.
void BuildLevelPlace(World& w, MainMenu& menu, GameObject* root) {
  // The menu keeps the gold label but not the panel, which is known to others by its name and
  // place under the canvas.
  GameObject* levels = Panel(w, "LevelSelectionPanel", root, {0, 0}, {900, 500}, false);
  menu.LevelSelectionCoins =
      Label(w, "LevelSelectionCoins", levels, "", {300, 200}, {240, 50}, 26, kGold);
}

// The bonus windows, the update prompt, the privacy note and the advert's loading cover.
void BuildWindows(World& w, MainMenu& menu, GameObject* root, GameObject* main) {
  MainMenu* m = &menu;
  Animator* small = AnimatedWindow(w, "BonusVideoSmall", root, {0, 0}, {520, 300});
  menu.BonusVideoSmallAnimator = small;
  GameObject* s = &small->gameObject();
  // One hidden label for each bonus, all on the same spot and named by number, so that showing the
  // child with the bonus's number gives its text. Bonus 0 is the label "0".
  for (int i = 0; i < kBonusCount; ++i) {
    Label(w, std::to_string(i), s, "BONUS: " + std::string(BonusTextOf(i)), {0, 40}, {480, 80}, 24,
          kGold)
        ->gameObject()
        .SetActive(false);
  }
  MenuButton(
      w, "Button", s, "OK", {0, -90}, {180, 64}, [m] { m->ClickCloseSmallBonusWindow(); }, 26);
  // This line sits on the main panel, not in the small window, so it can be read when that window
  // is away.
  menu.BonusText = Label(w, "BonusText", main, "", {0, -190}, {600, 40}, 22, kGold);

  // The window has an update button and no way to close it; it is opened through the animator kept
  // in the menu.
  Animator* update = AnimatedWindow(w, "UpdateWindow", root, {0, 0}, {620, 320});
  menu.UpdateAnimator = update;
  GameObject* u = &update->gameObject();
  Label(w, "UpdateText", u, "A NEW VERSION OF THE GAME IS OUT.\nUPDATE TO SAIL ON.", {0, 50},
        {580, 120}, 26);
  MenuButton(
      w, "ClickUpdate", u, "UPDATE", {0, -90}, {240, 70}, [m] { m->ClickUpdate(); }, 28,
      kAccentColor);

  // As large as the reference screen and see-through at 0.7, so the menu stays faintly visible
  // behind the word.
  GameObject* loading =
      Panel(w, "loadingAdImage", root, {}, kReference, false, {0.0f, 0.0f, 0.0f, 0.7f});
  Label(w, "LoadingText", loading, "LOADING...", {}, {400, 80}, 34);
  menu.loadingAdImage = loading;
}

// The free gold of a rewarded video, the hourly bonus button with its flying coin, and the
// banner that the menu shows 2 s after it starts.
void BuildRewards(World& w, MainMenu& menu, GameObject* scripts, GameObject* root, GameObject* main,
                  Text* gold) {
  // Lives on the scripts object, so it does not wake until that object is switched on at the end.
  auto* free_reward = scripts->AddComponent<freerewardscript>();
  MenuButton(
      w, "watchvideo", main, "FREE GOLD", {-510, 140}, {220, 64},
      [free_reward] { free_reward->watchvideo(); }, 24, kAccentColor);

  auto* bonus = scripts->AddComponent<RewardVideo>();
  Button* bonus_button = MenuButton(
      w, "BonusBtn", main, "BONUS", {-510, 60}, {220, 64},
      [bonus] { bonus->ClickShowRewardedAd(); }, 24);
  bonus->BonusBtn = bonus_button;
  // The coin hangs on the canvas root, not on the main panel, as it has to travel across the
  // screen.
  GameObject* coin = Panel(w, "GoldAnimated", root, {}, {120, 50}, false, {0.3f, 0.2f, 0.0f, 0.9f});
  Label(w, "GoldTxt", coin, "", {}, {120, 50}, 26, kGold);
  bonus->GoldAnimated = coin;
  // The coin's goal is the gold figure on the player card, which is why the text is passed in and
  // the card must be built first.
  bonus->EndTransform = &gold->gameObject();

  auto* banner = scripts->AddComponent<AdvertBanner>();
  banner->position = BannerPosition::kTopRight;
  // Switched off before the menu object wakes, so that no banner shows until the menu turns it on
  // through BannerAdvert.
  banner->SetEnabled(false);
  menu.BannerAdvert = banner;
}

}  // namespace

void BuildMainMenuScene(World& world) {
  World& w = world;
  ui::InstallUiSystems(w);
  // One known prefab stands for the whole set, so coming back to the menu does not register it
  // again.
  if (!w.prefabs().Has("Etruscan")) content::RegisterMapPrefabs(w);

  // The advert manager of the whole run: the first one made survives, later menus' are dropped.
  w.CreateObject("admanager")->AddComponent<admanager>();

  GameObject* scripts = w.CreateObject("MainMenu");
  // Held inactive while its components are added and joined by pointers, so that none of them
  // wakes with fields still empty. The last line of this function switches it on.
  scripts->SetActive(false);
  auto* menu = scripts->AddComponent<MainMenu>();
  // The same map component as in battle, here for the background: it gets the list of maps and the
  // sea it is to dress.
  auto* map = scripts->AddComponent<BattleMap>();
  map->Maps = content::BattleMaps();
  map->WaterGO = BuildSea(w);
  menu->BackgroundMap = map;
  // Adds the main camera too, so the scene has no view of its own before this.
  BuildShowcase(w, *menu);

  menu->clickMenuSound = Sound(w, "clickMenuSound", scripts, game_sounds::kClick, false);
  menu->clickBuySound = Sound(w, "clickBuySound", scripts, game_sounds::kPurchase, false);
  // The three tracks loop and play on waking, but as children of the inactive menu object they
  // stay silent until it is switched on.
  menu->MusicSound1 = Sound(w, "MusicSound1", scripts, game_sounds::kMenuMusic1, true);
  menu->MusicSound2 = Sound(w, "MusicSound2", scripts, game_sounds::kMenuMusic2, true);
  menu->MusicSound3 = Sound(w, "MusicSound3", scripts, game_sounds::kMenuMusic3, true);
  BuildAmbience(w);

  // Windows go straight on this root, while the everyday widgets go on the main panel, so the
  // panel can be hidden without taking the windows with it.
  Canvas* canvas = ui::CreateFittedCanvas(w, "MainMenu Canvas", kReference);
  GameObject* root = &canvas->gameObject();

  // --- the main panel
  RectTransform* main_rect = ui::CreateElement(w, "mainmenupanel", root, {}, kReference);
  main_rect->Stretch();
  GameObject* main = &main_rect->gameObject();
  menu->mainmenupanel = main;

  GameObject* card = Panel(w, "PlayerCard", main, {-470, 270}, {320, 160}, true);
  menu->nameofuser = Label(w, "nameofuser", card, "", {0, 52}, {300, 40}, 26);
  InputField* name_entry =
      ui::CreateInputField(w, "IME_INPUT", card, {0, 4}, {280, 40}, "NEW NAME");
  Label(w, "RankCaption", card, "RANK", {-110, -48}, {80, 32}, 16, {0.7f, 0.8f, 0.9f, 1});
  menu->rankingText = Label(w, "rankingText", card, "", {-50, -48}, {60, 32}, 22);
  Label(w, "GoldCaption", card, "GOLD", {30, -48}, {80, 32}, 16, {0.7f, 0.8f, 0.9f, 1});
  // Kept in a local because two others need it: PlayerStats writes the gold here and the bonus
  // coin flies to it.
  Text* gold = Label(w, "ZLATO_TXT", card, "", {100, -48}, {110, 32}, 22, kGold);
  auto* stats = scripts->AddComponent<PlayerStats>();
  stats->ImeInput = name_entry;
  stats->ZlatoTxt = gold;
  // The name goes to PlayerStats first, so that the menu refreshes from the new one.
  // BuildCloudSaveWidgets later adds a second listener to the same field.
  name_entry->onEndEdit().AddListener([stats, menu](const std::string& text) {
    stats->ClikName(text);
    menu->UpdateName();
  });

  Label(w, "Title", main, "BROADSIDE", {0, 290}, {600, 80}, 56, {0.95f, 0.97f, 1, 1});
  // Centre of the right-hand buttons. At 240 wide they run from 380 to 620, which leaves 20 before
  // the screen's edge at 640.
  const float column = 500.0f;
  MenuButton(
      w, "ClickBattle", main, "BATTLE", {column, 150}, {240, 90}, [menu] { menu->ClickBattle(); },
      34, kAccentColor);
  MenuButton(w, "ChooseMode", main, "MODES", {column, 50}, {240, 70},
             [menu] { menu->ChooseMode(); });
  MenuButton(w, "ClickShopShips", main, "SHIPYARD", {column, -30}, {240, 70},
             [menu] { menu->ClickShopShips(); });

  // --- the top ten, shown before an online battle
  Animator* top10 = AnimatedWindow(w, "Top10Window", root, {0, 0}, {960, 620});
  menu->Top10Animator = top10;
  GameObject* top10_window = &top10->gameObject();
  // One client serves both tables; the last argument of TopTenTable tells it which is which.
  auto* board = scripts->AddComponent<LeaderboardClient>();
  TopTenTable(w, "Top10Yearly", top10_window, {-225, 20}, "TOP 10 OF THE YEAR", *board, true);
  TopTenTable(w, "Top10Monthly", top10_window, {225, 20}, "TOP 10 OF THE MONTH", *board, false);
  MenuButton(
      w, "ClickStartBattle", top10_window, "START BATTLE", {120, -265}, {280, 64},
      [menu] { menu->ClickStartBattle(); }, 26, kAccentColor);
  MenuButton(w, "CloseTop10", top10_window, "BACK", {-180, -265}, {180, 64}, [menu, top10] {
    // Closing waits for a running animation to end, as with the settings window.
    if (!menu->isInAnimation) menu->WindowOut(top10);
  });
  // On the root and not in the top ten window, so a message can show whether or not that window is
  // open.
  Text* info = Label(w, "InfoMessage", root, "", {0, -200}, {900, 90}, 24, {1, 0.9f, 0.6f, 1});
  info->gameObject().SetActive(false);
  board->InfoMessage = info;
  scripts->AddComponent<VersionControl>();

  // --- the mode panel
  GameObject* modes = Panel(w, "levelfail", root, {0, 0}, {700, 420}, false);
  // In this scene levelfail is the panel for choosing a mode.
  menu->levelfail = modes;
  Label(w, "ModesTitle", modes, "CHOOSE YOUR BATTLE", {0, 160}, {600, 60}, 32);
  MenuButton(
      w, "ClickDeathMatch", modes, "FREE FOR ALL", {0, 60}, {380, 80},
      [menu] { menu->ClickDeathMatch(); }, 28, kAccentColor);
  MenuButton(
      w, "ClickTeamBattle", modes, "TEAM BATTLE", {0, -40}, {380, 80},
      [menu] { menu->ClickTeamBattle(); }, 28);
  menu->ModeSelectionCoins =
      Label(w, "ModeSelectionCoins", modes, "", {240, 160}, {160, 40}, 22, kGold);
  // This panel has no animator, so it is closed by switching it off, and the click sound is played
  // by hand.
  MenuButton(w, "CloseModes", modes, "BACK", {0, -150}, {200, 60}, [menu, modes] {
    menu->clicksound();
    modes->SetActive(false);
  });

  menu->qualitydropdown = ui::CreateDropdown(w, "qualitydropdown", main, {"FAST", "MEDIUM", "GOOD"},
                                             {-520, -300}, {200, 50});
  // The listener drops the index it is given, so setqualitylevel has to read the choice from the
  // dropdown: 0 is FAST, 1 MEDIUM and 2 GOOD.
  menu->qualitydropdown->onValueChanged().AddListener([menu](int) { menu->setqualitylevel(); });

  // --- the exit dialog
  GameObject* exit_panel = Panel(w, "ExitPanel", root, {0, 0}, {560, 280}, false);
  menu->ExitPanel = exit_panel;
  Label(w, "ExitQuestion", exit_panel, "LEAVE THE SEA FOR NOW?", {0, 60}, {520, 60}, 30);
  MenuButton(
      w, "exitgame", exit_panel, "YES", {-120, -60}, {180, 70}, [menu] { menu->exitgame(); }, 26);
  // Closes the dialog directly without asking the menu, as there is no animation to wait for.
  MenuButton(
      w, "CloseExitPanel", exit_panel, "NO", {120, -60}, {180, 70},
      [exit_panel] { exit_panel->SetActive(false); }, 26, kAccentColor);

  BuildSettingsRow(w, *menu, main);
  BuildSettings(w, *menu, root, main);
  BuildShopPanels(w, *menu, *map, scripts, root);
  BuildLevelPlace(w, *menu, root);
  // Comes after the player card, because it looks up the "IME_INPUT" field by name to listen to
  // it.
  BuildCloudSaveWidgets(w, *menu, scripts, root, main);
  BuildWindows(w, *menu, root, main);
  BuildRewards(w, *menu, scripts, root, main, gold);

  // Provided before the scripts are switched on, so that a component can find the menu service as
  // it wakes.
  world.services().Provide<MainMenu>(*menu);
  // Must stay last: this wakes the scripts, and by now their pointers are filled in.
  scripts->SetActive(true);
}

}  // namespace bs
