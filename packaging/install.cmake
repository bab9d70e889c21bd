# The editor as a desktop program: what `cmake --install BUILD --prefix P`
# puts in place (the program, its menu entry and icons, the manual page, the
# README and the licence) and the Debian package that scripts/package.sh
# makes of it with CPack.
include(GNUInstallDirs)

# The version is the one the program shows.
file(STRINGS ${CMAKE_SOURCE_DIR}/model/product.h tessaro_version_line REGEX "kProductVersionLine = ")
string(REGEX REPLACE ".*\"Tessaro Ver ([0-9.]+)\".*" "\\1" TESSARO_VERSION "${tessaro_version_line}")
if(NOT TESSARO_VERSION MATCHES "^[0-9]+(\\.[0-9]+)*$")
  message(FATAL_ERROR "no version number in kProductVersionLine of model/product.h")
endif()
set(TESSARO_MAINTAINER "Tessaro developers <developers@tessaro.invalid>" CACHE STRING
    "The Maintainer of the Debian package and its changelog: a name and an address")

set(tessaro_made ${CMAKE_BINARY_DIR}/packaging)
# The manual page and the changelog, compressed as Debian keeps them.
configure_file(${CMAKE_SOURCE_DIR}/packaging/tesro2.1.in ${tessaro_made}/tesro2.1 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${tessaro_made}/changelog @ONLY)
set(tessaro_made_files)
foreach(made tesro2.1 changelog)
  add_custom_command(OUTPUT ${tessaro_made}/${made}.gz
    COMMAND ${CMAKE_COMMAND} -DIN=${tessaro_made}/${made} -DOUT=${tessaro_made}/${made}.gz
            -P ${CMAKE_SOURCE_DIR}/packaging/gzip_file.cmake
    DEPENDS ${tessaro_made}/${made} ${CMAKE_SOURCE_DIR}/packaging/gzip_file.cmake
    COMMENT "Compressing ${made}")
  list(APPEND tessaro_made_files ${tessaro_made}/${made}.gz)
endforeach()

install(TARGETS tesro2 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tessaro.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${tessaro_made}/tesro2.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/packaging/copyright
              ${tessaro_made}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The icons: the logo's first letter at the sizes of the icon theme, drawn
# at build time by the title screen's code and written through png/.
if(TESSARO_PNG)
  add_executable(tessaro_make_icons ${CMAKE_SOURCE_DIR}/packaging/make_icons.cpp)
  target_link_libraries(tessaro_make_icons PRIVATE tessaro_screens tessaro_png)
  set(tessaro_icon_sizes 16 24 32 48 64 128 256)
  set(tessaro_icons)
  foreach(size ${tessaro_icon_sizes})
    list(APPEND tessaro_icons ${tessaro_made}/icons/${size}x${size}/apps/tessaro.png)
  endforeach()
  add_custom_command(OUTPUT ${tessaro_icons}
    COMMAND tessaro_make_icons ${tessaro_made}/icons ${tessaro_icon_sizes}
    DEPENDS tessaro_make_icons
    COMMENT "Drawing the icons")
  list(APPEND tessaro_made_files ${tessaro_icons})
  install(DIRECTORY ${tessaro_made}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
endif()
add_custom_target(tessaro_install_files ALL DEPENDS ${tessaro_made_files})
# `cmake --install` and CPack install what was built; scripts/package.sh
# builds only what is installed, not every test.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# The Debian package: tessaro_VERSION_ARCH.deb, its run-time dependencies
# found by dpkg-shlibdeps, its description the README's opening.
file(READ ${CMAKE_SOURCE_DIR}/README.md tessaro_readme)
string(REGEX MATCH "Tessaro is a keyboard-driven[^\n]*(\n[^\n]+)*" tessaro_about "${tessaro_readme}")
if(NOT tessaro_about)
  message(FATAL_ERROR "README.md has no paragraph \"Tessaro is a keyboard-driven ...\" to describe the package")
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessaro)
set(CPACK_PACKAGE_VERSION ${TESSARO_VERSION})
set(CPACK_PACKAGE_VENDOR "the Tessaro developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard-driven sprite editor for BASIC animation programs")
set(CPACK_PACKAGE_DESCRIPTION "${tessaro_about}")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_TESSARO_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/packaging/strip_notes.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TESSARO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/deb)
include(CPack)
