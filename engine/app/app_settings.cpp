/*
 * Holds the one application state and the setters and getters around it that the game calls before
 * and during a run. App() and AppObserver() each return a function-local static, so every source
 * file of the frame shares the same instance; AppResetState replaces the state's contents while
 * the observer object is left alone. The name, box keys and played keys are copied into fixed
 * buffers and cut to fit, so callers may free their input right after the call.
 */
#include "engine/app/app.h"
#include "engine/app/app_state.h"
#include "engine/core/log.h"
#include "engine/core/sjis_text.h"

#include "platform/os/os.h"

#include <algorithm>
#include <cstring>
#include <utility>

const char* const kEngineBanner = "Zoro for \"DirectX 9.0c Update (October 2004)\" - Phase 40.12 : 2007.04.14";

// Built on first use and kept until exit; resets assign into it rather than making a new one.
AppState& App()
{
    static AppState state;
    return state;
}

AppFrameObserver& AppObserver()
{
    static AppFrameObserver observer;
    return observer;
}

void AppSetFrameObserver(AppFrameObserver observer) { AppObserver() = std::move(observer); }

// The module table is left untouched here; only the state and the screen settings go back to their
// defaults.
void AppResetState()
{
    App() = AppState {};
    AppScreen() = FrameScreen {};
}

void AppSetUseOption(uint32_t bits) { App().useOption = bits; }

void AppSetBoxKeys(const AppBoxKey* ok, uint32_t okCount, const AppBoxKey* cancel, uint32_t cancelCount)
{
    // A null key list gives a count of 0, so copy_n then copies nothing; any other count is
    // clamped to APP_BOX_KEYS_MAX.
    auto take = [](AppState::BoxKeys& into, const AppBoxKey* keys, uint32_t count) {
        into.count = keys ? std::min(count, APP_BOX_KEYS_MAX) : 0;
        std::copy_n(keys, into.count, into.keys.begin());
    };
    take(App().boxOk, ok, okCount);
    take(App().boxCancel, cancel, cancelCount);
}

// Null keys or a zero count leave every key cleared; scan codes of 256 or above are skipped.
void AppSetBoxPlayedKeys(const uint32_t* keys, uint32_t count)
{
    auto& played = App().boxPlayedKeys;
    played.reset();
    for (uint32_t i = 0; keys && i < count; ++i)
        if (keys[i] < played.size())
            played.set(keys[i]);
}

void AppSetApplicationName(const char* name)
{
    auto& buffer = App().name;
    buffer.fill(0);
    if (!name)
        return;
    // A name too long for the buffer is cut at a character boundary, never inside a
    // double-byte character.
    const size_t limit = buffer.size() - 1;
    size_t length = 0;
    while (name[length] != '\0') {
        // A lead byte directly before the terminator is counted alone. With 258 'a' and a two-byte
        // character after them, the limit is 259: 258 + 2 = 260 > 259, so the loop stops and 258
        // bytes are copied.
        const size_t step = IsSjisLeadByte(static_cast<uint8_t>(name[length])) && name[length + 1] != '\0' ? 2 : 1;
        if (length + step > limit)
            break;
        length += step;
    }
    std::memcpy(buffer.data(), name, length);
}

const char* AppGetApplicationName() { return App().name.data(); }

void AppEnableCursor() { App().cursorEnabled = 1; }

void AppEnableFpsTitle() { App().fpsTitleEnabled = 1; }

void AppSetFrameRate(uint32_t fps) { App().frameRate = fps; }

uint32_t AppGetFrameRate() { return App().frameRate; }

uint32_t AppGetUseOption() { return App().useOption; }

// Moves back to the executable folder before the log file is named, undoing any directory change
// the game made.
void AppSetLogFile(const char* name, const char* ext)
{
    AppRestoreCurrentDirectory();
    LogSetFile(name, ext);
}

void* AppGetInstanceHandle() { return App().instance; }

void* AppGetWindowHandle() { return App().window; }

void AppSetExecutableFolder(const char* folder) { App().executableFolder = folder ? folder : ""; }

const char* AppGetExecutableFolder() { return App().executableFolder.c_str(); }

// With no folder recorded, the current directory stays as it is.
void AppRestoreCurrentDirectory()
{
    const std::string& folder = App().executableFolder;
    if (!folder.empty())
        plat::os::set_current_dir(folder);
}

AppFrameStats AppGetFrameStats()
{
    const AppState& app = App();
    return AppFrameStats { app.fps, app.pps, app.ppf, app.ppf3d };
}

bool AppIsActive() { return App().active != 0; }

bool AppIsStarted() { return App().started != 0; }
