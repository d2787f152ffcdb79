# Installing the native build the way a Linux system lays programs out (GNUInstallDirs): the
# program in bin/, the stand-in interpreter it runs in libexec/tolvandrick/, the manual page in
# share/man/man1/, the copyright and changelog in share/doc/tolvandrick/; and CPack's .deb of
# them (cmake --build --preset native --target package).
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

# The release's date is that of the changelog's latest entry, so the manual page carries the
# date of the source it was made from, never the time of the build; the entry must be that of
# this version.
set(TOLVANDRICK_CHANGELOG "${PROJECT_SOURCE_DIR}/packaging/debian/changelog")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${TOLVANDRICK_CHANGELOG}")
file(STRINGS "${TOLVANDRICK_CHANGELOG}" changelog_heading LIMIT_COUNT 1)
if(NOT changelog_heading MATCHES "^tolvandrick \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/debian/changelog begins with \"${changelog_heading}\": "
        "its latest entry must be that of version ${PROJECT_VERSION}")
endif()
file(STRINGS "${TOLVANDRICK_CHANGELOG}" changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT changelog_trailer MATCHES ">  [A-Z][a-z][a-z], 0?([1-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "packaging/debian/changelog: no date in \"${changelog_trailer}\"")
endif()
set(release_day "${CMAKE_MATCH_1}")
set(release_year "${CMAKE_MATCH_3}")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months "${CMAKE_MATCH_2}" release_month)
math(EXPR release_month "${release_month} + 1" OUTPUT_FORMAT DECIMAL)
if(release_day LESS 10)
    string(PREPEND release_day 0)
endif()
if(release_month LESS 10)
    string(PREPEND release_month 0)
endif()
set(RELEASE_DATE "${release_year}-${release_month}-${release_day}")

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
install(FILES packaging/debian/copyright "${PROJECT_BINARY_DIR}/doc/changelog.gz"
    DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/tolvandrick")
install(FILES packaging/debian/lintian-overrides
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
# What every installation gets, and the package's own files.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};ALL;/" "${PROJECT_BINARY_DIR};${PROJECT_NAME};debian;/")
include(CPack)
