# Run by CPack once the ZIP is made (CPACK_POST_BUILD_SCRIPTS): SHA256SUMS beside it, with the
# SHA-256 of the archive and of the program inside it, in the form sha256sum writes and checks,
# so that a user can check the download, or the program unpacked from it, without a
# certificate.
set(lines)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    file(SHA256 "${package}" sum)
    get_filename_component(name "${package}" NAME)
    string(APPEND lines "${sum}  ${name}\n")
endforeach()
file(SHA256 "${CPACK_TEMPORARY_DIRECTORY}/tolvandrick.exe" sum)
string(APPEND lines "${sum}  tolvandrick.exe\n")
file(WRITE "${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS" "${lines}")
