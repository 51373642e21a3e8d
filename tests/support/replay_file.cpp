/*
 * Reads and writes the text form of a replay: one command per line, with '#' starting a comment,
 * turned into a Replay that lists held keys, controller states, mouse input, window messages,
 * message box answers, files, a starting party and the checks to run. Parser::Run splits each line
 * into tokens and hands them to Command, which dispatches to one method per command; each method
 * checks its tokens against fixed bounds and appends to replay_, or stores a reason through Fail
 * and stops the parse. Some rules depend on order: controllers before pad, field before member,
 * while frames named before the frames line are only checked against its limit in Finish.
 * FormatReplay writes a Replay back in the same syntax, and the three name tables translate key,
 * message and virtual-key names in both directions.
 */
#include "tests/support/replay_file.h"

#include "platform/window/messages.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <type_traits>
#include <utility>

namespace scenario {

namespace {

    namespace dik = plat::input::dik;
    namespace in = plat::input;
    namespace w = plat::window;

    // A name with its value; the tables are searched in order, so Lookup and NameOf both return
    // the first match.
    struct Named {
        const char* name;
        uint32_t value;
    };

    // Scan-code names accepted on keys lines and written back by ReplayKeyName; a code missing
    // from the table is read and written as a plain number from 1 to 255.
    constexpr Named kKeys[] = {
        { "DIK_ESCAPE", dik::DIK_ESCAPE },
        { "DIK_1", dik::DIK_1 },
        { "DIK_2", dik::DIK_2 },
        { "DIK_3", dik::DIK_3 },
        { "DIK_4", dik::DIK_4 },
        { "DIK_5", dik::DIK_5 },
        { "DIK_6", dik::DIK_6 },
        { "DIK_7", dik::DIK_7 },
        { "DIK_8", dik::DIK_8 },
        { "DIK_9", dik::DIK_9 },
        { "DIK_0", dik::DIK_0 },
        { "DIK_MINUS", dik::DIK_MINUS },
        { "DIK_EQUALS", dik::DIK_EQUALS },
        { "DIK_BACK", dik::DIK_BACK },
        { "DIK_TAB", dik::DIK_TAB },
        { "DIK_Q", dik::DIK_Q },
        { "DIK_W", dik::DIK_W },
        { "DIK_E", dik::DIK_E },
        { "DIK_R", dik::DIK_R },
        { "DIK_T", dik::DIK_T },
        { "DIK_Y", dik::DIK_Y },
        { "DIK_U", dik::DIK_U },
        { "DIK_I", dik::DIK_I },
        { "DIK_O", dik::DIK_O },
        { "DIK_P", dik::DIK_P },
        { "DIK_LBRACKET", dik::DIK_LBRACKET },
        { "DIK_RBRACKET", dik::DIK_RBRACKET },
        { "DIK_RETURN", dik::DIK_RETURN },
        { "DIK_LCONTROL", dik::DIK_LCONTROL },
        { "DIK_A", dik::DIK_A },
        { "DIK_S", dik::DIK_S },
        { "DIK_D", dik::DIK_D },
        { "DIK_F", dik::DIK_F },
        { "DIK_G", dik::DIK_G },
        { "DIK_H", dik::DIK_H },
        { "DIK_J", dik::DIK_J },
        { "DIK_K", dik::DIK_K },
        { "DIK_L", dik::DIK_L },
        { "DIK_SEMICOLON", dik::DIK_SEMICOLON },
        { "DIK_APOSTROPHE", dik::DIK_APOSTROPHE },
        { "DIK_GRAVE", dik::DIK_GRAVE },
        { "DIK_LSHIFT", dik::DIK_LSHIFT },
        { "DIK_BACKSLASH", dik::DIK_BACKSLASH },
        { "DIK_Z", dik::DIK_Z },
        { "DIK_X", dik::DIK_X },
        { "DIK_C", dik::DIK_C },
        { "DIK_V", dik::DIK_V },
        { "DIK_B", dik::DIK_B },
        { "DIK_N", dik::DIK_N },
        { "DIK_M", dik::DIK_M },
        { "DIK_COMMA", dik::DIK_COMMA },
        { "DIK_PERIOD", dik::DIK_PERIOD },
        { "DIK_SLASH", dik::DIK_SLASH },
        { "DIK_RSHIFT", dik::DIK_RSHIFT },
        { "DIK_MULTIPLY", dik::DIK_MULTIPLY },
        { "DIK_LMENU", dik::DIK_LMENU },
        { "DIK_SPACE", dik::DIK_SPACE },
        { "DIK_CAPITAL", dik::DIK_CAPITAL },
        { "DIK_F1", dik::DIK_F1 },
        { "DIK_F2", dik::DIK_F2 },
        { "DIK_F3", dik::DIK_F3 },
        { "DIK_F4", dik::DIK_F4 },
        { "DIK_F5", dik::DIK_F5 },
        { "DIK_F6", dik::DIK_F6 },
        { "DIK_F7", dik::DIK_F7 },
        { "DIK_F8", dik::DIK_F8 },
        { "DIK_F9", dik::DIK_F9 },
        { "DIK_F10", dik::DIK_F10 },
        { "DIK_NUMLOCK", dik::DIK_NUMLOCK },
        { "DIK_SCROLL", dik::DIK_SCROLL },
        { "DIK_NUMPAD7", dik::DIK_NUMPAD7 },
        { "DIK_NUMPAD8", dik::DIK_NUMPAD8 },
        { "DIK_NUMPAD9", dik::DIK_NUMPAD9 },
        { "DIK_SUBTRACT", dik::DIK_SUBTRACT },
        { "DIK_NUMPAD4", dik::DIK_NUMPAD4 },
        { "DIK_NUMPAD5", dik::DIK_NUMPAD5 },
        { "DIK_NUMPAD6", dik::DIK_NUMPAD6 },
        { "DIK_ADD", dik::DIK_ADD },
        { "DIK_NUMPAD1", dik::DIK_NUMPAD1 },
        { "DIK_NUMPAD2", dik::DIK_NUMPAD2 },
        { "DIK_NUMPAD3", dik::DIK_NUMPAD3 },
        { "DIK_NUMPAD0", dik::DIK_NUMPAD0 },
        { "DIK_DECIMAL", dik::DIK_DECIMAL },
        { "DIK_OEM_102", dik::DIK_OEM_102 },
        { "DIK_F11", dik::DIK_F11 },
        { "DIK_F12", dik::DIK_F12 },
        { "DIK_F13", dik::DIK_F13 },
        { "DIK_F14", dik::DIK_F14 },
        { "DIK_F15", dik::DIK_F15 },
        { "DIK_KANA", dik::DIK_KANA },
        { "DIK_ABNT_C1", dik::DIK_ABNT_C1 },
        { "DIK_CONVERT", dik::DIK_CONVERT },
        { "DIK_NOCONVERT", dik::DIK_NOCONVERT },
        { "DIK_YEN", dik::DIK_YEN },
        { "DIK_NUMPADEQUALS", dik::DIK_NUMPADEQUALS },
        { "DIK_CIRCUMFLEX", dik::DIK_CIRCUMFLEX },
        { "DIK_AT", dik::DIK_AT },
        { "DIK_COLON", dik::DIK_COLON },
        { "DIK_UNDERLINE", dik::DIK_UNDERLINE },
        { "DIK_KANJI", dik::DIK_KANJI },
        { "DIK_NUMPADENTER", dik::DIK_NUMPADENTER },
        { "DIK_RCONTROL", dik::DIK_RCONTROL },
        { "DIK_MUTE", dik::DIK_MUTE },
        { "DIK_PLAYPAUSE", dik::DIK_PLAYPAUSE },
        { "DIK_VOLUMEDOWN", dik::DIK_VOLUMEDOWN },
        { "DIK_VOLUMEUP", dik::DIK_VOLUMEUP },
        { "DIK_NUMPADCOMMA", dik::DIK_NUMPADCOMMA },
        { "DIK_DIVIDE", dik::DIK_DIVIDE },
        { "DIK_SYSRQ", dik::DIK_SYSRQ },
        { "DIK_RMENU", dik::DIK_RMENU },
        { "DIK_PAUSE", dik::DIK_PAUSE },
        { "DIK_HOME", dik::DIK_HOME },
        { "DIK_UP", dik::DIK_UP },
        { "DIK_PRIOR", dik::DIK_PRIOR },
        { "DIK_LEFT", dik::DIK_LEFT },
        { "DIK_RIGHT", dik::DIK_RIGHT },
        { "DIK_END", dik::DIK_END },
        { "DIK_DOWN", dik::DIK_DOWN },
        { "DIK_NEXT", dik::DIK_NEXT },
        { "DIK_INSERT", dik::DIK_INSERT },
        { "DIK_DELETE", dik::DIK_DELETE },
        { "DIK_LWIN", dik::DIK_LWIN },
        { "DIK_RWIN", dik::DIK_RWIN },
        { "DIK_APPS", dik::DIK_APPS },
    };

