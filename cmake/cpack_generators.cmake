# Read by CPack for each package it makes. The lintian override belongs to
# the Debian package alone: neither a plain `cmake --install` nor the
# .tar.gz has it.
if(CPACK_GENERATOR STREQUAL "DEB")
    set(CPACK_INSTALLED_DIRECTORIES "${CPACK_BREVLIN_LINTIAN_FOLDER};usr/share/lintian/overrides")
endif()
