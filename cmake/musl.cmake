# musl as the C library of the stand-in interpreter, which every folder of a build starts once:
# musl's static start runs in a fraction of glibc's (no processor feature detection, fewer pages).
#
# The supported way: every object of the stand-in is compiled against musl's headers (the specs
# of Debian's musl-gcc) and its C++ runtime is one built for musl. Debian ships libstdc++ only
# for glibc (its headers need glibc's, its archives call glibc's internals), so the build makes
# one from the compiler's own source (gcc-N-source) with the compiler's target description
# (gcc-N-plugin-dev): cmake/musl-runtime.sh, once per build folder. After the link,
# cmake/check-musl-link.cmake fails the build when anything built for glibc crept in.
#
# TOLVANDRICK_C_LIBRARY: "auto" takes musl where all of it is there and otherwise says what is
# missing and links the stand-in whole with glibc, as before; "musl" insists; "glibc" never
# tries. Sets TOLVANDRICK_MUSL, and with it the interface target tolvandrick_musl and the
# functions below.

set(TOLVANDRICK_C_LIBRARY auto CACHE STRING
    "C library of the stand-in interpreter: auto (musl where it can be had), musl or glibc")
set_property(CACHE TOLVANDRICK_C_LIBRARY PROPERTY STRINGS auto musl glibc)

set(TOLVANDRICK_MUSL OFF)

# Why musl cannot be had, in "reason" (empty when it can), with the variables the runtime's
# build needs set in the caller's scope.
function(tolvandrick_find_musl reason)
    set(${reason} "" PARENT_SCOPE)
    if(NOT TOLVANDRICK_STATIC)
        set(${reason} "this build is not statically linked (a sanitizer build)" PARENT_SCOPE)
        return()
    endif()
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        set(${reason} "the compiler is not GCC" PARENT_SCOPE)
        return()
    endif()
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine
        OUTPUT_VARIABLE machine OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REGEX REPLACE "-gnu[a-z]*$" "-musl" triplet "${machine}")
    string(REGEX MATCH "^[0-9]+" major "${CMAKE_CXX_COMPILER_VERSION}")

    find_file(TOLVANDRICK_MUSL_SPECS musl-gcc.specs
        PATHS /usr/lib/${triplet} /usr/lib/musl/lib /usr/local/musl/lib NO_DEFAULT_PATH)
    if(NOT TOLVANDRICK_MUSL_SPECS)
        set(${reason} "musl-tools is not installed (no musl-gcc.specs for ${triplet})"
            PARENT_SCOPE)
        return()
    endif()
    if(NOT EXISTS "${TOLVANDRICK_MUSL_SPECS}")
        set(${reason} "there is no ${TOLVANDRICK_MUSL_SPECS}" PARENT_SCOPE)
        return()
    endif()
    # The compiler's own source, from which the C++ runtime for musl is built.
    if(NOT TOLVANDRICK_GCC_SOURCE)
        file(GLOB tarballs /usr/src/gcc-${major}/gcc-${major}.*.tar.*)
        list(SORT tarballs)
        list(POP_BACK tarballs TOLVANDRICK_GCC_SOURCE)
        set(TOLVANDRICK_GCC_SOURCE "${TOLVANDRICK_GCC_SOURCE}" PARENT_SCOPE)
    endif()
    if(NOT EXISTS "${TOLVANDRICK_GCC_SOURCE}")
        set(${reason} "gcc-${major}-source is not installed (no /usr/src/gcc-${major}/gcc-*.tar.*)"
            PARENT_SCOPE)
        return()
    endif()
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=plugin
        OUTPUT_VARIABLE plugin OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT EXISTS "${plugin}/include/tm.h")
        set(${reason} "gcc-${major}-plugin-dev is not installed (no ${plugin}/include/tm.h)"
            PARENT_SCOPE)
        return()
    endif()
    # The C compiler beside the C++ one, which the runtime's configure scripts need.
    get_filename_component(cxx "${CMAKE_CXX_COMPILER}" REALPATH)
    get_filename_component(cxx_name "${cxx}" NAME)
    get_filename_component(cxx_folder "${cxx}" DIRECTORY)
    string(REPLACE "g++" "gcc" cc_name "${cxx_name}")
    find_program(TOLVANDRICK_MUSL_CC NAMES ${cc_name} gcc HINTS "${cxx_folder}" NO_CACHE)
    if(NOT TOLVANDRICK_MUSL_CC)
        set(${reason} "no C compiler ${cc_name} beside ${CMAKE_CXX_COMPILER}" PARENT_SCOPE)
        return()
    endif()
    # The configure-time test: a C program statically linked with musl, and run where it can be.
    set(probe "${CMAKE_BINARY_DIR}/CMakeFiles/musl-probe")
    file(MAKE_DIRECTORY "${probe}")
    file(WRITE "${probe}/probe.c"
        "#include <stdio.h>\nint main(void) { return puts(\"musl\") < 0; }\n")
    execute_process(COMMAND ${TOLVANDRICK_MUSL_CC} -specs=${TOLVANDRICK_MUSL_SPECS} -static
            -o "${probe}/probe" "${probe}/probe.c"
        RESULT_VARIABLE failed ERROR_VARIABLE error)
    if(failed)
        set(${reason} "a C program does not link with musl-gcc's specs: ${error}" PARENT_SCOPE)
        return()
    endif()
    if(NOT CMAKE_CROSSCOMPILING)
        execute_process(COMMAND "${probe}/probe" RESULT_VARIABLE failed OUTPUT_QUIET)
        if(failed)
            set(${reason} "a C program linked with musl does not run (${failed})" PARENT_SCOPE)
            return()
        endif()
    endif()
    set(TOLVANDRICK_MUSL_CC "${TOLVANDRICK_MUSL_CC}" PARENT_SCOPE)
    set(musl_triplet "${triplet}" PARENT_SCOPE)
    set(musl_plugin_include "${plugin}/include" PARENT_SCOPE)
