# One static library per layer: every .cpp under the layer's folder and its sub-folders is part of
# it (ads/networks/ belongs to ads/). hunt_layer(<target> <folder> [DEPS <targets>...])
function(hunt_warnings target)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                                 -Wno-sign-conversion -Wnon-virtual-dtor)
        if(HUNT_WARNINGS_AS_ERRORS)
            target_compile_options(${target} PRIVATE -Werror)
        endif()
    endif()
endfunction()

function(hunt_layer target folder)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    if(sources)
        add_library(${target} STATIC ${sources})
        target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${target} PUBLIC ${ARG_DEPS})
        hunt_warnings(${target})
    else()
        # A layer whose folder holds headers only so far.
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

if(HUNT_SANITIZE)
    add_compile_options(-fsanitize=${HUNT_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${HUNT_SANITIZE})
endif()
# The fuzz targets' libraries carry the fuzzer's coverage counters; only the targets link the
# fuzzer's main (fuzz/CMakeLists.txt).
# Without the function-type check: clang 14 can't place its prologue data in the split halves of
# a timed routine that also carries the coverage counters ("Cannot represent a difference across
# sections"); the other undefined-behaviour checks stay.
if(HUNT_BUILD_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link -fno-sanitize=function)
endif()
