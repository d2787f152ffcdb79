# Installing the native build the way a Linux system lays programs out (GNUInstallDirs): the
# program in bin/, the stand-in interpreter it runs in libexec/tolvandrick/, the manual page in
# share/man/man1/, the copyright and changelog in share/doc/tolvandrick/; and CPack's .deb of
# them (cmake --build build/program --target package, the "program" preset's build).
include(GNUInstallDirs)

# The program finds the interpreter by this path from its own folder, so an installation moved
# to another prefix still finds it; in the build tree it lies beside the program instead.
set(TOLVANDRICK_INTERPRETER_DIR "${CMAKE_INSTALL_LIBEXECDIR}/tolvandrick")
file(RELATIVE_PATH TOLVANDRICK_INTERPRETER_FROM_PROGRAM "${CMAKE_INSTALL_FULL_BINDIR}"
    "${CMAKE_INSTALL_FULL_LIBEXECDIR}/tolvandrick/tolvandrick-cmd")
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/platform/posix/child_start.cpp
    TARGET_DIRECTORY tolvandrick_posix PROPERTIES COMPILE_DEFINITIONS
    "TOLVANDRICK_INTERPRETER_FROM_PROGRAM=\"${TOLVANDRICK_INTERPRETER_FROM_PROGRAM}\"")