endfunction()

if(NOT TOLVANDRICK_C_LIBRARY STREQUAL "glibc" AND NOT WIN32)
    tolvandrick_find_musl(musl_missing)
    if(musl_missing STREQUAL "")
        set(TOLVANDRICK_MUSL ON)
    elseif(TOLVANDRICK_C_LIBRARY STREQUAL "musl")
        message(FATAL_ERROR "TOLVANDRICK_C_LIBRARY is musl, but ${musl_missing}")
    elseif(TOLVANDRICK_STATIC)
        string(REGEX MATCH "^[0-9]+" major "${CMAKE_CXX_COMPILER_VERSION}")
        message(WARNING "The stand-in interpreter is linked whole with glibc, not musl: "
            "${musl_missing}. With musl each of its runs starts in a fraction of the time "
            "(apt-get install musl-tools gcc-${major}-source gcc-${major}-plugin-dev).")
    endif()
endif()

if(TOLVANDRICK_MUSL)
    message(STATUS "The stand-in interpreter is linked with musl (${musl_triplet})")
    set(TOLVANDRICK_MUSL_RUNTIME "${CMAKE_BINARY_DIR}/musl-runtime")
    set(runtime "${TOLVANDRICK_MUSL_RUNTIME}")
    cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
    if(cores GREATER 8)
        set(cores 8)
    endif()
    add_custom_command(
        OUTPUT ${runtime}/stamp
        BYPRODUCTS ${runtime}/lib/libstdc++.a ${runtime}/lib/libsupc++.a
            ${runtime}/lib/libgcc_eh.a
        COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/musl-runtime.sh ${runtime}
            ${TOLVANDRICK_MUSL_SPECS} ${TOLVANDRICK_MUSL_CC} ${CMAKE_CXX_COMPILER}
            ${TOLVANDRICK_GCC_SOURCE} ${musl_plugin_include} ${musl_triplet} ${cores}
        DEPENDS ${CMAKE_CURRENT_LIST_DIR}/musl-runtime.sh ${TOLVANDRICK_GCC_SOURCE}
        COMMENT "Building the C++ runtime for musl from ${TOLVANDRICK_GCC_SOURCE}")
    add_custom_target(tolvandrick_musl_runtime DEPENDS ${runtime}/stamp)

    # What every target built for musl takes: musl's headers and the runtime's, no
    # position-independent code (statically linked, non-PIE), and a section per function and per
    # object, which the link drops when unused (--gc-sections).
    add_library(tolvandrick_musl INTERFACE)
    target_compile_options(tolvandrick_musl INTERFACE
        -specs=${TOLVANDRICK_MUSL_SPECS} -nostdinc++
        "SHELL:-isystem ${runtime}/include/c++"
        "SHELL:-isystem ${runtime}/include/c++/${musl_triplet}"
        -ffunction-sections -fdata-sections)
    target_link_options(tolvandrick_musl INTERFACE
        -specs=${TOLVANDRICK_MUSL_SPECS} -static -no-pie -B${runtime}/lib/ -L${runtime}/lib
        -Wl,--eh-frame-hdr -Wl,--gc-sections)
endif()

# A static library of the same sources as an existing one, compiled for musl (a library the
# stand-in shares with the program), linked with the musl copies given after the original. Call
# it in the directory that made the original, so that its sources' properties (the CP936
# charset of the units that hold texts) hold for the copy.
function(tolvandrick_musl_copy name original)
    get_target_property(sources ${original} SOURCES)
    set(copied)
    foreach(source IN LISTS sources)
        if(source MATCHES "^\\$<TARGET_OBJECTS:(.+)>$")
            get_target_property(objects_sources ${CMAKE_MATCH_1} SOURCES)
            list(APPEND copied ${objects_sources})
        else()
            list(APPEND copied ${source})
        endif()
    endforeach()
    add_library(${name} STATIC ${copied})
    get_target_property(includes ${original} INCLUDE_DIRECTORIES)
    if(includes)
        target_include_directories(${name} PUBLIC ${includes})
    endif()
    target_link_libraries(${name} PUBLIC ${ARGN} tolvandrick_warnings tolvandrick_musl)
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    add_dependencies(${name} tolvandrick_musl_runtime)
endfunction()

# Links an executable whole with musl and checks the link: nothing built for glibc in it.
function(tolvandrick_musl_executable target)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_link_libraries(${target} PRIVATE tolvandrick_musl)
    add_dependencies(${target} tolvandrick_musl_runtime)
    set(map "${CMAKE_CURRENT_BINARY_DIR}/${target}.map")
    target_link_options(${target} PRIVATE -Wl,-Map=${map},--cref)
    get_filename_component(specs_folder "${TOLVANDRICK_MUSL_SPECS}" DIRECTORY)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -DMAP=${map} -DBINARY=$<TARGET_FILE:${target}>
            -DALLOWED=${specs_folder}:${TOLVANDRICK_MUSL_RUNTIME}:${CMAKE_BINARY_DIR}
            -P ${PROJECT_SOURCE_DIR}/cmake/check-musl-link.cmake
        VERBATIM)
endfunction()