    // Window messages a message line may name; any other id is given as a number and written back
    // as one.
    constexpr Named kMessages[] = {
        { "WM_NULL", w::WM_NULL },
        { "WM_CREATE", w::WM_CREATE },
        { "WM_DESTROY", w::WM_DESTROY },
        { "WM_CLOSE", w::WM_CLOSE },
        { "WM_QUIT", w::WM_QUIT },
        { "WM_ACTIVATEAPP", w::WM_ACTIVATEAPP },
        { "WM_KEYDOWN", w::WM_KEYDOWN },
        { "WM_KEYUP", w::WM_KEYUP },
        { "WM_CHAR", w::WM_CHAR },
        { "WM_SYSKEYDOWN", w::WM_SYSKEYDOWN },
        { "WM_SYSKEYUP", w::WM_SYSKEYUP },
        { "WM_SYSCOMMAND", w::WM_SYSCOMMAND },
        { "WM_MOUSEMOVE", w::WM_MOUSEMOVE },
        { "WM_LBUTTONDBLCLK", w::WM_LBUTTONDBLCLK },
        { "WM_RBUTTONDBLCLK", w::WM_RBUTTONDBLCLK },
        { "WM_MBUTTONDBLCLK", w::WM_MBUTTONDBLCLK },
        { "WM_MOUSEWHEEL", w::WM_MOUSEWHEEL },
        { "WM_USER", w::WM_USER },
    };

    // Virtual-key names for the wparam of message lines and the key of keymessage lines;
    // FormatReplay uses them only for the four key messages.
    constexpr Named kVirtualKeys[] = {
        { "VK_BACK", w::VK_BACK },
        { "VK_TAB", w::VK_TAB },
        { "VK_RETURN", w::VK_RETURN },
        { "VK_SHIFT", w::VK_SHIFT },
        { "VK_CONTROL", w::VK_CONTROL },
        { "VK_MENU", w::VK_MENU },
        { "VK_PAUSE", w::VK_PAUSE },
        { "VK_CAPITAL", w::VK_CAPITAL },
        { "VK_ESCAPE", w::VK_ESCAPE },
        { "VK_SPACE", w::VK_SPACE },
        { "VK_PRIOR", w::VK_PRIOR },
        { "VK_NEXT", w::VK_NEXT },
        { "VK_END", w::VK_END },
        { "VK_HOME", w::VK_HOME },
        { "VK_LEFT", w::VK_LEFT },
        { "VK_UP", w::VK_UP },
        { "VK_RIGHT", w::VK_RIGHT },
        { "VK_DOWN", w::VK_DOWN },
        { "VK_INSERT", w::VK_INSERT },
        { "VK_DELETE", w::VK_DELETE },
        { "VK_NUMPAD0", w::VK_NUMPAD0 },
        { "VK_MULTIPLY", w::VK_MULTIPLY },
        { "VK_ADD", w::VK_ADD },
        { "VK_SUBTRACT", w::VK_SUBTRACT },
        { "VK_DECIMAL", w::VK_DECIMAL },
        { "VK_DIVIDE", w::VK_DIVIDE },
        { "VK_F1", w::VK_F1 },
        { "VK_F4", w::VK_F4 },
        { "VK_F10", w::VK_F10 },
        { "VK_F12", w::VK_F12 },
        { "VK_OEM_1", w::VK_OEM_1 },
        { "VK_OEM_PLUS", w::VK_OEM_PLUS },
        { "VK_OEM_COMMA", w::VK_OEM_COMMA },
        { "VK_OEM_MINUS", w::VK_OEM_MINUS },
        { "VK_OEM_PERIOD", w::VK_OEM_PERIOD },
        { "VK_OEM_2", w::VK_OEM_2 },
        { "VK_OEM_3", w::VK_OEM_3 },
        { "VK_OEM_4", w::VK_OEM_4 },
        { "VK_OEM_5", w::VK_OEM_5 },
        { "VK_OEM_6", w::VK_OEM_6 },
        { "VK_OEM_7", w::VK_OEM_7 },
    };

    // The same bounds the character files keep, so a replay cannot make a party the game never could.
    constexpr int32_t kJobs = 7;
    constexpr int32_t kLooks = 4;
    constexpr int32_t kLevels = 61;
    constexpr size_t kMaxMembers = 4;
    constexpr size_t kMaxNameBytes = 20;
    constexpr int32_t kStages = 64;
    // Scene numbers the dispatcher knows run below this; others pass on as unknown scenes do.
    constexpr uint32_t kScenes = 64;

