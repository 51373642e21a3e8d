// The game's own program started where there is no display, as a player or a script might: it
// must end with a failure status (run.sh and CI go by it) and say, in Japanese and in English,
// that no display was found.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Finished {
    bool exited = false;
    int status = -1;
    std::string errors;
};

// Runs the program with the environment less the given variables and its standard error in a
// file. A run that hasn't ended after a minute (a window opened after all) is stopped.
Finished RunWithout(const fs::path& program, const std::vector<std::string>& unset, const fs::path& errors)
{
    std::vector<std::string> kept;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool drop = false;
        for (const std::string& name : unset)
            drop = drop || entry.rfind(name + "=", 0) == 0;
        if (!drop)
            kept.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& entry : kept)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string path = program.string();
    char* argv[] = { path.data(), nullptr };
    pid_t child = 0;
    const int spawned = posix_spawn(&child, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    Finished finished;
    if (spawned != 0)
        return finished;
    int status = 0;
    const std::time_t deadline = std::time(nullptr) + 60;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::time(nullptr) > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return finished;
        }
        usleep(20000);
    }
    finished.exited = WIFEXITED(status);
    finished.status = finished.exited ? WEXITSTATUS(status) : -1;
    std::ifstream in(errors, std::ios::binary);
    finished.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return finished;
}

TEST(NoDisplay, TheGameSaysSoAndEndsWithAFailureStatus)
{
    // The program keeps its log beside itself: a link in a folder of its own keeps the build's
    // folder clean.
    std::string pattern = (fs::temp_directory_path() / "tessaly_no_display_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    const fs::path program = folder / "tessaly";
    // The build puts the game beside this test program.
    const fs::path built = fs::read_symlink("/proc/self/exe").parent_path() / "tessaly";
    std::error_code ec;
    fs::create_hard_link(built, program, ec);
    if (ec)
        fs::copy_file(built, program, ec);
    ASSERT_FALSE(ec) << ec.message();

    const Finished run = RunWithout(program,
        { "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "TESSALY_HEADLESS", "TESSALY_HEADLESS_FRAMES" },
        folder / "errors.txt");
    fs::remove_all(folder, ec);

    ASSERT_TRUE(run.exited) << run.errors;
    EXPECT_NE(run.status, 0) << run.errors;
    // Standard error carries the boxes that had no window to go in, as UTF-8.
    for (const char8_t* part : { u8"ウィンドウ生成に失敗", u8"ディスプレイが見つかりません", u8"no display was found" })
        EXPECT_NE(run.errors.find(reinterpret_cast<const char*>(part)), std::string::npos)
            << reinterpret_cast<const char*>(part) << "\n"
            << run.errors;
}

} // namespace
