# Installing the native build the way a Linux system lays programs out (GNUInstallDirs): the
# program in bin/, the stand-in interpreter it runs in libexec/tolvandrick/, the manual page in
# share/man/man1/; and CPack's .deb of the three
# (cmake --build --preset native --target package).
include(GNUInstallDirs)

# The program finds the interpreter by this path from its own folder, so an installation moved
# to another prefix still finds it; in the build tree it lies beside the program instead.
set(TOLVANDRICK_INTERPRETER_DIR "${CMAKE_INSTALL_LIBEXECDIR}/tolvandrick")
file(RELATIVE_PATH TOLVANDRICK_INTERPRETER_FROM_PROGRAM "${CMAKE_INSTALL_FULL_BINDIR}"
    "${CMAKE_INSTALL_FULL_LIBEXECDIR}/tolvandrick/tolvandrick-cmd")
target_compile_definitions(tolvandrick_platform PRIVATE
    TOLVANDRICK_INTERPRETER_FROM_PROGRAM="${TOLVANDRICK_INTERPRETER_FROM_PROGRAM}")

install(TARGETS tolvandrick RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(TARGETS tolvandrick-cmd RUNTIME DESTINATION "${TOLVANDRICK_INTERPRETER_DIR}")

# The manual page, with the version and the interpreter's place filled in, compressed as a
# system keeps its manual pages.
set(VERSION "${PROJECT_VERSION}")
set(LIBEXECDIR "${CMAKE_INSTALL_LIBEXECDIR}")
configure_file(doc/tolvandrick.1.in "${PROJECT_BINARY_DIR}/doc/tolvandrick.1" @ONLY)
add_custom_command(
    OUTPUT "${PROJECT_BINARY_DIR}/doc/tolvandrick.1.gz"
    COMMAND ${CMAKE_COMMAND} -DIN=tolvandrick.1 -DOUT=tolvandrick.1.gz
        -P "${PROJECT_SOURCE_DIR}/cmake/gzip.cmake"
    DEPENDS "${PROJECT_BINARY_DIR}/doc/tolvandrick.1" "${PROJECT_SOURCE_DIR}/cmake/gzip.cmake"
    WORKING_DIRECTORY "${PROJECT_BINARY_DIR}/doc"
    COMMENT "Compressing the manual page")
add_custom_target(manual_page ALL DEPENDS "${PROJECT_BINARY_DIR}/doc/tolvandrick.1.gz")
install(FILES "${PROJECT_BINARY_DIR}/doc/tolvandrick.1.gz"
    DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

# The .deb. Both executables are linked whole, so the package depends on no library.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolvandrick)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_VENDOR "Vantoq")
set(CPACK_PACKAGE_CONTACT "Tolvandrick maintainers <maintainers@tolvandrick.example>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "make a tree of folders from a TAB-indented outline")
set(CPACK_PACKAGE_DESCRIPTION
    "An interactive console program in Simplified Chinese that makes a tree of folders from a\n\
plain-text outline: one folder name per line, one TAB per level. It comes with its own\n\
stand-in for the Windows command interpreter, which runs its batch files.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tolvandrick.example/")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "sensible-utils, nano | editor, w3m | www-browser, xdg-utils")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