    // An exact, case-sensitive match, so "dik_a" is unknown.
    template <size_t N> std::optional<uint32_t> Lookup(const Named (&table)[N], std::string_view name)
    {
        for (const Named& entry : table) {
            if (name == entry.name)
                return entry.value;
        }
        return std::nullopt;
    }

    // The reverse of Lookup, null when no entry has the value.
    template <size_t N> const char* NameOf(const Named (&table)[N], uint32_t value)
    {
        for (const Named& entry : table) {
            if (entry.value == value)
                return entry.name;
        }
        return nullptr;
    }

    // A whole token as a number: decimal, or hexadecimal after "0x"; a minus sign only for signed types.
    template <typename T> bool ParseNumber(std::string_view token, T& out)
    {
        // Examples: "42" and "0x2A" give 42 and "-0x10" gives -16 for a signed type, while "0x"
        // alone, "+5", "--5" and "-1" for an unsigned type are refused.
        bool negative = false;
        if (!token.empty() && token[0] == '-') {
            if constexpr (!std::is_signed_v<T>)
                return false;
            negative = true;
            token.remove_prefix(1);
        }
        int base = 10;
        // The size check leaves "0x" on its own in base 10, where the stray x makes it fail.
        if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
            base = 16;
            token.remove_prefix(2);
        }
        // No second sign may follow a minus or a "0x" prefix, so "0x-5" and "--5" fail here.
        if (token.empty() || token[0] == '+' || token[0] == '-')
            return false;
        uint64_t magnitude = 0;
        const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), magnitude, base);
        // The whole token must be used, so "12ab" fails rather than giving 12.
        if (ec != std::errc {} || end != token.data() + token.size())
            return false;
        if (negative) {
            // A negative value may reach one past the maximum, so "-2147483648" fits an int32_t;
            // ~magnitude + 1 is its two's-complement negation.
            if (magnitude > static_cast<uint64_t>(std::numeric_limits<T>::max()) + 1)
                return false;
            out = static_cast<T>(static_cast<int64_t>(~magnitude + 1));
        } else {
            if (magnitude > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                return false;
            out = static_cast<T>(magnitude);
        }
        return true;
    }

    // Shows at most 40 bytes of an offending token in error messages, with control and non-ASCII
    // bytes as '?' and "..." when it was cut.
    std::string Quoted(std::string_view token)
    {
        std::string text = "\"";
        for (const char c : token.substr(0, 40))
            text += (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) ? '?' : c;
        if (token.size() > 40)
            text += "...";
        return text + "\"";
    }

    bool Printable(std::string_view text)
    {
        // Space counts as unprintable here, so a name can hold no space, control or non-ASCII
        // byte.
        return std::all_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7F; });
    }

    // Names stay inside their folder: relative, no "..", no empty parts, no drive letters.
    bool SafeRelativeName(std::string_view name, std::string_view separators)
    {
        // A colon is refused anywhere, which rules out drive letters such as C:.
        if (name.empty() || !Printable(name) || name.find(':') != std::string_view::npos)
            return false;
        size_t at = 0;
        // Splitting runs one past the last separator, so a leading or trailing separator, or two
        // in a row, give an empty part and fail: "a/b" passes, "/a", "a/" and "a//b" do not.
        while (at <= name.size()) {
            const size_t end = std::min(name.find_first_of(separators, at), name.size());
            const std::string_view part = name.substr(at, end - at);
            if (part.empty() || part == "." || part == "..")
                return false;
            at = end + 1;
        }
        return true;
    }

    const char* AnswerName(plat::os::BoxAnswer answer)
    {
        switch (answer) {
        case plat::os::BoxAnswer::Ok:
            return "ok";
        case plat::os::BoxAnswer::Yes:
            return "yes";
        case plat::os::BoxAnswer::No:
            return "no";
        case plat::os::BoxAnswer::ByPlayer:
            return "player";
        }
        // Values outside the four enumerators are written as "yes".
        return "yes";
    }

    std::optional<plat::os::BoxAnswer> ParseAnswer(std::string_view token)
    {
        if (token == "ok")
            return plat::os::BoxAnswer::Ok;
        if (token == "yes")
            return plat::os::BoxAnswer::Yes;
        if (token == "no")
            return plat::os::BoxAnswer::No;
        if (token == "player")
            return plat::os::BoxAnswer::ByPlayer;
        return std::nullopt;
    }

    // Axis names in order, used by the pad items x= to rz= and by PadItems.
    constexpr const char* kAxisNames[in::kAxisCount] = { "x", "y", "z", "rx", "ry", "rz" };
    // The full range of a signed 16-bit axis; up and left use the low end, down and right the high
    // end.
    constexpr int32_t kAxisLow = -32768;
    constexpr int32_t kAxisHigh = 32767;

    // Holds the replay being built and the running totals of one parse; each Run gets a fresh
    // Parser.
    class Parser {
    public:
        // Returns either a replay or an error with its line number, never both.
        ReplayParse Run(std::string_view text)
        {
            // Checked before any line is read, so this message carries no line number.
            if (text.size() > kReplayMaxBytes) {
                line_ = 0;
                return Failed("the file is larger than " + std::to_string(kReplayMaxBytes) + " bytes");
            }
            size_t at = 0;
            while (at < text.size()) {
                // A final line without a newline is still read; a trailing newline adds no empty
                // line.
                const size_t end = std::min(text.find('\n', at), text.size());
                std::string_view line = text.substr(at, end - at);
                at = end + 1;
                ++line_;
                // Everything from '#' on is a comment, even in the middle of a token.
                line = line.substr(0, line.find('#'));
                std::vector<std::string_view> tokens;
                size_t t = 0;
                while (t < line.size()) {
                    // Carriage returns count as spaces, so files with CRLF line ends parse the
                    // same.
                    const size_t start = line.find_first_not_of(" \t\r", t);
                    if (start == std::string_view::npos)
                        break;
                    const size_t stop = std::min(line.find_first_of(" \t\r", start), line.size());
                    tokens.push_back(line.substr(start, stop - start));
                    t = stop;
                }
                // Blank and comment-only lines are skipped; the first failing command ends the
                // parse with its reason.
                if (!tokens.empty() && !Command(tokens))
                    return Failed(error_);
            }
            return Finish();
        }

    private:
        ReplayParse Failed(const std::string& message)
        {
            ReplayParse parse;
            // line_ is 0 for errors about the file as a whole, which then carry no line prefix.
            parse.error = line_ > 0 ? "line " + std::to_string(line_) + ": " + message : message;
            return parse;
        }

        // Returns false so that a failing check can be returned directly; Run turns error_ into
        // the result.
        bool Fail(std::string message)
        {
            error_ = std::move(message);
            return false;
        }

        ReplayParse Finish()
        {
            // Frames named on field, "expect scene ... at" and expect golden lines are checked
            // here, once the frames line has been read wherever it stands; the error points at the
            // line that named the frame.
            for (const auto& [line, frame] : late_) {
                if (frame > replay_.frame_limit) {
                    line_ = line;
                    return Failed("frame " + std::to_string(frame) + " is after the frame limit "
                        + std::to_string(replay_.frame_limit));
                }
            }
            // A replay must check something, and only expect lines set any of these.
            const bool checks = !replay_.expect_scenes.empty() || !replay_.expect_files.empty()
                || !replay_.expect_goldens.empty() || replay_.expect_boxes || replay_.expect_end;
            if (!checks) {
                line_ = 0;
                return Failed("the replay checks nothing: add an expect line");
            }
            ReplayParse parse;
            parse.replay = std::move(replay_);
            return parse;
        }

        bool Frame(std::string_view token, uint64_t& frame)
        {
            // Frames count from 1, so 0 is refused along with anything past kReplayMaxFrame.
            if (!ParseNumber(token, frame) || frame < 1 || frame > kReplayMaxFrame)
                return Fail("frame " + Quoted(token) + " is not a number from 1 to " + std::to_string(kReplayMaxFrame));
            return true;
        }

        // N, N-M or N- (to the end of the run).
        bool Range(std::string_view token, uint64_t& first, uint64_t& last)
        {
            // Examples: "5" is 5 to 5, "5-" is 5 to the open end and "5-9" is 5 to 9; "9-5" is
            // refused, and so is "-5", whose first part is empty.
            const size_t dash = token.find('-');
            if (dash == std::string_view::npos) {
                if (!Frame(token, first))
                    return false;
                last = first;
                return true;
            }
            if (!Frame(token.substr(0, dash), first))
                return false;
            // A dash at the very end leaves the range open, stored as kReplayOpen, which RangeText
            // writes back as "N-".
            if (dash + 1 == token.size()) {
                last = kReplayOpen;
                return true;
            }
            if (!Frame(token.substr(dash + 1), last))
                return false;
            // Equal ends pass, so "5-5" is a one-frame range.
            if (last < first)
                return Fail("the range " + Quoted(token) + " ends before it begins");
            return true;
        }

        template <typename T> bool Number(std::string_view token, T& out, T low, T high, std::string_view what)
        {
            // The message names the token and the range, as in scene "99" is not a number from 0
            // to 63.
            if (!ParseNumber(token, out) || out < low || out > high) {
                return Fail(std::string(what) + " " + Quoted(token) + " is not a number from " + std::to_string(low)
                    + " to " + std::to_string(high));
            }
            return true;
        }

        bool Count(const std::vector<std::string_view>& t, size_t low, size_t high, std::string_view usage)
        {
            // The command name counts as a token, so "keys FRAMES KEY..." needs at least 3.
            if (t.size() < low || t.size() > high)
                return Fail(std::string(t[0]) + " takes: " + std::string(usage));
            return true;
        }

        bool GameName(std::string_view token, std::string& out)
        {
            // Both '\' and '/' split parts here, so neither can bring in "..": "a\..\b" fails as
            // "a/../b" does.
            if (!SafeRelativeName(token, "\\/"))
                return Fail("the game's file name " + Quoted(token) + " must be a plain relative name without \"..\"");
            out = token;
            return true;
        }

        bool LocalName(std::string_view token, std::string& out)
        {
            // Only these characters are allowed and only '/' separates parts, so a backslash or a
            // space is refused outright.
            const bool allowed = std::all_of(token.begin(), token.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
                    || c == '_' || c == '-' || c == '/';
            });
            if (!allowed || !SafeRelativeName(token, "/"))
                return Fail("the file name " + Quoted(token)
                    + " must be a relative name beside the replay (letters, digits, "
                      "'.', '_', '-', '/'; no \"..\")");
            out = token;
            return true;
        }

        bool KeyCode(std::string_view token, uint32_t& out)
        {
            // A DIK_ name is tried first, then a plain number from 1 to 255.
            if (const auto code = ReplayKeyCode(token)) {
                out = *code;
                return true;
            }
            return Number<uint32_t>(token, out, 1, 255, "key");
        }

        // FRAMES, or FIRST-LAST/EVERY for a press repeated every EVERY frames: down for the first
        // half of each period (rounded up), up for the rest, within FIRST..LAST.
        bool Presses(std::string_view token, std::vector<std::pair<uint64_t, uint64_t>>& out)
        {
            const size_t slash = token.find('/');
            uint64_t first = 0, last = 0;
            if (!Range(token.substr(0, slash), first, last))
                return false;
            // Without a slash the whole token is a range and becomes one press.
            if (slash == std::string_view::npos) {
                out.emplace_back(first, last);
                return true;
            }
            uint64_t every = 0;
            // Periods run from 2 to 1000; a period of 2 gives one frame down and one up.
            if (!Number<uint64_t>(token.substr(slash + 1), every, 2, 1000, "the period"))
                return false;
            // An open or single-frame range cannot be repeated.
            if (last == kReplayOpen || last == first)
                return Fail("a repeated press " + Quoted(token) + " needs a range with an end: N-M/EVERY");
            // For "10-20/4" the key is down 2 frames in every 4: 10-11, 14-15 and 18-19, three
            // presses; with a period of 5 it is down 3 frames and the last press, at 20, is cut to
            // the range's end.
            const uint64_t down = (every + 1) / 2;
            // The count runs across all lines, so the limit bounds the whole file rather than one
            // line.
            repeated_ += (last - first) / every + 1;
            if (repeated_ > kReplayMaxRepeatedPresses)
                return Fail(
                    "the repeated presses come to more than " + std::to_string(kReplayMaxRepeatedPresses) + " in all");
            for (uint64_t at = first; at <= last; at += every)
                out.emplace_back(at, std::min(at + down - 1, last));
            return true;
        }

        // Parses "keys FRAMES KEY...", up to 62 keys on one line.
        bool Keys(const std::vector<std::string_view>& t)
        {
            if (!Count(t, 3, 64, "keys FRAMES KEY..."))
                return false;
            std::vector<std::pair<uint64_t, uint64_t>> presses;
            if (!Presses(t[1], presses))
                return false;
            // Every further key of a repeated line repeats its presses too.
            if (t[1].find('/') != std::string_view::npos) {
                // Presses already counted the first key; this adds the rest, so "keys 10-20/4 A B
                // C" counts 3 + 3 × 2 = 9 presses.
                repeated_ += presses.size() * (t.size() - 3);
                if (repeated_ > kReplayMaxRepeatedPresses)
                    return Fail("the repeated presses come to more than " + std::to_string(kReplayMaxRepeatedPresses)
                        + " in all");
            }
            // Key codes are read here, after the repeat limit has passed, so a limit error is
            // reported before an unknown key name.
            for (size_t i = 2; i < t.size(); ++i) {
                ReplayHold hold;
                if (!KeyCode(t[i], hold.key))
                    return false;
                for (const auto& [first, last] : presses) {
                    hold.first = first;
                    hold.last = last;
                    // Every held frame of every key adds to one total; an open range counts as if
                    // it ran to the last allowed frame.
                    held_ += (last == kReplayOpen ? kReplayMaxFrame : last) - first + 1;
                    if (held_ > kReplayMaxHeldFrames)
                        return Fail(
                            "the keys cover more than " + std::to_string(kReplayMaxHeldFrames) + " frames in all");
                    // Each key and each press becomes its own hold.
                    replay_.holds.push_back(hold);
                }
            }
            return true;
        }

        bool PadItem(std::string_view item, in::JoystickRaw& raw)
        {
            // Items only set fields, so "rest" changes nothing and a later item on the same axis
            // overrides an earlier one: "up down" ends as down.
            if (item == "rest")
                return true;
            // Up sets y to the low end and down to the high end; left and right do the same for x.
            if (item == "up" || item == "down") {
                raw.axes[1] = item == "up" ? kAxisLow : kAxisHigh;
                return true;
            }
            if (item == "left" || item == "right") {
                raw.axes[0] = item == "left" ? kAxisLow : kAxisHigh;
                return true;
            }
            // A 'b' followed by a digit is always taken as a button, so an index out of range is
            // refused by the bound rather than falling through to the items below.
            if (item.size() >= 2 && item[0] == 'b' && item[1] >= '0' && item[1] <= '9') {
                int button = 0;
                if (!Number(item.substr(1), button, 0, in::kButtonCount - 1, "button"))
                    return false;
                raw.buttons[static_cast<size_t>(button)] = in::kKeyDown;
                return true;
            }
            // Named values: an axis, a slider or a hat; a name matching none of them falls through
            // to the unknown-item error.
            const size_t equals = item.find('=');
            if (equals != std::string_view::npos) {
                const std::string_view name = item.substr(0, equals);
                const std::string_view value = item.substr(equals + 1);
                for (int a = 0; a < in::kAxisCount; ++a) {
                    if (name == kAxisNames[a])
                        return Number(value, raw.axes[static_cast<size_t>(a)], kAxisLow, kAxisHigh, "axis value");
                }
                // Sliders and hats are named with their index, as slider0 or pov2, up to the
                // counts the input layer defines.
                for (int s = 0; s < in::kSliderCount; ++s) {
                    if (name == "slider" + std::to_string(s))
                        return Number(value, raw.sliders[static_cast<size_t>(s)], kAxisLow, kAxisHigh, "slider value");
                }
                for (int p = 0; p < in::kPovCount; ++p) {
                    if (name == "pov" + std::to_string(p)) {
                        uint32_t& pov = raw.povs[static_cast<size_t>(p)];
                        // A hat is either centred or a direction from 0 to 35999.
                        if (value == "centred") {
                            pov = in::kPovCentred;
                            return true;
                        }
                        return Number<uint32_t>(value, pov, 0, 35999, "hat direction");
                    }
                }
            }
            return Fail("unknown controller item " + Quoted(item)
                + " (rest, up, down, left, right, b0..b15, x= y= z= rx= ry= rz= slider0= slider1= pov0..pov3=)");
        }

        // Parses "pad FRAMES CONTROLLER ITEM...": one controller's whole state, built from the
        // items, held for the given frames.
        bool Pad(const std::vector<std::string_view>& t)
        {
            if (!Count(t, 4, 64, "pad FRAMES CONTROLLER ITEM..."))
                return false;
            ReplayPad pad;
            std::vector<std::pair<uint64_t, uint64_t>> presses;
            if (!Presses(t[1], presses))
                return false;
            // The range is read before the controller index, so a bad range is reported first.
            if (!Number(t[2], pad.index, 0, kReplayMaxControllers - 1, "controller"))
                return false;
            // The count in effect is the one from the last controllers line read before this one.
            if (pad.index >= replay_.controllers) {
                return Fail("controller " + std::to_string(pad.index)
                    + " is not attached: a controllers line before this one " + "must attach at least "
                    + std::to_string(pad.index + 1));
            }
            for (size_t i = 3; i < t.size(); ++i) {
                if (!PadItem(t[i], pad.state))
                    return false;
            }
            // One copy of the whole state per press, so a repeated pad line gives several entries
            // with equal state.
            for (const auto& [first, last] : presses) {
                pad.first = first;
                pad.last = last;
                replay_.pads.push_back(pad);
            }
            return true;
        }

        // Holds one position and set of buttons for each frame of the range.
        bool Mouse(const std::vector<std::string_view>& t)
        {
            if (!Count(t, 4, 7, "mouse FRAMES X Y [left] [right] [middle]"))
                return false;
            ReplayMouse mouse;
            // A plain range, so a mouse line cannot use the /EVERY repeat form.
            if (!Range(t[1], mouse.first, mouse.last) || !Number(t[2], mouse.state.x, -100000, 100000, "x")
                || !Number(t[3], mouse.state.y, -100000, 100000, "y"))
                return false;
            // Buttons may come in any order and repeat; each only sets its flag.
            for (size_t i = 4; i < t.size(); ++i) {
                if (t[i] == "left")
                    mouse.state.left = true;
                else if (t[i] == "right")
                    mouse.state.right = true;
                else if (t[i] == "middle")
                    mouse.state.middle = true;
                else
                    return Fail("unknown mouse button " + Quoted(t[i]) + " (left, right, middle)");
            }
            replay_.mice.push_back(mouse);
            return true;
        }

        // Wheel and double lines for the same frame share one entry, found by a linear search or
        // appended.
        in::MouseEvents& EventsAt(uint64_t frame)
        {
            for (ReplayMouseEvents& entry : replay_.mouse_events) {
                if (entry.frame == frame)
                    return entry.events;
            }
            replay_.mouse_events.push_back({ frame, {} });
            return replay_.mouse_events.back().events;
        }

        // A wheel turn on one frame, within ±120000 per line and per frame.
        bool Wheel(const std::vector<std::string_view>& t)
        {
            uint64_t frame = 0;
            int32_t delta = 0;
            if (!Count(t, 3, 3, "wheel FRAME DELTA") || !Frame(t[1], frame)
                || !Number(t[2], delta, -120000, 120000, "wheel turn"))
                return false;
            // Turns in one frame add up, within the bounds of a single line.
            int32_t& wheel = EventsAt(frame).wheel;
            // Summed in 64 bits so the check cannot overflow: "wheel 5 100000" and then "wheel 5
            // 30000" add up to 130000 and the second line fails.
            const int64_t sum = int64_t(wheel) + delta;
            if (sum < -120000 || sum > 120000)
                return Fail("the wheel turns of frame " + std::to_string(frame) + " add up to more than 120000");
            wheel = static_cast<int32_t>(sum);
            return true;
        }

        // Marks a double-click of one button on one frame.
        bool Double(const std::vector<std::string_view>& t)
        {
            uint64_t frame = 0;
            if (!Count(t, 3, 3, "double FRAME left|right|middle") || !Frame(t[1], frame))
                return false;
            in::MouseEvents& events = EventsAt(frame);
            // A second double line for the same button and frame changes nothing.
            if (t[2] == "left")
                events.left_double = true;
            else if (t[2] == "right")
                events.right_double = true;
            else if (t[2] == "middle")
                events.middle_double = true;
            else
                return Fail("unknown mouse button " + Quoted(t[2]) + " (left, right, middle)");
            return true;
        }

        bool Message(const std::vector<std::string_view>& t)
        {
            if (!Count(t, 3, 5, "message FRAME MESSAGE [WPARAM [LPARAM]]"))
                return false;
            ReplayMessage message;
            if (!Frame(t[1], message.frame))
                return false;
            // A WM_ name first, then a number in whatever range message.id's type allows.
            if (const auto id = Lookup(kMessages, t[2]))
                message.id = *id;
            else if (!ParseNumber(t[2], message.id))
                return Fail("unknown window message " + Quoted(t[2]) + " (a WM_ name or a number)");
            // wparam and lparam are optional and keep their defaults when left out.
            if (t.size() > 3) {
                if (const auto vk = Lookup(kVirtualKeys, t[3]))
                    message.wparam = *vk;
                else if (!ParseNumber(t[3], message.wparam))
                    return Fail("wparam " + Quoted(t[3]) + " is not a VK_ name or a number");
            }
            if (t.size() > 4 && !ParseNumber(t[4], message.lparam))
                return Fail("lparam " + Quoted(t[4]) + " is not a number");
            replay_.messages.push_back(message);
            return true;
        }

        // Expands into a key-down message on FRAME and its key-up on the next frame, stored as two
        // plain messages.
        bool KeyMessage(const std::vector<std::string_view>& t)
        {
            if (!Count(t, 3, 4, "keymessage FRAME VK [alt]"))
                return false;
            const bool alt = t.size() == 4;
            if (alt && t[3] != "alt")
                return Fail("unknown key message item " + Quoted(t[3]) + " (alt)");
            uint64_t frame = 0;
            uint64_t vk = 0;
            if (!Frame(t[1], frame))
                return false;
            // The release falls on the next frame, which must still be a valid frame, so FRAME
            // itself may not be kReplayMaxFrame.
            if (frame + 1 > kReplayMaxFrame)
                return Fail("the key's release would come after frame " + std::to_string(kReplayMaxFrame));
            // A VK_ name, or a number up to 255.
            if (const auto named = Lookup(kVirtualKeys, t[2]))
                vk = *named;
            else if (!ParseNumber(t[2], vk) || vk > 0xFF)
                return Fail("virtual key " + Quoted(t[2]) + " is not a VK_ name or a number up to 255");
            // The repeat count and the transition bits a keyboard would give; with Alt held the
            // key is a system key, as Alt+Enter and Alt+F4 reach the window.
            const int64_t altBit = alt ? int64_t { w::kKeyAltDown } : 0;
            // The press carries lparam 1, plus the Alt bit when alt is given.
            replay_.messages.push_back({ frame, alt ? w::WM_SYSKEYDOWN : w::WM_KEYDOWN, vk, 1 | altBit });
            // 0xC0000001u is converted as an unsigned 32-bit value, 3221225473, so it stays
            // positive in the 64-bit lparam.
            replay_.messages.push_back(
                { frame + 1, alt ? w::WM_SYSKEYUP : w::WM_KEYUP, vk, static_cast<int64_t>(0xC0000001u) | altBit });
            return true;
        }

        // At most one field line; it may name a stage and a quest state, and a repeated item
        // overrides the earlier one.
        bool Field(const std::vector<std::string_view>& t)
        {
            if (!Count(t, 2, 4, "field FRAME [stage=N] [quest=N]"))
                return false;
            // replay_.field is set only at the end of a successful field line, so any later field
            // line is refused here.
            if (replay_.field)
                return Fail("the party enters the field once: a second field line");
            ReplayField field;
            if (!Frame(t[1], field.frame))
                return false;
            // Recorded for Finish, since the frames line may come after this one.
            late_.emplace_back(line_, field.frame);
            for (size_t i = 2; i < t.size(); ++i) {
                if (t[i].starts_with("stage=")) {
                    if (!Number(t[i].substr(6), field.stage, 0, kStages - 1, "stage"))
                        return false;
                } else if (t[i].starts_with("quest=")) {
                    // Quest states run from -1 to 255.
                    if (!Number(t[i].substr(6), field.quest_state, -1, 255, "quest state"))
                        return false;
                } else {
                    return Fail("unknown field item " + Quoted(t[i]) + " (stage=, quest=)");
                }
            }
            replay_.field = field;
            return true;
        }

        // Adds one party member to the field line above; every item is optional.
        bool Member(const std::vector<std::string_view>& t)
        {
            if (!Count(t, 1, 5, "member [job=N] [look=N] [level=N] [name=TEXT]"))
                return false;
            if (!replay_.field)
                return Fail("a member line belongs after the field line");
            // A fifth member line is refused.
            if (replay_.field->members.size() >= kMaxMembers)
                return Fail("a party has at most " + std::to_string(kMaxMembers) + " members");
            ReplayMember member;
            for (size_t i = 1; i < t.size(); ++i) {
                const std::string_view item = t[i];
                if (item.starts_with("job=")) {
                    if (!Number(item.substr(4), member.job, 0, kJobs - 1, "job"))
                        return false;
                } else if (item.starts_with("look=")) {
                    if (!Number(item.substr(5), member.look, 0, kLooks - 1, "look"))
                        return false;
                } else if (item.starts_with("level=")) {
                    if (!Number(item.substr(6), member.level, 0, kLevels - 1, "level"))
                        return false;
                } else if (item.starts_with("name=")) {
                    const std::string_view name = item.substr(5);
                    // The name is one token, so it can hold no spaces: 1 to 20 bytes of printable
                    // ASCII.
                    if (name.empty() || name.size() > kMaxNameBytes || !Printable(name))
                        return Fail("name " + Quoted(name) + " must be 1 to 20 printable ASCII characters");
                    member.name = name;
                } else {
                    return Fail("unknown member item " + Quoted(item) + " (job=, look=, level=, name=)");
                }
            }
            replay_.field->members.push_back(member);
            return true;
        }

        // The token after expect picks the kind of check, and each kind has its own token count.
        bool Expect(const std::vector<std::string_view>& t)
        {
            if (t.size() < 2)
                return Fail("expect takes: scene, file, golden, boxes or end");
            const std::string_view what = t[1];
            if (what == "scene") {
                // Either three tokens, "expect scene N", or five with "at" in fourth place.
                if (t.size() != 3 && !(t.size() == 5 && t[3] == "at"))
                    return Fail("expect scene takes: N [at FRAME]");
                ReplaySceneCheck check;
                // A scene check accepts 0 to 255, a wider range than start-scene.
                if (!Number<int64_t>(t[2], check.scene, 0, 255, "scene"))
                    return false;
                if (t.size() == 5) {
                    if (!Frame(t[4], check.frame))
                        return false;
                    late_.emplace_back(line_, check.frame);
                }
                replay_.expect_scenes.push_back(check);
                return true;
            }
            // Names are checked as on a file line: the game's side may use either separator, the
            // replay's side only '/'.
            if (what == "file") {
                ReplayFile file;
                if (t.size() != 4)
                    return Fail("expect file takes: GAME-NAME FILE-BESIDE-THE-REPLAY");
                if (!GameName(t[2], file.game_name) || !LocalName(t[3], file.local))
                    return false;
                replay_.expect_files.push_back(file);
                return true;
            }
            if (what == "golden") {
                ReplayGolden golden;
                if (t.size() != 4)
                    return Fail("expect golden takes: FRAME|last NAME");
                // With "last" the frame is left unset and is not checked against the limit;
                // FormatReplay writes a zero frame back as "last".
                if (t[2] != "last") {
                    if (!Frame(t[2], golden.frame))
                        return false;
                    late_.emplace_back(line_, golden.frame);
                }
                // Golden names may not contain '/', so each golden sits directly beside the
                // replay.
                if (!LocalName(t[3], golden.name) || golden.name.find('/') != std::string::npos)
                    return Fail(
                        "golden name " + Quoted(t[3]) + " must be a plain name (letters, digits, '.', '_', '-')");
                replay_.expect_goldens.push_back(golden);
                return true;
            }
            if (what == "boxes") {
                uint64_t boxes = 0;
                if (t.size() != 3)
                    return Fail("expect boxes takes: N");
                if (!Number<uint64_t>(t[2], boxes, 0, kReplayMaxFrame, "box count"))
                    return false;
                // A later expect boxes or expect end line replaces the earlier one.
                replay_.expect_boxes = boxes;
                return true;
            }
            if (what == "end") {
                if (t.size() != 3 || (t[2] != "limit" && t[2] != "game"))
                    return Fail("expect end takes: limit or game");
                replay_.expect_end = t[2] == "limit" ? ReplayEnd::Limit : ReplayEnd::Game;
                return true;
            }
            return Fail("unknown check " + Quoted(what) + " (scene, file, golden, boxes, end)");
        }

        // Dispatches on the case-sensitive command name; an unknown name stops the parse.
        bool Command(const std::vector<std::string_view>& t)
        {
            const std::string_view name = t[0];
            if (name == "seed")
                return Count(t, 2, 2, "seed N") && Number<uint32_t>(t[1], replay_.seed, 0, UINT32_MAX, "seed");
            if (name == "frames")
                return Count(t, 2, 2, "frames N")
                    && Number<uint64_t>(t[1], replay_.frame_limit, 1, kReplayMaxFrame, "frames");
            // Start scenes stop below kScenes.
            if (name == "start-scene")
                return Count(t, 2, 2, "start-scene N")
                    && Number<uint32_t>(t[1], replay_.start_scene, 0, kScenes - 1, "scene");
            if (name == "controllers") {
                if (!Count(t, 2, 2, "controllers N"))
                    return false;
                // Only pad lines already read are checked, so a controllers line after a pad line
                // is refused while several before them may follow one another.
                if (!replay_.pads.empty())
                    return Fail("the controllers line belongs before the pad lines");
                // Up to kReplayMaxControllers may be attached, one more than the highest pad
                // index.
                return Number(t[1], replay_.controllers, 0, kReplayMaxControllers, "controllers");
            }
            if (name == "keys")
                return Keys(t);
            if (name == "pad")
                return Pad(t);
            if (name == "mouse")
                return Mouse(t);
            if (name == "wheel")
                return Wheel(t);
            if (name == "double")
                return Double(t);
            if (name == "message")
                return Message(t);
            if (name == "keymessage")
                return KeyMessage(t);
            if (name == "answers" || name == "default-answer") {
                // answers takes up to 255 answers per line and appends them in order across lines;
                // default-answer takes exactly one, and a later one replaces it.
                if (!Count(t, 2, name == "answers" ? 256 : 2,
                        name == "answers" ? "answers ANSWER..." : "default-answer ANSWER"))
                    return false;
                for (size_t i = 1; i < t.size(); ++i) {
                    const auto answer = ParseAnswer(t[i]);
                    if (!answer)
                        return Fail("unknown answer " + Quoted(t[i]) + " (yes, no, ok, player)");
                    if (name == "answers")
                        replay_.box_answers.push_back(*answer);
                    else
                        replay_.default_box_answer = *answer;
                }
                return true;
            }
            if (name == "file") {
                ReplayFile file;
                if (!Count(t, 3, 3, "file GAME-NAME FILE-BESIDE-THE-REPLAY") || !GameName(t[1], file.game_name)
                    || !LocalName(t[2], file.local))
                    return false;
                // Files are kept in the order given.
                replay_.files.push_back(file);
                return true;
            }
            if (name == "field")
                return Field(t);
            if (name == "member")
                return Member(t);
            if (name == "expect")
                return Expect(t);
            return Fail("unknown command " + Quoted(name));
        }

        Replay replay_;
        // The line being parsed, or the line a late frame came from when Finish reports it.
        size_t line_ = 0;
        std::string error_;
        // Frames covered by all key holds together, bounded by kReplayMaxHeldFrames.
        uint64_t held_ = 0;
        uint64_t repeated_ = 0; // presses made by N-M/EVERY ranges, every line together
        std::vector<std::pair<size_t, uint64_t>> late_; // line, frame: frames that must lie within the limit
    };

    // The inverse of Range: "5-", "5" or "5-9".
    std::string RangeText(uint64_t first, uint64_t last)
    {
        if (last == kReplayOpen)
            return std::to_string(first) + "-";
        if (last == first)
            return std::to_string(first);
        return std::to_string(first) + "-" + std::to_string(last);
    }

    // The inverse of PadItem, giving only what is not at rest: full-scale y and x come out as up,
    // down, left or right, and a state with nothing set as rest. Each item starts with a space so
    // that it can follow the controller index.
    std::string PadItems(const in::JoystickRaw& raw)
    {
        std::string items;
        auto add = [&items](const std::string& item) { items += " " + item; };
        // Any non-zero button value is written as pressed; PadItem only ever sets kKeyDown.
        for (size_t b = 0; b < raw.buttons.size(); ++b) {
            if (raw.buttons[b] != 0)
                add("b" + std::to_string(b));
        }
        for (size_t a = 0; a < raw.axes.size(); ++a) {
            const int32_t value = raw.axes[a];
            if (a == 1 && (value == kAxisLow || value == kAxisHigh))
                add(value == kAxisLow ? "up" : "down");
            else if (a == 0 && (value == kAxisLow || value == kAxisHigh))
                add(value == kAxisLow ? "left" : "right");
            else if (value != 0)
                add(std::string(kAxisNames[a]) + "=" + std::to_string(value));
        }
        for (size_t s = 0; s < raw.sliders.size(); ++s) {
            if (raw.sliders[s] != 0)
                add("slider" + std::to_string(s) + "=" + std::to_string(raw.sliders[s]));
        }
        for (size_t p = 0; p < raw.povs.size(); ++p) {
            // Hats are compared with kPovCentred rather than 0, since 0 is a direction PadItem
            // accepts.
            if (raw.povs[p] != in::kPovCentred)
                add("pov" + std::to_string(p) + "=" + std::to_string(raw.povs[p]));
        }
        return items.empty() ? " rest" : items;
    }

} // namespace

