#pragma once
// The TK screens by scene name. A field of this type names a scene; the scene is loaded by the
// value's name spelled exactly, so the enumerator names are the scene names.
#include <array>
#include <span>
#include <string_view>

enum class Scenes {
    TK_Splash = 0,
    TK_MainMenu = 1,
    TK_PlayerSelection = 2,
    TK_LevelSelection = 3,
    TK_Gameplay = 4
};

inline std::span<const std::string_view> enumNames(Scenes) {
    static constexpr std::array<std::string_view, 5> names{
        "TK_Splash", "TK_MainMenu", "TK_PlayerSelection", "TK_LevelSelection", "TK_Gameplay"};
    return names;
}

// The scene name of a value; an out-of-range value (a number written into the field by hand)
// reads as the main menu, the screen every TK scene can return to.
inline std::string_view sceneName(Scenes s) {
    auto names = enumNames(s);
    auto i = static_cast<size_t>(s);
    return i < names.size() ? names[i] : names[static_cast<size_t>(Scenes::TK_MainMenu)];
}
