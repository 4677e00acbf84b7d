#pragma once
// Every preference key the application uses, in one table.

#include <string_view>

namespace forgeon::storage {

struct PreferenceKeys {
    static constexpr std::string_view GAME_NAME = "GAME_NAME";                  // text: the one game of the profile
    static constexpr std::string_view UNIQUE_IDENTIFIER = "UNIQUE_IDENTIFIER";  // text: first part of every game file name
    static constexpr std::string_view PLAYER_NICK = "PLAYER_NICK";              // text: present once a profile exists
    static constexpr std::string_view LANGUAGE_CODE = "LANGUAGE_CODE";          // text: two-letter interface language
    static constexpr std::string_view USE_LANGUAGE_CODE = "USE_LANGUAGE_CODE";  // text "true"/"false"
    static constexpr std::string_view AVATAR_CODE = "AVATAR_CODE";              // integer: index into the avatars
    static constexpr std::string_view PLAYER_PLATFORM = "PLAYER_PLATFORM";      // integer: platform code
    static constexpr std::string_view countryCode = "countryCode";              // text: from the network lookup
    static constexpr std::string_view SCENE_TOLOAD = "SCENE_TOLOAD";            // text: scene the loading scene opens
    static constexpr std::string_view COMPILED_REQUEST_DONE_CHECK = "COMPILED_REQUEST_DONE_CHECK";  // text: 64-bit time
    static constexpr std::string_view NOTSHOW_BASIC_INFO = "NOTSHOW_BASIC_INFO";  // integer 1: intro panel shown once

    static constexpr std::string_view all[] = {GAME_NAME,       UNIQUE_IDENTIFIER, PLAYER_NICK,   LANGUAGE_CODE,
                                               USE_LANGUAGE_CODE, AVATAR_CODE,     PLAYER_PLATFORM, countryCode,
                                               SCENE_TOLOAD,    COMPILED_REQUEST_DONE_CHECK, NOTSHOW_BASIC_INFO};
};

}  // namespace forgeon::storage
