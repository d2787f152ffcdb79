# The Windows program as a release a user downloads: its icon, manifest and version information;
# no debug information and no time stamp, so that the same source gives the same bytes from any
# build folder; and `--target package`, a ZIP of the program, a read-me for Windows users and the
# licence.
# A compiler of the posix thread model (a build folder configured before the toolchain asked for
# the win32 one, say) would link winpthreads and its thread-control imports back in. Asked in the
# C locale, whose words are read.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${CMAKE_CXX_COMPILER} -v
    ERROR_VARIABLE compiler_about OUTPUT_QUIET RESULT_VARIABLE compiler_failed)
if(compiler_failed OR NOT compiler_about MATCHES "Thread model: win32")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} is not of the win32 thread model: install "
        "g++-mingw-w64-x86-64-win32 and configure build/windows afresh (delete it first)")
endif()

set(TOLVANDRICK_PACKAGING ${PROJECT_SOURCE_DIR}/packaging/windows)
set(TOLVANDRICK_MANIFEST ${PROJECT_BINARY_DIR}/tolvandrick.manifest)
configure_file(${TOLVANDRICK_PACKAGING}/tolvandrick.manifest ${TOLVANDRICK_MANIFEST} @ONLY)
configure_file(${TOLVANDRICK_PACKAGING}/tolvandrick.rc.in ${PROJECT_BINARY_DIR}/tolvandrick.rc
    @ONLY)
enable_language(RC)
target_sources(tolvandrick PRIVATE ${PROJECT_BINARY_DIR}/tolvandrick.rc)
set_property(SOURCE ${PROJECT_BINARY_DIR}/tolvandrick.rc APPEND PROPERTY OBJECT_DEPENDS
    ${TOLVANDRICK_PACKAGING}/tolvandrick.ico ${TOLVANDRICK_MANIFEST})

# Paths of the source and build folders must not reach the program (__FILE__ and the like).
foreach(target tolvandrick tolvandrick_main_menu tolvandrick_shell tolvandrick_outline
        tolvandrick_exec tolvandrick_win32 tolvandrick_core)
    target_compile_options(${target} PRIVATE
        -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
        -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
endforeach()
# Stripped, and no link time in the header; aware of the terminal server, which otherwise gives
# a program of a Remote Desktop session a Windows folder and INI files of its own to redirect to.
target_link_options(tolvandrick PRIVATE -s -Wl,--no-insert-timestamp -Wl,--tsaware)

install(TARGETS tolvandrick RUNTIME DESTINATION .)
install(FILES ${TOLVANDRICK_PACKAGING}/README.txt DESTINATION .)
# The licence goes with every copy, as it asks; with CR LF line ends, as Notepad reads them.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license_text)
string(REPLACE "\n" "\r\n" license_text "${license_text}")
file(WRITE ${PROJECT_BINARY_DIR}/LICENSE.txt "${license_text}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
install(FILES ${PROJECT_BINARY_DIR}/LICENSE.txt DESTINATION .)
# The archive's entries carry the time of the changelog's latest entry, as the .deb's do, and
# SHA256SUMS lies beside it.
include(${CMAKE_CURRENT_LIST_DIR}/release_date.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/cpack_entry_times.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/windows_sums.cmake)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME tolvandrick)
set(CPACK_PACKAGE_VENDOR "Vantoq")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME tolvandrick-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
# The files at the top of the archive: Explorer's "extract all" makes the folder itself.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)
