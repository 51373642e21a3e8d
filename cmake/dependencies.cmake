# Outside libraries. Only platform/ links them; the engine and the game see plat:: interfaces.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
# Only to ask the X server whether it offers direct rendering (SDL itself loads Xlib at run time).
find_package(X11 REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)
# FluidSynth's own CMake package is broken on Debian 12; vorbis and ogg are private in the .pc files.
pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbisenc vorbis ogg)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
# The sample-resource generator draws its art with cairo; the game never links it.
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
