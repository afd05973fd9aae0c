/*
 * Sends chat lines between three peers in one room and checks the log, the short preview and the
 * panel on each. A line enters through the input field or directly through ClickSendChatMsg, is
 * written to the sender's own log, and reaches the others' logs once time is stepped. Whether a
 * receiver also shows the preview depends on its chat panel being closed.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_test_driver.h"
#include "game/core/game_data.h"
#include "game/online/chat.h"
#include "game/online/chat_panel.h"
#include "tests/peers/net/peer_support.h"

namespace bs {
namespace {

using net::peertest::PeerTest;

class ChatPeers : public ::testing::Test {
 protected:
  // Each peer gets its UI, chat panel and captain name before it enters the room, so the chat is
  // in place when the first message can arrive.
  ChatPeers() {
    for (int i = 0; i < 3; ++i) {
      const std::size_t p = test_.Add();
      World& w = test_.peers.world(p);
      ui::InstallUiSystems(w);
      Canvas* canvas = ui::CreateCanvas(w, "Canvas");
      BuildChatPanel(w, *w.Find("Scripts"), canvas->gameObject());
      GameData::Of(w).MY_SHIP_NAME = "kapetan " + std::to_string(p);
      EXPECT_TRUE(test_.Enter(p));
    }
  }

  Chat& chat(std::size_t p) { return *test_.peers.world(p).Find("Scripts")->GetComponent<Chat>(); }
  std::string Log(std::size_t p) { return chat(p).ChatText->text(); }
  // The text's parent is what gets shown and hidden, so its active flag is read, not the text's.
  bool PreviewShown(std::size_t p) {
    return chat(p).ShortChatText->transform().parent()->gameObject().activeSelf();
  }
  void Seconds(double s) { test_.peers.StepSeconds(s); }

  PeerTest test_;
};

TEST_F(ChatPeers, ALineReachesEveryOtherCaptainInCapitalsAndIsWrittenOnceAtHome) {
  UiTestDriver player(test_.peers.world(0));
  ASSERT_TRUE(player.Click("ChatBtn")) << player.lastError();
  ASSERT_TRUE(player.Type("ChatInput", "ahoy, đak!")) << player.lastError();
  Seconds(0.5);
  // Name and message are both put in capitals, including letters outside ASCII: đ becomes Đ.
  const std::string brown = "<COLOR=#762A00FF>KAPETAN 0> </COLOR>AHOY, ĐAK!\n";
  EXPECT_EQ(Log(1), brown);
  EXPECT_EQ(Log(2), brown);
  EXPECT_EQ(chat(1).ShortChatText->text(), "KAPETAN 0> AHOY, ĐAK!");
  EXPECT_TRUE(PreviewShown(1));
  // Sent to the others only: the sender's own log has its line once, in dark blue.
  EXPECT_EQ(Log(0), "<COLOR=DARKBLUE>KAPETAN 0> </COLOR>AHOY, ĐAK!\n");
  EXPECT_FALSE(PreviewShown(0));
  EXPECT_EQ(chat(0).ChatInput->text(), "AHOY, ĐAK!");

  // An empty message is sent as well and arrives as the name with nothing after it.
  chat(2).ClickSendChatMsg("");
  Seconds(0.5);
  EXPECT_EQ(Log(0),
            "<COLOR=DARKBLUE>KAPETAN 0> </COLOR>AHOY, ĐAK!\n"
            "<COLOR=#762A00FF>KAPETAN 2> </COLOR>\n");
}

TEST_F(ChatPeers, ThePreviewShowsTheLatestLineForFiveSecondsOnlyWhileThePanelIsClosed) {
  // Peer 2 has its panel open before the line is sent, while peer 1 keeps its own closed for
  // comparison.
  chat(2).ChatPnl->SetActive(true);
  chat(0).ClickSendChatMsg("first");
  Seconds(3.0);
  EXPECT_TRUE(PreviewShown(1));
  EXPECT_FALSE(PreviewShown(2)) << "the open panel shows the line in the log only";
  EXPECT_NE(Log(2).find("FIRST"), std::string::npos);

  chat(0).ClickSendChatMsg("second");
  Seconds(4.5);  // 7.5 s after the first line, 4.5 s after the second (less its transit)
  // Had the first line's five seconds still counted, the preview would be gone by now; the second
  // line starts them afresh.
  EXPECT_TRUE(PreviewShown(1));
  EXPECT_EQ(chat(1).ShortChatText->text(), "KAPETAN 0> SECOND");
  Seconds(1.0);
  EXPECT_FALSE(PreviewShown(1));
}

TEST_F(ChatPeers, TheChatButtonOpensThePanelAndClosesThePreview) {
  chat(0).ClickSendChatMsg("look");
  Seconds(0.5);
  ASSERT_TRUE(PreviewShown(1));
  UiTestDriver player(test_.peers.world(1));
  ASSERT_TRUE(player.Click("ChatBtn")) << player.lastError();
  EXPECT_TRUE(chat(1).ChatPnl->activeSelf());
  EXPECT_FALSE(PreviewShown(1));
  chat(1).ResetChat();
  EXPECT_EQ(Log(1), "");
}

}  // namespace
}  // namespace bs
