# Programs built as Debian builds its packages: fortified string and memory
# functions, a stack protector, position-independent executables, and the
# relocations read-only and resolved at start. The release preset turns it
# on; a build for a debugger or the sanitizers leaves it off, since the
# fortified functions need the optimizer.
option(BREVLIN_PACKAGE_BUILD "Build the programs hardened and stripped, as Debian builds packages" OFF)

# The flags are those of the GNU toolchain on ELF systems: Windows and macOS
# builds stay as they are.
set(BREVLIN_HARDENED OFF)
if(BREVLIN_PACKAGE_BUILD AND NOT WIN32 AND NOT APPLE)
    set(BREVLIN_HARDENED ON)
    include(CheckPIESupported)
    check_pie_supported()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    # Undefined first: some compilers define it already, and a second
    # definition is a warning.
    add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -fstack-protector-strong)
    add_link_options(-Wl,-z,relro,-z,now)
endif()
