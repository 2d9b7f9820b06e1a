#pragma once

// Whether the user wants to be disturbed by notifications now, in the numbering the
// notification windows decide on.
namespace UserNotificationState {
constexpr int Busy = 2;
constexpr int RunningFullScreen = 3;
constexpr int AcceptsNotifications = 5;
// The longest the interface thread waits for the desktop's answer.
constexpr int kQueryTimeoutMs = 250;
} // namespace UserNotificationState

// The desktop's do-not-disturb state: Busy while the freedesktop notification server of
// the session reports notifications as inhibited, AcceptsNotifications otherwise,
// including when there is no session bus or no server, or it does not answer in time.
int queryUserNotificationState();
