# What `cmake --install` puts where, and the packages CPack makes of it: a
# .tar.gz and a .deb on Linux, a .zip from the Windows cross build.
include(GNUInstallDirs)

set(BREVLIN_PROGRAMS brevlin brevlin-check brevlin-import)
if(TARGET brevlin-review)
    list(APPEND BREVLIN_PROGRAMS brevlin-review)
endif()
# The lists that come with Brevlin, by name: lists of a developer's own in
# notes/ stay out of every install.
set(BREVLIN_SAMPLE_LISTS elements german capitals computing)
# The README's details and pictures, which it links to as docs/.
file(GLOB brevlin_documents CONFIGURE_DEPENDS docs/*.md docs/*.svg)
list(TRANSFORM BREVLIN_SAMPLE_LISTS REPLACE "^(.+)$" "notes/\\1.txt" OUTPUT_VARIABLE brevlin_sample_files)

# gzip as Debian compresses: at its best, and with no name or time stamp, so
# that the same text always gives the same bytes. The original is kept.
function(brevlin_gzip file)
    execute_process(COMMAND gzip -9nkf ${file} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# The copyright file in Debian's machine-readable form, made from LICENSE so
# that the licence is written once.
function(brevlin_debian_copyright output)
    file(READ LICENSE licence)
    string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" holder_line "${licence}")
    set(holder "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "^.*Copyright [^\n]*\n\n" "" terms "${licence}")
    string(STRIP "${terms}" terms)
    string(REPLACE "\n\n" "\n.\n" terms "${terms}")
    string(REPLACE "\n" "\n " terms "${terms}")
    file(WRITE ${output} "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
                         "Upstream-Name: Brevlin\n\n"
                         "Files: *\nCopyright: ${holder}\nLicense: Expat\n ${terms}\n")
endfunction()

# The changelog's newest entry names the version being built: one version
# everywhere, or no build.
function(brevlin_check_changelog changelog)
    file(STRINGS ${changelog} first_line LIMIT_COUNT 1)
    if(NOT first_line MATCHES "^brevlin \\(${PROJECT_VERSION}\\) ")
        message(FATAL_ERROR "${changelog} begins \"${first_line}\": its newest entry must be for brevlin ${PROJECT_VERSION}")
    endif()
endfunction()

if(WIN32)
    # One folder that works wherever it is unpacked: start brevlin.exe from it
    # and the lists in notes\ are found.
    install(TARGETS ${BREVLIN_PROGRAMS} RUNTIME DESTINATION .)
    install(FILES README.md LICENSE DESTINATION .)
    install(FILES ${brevlin_documents} DESTINATION docs)
    install(FILES ${brevlin_sample_files} DESTINATION notes)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_SYSTEM_NAME win64)
else()
    install(TARGETS ${BREVLIN_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    if(BREVLIN_HARDENED)
        # Stripped as Debian strips: the symbols, and the compilers' names
        # that every object file adds.
        foreach(program ${BREVLIN_PROGRAMS})
            add_custom_command(TARGET ${program} POST_BUILD
                COMMAND ${CMAKE_STRIP} --remove-section=.comment --remove-section=.note $<TARGET_FILE:${program}>
                VERBATIM)
        endforeach()
    endif()
    foreach(page ${BREVLIN_PROGRAMS})
        configure_file(man/${page}.1.in man/${page}.1 @ONLY)
        brevlin_gzip(${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1)
        install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endforeach()
    install(FILES ${brevlin_sample_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/brevlin/notes)

    brevlin_check_changelog(packaging/changelog)
    configure_file(packaging/changelog changelog COPYONLY)
    brevlin_gzip(${CMAKE_CURRENT_BINARY_DIR}/changelog)
    brevlin_debian_copyright(${CMAKE_CURRENT_BINARY_DIR}/copyright)
    install(FILES README.md ${CMAKE_CURRENT_BINARY_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brevlin)
    install(FILES ${brevlin_documents} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brevlin/docs)
    # In the .deb alone (cmake/cpack_generators.cmake), as the file lintian looks for.
    configure_file(packaging/lintian-overrides lintian/brevlin COPYONLY)
    set(CPACK_BREVLIN_LINTIAN_FOLDER ${CMAKE_CURRENT_BINARY_DIR}/lintian)
    set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/cmake/cpack_generators.cmake)
    set(CPACK_GENERATOR TGZ DEB)
endif()

set(CPACK_PACKAGE_NAME brevlin)
set(CPACK_PACKAGE_VENDOR "The Brevlin authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vocabulary trainer for the console")
# Debian's way: lines under 80 columns, paragraphs apart by an empty line.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Brevlin drills word lists kept as small text files of term|definition"
    "records, from a numbered menu: a term is shown and its definition asked"
    "for, or the other way round; a quiz of as many questions as you choose;"
    "and a test over every term. Each answer is judged at once, a wrong one"
    "is followed by the right one, and quiz and test end with a grade."
    ""
    "brevlin-check tells why a list is refused, line by line, and mends what"
    "it safely can. brevlin-import makes a list of another trainer's export:"
    "a spreadsheet's CSV or tab-separated text, Anki, Quizlet, Parley or"
    "KWordQuiz. Sample lists of the chemical elements, German words,"
    "European capitals and computing terms are included.")
set(CPACK_RESOURCE_FILE_README ${CMAKE_CURRENT_SOURCE_DIR}/README.md)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Brevlin authors <team@brevlin.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the programs link, found by dpkg-shlibdeps rather than listed by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
