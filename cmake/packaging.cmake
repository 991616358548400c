# What `cmake --install` puts where, and the packages CPack makes of it: a
# .tar.gz and a .deb on Linux, a .zip from the Windows cross build.
include(GNUInstallDirs)

set(BREVLIN_PROGRAMS brevlin brevlin-check)

if(WIN32)
    # One folder that works wherever it is unpacked: start brevlin.exe from it
    # and the lists in notes\ are found.
    install(TARGETS ${BREVLIN_PROGRAMS} RUNTIME DESTINATION .)
    install(FILES README.md DESTINATION .)
    install(DIRECTORY notes DESTINATION . FILES_MATCHING PATTERN "*.txt")
    set(CPACK_GENERATOR ZIP)
    set(CPACK_SYSTEM_NAME win64)
else()
    install(TARGETS ${BREVLIN_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    foreach(page brevlin brevlin-check)
        configure_file(man/${page}.1.in man/${page}.1 @ONLY)
        install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endforeach()
    install(DIRECTORY notes/ DESTINATION ${CMAKE_INSTALL_DATADIR}/brevlin/notes FILES_MATCHING PATTERN "*.txt")
    install(FILES README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brevlin)
    set(CPACK_GENERATOR TGZ DEB)
endif()

set(CPACK_PACKAGE_NAME brevlin)
set(CPACK_PACKAGE_VENDOR "The Brevlin team")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vocabulary trainer for the console")
set(CPACK_PACKAGE_DESCRIPTION
    "Brevlin drills word lists kept as small term|definition text files: two practice drills, a quiz and a test, each answer judged at once. brevlin-check tells why a list is refused.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://brevlin.example/")
set(CPACK_RESOURCE_FILE_README ${CMAKE_CURRENT_SOURCE_DIR}/README.md)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Brevlin team <team@brevlin.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the programs link, found by dpkg-shlibdeps rather than listed by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
