#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"

namespace bs {

class InputField;
class Text;
class World;

// The menu's view of the player's name, level and gold: accessors over the store that keep the
// name field, level label and gold label of the last started menu up to date.
class PlayerStats : public Component {
 public:
  // The widgets of the last PlayerStats that started, one set per World. They read as null once
  // their menu scene is gone, so a setter in a battle only updates the store.
  struct Widgets {
    Ref<InputField> IME_INPUT;
    Ref<Text> NIVO_TXT;
    Ref<Text> ZLATO_TXT;
  };

  // Scene contents: the name entry field, the level label and the gold label.
  Ref<InputField> ImeInput;
  Ref<Text> NivoTxt;
  Ref<Text> ZlatoTxt;

  // The player's name (plain "IME"); stored and shown in capitals once set.
  static std::string IME(World& world);
  static void SetIME(World& world, std::string_view name);
  // The backend display-name record id (scrambled "UserNameId"); empty until made.
  static std::string MY_NAME_ID(World& world);
  static void SetMY_NAME_ID(World& world, std::string_view id);
  // The backend account user name (scrambled "VemraUserName"); empty until made.
  static std::string USER_NAME(World& world);
  static void SetUSER_NAME(World& world, std::string_view user_name);
  // Level (scrambled "NIVO", 1 on a fresh install); setting shows it on the level label.
  static int NIVO(World& world);
  static void SetNIVO(World& world, int level);
  // Gold (scrambled "ZLATO", 0 on a fresh install); setting shows it on the gold label if any.
  static int ZLATO(World& world);
  static void SetZLATO(World& world, int gold);

  static Widgets& widgets(World& world);

  // Binds this menu's widgets and shows the name in capitals, the level and the gold.
  void Start() override;

  // The name field's end of editing: a new, non-empty name is stored in capitals and, when the
  // player already has a backend display-name record, renamed there too.
  void ClikName(std::string_view name);
};

}  // namespace bs
