#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// One page of a conversation: who speaks, what sounds, whether the player chooses, what stands
// behind, and up to four lines of text.
struct MessagePage {
    static constexpr int kLines = 4;
    static constexpr int kLineBytes = 64; // 63 bytes of text and the terminator

    int32_t speaker = -1; // portrait sheet x 16 + expression, -1 none
    int32_t sound = -1; // sound cue 0-9, -1 none
    int32_t choices = 0; // 0 or 1: no choice
    int32_t background = -1; // 0-7, -1 none
    std::array<std::array<char, kLineBytes>, kLines> text {};

    MessagePage() = default;
};

// The pages of the script loaded last, in file order.
extern std::vector<std::unique_ptr<MessagePage>> MessagePages;

// Keys of a page line; anything not known reads as none (-1).
int32_t SpeakerCode(const char* key);
int32_t BackgroundCode(const char* key);
int32_t SoundCueCode(const char* key);

// Frees every page.
void ClearPages();

// Reads a script's text into pages (appended to `pages`). Text lines longer than a page line
// are cut at a character boundary; `name` is what the one log line about that calls the script.
void ParseScript(std::string_view text, std::vector<std::unique_ptr<MessagePage>>& pages, const char* name);

// "RESOURCE\MESSAGE\Massage%02d%02d.dat" of the stage and number into MessagePages, after
// ClearPages. A missing file leaves no pages.
void LoadScript(int32_t stage, int32_t number);
