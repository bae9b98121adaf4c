# What `cmake --install` puts on a Debian desktop, and the package CPack makes of it.
#
# The package is CPack's: it packs whatever build tree it is given, so the test build's binaries
# are packed and checked without a second build, and one command (scripts/package.sh) makes the
# Release package.  Everything else the program needs at run time (its translations, the data
# sets) is embedded in the executable; the desktop, the file manager and the software centre
# get the entry, the icons, the MIME type and the AppStream record below.  Their caches are renewed
# by the triggers of the packages that own them, so the package has no maintainer scripts.
include(GNUInstallDirs)

set(KELBOR_PACKAGE_NAME duveri-raz-iduzedo)
# The desktop's name for the program: the desktop entry's and the AppStream record's.  It is the
# window's Wayland application id, which Qt makes of the organisation's domain, reversed, and the
# executable's name; so the desktop finds the running program's entry and icon.
set(KELBOR_APP_ID com.revavovivova.duveri-raz-iduzedo)
set(KELBOR_DEB_MAINTAINER "Reva Vovivova <packages@revavovivova.com>")
set(KELBOR_RELEASE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
# The day this version was released, in both forms; changed with the version.
set(KELBOR_RELEASE_DATE 2026-12-25)
set(KELBOR_RELEASE_RFC2822 "Fri, 25 Dec 2026 00:00:00 +0000")
set(KELBOR_DEB_VERSION ${PROJECT_VERSION})

set(pkg ${CMAKE_SOURCE_DIR}/packaging)
set(gen ${CMAKE_BINARY_DIR}/packaging)
set(doc ${CMAKE_INSTALL_DATADIR}/doc/${KELBOR_PACKAGE_NAME})

configure_file(${pkg}/${KELBOR_APP_ID}.metainfo.xml.in ${gen}/${KELBOR_APP_ID}.metainfo.xml @ONLY)
configure_file(${pkg}/changelog.in ${gen}/changelog @ONLY)
# Debian keeps its documentation compressed, without a time stamp in the header.
add_custom_command(OUTPUT ${gen}/changelog.gz ${gen}/duveri-raz-iduzedo.1.gz
  COMMAND gzip -9nc ${gen}/changelog > ${gen}/changelog.gz
  COMMAND gzip -9nc ${pkg}/duveri-raz-iduzedo.1 > ${gen}/duveri-raz-iduzedo.1.gz
  DEPENDS ${gen}/changelog ${pkg}/duveri-raz-iduzedo.1
  VERBATIM)
add_custom_target(package_files ALL DEPENDS ${gen}/changelog.gz ${gen}/duveri-raz-iduzedo.1.gz)

install(TARGETS duveri-raz-iduzedo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${pkg}/${KELBOR_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pkg}/duveri-raz-iduzedo-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME duveri-raz-iduzedo.xml)
install(FILES ${gen}/${KELBOR_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${pkg}/icons/duveri-raz-iduzedo-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME duveri-raz-iduzedo.png)
endforeach()
install(FILES ${pkg}/icons/duveri-raz-iduzedo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${gen}/duveri-raz-iduzedo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${pkg}/copyright ${gen}/changelog.gz DESTINATION ${doc})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${KELBOR_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${KELBOR_DEB_VERSION})
set(CPACK_PACKAGE_VENDOR "Reva Vovivova")
set(CPACK_PACKAGE_CONTACT ${KELBOR_DEB_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "maths worksheets, quizzes and tests with exact answer keys")
# Lines of the long description, each under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "A desktop program with which a maths teacher builds worksheets, quizzes
and tests: it generates distinct random questions with exact answers and
plausible wrong choices, lays them out on pages with the heading and answer
keys, prints them or writes PDF, and saves and reopens the assignment.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KELBOR_DEB_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.revavovivova.com/)
# The libraries come from the binary (dpkg-shlibdeps).  No library check sees the rest: the fonts
# the pages are laid out with, found by name, and xdg-open, which opens the help pages in the
# browser and hands a downloaded update to the desktop's software installer.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-urw-base35, xdg-utils")
# xz for the package a teacher installs; the test command packs with gzip (scripts/package.sh).
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)

# The package check (tests/package): the test build's own binaries packed and judged as a desktop
# takes them, beside the other tests.
if(KELBOR_TESTS)
  add_executable(package_mimetype_probe tests/package/mimetype_probe.cpp)
  kelbor_warnings_as_errors(package_mimetype_probe)
  target_link_libraries(package_mimetype_probe PRIVATE Qt5::Core)
  kelbor_graph_unit(NAME package_mimetype_probe FOLDER tests/package SOURCES tests/package/mimetype_probe.cpp
    LIST cmake/KelborPackaging.cmake)
  add_test(NAME package
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/check_package.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}
      $<TARGET_FILE:package_mimetype_probe>)
  # About a minute on one core, most of it the library check of the sanitized binary and lintian:
  # started among the first.
  set_tests_properties(package PROPERTIES COST 60)
endif()
