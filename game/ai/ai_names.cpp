/*
 * Start cuts one comma-separated text into a list, which the random draw then indexes.
 */
#include "game/ai/ai_names.h"

#include <cstdint>

#include "engine/core/world.h"

namespace bs {

void AiNames::Start() {
  AiNamesList.clear();
  if (aiNames.empty()) return;
  std::string::size_type from = 0;
  while (true) {
    const std::string::size_type comma = aiNames.find(',', from);
    if (comma == std::string::npos) {
      // The tail after the last comma is stored even when empty, so "A,B," gives "A", "B" and an
      // empty name.
      AiNamesList.push_back(aiNames.substr(from));
      break;
    }
    AiNamesList.push_back(aiNames.substr(from, comma - from));
    from = comma + 1;
  }
}

std::string AiNames::GetRandomAiName() {
  if (AiNamesList.empty()) return {};
  const auto count = static_cast<std::uint32_t>(AiNamesList.size());
  return AiNamesList[world().rng().NextBelow(count)];
}

}  // namespace bs
