/*
 * Builds and runs the canvas on which adverts appear: one full-screen panel shared by
 * interstitials and rewarded videos, and five small banners. Show takes a Showing, fills the
 * widgets and starts the routine "Advert", which controls the close button and the countdown.
 * ClickClose ends that routine, frees the panel and reports back through the Showing's callbacks.
 * The showing_ flag admits one full-screen advert at a time, while banners are switched
 * independently of it.
 */
#include "game/menus/advert_panel.h"

#include <string>
#include <utility>

#include "content/adverts/advert_pictures.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/graphics/png_picture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"

namespace bs {
namespace {

constexpr Vec2 kReference{1280, 720};
// Above every scene's canvas.
constexpr int kAdvertSortingOrder = 100;
const Color kCover{0.01f, 0.03f, 0.07f, 0.96f};
const Color kPoster{0.1f, 0.3f, 0.45f, 1.0f};
const Color kTitleBand{0.0f, 0.02f, 0.06f, 0.62f};
const Color kBannerColor{0.05f, 0.12f, 0.22f, 0.92f};
const Color kButtonColor{0.85f, 0.55f, 0.12f, 0.95f};

// Shared by the title, the countdown and the banner texts, so all of them are centred and white;
// only place, size and font size differ.
Text* Caption(World& w, const std::string& name, GameObject* parent, const std::string& text,
              Vec2 at, Vec2 size, int font_size) {
  Text* label = ui::CreateText(w, name, parent, text, at, size);
  label->SetFontSize(font_size);
  label->SetAlignment(TextAnchor::kMiddleCenter);
  label->SetColor(Color::white());
  return label;
}

// The colour and caption changes are skipped if the created button lacks an Image or a child named
// "Text"; the button itself is returned either way.
Button* PanelButton(World& w, const std::string& name, GameObject* parent, const std::string& text,
                    Vec2 at, Vec2 size) {
  Button* button = ui::CreateButton(w, name, parent, text, at, size);
  if (auto* image = button->gameObject().GetComponent<Image>()) image->SetColor(kButtonColor);
  if (Transform* label = button->transform().Find("Text")) {
    if (auto* caption = label->gameObject().GetComponent<Text>()) {
      caption->SetColor(Color::white());
      caption->SetFontSize(26);
    }
  }
  return button;
}

// Positions are offsets from the canvas centre. The corner banners touch the edges of the 1280 by
// 720 reference: 500 + 280 / 2 = 640 across and 315 + 90 / 2 = 360 up.
struct BannerPlace {
  const char* name;
  Vec2 at;
  Vec2 size;
};

// In the order of BannerPosition.
constexpr BannerPlace kBannerPlaces[] = {
    {"BannerTopLeft", {-500, 315}, {280, 90}},     {"BannerTopRight", {500, 315}, {280, 90}},
    {"BannerBottomLeft", {-500, -315}, {280, 90}}, {"BannerBottomRight", {500, -315}, {280, 90}},
    {"BannerBox", {420, -140}, {300, 250}},
};

}  // namespace

AdvertPanel* AdvertPanel::Build(World& w) {
  ui::InstallUiSystems(w);
  Canvas* canvas = ui::CreateFittedCanvas(w, "Advert Canvas", kReference);
  canvas->SetSortingOrder(kAdvertSortingOrder);
  GameObject* root = &canvas->gameObject();
  // The panel, its full-screen widgets and the banners all hang under this root, so keeping the
  // root through scene loads keeps them too.
  w.DontDestroyOnLoad(root);
  auto* panel = root->AddComponent<AdvertPanel>();

  Image* cover = ui::CreateImage(w, "AdvertScreen", root, {}, kReference, kCover);
  cover->rectTransform()->Stretch();
  GameObject* screen = &cover->gameObject();
  panel->Screen = screen;
  Image* picture = ui::CreateImage(w, "AdvertPicture", screen, {0, 60}, {720, 360}, kPoster);
  picture->SetCornerRadius(18.0f);
  panel->Picture = picture;
  panel->Pictures = kAdvertPictures;
  // The title on a dark band across the picture's foot, readable over sea and sky alike.
  Image* band = ui::CreateImage(w, "AdvertTitleBand", &picture->gameObject(), {0, -125}, {720, 110},
                                kTitleBand);
  panel->Title = Caption(w, "AdvertTitle", &band->gameObject(), "", {}, {680, 100}, 30);
  panel->Countdown = Caption(w, "RewardCountdown", screen, "", {0, -190}, {600, 50}, 28);
  Button* visit = PanelButton(w, "VisitAdvert", screen, "FIND OUT MORE", {0, -270}, {320, 70});
  visit->onClick().AddListener([panel] { panel->ClickVisit(); });
  Button* close = PanelButton(w, "CloseAdvert", screen, "X", {580, 310}, {80, 70});
  close->onClick().AddListener([panel] { panel->ClickClose(); });
  panel->Close = close;
  // Hidden until Show activates it; the canvas itself stays active so that banners can appear
  // without a full-screen advert.
  screen->SetActive(false);

  // Slot i of Banners takes place i of kBannerPlaces, and the banner methods index by
  // BannerPosition. The enum, the table and the array size must therefore change together.
  for (std::size_t i = 0; i < panel->Banners.size(); ++i) {
    const BannerPlace& place = kBannerPlaces[i];
    Image* banner = ui::CreateImage(w, place.name, root, place.at, place.size, kBannerColor);
    banner->SetCornerRadius(10.0f);
    Caption(w, "BannerTitle", &banner->gameObject(), "", {}, place.size, 18);
    banner->gameObject().SetActive(false);
    panel->Banners[i] = &banner->gameObject();
  }
  return panel;
}

bool AdvertPanel::Show(Showing showing) {
  // A refused showing is not queued: none of its callbacks will run, and the caller has to ask
  // again.
  if (showing_) {
    world().log().Info("advert: one is showing already; \"" + showing.advert.title + "\" waits");
    return false;
  }
  showing_ = true;
  // Cleared for every showing, or a reward earned in the previous video would make an early close
  // of this one count as completed.
  earned_ = false;
  current_ = std::move(showing);
  if (Text* title = Title.get()) title->SetText(current_.advert.title);
  ShowPicture(current_.advert.picture);
  if (GameObject* screen = Screen.get()) {
    screen->SetActive(true);
    // The banners were created after the screen under the same root, so the screen is moved behind
    // them in sibling order to be drawn on top.
    screen->transform().SetAsLastSibling();
  }
  if (current_.rewarded) {
    StartRoutine("Advert", RewardedRoutine());
  } else {
    StartRoutine("Advert", InterstitialRoutine());
  }
  return true;
}

// Resets the image to the plain poster first, so each early return leaves that poster and not the
// previous advert's picture.
void AdvertPanel::ShowPicture(const std::string& name) {
  Image* picture = Picture.get();
  if (picture == nullptr) return;
  picture->SetSprite("");
  picture->SetColor(kPoster);
  if (name.empty()) return;
  // This text serves the case where no file is found, since Register is then not called; when it
  // is called, it gets the string to put its own reason in.
  std::string error = "the game has no such picture";
  const std::optional<std::span<const std::uint8_t>> file = FindBundledFile(Pictures, name);
  if (!file || png_picture::Register(world(), name, *file, error) == nullptr) {
    world().log().Warn("advert picture \"" + name + "\": " + error + "; shown without it");
    return;
  }
  picture->SetSprite(name);
  // A picture shows in its own colours.
  picture->SetColor(Color::white());
}

// The countdown and the close button are shared with rewarded videos, which leave both active, so
// they are hidden again before the wait.
Routine AdvertPanel::InterstitialRoutine() {
  if (Text* countdown = Countdown.get()) countdown->gameObject().SetActive(false);
  if (Button* close = Close.get()) close->gameObject().SetActive(false);
  co_await WaitSeconds{kInterstitialCloseSeconds};
  if (Button* close = Close.get()) close->gameObject().SetActive(true);
}

// Counts 15, 14 and so on down to 1 with a one-second wait after each, so the reward comes 15
// waits after the start. It is paid through the earned callback at that moment, while the panel is
// still open, and not when the player closes it.
Routine AdvertPanel::RewardedRoutine() {
  if (Button* close = Close.get()) close->gameObject().SetActive(true);
  Text* countdown = Countdown.get();
  if (countdown != nullptr) countdown->gameObject().SetActive(true);
  for (int left = kRewardedSeconds; left > 0; --left) {
    if (countdown != nullptr) countdown->SetText("REWARD IN " + std::to_string(left));
    co_await WaitSeconds{1.0f};
  }
  if (countdown != nullptr) countdown->SetText("REWARD EARNED");
  // Set before the callback runs, so a close from that point on reports the video as completed.
  earned_ = true;
  if (current_.earned) current_.earned();
}

void AdvertPanel::ClickClose() {
  if (!showing_) return;
  // Stopping the routine first is what forfeits the reward on an early close; left running, the
  // countdown would reach its end and act on whatever current_ then held.
  StopRoutine("Advert");
  showing_ = false;
  if (GameObject* screen = Screen.get()) screen->SetActive(false);
  // The showing is moved out and the panel marked free before the callback runs, so closed may
  // start another advert through Show without being refused or having its data overwritten.
  Showing finished = std::move(current_);
  current_ = {};
  if (finished.closed) finished.closed(finished.rewarded && earned_);
}

// Opening the target does not close the advert or stop its routine; the click is reported to the
// network first.
void AdvertPanel::ClickVisit() {
  if (!showing_) return;
  if (current_.clicked) current_.clicked();
  Device::Of(world()).OpenUrl(current_.advert.target);
}

void AdvertPanel::ShowBanner(BannerPosition position, const Advert& advert) {
  GameObject* banner = Banners[static_cast<std::size_t>(position)].get();
  // An empty slot is ignored here and in HideBanner, and BannerShown reports it as not shown.
  if (banner == nullptr) return;
  if (Transform* title = banner->transform().Find("BannerTitle")) {
    if (auto* text = title->gameObject().GetComponent<Text>()) text->SetText(advert.title);
  }
  banner->SetActive(true);
}

void AdvertPanel::HideBanner(BannerPosition position) {
  if (GameObject* banner = Banners[static_cast<std::size_t>(position)].get()) {
    banner->SetActive(false);
  }
}

bool AdvertPanel::BannerShown(BannerPosition position) const {
  const GameObject* banner = Banners[static_cast<std::size_t>(position)].get();
  return banner != nullptr && banner->activeSelf();
}

}  // namespace bs
