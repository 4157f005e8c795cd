#pragma once
// The rows of a settings screen (graphics, controls, sound, ghost car), the same in the main menu's
// settings dialogue and in the gameplay pause panel. Each choice is a button with two looks
// as children, "Selected" and "Unselected", wired into the screen's look fields.
#include "content/front/FrontLook.h"
#include "settings/SettingsScreen.h"

namespace content::front {

// Builds the rows inside PARENT, the first at TOPY, and wires SCREEN's looks and buttons.
void settingsRows(sd::Scene& s, sd::GameObject& parent, SettingsScreen& screen, float topY);

}  // namespace content::front
