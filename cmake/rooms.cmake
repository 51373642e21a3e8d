# A room is one folder: its sources make one static library, and its *_test.cpp files make one
# GoogleTest program beside it. Sources are globbed so that adding a file needs no edit here.

# Flags for all project code: narrow literals are Shift-JIS bytes, as the game's data is.
# Clang cannot re-encode literals, so its builds (the fuzzing configuration) keep them UTF-8.
# Beyond -Wall -Wextra: shadowed names, functions with no declaration in a header (they belong in an
# anonymous namespace), non-literal formats, and GCC's checks for copy-paste slips in conditions.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(TESSALY_CXX_FLAGS -Wall -Wextra -Wshadow -Wmissing-prototypes -Wformat=2 -Wnull-dereference)
else()
    set(TESSALY_CXX_FLAGS -finput-charset=UTF-8 -fexec-charset=CP932 -Wall -Wextra -Wshadow
        -Wmissing-declarations -Wformat=2 -Wduplicated-cond -Wduplicated-branches -Wlogical-op
        -Wnull-dereference)
endif()
# Paths in debug info and __FILE__ are relative to the checkout, so that a clone in another folder
# produces the same objects and the compiler cache (with CCACHE_BASEDIR set by the scripts) hits.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
# libFuzzer targets (fuzz/) need every library built with coverage instrumentation.
option(TESSALY_FUZZ "Build the libFuzzer targets (Clang only)" OFF)
if(TESSALY_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
# Warnings are errors in the checked build, and in the player's optimised build when CI asks
# (TESSALY_WERROR): -O3 sees paths, and so warnings, that the checked build does not. A player's own
# build keeps them warnings, so that a newer compiler's new warning does not stop the game building.
option(TESSALY_WERROR "Warnings in the project's own code are errors" OFF)
if(TESSALY_CHECKED OR TESSALY_WERROR)
    list(APPEND TESSALY_CXX_FLAGS -Werror)
endif()
if(TESSALY_CHECKED)
    # GCC leaves float-cast-overflow out of "undefined": a double past an int's range turned into an
    # int would go unnoticed, and that is how an oversized number from the game's data shows itself.
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined,float-cast-overflow)
    add_link_options(-fsanitize=address,undefined)
endif()
# ThreadSanitizer cannot share a process with AddressSanitizer, so it is a configuration of its own
# (docs/testing.md says which tests run in it).
if(TESSALY_TSAN)
    if(TESSALY_CHECKED OR TESSALY_FUZZ)
        message(FATAL_ERROR "TESSALY_TSAN builds alone: ThreadSanitizer cannot run beside AddressSanitizer")
    endif()
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

function(tessaly_apply_flags target)
    target_compile_options(${target} PRIVATE ${TESSALY_CXX_FLAGS})
endfunction()

# tessaly_room(<target> [DEPS libs...] [TEST_DEPS libs...])
function(tessaly_room target)
    # COST: how long the room's tests take, relative to a quick test (1): CTest starts costly tests
    # first, so that on a fresh clone, with no timings kept yet, a long one does not start last.
    cmake_parse_arguments(ROOM "" "COST" "DEPS;TEST_DEPS" ${ARGN})
    if(NOT ROOM_COST)
        set(ROOM_COST 1)
    endif()
    # The header check compiles the room's headers with what the room and its tests see.
    set_property(GLOBAL APPEND PROPERTY TESSALY_ROOM_LINKS ${target} ${ROOM_TEST_DEPS})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    if(tests)
        list(REMOVE_ITEM sources ${tests})
    endif()
    if(sources)
        add_library(${target} STATIC ${sources})
        target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${target} PUBLIC ${ROOM_DEPS})
        tessaly_apply_flags(${target})
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${target} INTERFACE ${ROOM_DEPS})
    endif()
    if(tests AND TESSALY_TESTS)
        add_executable(${target}_tests ${tests})
        target_link_libraries(${target}_tests PRIVATE ${target} ${ROOM_TEST_DEPS} GTest::gtest_main GTest::gmock)
        tessaly_apply_flags(${target}_tests)
        gtest_discover_tests(${target}_tests DISCOVERY_MODE PRE_TEST
            WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
            # One value per property: the discovery script splits list values apart.
            PROPERTIES ENVIRONMENT "TESSALY_HEADLESS=1"
                ENVIRONMENT_MODIFICATION "TESSALY_SOURCE_DIR=set:${PROJECT_SOURCE_DIR}"
                COST ${ROOM_COST})
    endif()
endfunction()