install(TARGETS tolvandrick RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(TARGETS tolvandrick-cmd RUNTIME DESTINATION "${TOLVANDRICK_INTERPRETER_DIR}")

# The release's date is that of the changelog's latest entry, so the manual page and the .deb
# carry the date of the source they were made from, never the time of the build.
include(${CMAKE_CURRENT_LIST_DIR}/release_date.cmake)

# The manual page, with the version, the date and the interpreter's place filled in, and the
# changelog, both compressed as Debian keeps them: gzip -9 with no name and no time in it, so
# the same source gives the same bytes.
find_program(TOLVANDRICK_GZIP gzip REQUIRED)
set(VERSION "${PROJECT_VERSION}")
set(LIBEXECDIR "${CMAKE_INSTALL_LIBEXECDIR}")
configure_file(doc/tolvandrick.1.in "${PROJECT_BINARY_DIR}/doc/tolvandrick.1" @ONLY)
configure_file("${TOLVANDRICK_CHANGELOG}" "${PROJECT_BINARY_DIR}/doc/changelog" COPYONLY)
foreach(document IN ITEMS tolvandrick.1 changelog)
    add_custom_command(
        OUTPUT "${PROJECT_BINARY_DIR}/doc/${document}.gz"
        COMMAND "${TOLVANDRICK_GZIP}" -9 --no-name --force --keep "${document}"
        # gzip gives its output the input's time, which would leave it out of date for ever.
        COMMAND "${CMAKE_COMMAND}" -E touch "${document}.gz"
        DEPENDS "${PROJECT_BINARY_DIR}/doc/${document}"
        WORKING_DIRECTORY "${PROJECT_BINARY_DIR}/doc"
        COMMENT "Compressing ${document}"
        VERBATIM)
endforeach()
# Built with the program, by the "program" preset too, so that every build can be installed.
add_custom_target(documents ALL DEPENDS
    "${PROJECT_BINARY_DIR}/doc/tolvandrick.1.gz" "${PROJECT_BINARY_DIR}/doc/changelog.gz")
install(FILES "${PROJECT_BINARY_DIR}/doc/tolvandrick.1.gz"
    DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
# The licence in Debian's machine-readable form and the changelog; in the .deb alone, the
# lintian overrides that say why the two programs are linked as they are.
install(FILES debian/copyright "${PROJECT_BINARY_DIR}/doc/changelog.gz"
    DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/tolvandrick")
install(FILES debian/tolvandrick.lintian-overrides
    DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides" RENAME tolvandrick
    COMPONENT debian EXCLUDE_FROM_ALL)

# The .deb. Both executables are statically linked, so the package depends on no library.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolvandrick)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_VENDOR "Vantoq")
set(CPACK_PACKAGE_CONTACT "Tolvandrick maintainers <maintainers@tolvandrick.example>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "make a tree of folders from a TAB-indented outline")
# Debian's tools show the description as it stands: no line of it is wider than 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "An interactive console program in Simplified Chinese that makes a tree of\n\
folders from a plain-text outline: one folder name per line, one TAB per\n\
level. It comes with its own stand-in for the Windows command interpreter,\n\
which runs its batch files.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tolvandrick.example/")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "sensible-utils, nano | editor, w3m | www-browser, xdg-utils")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The directories' modes are those of a Debian package whatever the umask of the build (a
# group-writable 002 is common on desktops); the files' modes are the install rules' own.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The code that both programs hold of other packages, linked in statically, by the source package
# it comes from, as Debian's archive records it: glibc (LGPL) in Built-Using, where a licence asks
# for the source to stay available, and every one in Static-Built-Using. The program holds glibc,
# libstdc++ and libgcc; the stand-in, linked with musl, musl and the runtime built from the
# compiler's source. Left out where dpkg knows none of them. The Debian source package's build
# reads the two lines from the build folder (debian/rules).
find_program(TOLVANDRICK_DPKG_QUERY dpkg-query)
set(TOLVANDRICK_BUILT_USING "")
set(TOLVANDRICK_STATIC_BUILT_USING "")
if(TOLVANDRICK_DPKG_QUERY AND TOLVANDRICK_STATIC)
    set(linked_in)
    foreach(archive libc.a libstdc++.a libgcc.a libgcc_eh.a)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${archive}
            OUTPUT_VARIABLE file OUTPUT_STRIP_TRAILING_WHITESPACE)
        list(APPEND linked_in "${file}")
    endforeach()
    if(TOLVANDRICK_MUSL)
        get_filename_component(musl_folder "${TOLVANDRICK_MUSL_SPECS}" DIRECTORY)
        list(APPEND linked_in "${musl_folder}/libc.a" "${TOLVANDRICK_GCC_SOURCE}")
    endif()
    set(sources)
    foreach(file IN LISTS linked_in)
        get_filename_component(file "${file}" REALPATH)
        execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${TOLVANDRICK_DPKG_QUERY} -S "${file}"
            OUTPUT_VARIABLE owner RESULT_VARIABLE failed ERROR_QUIET)
        if(failed OR NOT owner MATCHES "^([^:,]+)(:[a-z0-9]+)?: ")
            continue()
        endif()
        execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${TOLVANDRICK_DPKG_QUERY} -W
                "-f=\${source:Package} (= \${source:Version})" "${CMAKE_MATCH_1}${CMAKE_MATCH_2}"
            OUTPUT_VARIABLE source RESULT_VARIABLE failed ERROR_QUIET)
        if(NOT failed AND source MATCHES "^[a-z0-9][a-z0-9.+-]+ \\(= [^)]+\\)$")
            list(APPEND sources "${source}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES sources)
    list(SORT sources)
    foreach(source IN LISTS sources)
        if(source MATCHES "^glibc ")
            list(APPEND built_using "${source}")
        endif()
    endforeach()
    list(JOIN built_using ", " TOLVANDRICK_BUILT_USING)
    list(JOIN sources ", " TOLVANDRICK_STATIC_BUILT_USING)
endif()
file(WRITE "${PROJECT_BINARY_DIR}/built-using" "${TOLVANDRICK_BUILT_USING}\n")
file(WRITE "${PROJECT_BINARY_DIR}/static-built-using" "${TOLVANDRICK_STATIC_BUILT_USING}\n")
# CPack writes no such fields: they follow the one field before them that it writes as given.
set(CPACK_DEBIAN_PACKAGE_SOURCE tolvandrick)
if(TOLVANDRICK_BUILT_USING)
    string(APPEND CPACK_DEBIAN_PACKAGE_SOURCE "\nBuilt-Using: ${TOLVANDRICK_BUILT_USING}")
endif()
if(TOLVANDRICK_STATIC_BUILT_USING)
    string(APPEND CPACK_DEBIAN_PACKAGE_SOURCE
        "\nStatic-Built-Using: ${TOLVANDRICK_STATIC_BUILT_USING}")
endif()
# What every installation gets, and the package's own files.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};ALL;/" "${PROJECT_BINARY_DIR};${PROJECT_NAME};debian;/")
include(CPack)
