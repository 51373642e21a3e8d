# Every header compiles on its own: one generated source per header that includes only it, built
# with the project's flags as part of every test build. A header that leans on what its includer
# happened to include before it fails here rather than in the next file that includes it first.

file(GLOB_RECURSE tessaly_headers RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/platform/*.h ${PROJECT_SOURCE_DIR}/engine/*.h ${PROJECT_SOURCE_DIR}/game/*.h
    ${PROJECT_SOURCE_DIR}/app/*.h ${PROJECT_SOURCE_DIR}/tools/*.h ${PROJECT_SOURCE_DIR}/tests/*.h
    ${PROJECT_SOURCE_DIR}/fuzz/*.h ${PROJECT_SOURCE_DIR}/bench/*.h)
# Benchmark helpers need Google Benchmark, which only benchmark builds look for.
if(NOT TESSALY_BENCH)
    list(FILTER tessaly_headers EXCLUDE REGEX "^bench/")
endif()

set(header_sources "")
foreach(header ${tessaly_headers})
    string(REPLACE "/" "__" name ${header})
    string(REGEX REPLACE "\\.h$" ".cpp" name ${name})
    set(source ${CMAKE_BINARY_DIR}/header_check/${name})
    # Written only when its text changes, so a reconfigure does not rebuild them all.
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
    list(APPEND header_sources ${source})
endforeach()

add_library(header_check OBJECT ${header_sources})
get_property(room_links GLOBAL PROPERTY TESSALY_ROOM_LINKS)
list(REMOVE_DUPLICATES room_links)
foreach(link ${room_links})
    if(TARGET ${link})
        target_link_libraries(header_check PRIVATE ${link})
    endif()
endforeach()
target_link_libraries(header_check PRIVATE GTest::gtest GTest::gmock PkgConfig::CAIRO)
if(TESSALY_BENCH)
    # The benchmark folder's own find_package is not seen from here: imported targets are local.
    find_package(benchmark REQUIRED)
    target_link_libraries(header_check PRIVATE benchmark::benchmark)
endif()
target_include_directories(header_check PRIVATE ${PROJECT_SOURCE_DIR})
tessaly_apply_flags(header_check)
