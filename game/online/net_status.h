#pragma once

#include <string_view>

namespace bs::net_status {

// The short capital-letter texts of the connection's state on the battle's status label, and how
// long each stays (a negative time: until another replaces it).
inline constexpr std::string_view kConnected = "CONNECTED TO THE SERVER";
inline constexpr std::string_view kJoining = "JOINING BATTLE";
inline constexpr std::string_view kFailedToConnect =
    "FAILED TO CONNECT TO THE SERVER.\nPLEASE CHECK YOUR INTERNET CONNECTION\nAND TRY AGAIN";
inline constexpr std::string_view kDisconnected = "DISCONNECTED";
inline constexpr std::string_view kServerFull = "SERVER IS FULL";

inline constexpr float kUntilReplaced = -1.0f;
inline constexpr float kNextFrame = 0.0f;
inline constexpr float kTroubleSeconds = 5.0f;

}  // namespace bs::net_status
