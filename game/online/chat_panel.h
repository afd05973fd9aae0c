#pragma once

namespace bs {

class Chat;
class GameObject;
class World;

// The chat's widgets on the battle screen's canvas, bound to a new Chat on the scripts object:
// a "CHAT" button that opens and closes the panel "ChatPnl" (the scrolling log "ChatText" and
// the line entry "ChatInput", which sends when the player ends the line), and the one-line
// preview "ShortChatText" under the top edge. The panel and the preview start hidden.
Chat& BuildChatPanel(World& world, GameObject& scripts, GameObject& canvas);

}  // namespace bs
