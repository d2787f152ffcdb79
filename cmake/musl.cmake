# musl as the C library of the stand-in interpreter, which every folder of a build starts once:
# musl's static start runs in a fraction of glibc's (no processor feature detection, fewer pages).
#
# The supported way: every object of the stand-in is compiled against musl's headers (the specs
# of Debian's musl-gcc) and its C++ runtime is one built for musl. Debian ships libstdc++ only
# for glibc (its headers need glibc's, its archives call glibc's internals), so the build makes
# one from the compiler's own source (gcc-N-source) with the compiler's target description
# (gcc-N-plugin-dev): cmake/musl-runtime.sh, once per machine into a cache that every build
# folder shares (TOLVANDRICK_MUSL_CACHE), keyed by the compiler, the target and the script. After
# the link, cmake/check-musl-link.cmake fails the build when anything built for glibc crept in.
#
# TOLVANDRICK_C_LIBRARY: "auto" takes musl where all of it is there and otherwise says what is
# missing and links the stand-in whole with glibc, as before; "musl" insists; "glibc" never
# tries. Sets TOLVANDRICK_MUSL, and with it the interface target tolvandrick_musl and the
# functions below.

set(TOLVANDRICK_C_LIBRARY auto CACHE STRING
    "C library of the stand-in interpreter: auto (musl where it can be had), musl or glibc")
set_property(CACHE TOLVANDRICK_C_LIBRARY PROPERTY STRINGS auto musl glibc)

set(TOLVANDRICK_MUSL_CACHE "" CACHE PATH
    "Folder of the C++ runtimes for musl that build folders share (empty: the user's cache)")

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

# The folder that holds the runtimes built for musl, one per key. GCC's configure scripts refuse
# a source or build folder whose path holds a blank or a shell metacharacter, so the first of the
# user's cache (XDG_CACHE_HOME, ~/.cache), a folder of the user's own under /var/tmp and the
# build folder that is free of them and is the user's to write is taken;
# TOLVANDRICK_MUSL_CACHE names another.
function(tolvandrick_musl_cache out)
    set(unsafe "[] \t\\\"#$&'`;|<>()*?[]")
    if(TOLVANDRICK_MUSL_CACHE)
        if(TOLVANDRICK_MUSL_CACHE MATCHES "${unsafe}")
            message(FATAL_ERROR "TOLVANDRICK_MUSL_CACHE (${TOLVANDRICK_MUSL_CACHE}) holds a "
                "blank or a character that GCC's configure scripts refuse")
        endif()
        file(MAKE_DIRECTORY "${TOLVANDRICK_MUSL_CACHE}")
        set(${out} "${TOLVANDRICK_MUSL_CACHE}" PARENT_SCOPE)
        return()
    endif()
    set(candidates)
    if("$ENV{XDG_CACHE_HOME}" MATCHES "^/")
        list(APPEND candidates "$ENV{XDG_CACHE_HOME}/tolvandrick/musl-runtime")
    endif()
    if("$ENV{HOME}" MATCHES "^/")
        list(APPEND candidates "$ENV{HOME}/.cache/tolvandrick/musl-runtime")
    endif()
    execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE failed)
    if(NOT failed AND uid MATCHES "^[0-9]+$")
        list(APPEND candidates "/var/tmp/tolvandrick-musl-runtime-${uid}")
    endif()
    list(APPEND candidates "${CMAKE_BINARY_DIR}/musl-runtime")
    foreach(folder IN LISTS candidates)
        if(folder MATCHES "${unsafe}")
            continue()
        endif()
        # A folder of the user's own, writable, which no other user made first (under /var/tmp).
        get_filename_component(parent "${folder}" DIRECTORY)
        execute_process(COMMAND mkdir -p "${parent}" RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
        if(NOT failed AND NOT IS_DIRECTORY "${folder}")
            execute_process(COMMAND mkdir -m 0700 "${folder}" OUTPUT_QUIET ERROR_QUIET)
        endif()
        execute_process(COMMAND test -d "${folder}" -a -w "${folder}" -a -O "${folder}"
            RESULT_VARIABLE failed)
        if(failed)
            continue()
        endif()
        set(${out} "${folder}" PARENT_SCOPE)
        return()
    endforeach()
    message(FATAL_ERROR "No folder for the C++ runtime for musl: each of ${candidates} holds a "
        "blank or a character that GCC's configure scripts refuse, or cannot be made. Name one "
        "with -DTOLVANDRICK_MUSL_CACHE=FOLDER.")
endfunction()

if(TOLVANDRICK_MUSL)
    message(STATUS "The stand-in interpreter is linked with musl (${musl_triplet})")
    # The key: whatever the runtime's bytes depend on. The compiler by its version and
    # configuration, the target, musl's specs, the compiler's source and the script that builds.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${CMAKE_CXX_COMPILER} -v
        ERROR_VARIABLE compiler_about OUTPUT_QUIET)
    # Not the name it was called by (g++, x86_64-linux-gnu-g++-12): the same compiler.
    string(REGEX MATCHALL "(Target|Configured with|Thread model|gcc version)[^\n]*" compiler_about
        "${compiler_about}")
    file(READ "${CMAKE_CURRENT_LIST_DIR}/musl-runtime.sh" script)
    file(READ "${TOLVANDRICK_MUSL_SPECS}" specs)
    file(SIZE "${TOLVANDRICK_GCC_SOURCE}" source_size)
    string(SHA256 key "${compiler_about}\n${musl_triplet}\n${specs}\n${TOLVANDRICK_GCC_SOURCE}\n${source_size}\n${script}")
    string(SUBSTRING "${key}" 0 16 key)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_LIST_DIR}/musl-runtime.sh" "${TOLVANDRICK_MUSL_SPECS}")
    tolvandrick_musl_cache(cache)
    set(TOLVANDRICK_MUSL_RUNTIME
        "${cache}/${musl_triplet}-gcc${CMAKE_CXX_COMPILER_VERSION}-${key}")
    set(runtime "${TOLVANDRICK_MUSL_RUNTIME}")
    cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
    if(cores GREATER 8)
        set(cores 8)
    endif()
    # Run at every build: it returns at once when the runtime is there, and builds it again when
    # the cache was emptied. Nothing in the build folder marks it made, so "clean" never removes
    # what other build folders share.
    add_custom_target(tolvandrick_musl_runtime
        COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C
            bash ${CMAKE_CURRENT_LIST_DIR}/musl-runtime.sh ${runtime}
            ${TOLVANDRICK_MUSL_SPECS} ${TOLVANDRICK_MUSL_CC} ${CMAKE_CXX_COMPILER}
            ${TOLVANDRICK_GCC_SOURCE} ${musl_plugin_include} ${musl_triplet} ${cores}
        COMMENT "The C++ runtime for musl, in ${runtime}"
        VERBATIM)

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
    # The linker writes the map's headings in the user's language: the check reads them in
    # English.
    set_property(TARGET ${target} PROPERTY CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env LC_ALL=C)
    get_filename_component(specs_folder "${TOLVANDRICK_MUSL_SPECS}" DIRECTORY)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -DMAP=${map} -DBINARY=$<TARGET_FILE:${target}>
            -DALLOWED=${specs_folder}:${TOLVANDRICK_MUSL_RUNTIME}:${CMAKE_BINARY_DIR}
            -P ${PROJECT_SOURCE_DIR}/cmake/check-musl-link.cmake
        VERBATIM)
endfunction()
