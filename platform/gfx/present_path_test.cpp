/*
 * Table-driven tests of choose_present_path and names_software_rasterizer. Each PathCase pairs a
 * PresentFacts with the path expected for it, and one test runs every row. The rows cover the
 * order of precedence: a requested driver wins over everything, then a non-empty GL_RENDERER
 * decides ahead of the environment variables and the direct-rendering answer, and absent direct
 * rendering comes last.
 */
#include "platform/gfx/present_path.h"

#include <gtest/gtest.h>

namespace {

using plat::gfx::choose_present_path;
using plat::gfx::DirectRendering;
using plat::gfx::names_software_rasterizer;
using plat::gfx::PresentFacts;
using plat::gfx::PresentPath;

struct PathCase {
    // A label streamed into the failure message, so a failing row is named rather than numbered.
    const char* what;
    PresentFacts facts;
    PresentPath expected;
};

// Short aliases that keep each table row on one or two lines.
constexpr auto kOffered = DirectRendering::Offered;
constexpr auto kAbsent = DirectRendering::Absent;
constexpr auto kUnknown = DirectRendering::Unknown;
constexpr auto kGpu = PresentPath::Accelerated;
constexpr auto kCpu = PresentPath::Software;

// requested driver, LIBGL_ALWAYS_SOFTWARE, GALLIUM_DRIVER, X direct rendering, GL_RENDERER
const PathCase kCases[] = {
    { "X server with DRI3, before the renderer", { "", "", "", kOffered, "" }, kGpu },
    { "Xvfb: no direct rendering", { "", "", "", kAbsent, "" }, kCpu },
    { "Wayland or a console, nothing known yet", { "", "", "", kUnknown, "" }, kGpu },
    { "the player's driver wins over Xvfb", { "opengl", "", "", kAbsent, "" }, kGpu },
    { "the player's driver wins over llvmpipe", { "opengl", "", "", kAbsent, "llvmpipe (LLVM 15.0.6, 256 bits)" },
        kGpu },
    { "the player asks for software by name", { "software", "", "", kOffered, "" }, kGpu },
    { "llvmpipe found once made", { "", "", "", kUnknown, "llvmpipe (LLVM 15.0.6, 256 bits)" }, kCpu },
    { "llvmpipe behind DRI3 (driver missing)", { "", "", "", kOffered, "llvmpipe (LLVM 15.0.6, 256 bits)" }, kCpu },
    { "softpipe", { "", "", "", kUnknown, "softpipe" }, kCpu },
    { "classic swrast", { "", "", "", kUnknown, "Software Rasterizer" }, kCpu },
    { "zink over llvmpipe", { "", "", "", kUnknown, "zink (llvmpipe (LLVM 15.0.6, 256 bits))" }, kCpu },
    { "a real GPU", { "", "", "", kOffered, "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)" }, kGpu },
    { "a GPU's name settles it over absent DRI", { "", "", "", kAbsent, "NVIDIA GeForce GTX 1060/PCIe/SSE2" }, kGpu },
    { "virgl passes a host GPU through", { "", "", "", kOffered, "virgl (Mesa Intel(R) UHD Graphics 620)" }, kGpu },
    { "LIBGL_ALWAYS_SOFTWARE=1", { "", "1", "", kOffered, "" }, kCpu },
    { "LIBGL_ALWAYS_SOFTWARE=true", { "", "true", "", kOffered, "" }, kCpu },
    { "LIBGL_ALWAYS_SOFTWARE=0 is off", { "", "0", "", kOffered, "" }, kGpu },
    { "LIBGL_ALWAYS_SOFTWARE=false is off", { "", "FALSE", "", kOffered, "" }, kGpu },
    { "GALLIUM_DRIVER=llvmpipe", { "", "", "llvmpipe", kOffered, "" }, kCpu },
    { "GALLIUM_DRIVER=softpipe", { "", "", "softpipe", kUnknown, "" }, kCpu },
    { "GALLIUM_DRIVER=zink is a GPU", { "", "", "zink", kOffered, "" }, kGpu },
};

TEST(PresentPath, ChosenFromWhatIsKnown)
{
    // For example, "the player asks for software by name" expects kGpu, because any non-empty
    // requested_driver returns Accelerated before the name is looked at. "FALSE" counts as off
    // because env_flag_on lowercases the value first. "a GPU's name settles it over absent DRI"
    // expects kGpu because gl_renderer is checked before x_direct_rendering.
    for (const PathCase& c : kCases)
        EXPECT_EQ(choose_present_path(c.facts), c.expected) << c.what;
}

TEST(PresentPath, SoftwareRasterizerNamesAreCaseBlindAndNeverMatchEmpty)
{
    // Matching lowercases the name first, so uppercase still matches "llvmpipe".
    EXPECT_TRUE(names_software_rasterizer("LLVMPIPE"));
    EXPECT_TRUE(names_software_rasterizer("Mesa DRI swrast"));
    // Lowercasing an empty string leaves it empty, and no non-empty name is found in it.
    EXPECT_FALSE(names_software_rasterizer(""));
    EXPECT_FALSE(names_software_rasterizer("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
    // The string contains "LLVM" but not "llvmpipe", so a substring match on the full name does
    // not trip on it.
    EXPECT_FALSE(names_software_rasterizer("AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)"));
}

} // namespace