// A DIK_ name to its code, or nothing when the table lacks it.
std::optional<uint32_t> ReplayKeyCode(std::string_view name) { return Lookup(kKeys, name); }

std::string ReplayKeyName(uint32_t code)
{
    const char* name = NameOf(kKeys, code);
    // Unknown codes come back as decimal, which KeyCode reads back as a number.
    return name ? name : std::to_string(code);
}

// A fresh Parser per call, so no state carries from one parse to the next.
ReplayParse ParseReplay(std::string_view text) { return Parser().Run(text); }

// Writes the settings first, then the files and the party, then inputs and messages in their
// stored order, and the expect lines last.
std::string FormatReplay(const Replay& replay)
{
    std::string text;
    auto line = [&text](const std::string& content) { text += content + "\n"; };
    // seed and frames are always written; the other settings only when they differ from 0, Yes or
    // empty.
    line("seed " + std::to_string(replay.seed));
    line("frames " + std::to_string(replay.frame_limit));
    if (replay.start_scene != 0)
        line("start-scene " + std::to_string(replay.start_scene));
    // The controllers line comes before every pad line, as the parser requires, and the field line
    // before its members.
    if (replay.controllers > 0)
        line("controllers " + std::to_string(replay.controllers));
    if (!replay.box_answers.empty()) {
        std::string answers = "answers";
        for (const auto answer : replay.box_answers)
            answers += std::string(" ") + AnswerName(answer);
        line(answers);
    }
    if (replay.default_box_answer != plat::os::BoxAnswer::Yes)
        line(std::string("default-answer ") + AnswerName(replay.default_box_answer));
    for (const ReplayFile& file : replay.files)
        line("file " + file.game_name + " " + file.local);
    // The field line always spells out stage and quest, even at their defaults.
    if (replay.field) {
        const ReplayField& field = *replay.field;
        line("field " + std::to_string(field.frame) + " stage=" + std::to_string(field.stage)
            + " quest=" + std::to_string(field.quest_state));
        // Each member line always gives all four items.
        for (const ReplayMember& member : field.members) {
            line("member job=" + std::to_string(member.job) + " look=" + std::to_string(member.look)
                + " level=" + std::to_string(member.level) + " name=" + member.name);
        }
    }
    // Each hold gets its own line, so a repeated press read from N-M/EVERY comes back as separate
    // ranges and several keys on one line as several lines.
    for (const ReplayHold& hold : replay.holds)
        line("keys " + RangeText(hold.first, hold.last) + " " + ReplayKeyName(hold.key));
    for (const ReplayPad& pad : replay.pads)
        line("pad " + RangeText(pad.first, pad.last) + " " + std::to_string(pad.index) + PadItems(pad.state));
    // Buttons are written only when held.
    for (const ReplayMouse& mouse : replay.mice) {
        std::string buttons;
        buttons += mouse.state.left ? " left" : "";
        buttons += mouse.state.right ? " right" : "";
        buttons += mouse.state.middle ? " middle" : "";
        line("mouse " + RangeText(mouse.first, mouse.last) + " " + std::to_string(mouse.state.x) + " "
            + std::to_string(mouse.state.y) + buttons);
    }
    // Each flag of a frame's events becomes its own line; a frame with no wheel turn and no
    // double-click writes nothing.
    for (const ReplayMouseEvents& entry : replay.mouse_events) {
        const std::string frame = std::to_string(entry.frame);
        if (entry.events.wheel != 0)
            line("wheel " + frame + " " + std::to_string(entry.events.wheel));
        if (entry.events.left_double)
            line("double " + frame + " left");
        if (entry.events.right_double)
            line("double " + frame + " right");
        if (entry.events.middle_double)
            line("double " + frame + " middle");
    }
    for (const ReplayMessage& message : replay.messages) {
        const char* id = NameOf(kMessages, message.id);
        const bool keyed = message.id == w::WM_KEYDOWN || message.id == w::WM_KEYUP || message.id == w::WM_SYSKEYDOWN
            || message.id == w::WM_SYSKEYUP;
        // A VK_ name is used only for key messages; other wparams, and values beyond 32 bits, are
        // written as numbers.
        const char* vk = keyed && message.wparam <= UINT32_MAX
            ? NameOf(kVirtualKeys, static_cast<uint32_t>(message.wparam))
            : nullptr;
        // wparam and lparam are always written, even when zero, so a keymessage line comes back as
        // its two message lines.
        line("message " + std::to_string(message.frame) + " " + (id ? id : std::to_string(message.id)) + " "
            + (vk ? vk : std::to_string(message.wparam)) + " " + std::to_string(message.lparam));
    }
    for (const ReplaySceneCheck& check : replay.expect_scenes) {
        // A zero frame means the check had no "at" part.
        line("expect scene " + std::to_string(check.scene)
            + (check.frame ? " at " + std::to_string(check.frame) : std::string()));
    }
    for (const ReplayFile& file : replay.expect_files)
        line("expect file " + file.game_name + " " + file.local);
    for (const ReplayGolden& golden : replay.expect_goldens)
        line(
            "expect golden " + (golden.frame ? std::to_string(golden.frame) : std::string("last")) + " " + golden.name);
    // expect boxes and expect end are written only when set, after the per-item checks.
    if (replay.expect_boxes)
        line("expect boxes " + std::to_string(*replay.expect_boxes));
    // Writes "limit" or "game", the two words Expect reads.
    if (replay.expect_end)
        line(std::string("expect end ") + (*replay.expect_end == ReplayEnd::Limit ? "limit" : "game"));
    return text;
}

} // namespace scenario
